#include "platform/windowCapture.h"

#include "platform/sdlState.h"

#include <SDL_syswm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace RIR
{
namespace PLATFORM
{

HBITMAP createDIBSection24(int width, int height)
{
    if (width < 1 || height < 1 || width > DIB_SIDE_LIMIT || height > DIB_SIDE_LIMIT)
        return nullptr;
    auto* bitmap = new dibSection;
    bitmap->header.biWidth = width;
    bitmap->header.biHeight = height;
    bitmap->header.biBitCount = 24;
    bitmap->header.biSizeImage = dibRowBytes(width) * static_cast<std::uint32_t>(height);
    bitmap->bits.assign(bitmap->header.biSizeImage, 0);
    return bitmap;
}

bool deleteObject(HBITMAP bitmap)
{
    if (!bitmap)
        return false;
    delete bitmap;
    return true;
}

bool isDIBSection(HBITMAP bitmap)
{
    if (!bitmap)
        return false;
    const BITMAPINFOHEADER& h = bitmap->header;
    return h.biSize == 40 && h.biBitCount == 24 && h.biCompression == BI_RGB && h.biPlanes == 1 &&
           h.biWidth >= 1 && h.biWidth <= DIB_SIDE_LIMIT && h.biHeight >= 1 && h.biHeight <= DIB_SIDE_LIMIT &&
           h.biSizeImage == dibRowBytes(h.biWidth) * static_cast<std::uint32_t>(h.biHeight) &&
           bitmap->bits.size() == h.biSizeImage;
}

std::uint64_t getWindowCaptureId(HWND hwnd)
{
    SDLSTATE::window* w = SDLSTATE::find(hwnd);
    if (!w || !w->sdl)
        return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<std::uint64_t>(info.info.x11.window);
}

namespace
{

// One display connection per capturing thread, closed when the thread ends.
struct displayConnection
{
    xcb_connection_t* connection = nullptr;
    ~displayConnection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    xcb_connection_t* get()
    {
        if (connection && xcb_connection_has_error(connection))
        {
            xcb_disconnect(connection);
            connection = nullptr;
        }
        if (!connection)
        {
            connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(connection))
            {
                xcb_disconnect(connection);
                connection = nullptr;
            }
        }
        return connection;
    }
};

// The pixel layout of a window's images that we can read: 32 bits a pixel holding 0x00RRGGBB.
bool hasReadableLayout(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32))
        return false;
    bool format32 = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            format32 = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    if (!format32)
        return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return false;
    xcb_visualid_t visual = attributes->visual;
    std::free(attributes);
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0x00FF00 &&
                           v.data->blue_mask == 0x0000FF;
    return false;
}

} // namespace

bool copyWindowToBitmap(std::uint64_t captureId, HBITMAP bitmap, int x, int y, int width, int height)
{
    if (captureId == 0 || !isDIBSection(bitmap) || width < 0 || height < 0)
        return false;
    thread_local displayConnection display;
    xcb_connection_t* connection = display.get();
    if (!connection)
        return false;
    xcb_window_t window = static_cast<xcb_window_t>(captureId);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return false;
    int windowWidth = geometry->width, windowHeight = geometry->height;
    std::free(geometry);
    // The source rectangle starts at the client origin; where the target starts left of or above the
    // bitmap, the source moves along.
    int sourceX = std::max(0, -x), sourceY = std::max(0, -y);
    int targetX = std::max(0, x), targetY = std::max(0, y);
    int copyWidth = std::min({width - sourceX, windowWidth - sourceX, bitmap->header.biWidth - targetX});
    int copyHeight = std::min({height - sourceY, windowHeight - sourceY, bitmap->header.biHeight - targetY});
    if (copyWidth <= 0 || copyHeight <= 0)
        return true;
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(sourceX),
                      static_cast<std::int16_t>(sourceY), static_cast<std::uint16_t>(copyWidth),
                      static_cast<std::uint16_t>(copyHeight), 0xFFFFFFFFu),
        &error);
    std::free(error);
    if (!image)
        return false;
    bool ok = hasReadableLayout(connection, window, image->depth);
    const std::uint8_t* data = xcb_get_image_data(image);
    std::size_t stride = static_cast<std::size_t>(copyWidth) * 4;
    if (ok && static_cast<std::size_t>(xcb_get_image_data_length(image)) >= stride * copyHeight)
    {
        std::uint32_t rowBytes = dibRowBytes(bitmap->header.biWidth);
        for (int row = 0; row < copyHeight; ++row)
        {
            // Bitmap rows are stored bottom first.
            std::size_t targetRow = static_cast<std::size_t>(bitmap->header.biHeight - 1 - (targetY + row));
            std::uint8_t* out =
                bitmap->bits.data() + targetRow * rowBytes + static_cast<std::size_t>(targetX) * 3;
            const std::uint8_t* in = data + static_cast<std::size_t>(row) * stride;
            for (int column = 0; column < copyWidth; ++column, in += 4, out += 3)
            {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    else
        ok = false;
    std::free(image);
    return ok;
}

} // namespace PLATFORM
} // namespace RIR
