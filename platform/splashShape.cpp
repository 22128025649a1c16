#include "platform/splashShape.h"

#include "platform/sdlState.h"

#include <SDL_shape.h>

#include <cstring>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// Takes over the loaded surface; false, image untouched, when it is null or cannot be converted.
bool toBitmap24(SDL_Surface* loaded, bitmap24& image)
{
    if (!loaded)
        return false;
    SDL_Surface* bgr = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(loaded);
    if (!bgr)
        return false;
    bitmap24 result;
    result.width = bgr->w;
    result.height = bgr->h;
    result.pixels.resize(static_cast<size_t>(bgr->w) * bgr->h * 3);
    SDL_LockSurface(bgr);
    for (int y = 0; y < bgr->h; ++y)
        std::memcpy(&result.pixels[static_cast<size_t>(y) * bgr->w * 3],
                    static_cast<const std::uint8_t*>(bgr->pixels) + static_cast<size_t>(y) * bgr->pitch,
                    static_cast<size_t>(bgr->w) * 3);
    SDL_UnlockSurface(bgr);
    SDL_FreeSurface(bgr);
    image = std::move(result);
    return true;
}

} // namespace

bool loadBitmapFile(const std::string& path, bitmap24& image)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDLSTATE::video())
        return false;
    return toBitmap24(SDL_LoadBMP(path.c_str()), image);
}

bool loadBitmapData(const void* data, unsigned long size, bitmap24& image)
{
    if (!data || size == 0 || size > 0x7FFFFFFFul || (!SDL_WasInit(SDL_INIT_VIDEO) && !SDLSTATE::video()))
        return false;
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
    return bytes && toBitmap24(SDL_LoadBMP_RW(bytes, 1), image);
}

colourKeyRegion colourKeyRegionOf(const bitmap24& image)
{
    colourKeyRegion region;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 3)
        return region;
    region.width = image.width - image.width % 4;
    region.height = image.height;
    region.inside.assign(static_cast<size_t>(region.width) * region.height, 1);
    const std::uint8_t* key = image.pixels.data();
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x)
        {
            const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
            if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2])
                region.inside[static_cast<size_t>(y) * region.width + x] = 0;
        }
    return region;
}

bool setWindowShape(HWND hwnd, const colourKeyRegion& region)
{
    if (!SDLSTATE::onVideoThread())
        return false;
    SDLSTATE::window* w = SDLSTATE::find(hwnd);
    if (!w || !w->sdl || !SDL_IsShapedWindow(w->sdl))
        return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, ww, wh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!mask)
        return false;
    SDL_LockSurface(mask);
    for (int y = 0; y < wh; ++y)
    {
        std::uint8_t* row = static_cast<std::uint8_t*>(mask->pixels) + static_cast<size_t>(y) * mask->pitch;
        for (int x = 0; x < ww; ++x)
        {
            std::uint8_t a = region.contains(x, y) ? 255 : 0;
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
            row[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(mask);
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    bool ok = SDL_SetWindowShape(w->sdl, mask, &mode) == 0;
    SDL_FreeSurface(mask);
    return ok;
}

bool paintBitmap(HWND hwnd, const bitmap24& image)
{
    if (!SDLSTATE::onVideoThread())
        return false;
    SDLSTATE::window* w = SDLSTATE::find(hwnd);
    if (!w || !w->sdl || image.width <= 0 || image.height <= 0)
        return false;
    SDL_Surface* target = SDL_GetWindowSurface(w->sdl);
    if (!target)
        return false;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 24, image.width * 3, SDL_PIXELFORMAT_BGR24);
    if (!source)
        return false;
    bool ok = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(w->sdl) == 0;
    SDL_FreeSurface(source);
    return ok;
}

} // namespace PLATFORM
} // namespace RIR
