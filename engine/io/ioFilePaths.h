// Path and name helpers shared by the file and ZIP halves of ioFile (internal).
#pragma once

#include <string>

namespace RIR
{
namespace IO
{
namespace detail
{

// The text with every '\' turned into '/'.
std::string withForwardSlashes(std::string text);

} // namespace detail
} // namespace IO
} // namespace RIR
