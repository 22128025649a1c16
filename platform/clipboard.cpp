#include "platform/clipboard.h"

#include "platform/sdlState.h"

namespace RIR
{
namespace PLATFORM
{

bool setClipboardText(const std::string& utf8)
{
    return SDLSTATE::video() && SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool getClipboardText(std::string& utf8)
{
    if (!SDLSTATE::video() || !SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    utf8 = text;
    SDL_free(text);
    return true;
}

} // namespace PLATFORM
} // namespace RIR
