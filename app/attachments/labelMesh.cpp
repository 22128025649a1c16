#include "app/attachments/labelMesh.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentLibrary.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"

#include <algorithm>

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

namespace
{

const float GLYPH_GAP = 0.5f;
const float BASE_TOLERANCE = 0.01f;

// The length of the UTF-8 sequence a lead byte starts (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The x extent of the glyph's live vertices.
float glyphWidth(const editMeshNode& glyph)
{
    const RIR::MESH::editMesh& mesh = glyph.getEditMesh();
    bool any = false;
    float lo = 0.0f, hi = 0.0f;
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v))
            continue;
        const float x = mesh.vPos(v).x;
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
    }
    return hi - lo;
}

} // namespace

std::string labelText(const std::string& prefix, const std::string& numberText, bool hideNumbers)
{
    std::string text = prefix;
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!hideNumbers)
        text += numberText;
    return text;
}

std::string labelPrefixFromField(const std::wstring& field)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(field, out);
    return out;
}

bool isLabelPrefixAccepted(const std::string& prefix, bool hideNumbers)
{
    return !prefix.empty() || !hideNumbers;
}

std::string prefixWithNumbersHidden(const std::string& prefix)
{
    return prefix.empty() ? std::string("L") : prefix;
}

std::vector<std::string> glyphKeys(const std::string& text)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        keys.push_back(text.substr(i, n) + ".am");
        i += n;
    }
    return keys;
}

unsigned buildLabelMesh(editMeshNode& node, const std::string& text, float thickness, const attachmentLibrary& glyphs,
                        RIR::RENDERING::renderer* renderer)
{
    std::vector<const editMeshNode*> row;
    std::vector<float> widths;
    float sum = 0.0f;
    for (const std::string& key : glyphKeys(text))
        if (const editMeshNode* glyph = glyphs.find(key))
        {
            row.push_back(glyph);
            widths.push_back(glyphWidth(*glyph));
            sum += widths.back();
        }
    std::vector<matrix4> placements;
    float x = row.empty() ? 0.0f : -(sum + GLYPH_GAP * float(row.size() - 1)) / 2.0f;
    for (float width : widths)
    {
        placements.push_back(matrix4().getTranslate(x + width / 2.0f, 0.0f, 0.0f));
        x += width + GLYPH_GAP;
    }
    node.clear();
    node.buildFrom(row, placements);
    selectBaseVertices(node, BASE_TOLERANCE);
    node.transform(matrix4().getScale(1.0f, thickness, 1.0f));
    finishItemMesh(node, renderer);
    return unsigned(row.size());
}

bool buildLabelItemMesh(label3dDescriptor& label, const attachmentLibrary& glyphs, RIR::RENDERING::renderer* renderer)
{
    if (!label.mesh)
        label.mesh = new editMeshNode();
    buildLabelMesh(*label.mesh, labelText(label.prefix, label.numberText, label.hideNumbers), label.thickness.cV(),
                   glyphs, renderer);
    return true;
}
