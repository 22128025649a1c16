// Translation of SDL keys into Windows virtual-key codes (internal to the platform layer).
#pragma once

#include <SDL.h>

namespace RIR
{
namespace PLATFORM
{

// The virtual-key code of a key as Windows reports it in WM_KEYDOWN (generic VK_SHIFT, VK_CONTROL and
// VK_MENU for the modifiers; letters and digits by the layout's symbol); 0 when the key has none.
int virtualKeyOf(const SDL_Keysym& key);
// The side-specific code of a modifier key (VK_LSHIFT ...), 0 for other keys.
int sideVirtualKeyOf(const SDL_Keysym& key);
// The control character Windows types for a key press (8, 9, 13, 27), 0 for none.
int controlCharacterOf(const SDL_Keysym& key);

} // namespace PLATFORM
} // namespace RIR
