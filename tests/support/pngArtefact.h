// PNG files of what a drawing test saw, kept as test artefacts in the folder "artefacts" of the working
// directory (the build's bin folder under ctest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roveze_test
{

// Writes width x height RGBA pixels, rows from the bottom up as OpenGL reads them, as a PNG file at path;
// false when it could not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes width x height RGBA pixels, rows from the bottom up as OpenGL reads them, as artefacts/<name>.png.
// Returns the path, empty when the file could not be written.
std::string writePngArtefact(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace roveze_test
