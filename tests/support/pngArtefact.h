// Images a test keeps for a person to look at after the run, such as one frame of a real-GL test.
#pragma once

#include <string>
#include <vector>

namespace roveze_test
{

// Writes width x height RGBA pixels, bottom row first as OpenGL reads them, as an 8-bit RGBA PNG named
// name + ".png" in the folder "artefacts" below the working directory (made when missing). Answers the
// file's path, or "" when it could not be written or rgba holds too few bytes.
std::string saveArtefactPng(const std::string& name, int width, int height,
                            const std::vector<unsigned char>& rgba);

} // namespace roveze_test
