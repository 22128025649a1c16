// The library files that come with the program, made at build time into the program folder:
//   attachment/        rect.am (a 3 x 1 x 2 block, 1 high), ellipse.am (a half ellipsoid, stored turned
//                      and shifted by its reference matrix), bevel.am2 (a bevelled block), rect.xml
//                      (default parameters X 1.5, THICKNESS 0.8, Z 1.2)
//   attachment/label3D/ one glyph per character A-Z, 0-9 and '-': a 5 x 7 pixel letter in the x-z plane,
//                      extruded 1 along y from y = 0, centred on x = 0 (no space glyph)
//   brackets/BrandA/Model1/ bracket_<n>.bm for every FDI crown number and key_21.bm
//   brackets/BrandA/Model2/ bracket_<n>.bm for the incisors and canines only
// Every template carries its editor's reference channel; brackets carry their pad's bottom as the
// selected base vertices.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

// The characters the label library has glyphs for.
const std::string& labelGlyphCharacters();
// node becomes the glyph of the character (empty for a character without one).
void buildGlyphShape(char character, RIR::MESH::EDITING::editMeshNode& node);
// The FDI crown numbers each bracket model covers.
std::vector<unsigned> bracketCrownNumbers(unsigned model);
// Writes every file above under programFolder (made as needed); false at the first that fails.
bool writeAttachmentAssets(const std::string& programFolder);
