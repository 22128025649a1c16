// Screenshots compared with stored references (tests/data/reference/<name>.png). With the environment
// variable ROVEZE_WRITE_REFERENCES set the shot is stored as the new reference instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roveze_test
{

// Pixels (RGBA, rows from the bottom up as OpenGL reads them) whose red, green or blue differ from the
// reference by more than tolerance; -1 when the reference is missing, unreadable or of another size.
int differsFromReference(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
                         int tolerance);

} // namespace roveze_test
