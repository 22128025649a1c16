// The mesh of a 3-D text label: one glyph template per character from the label library (the
// character's UTF-8 form followed by ".am"), laid out in a row centred on x = 0 with 0.5 between
// neighbours, standing on y = 0 and scaled by the label's thickness along y. A character without a
// glyph is left out and its neighbours close up.
//
//   text "AB1":   [ A ]0.5[ B ]0.5[ 1 ]      the row's width = sum of widths + 0.5 (n - 1)
//                 ^-- x = -width / 2             each glyph centred at x + its width / 2
#pragma once

#include <string>
#include <vector>

class attachmentLibrary;
class label3dDescriptor;

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderer;
}
} // namespace RIR

// The text a label shows: the prefix with its ASCII letters in upper case, then the number text
// unless numbers are hidden.
std::string labelText(const std::string& prefix, const std::string& numberText, bool hideNumbers);
// The prefix typed into the label's text field, as UTF-8.
std::string labelPrefixFromField(const std::wstring& field);
// A label must show something: an empty prefix is refused while numbers are hidden.
bool isLabelPrefixAccepted(const std::string& prefix, bool hideNumbers);
// The prefix a label keeps when its numbers are hidden: "L" in place of an empty one.
std::string prefixWithNumbersHidden(const std::string& prefix);
// The library keys of the characters of a UTF-8 text, in order ("A.am", ...).
std::vector<std::string> glyphKeys(const std::string& text);

// node becomes the glyphs of text in a row (empty without any glyph), its vertices on y = 0 selected as
// the base, scaled by (1, thickness, 1), with edges, vertex-edge lists and a face tree, drawn by the
// renderer with faces only and flat shading. Answers the number of glyphs laid out.
unsigned buildLabelMesh(RIR::MESH::EDITING::editMeshNode& node, const std::string& text, float thickness,
                        const attachmentLibrary& glyphs, RIR::RENDERING::renderer* renderer);
// The label's own mesh (made when it has none) from its prefix, number text, hide flag and thickness.
// Always true: a label without glyphs has an empty mesh.
bool buildLabelItemMesh(label3dDescriptor& label, const attachmentLibrary& glyphs, RIR::RENDERING::renderer* renderer);
