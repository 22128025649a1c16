// The X server worked from outside as a person works it: xdotool run with the given words.
#pragma once

#include <string>
#include <vector>

namespace roveze_test
{

// False when xdotool could not be run or failed; its standard output goes to output.
bool xdotool(const std::vector<std::string>& words, std::string& output);
bool xdotool(const std::vector<std::string>& words);

} // namespace roveze_test
