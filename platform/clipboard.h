// The system clipboard's text, in UTF-8.
#pragma once

#include <string>

namespace RIR
{
namespace PLATFORM
{

// False without a display or when the system refuses the text.
bool setClipboardText(const std::string& utf8);
// False without a display or when the clipboard holds no text.
bool getClipboardText(std::string& utf8);

} // namespace PLATFORM
} // namespace RIR
