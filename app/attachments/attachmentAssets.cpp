#include "app/attachments/attachmentAssets.h"

#include "app/attachments/attachmentDefaults.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/attachmentReferenceTags.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/pathUtilities.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;
using point3 = RIR::MATH::point3<float>;

namespace
{

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float PIXEL = 0.2f;
const int GLYPH_COLUMNS = 5;
const int GLYPH_ROWS = 7;

// Rows from the top of the letter; '#' is a pixel.
const std::map<char, const char*>& glyphRows()
{
    static const std::map<char, const char*> rows = {
        {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
        {'C', ".###.#...##....#....#....#...#.###."}, {'D', "####.#...##...##...##...##...#####."},
        {'E', "######....#....####.#....#....#####"}, {'F', "######....#....####.#....#....#...."},
        {'G', ".###.#...##....#.####...##...#.####"}, {'H', "#...##...##...#######...##...##...#"},
        {'I', ".###...#....#....#....#....#...###."}, {'J', "..###...#....#....#....#.#..#..##.."},
        {'K', "#...##..#.#.#..##...#.#..#..#.#...#"}, {'L', "#....#....#....#....#....#....#####"},
        {'M', "#...###.###.#.##...##...##...##...#"}, {'N', "#...###..##.#.##..###...##...##...#"},
        {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
        {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
        {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
        {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
        {'W', "#...##...##...##.#.##.#.##.#.#.#.#."}, {'X', "#...##...#.#.#...#...#.#.#...##...#"},
        {'Y', "#...##...#.#.#...#....#....#....#.."}, {'Z', "#####....#...#...#...#...#....#####"},
        {'0', ".###.#...##..###.#.###..##...#.###."}, {'1', "..#...##....#....#....#....#...###."},
        {'2', ".###.#...#....#...#...#...#...#####"}, {'3', "#####...#...#.....#.....##...#.###."},
        {'4', "...#...##..#.#.#..#.#####...#....#."}, {'5', "######....####.....#....##...#.###."},
        {'6', "..##..#...#....####.#...##...#.###."}, {'7', "#####....#...#...#...#....#....#..."},
        {'8', ".###.#...##...#.###.#...##...#.###."}, {'9', ".###.#...##...#.####....#...#..##.."},
        {'-', "...............#####..............."},
    };
    return rows;
}

// The quad a b c d, counter-clockwise seen from outside, as two triangles.
void addQuad(editMeshNode& node, unsigned a, unsigned b, unsigned c, unsigned d)
{
    node.addTriFace(a, b, c);
    node.addTriFace(a, c, d);
}

// A solid of eight corners, corner i at (x of bit 1, y of bit 2, z of bit 4); bottom and top given as
// (x0, x1, z0, z1) at heights y0 and y1.
void addBlock(editMeshNode& node, const float (&bottom)[4], float y0, const float (&top)[4], float y1)
{
    unsigned v[8];
    for (unsigned i = 0; i < 8; ++i)
    {
        const float* r = (i & 2) ? top : bottom;
        v[i] = node.addVertex((i & 1) ? r[1] : r[0], (i & 2) ? y1 : y0, (i & 4) ? r[3] : r[2]);
    }
    addQuad(node, v[0], v[2], v[3], v[1]); // z0
    addQuad(node, v[4], v[5], v[7], v[6]); // z1
    addQuad(node, v[0], v[1], v[5], v[4]); // bottom
    addQuad(node, v[2], v[6], v[7], v[3]); // top
    addQuad(node, v[0], v[4], v[6], v[2]); // x0
    addQuad(node, v[1], v[3], v[7], v[5]); // x1
}

void addBox(editMeshNode& node, float x0, float x1, float y0, float y1, float z0, float z1)
{
    addBlock(node, {x0, x1, z0, z1}, y0, {x0, x1, z0, z1}, y1);
}

// A half ellipsoid over the base ellipse of semi-axes a (x) and c (z), b high, closed by a flat base.
void addDome(editMeshNode& node, float a, float b, float c, unsigned rings, unsigned segments)
{
    const float pi = 3.14159265358979f;
    const unsigned centre = node.addVertex(0.0f, 0.0f, 0.0f);
    std::vector<unsigned> ring(rings * segments);
    for (unsigned r = 0; r < rings; ++r)
    {
        const float phi = 0.5f * pi * float(r) / float(rings);
        for (unsigned s = 0; s < segments; ++s)
        {
            const float theta = 2.0f * pi * float(s) / float(segments);
            ring[r * segments + s] = node.addVertex(a * std::cos(phi) * std::cos(theta), b * std::sin(phi),
                                                    -c * std::cos(phi) * std::sin(theta));
        }
    }
    const unsigned pole = node.addVertex(0.0f, b, 0.0f);
    for (unsigned s = 0; s < segments; ++s)
    {
        const unsigned n = (s + 1) % segments;
        node.addTriFace(centre, ring[n], ring[s]);
        for (unsigned r = 0; r + 1 < rings; ++r)
            addQuad(node, ring[r * segments + s], ring[r * segments + n], ring[(r + 1) * segments + n],
                    ring[(r + 1) * segments + s]);
        node.addTriFace(ring[(rings - 1) * segments + s], ring[(rings - 1) * segments + n], pole);
    }
}

// The pixels of a glyph extruded from y = 0 to 1: top and bottom of each pixel, walls where the
// neighbour is empty; corners shared through a grid of vertex ids. Row 0 (the top of the letter)
// lies towards -z, so the letter reads upright seen from +y with -z up.
void addPixelLetter(editMeshNode& node, const char* rows)
{
    const auto filled = [rows](int col, int row) {
        return col >= 0 && col < GLYPH_COLUMNS && row >= 0 && row < GLYPH_ROWS && rows[row * GLYPH_COLUMNS + col] == '#';
    };
    std::map<std::tuple<int, int, int>, unsigned> corners;
    const auto corner = [&](int col, int row, int level) {
        const auto key = std::make_tuple(col, row, level);
        const auto found = corners.find(key);
        if (found != corners.end())
            return found->second;
        const float x = (float(col) - GLYPH_COLUMNS / 2.0f) * PIXEL;
        const float z = (float(row) - GLYPH_ROWS / 2.0f) * PIXEL;
        const unsigned id = node.addVertex(x, float(level), z);
        corners[key] = id;
        return id;
    };
    for (int row = 0; row < GLYPH_ROWS; ++row)
        for (int col = 0; col < GLYPH_COLUMNS; ++col)
        {
            if (!filled(col, row))
                continue;
            addQuad(node, corner(col, row, 1), corner(col, row + 1, 1), corner(col + 1, row + 1, 1),
                    corner(col + 1, row, 1));
            addQuad(node, corner(col, row, 0), corner(col + 1, row, 0), corner(col + 1, row + 1, 0),
                    corner(col, row + 1, 0));
            if (!filled(col, row - 1))
                addQuad(node, corner(col, row, 0), corner(col, row, 1), corner(col + 1, row, 1),
                        corner(col + 1, row, 0));
            if (!filled(col, row + 1))
                addQuad(node, corner(col, row + 1, 0), corner(col + 1, row + 1, 0), corner(col + 1, row + 1, 1),
                        corner(col, row + 1, 1));
            if (!filled(col - 1, row))
                addQuad(node, corner(col, row, 0), corner(col, row + 1, 0), corner(col, row + 1, 1),
                        corner(col, row, 1));
            if (!filled(col + 1, row))
                addQuad(node, corner(col + 1, row, 0), corner(col + 1, row, 1), corner(col + 1, row + 1, 1),
                        corner(col + 1, row + 1, 0));
        }
}

// A bracket: a pad of width w on the tooth (its bottom the base) and a slotted body on it.
void buildBracketShape(float w, editMeshNode& node)
{
    node.clear();
    addBox(node, -w / 2, w / 2, 0.0f, 0.3f, -1.25f, 1.25f);
    addBox(node, -w / 3, w / 3, 0.3f, 1.0f, -0.9f, 0.9f);
    addBox(node, -w / 3, w / 3, 1.0f, 1.5f, -0.9f, -0.25f);
    addBox(node, -w / 3, w / 3, 1.0f, 1.5f, 0.25f, 0.9f);
    node.getEditMesh().checkMeshState();
    for (unsigned v = 0; v < 8; ++v)
        if (node.vPos(v).y == 0.0f)
            node.getEditMesh().selectVert(v);
}

// The width of a bracket by tooth: incisors and canines, premolars, molars.
float bracketWidth(unsigned crown)
{
    const unsigned tooth = crown % 10;
    return tooth <= 3 ? 3.0f : tooth <= 5 ? 3.5f : 4.0f;
}

bool writeShape(const editMeshNode& shape, const float (&reference)[16], const std::string& tag,
                const std::string& path)
{
    return writeTemplateFile(shape, reference, tag, path);
}

bool writeAttachments(const std::string& folder)
{
    const std::string tag = ATTACHMENT_TAGS::attachmentTag();
    editMeshNode rect;
    addBox(rect, -1.5f, 1.5f, 0.0f, 1.0f, -1.0f, 1.0f);
    editMeshNode ellipse;
    addDome(ellipse, 1.5f, 1.0f, 1.0f, 6, 24);
    editMeshNode bevel;
    addBlock(bevel, {-1.5f, 1.5f, -1.0f, 1.0f}, 0.0f, {-1.0f, 1.0f, -0.5f, 0.5f}, 1.0f);
    // The ellipse is stored turned by 90 degrees about z and shifted: its reference brings it back.
    const matrix4 turned = matrix4().getRotateDeg(90.0f, 0.0f, 0.0f, 1.0f) * matrix4().getTranslate(2.0f, 3.0f, 4.0f);
    float reference[16];
    std::copy(turned.getArray(), turned.getArray() + 16, reference);
    return writeShape(rect, IDENTITY, tag, folder + "rect.am") &&
           writeShape(ellipse, reference, tag, folder + "ellipse.am") &&
           writeShape(bevel, IDENTITY, tag, folder + "bevel.am2") &&
           writeDefaultParameters(folder + "rect.xml", 1.5f, 0.8f, 1.2f);
}

bool writeGlyphs(const std::string& folder)
{
    for (char c : labelGlyphCharacters())
    {
        editMeshNode glyph;
        buildGlyphShape(c, glyph);
        if (!writeShape(glyph, IDENTITY, ATTACHMENT_TAGS::labelTag(), folder + std::string(1, c) + ".am"))
            return false;
    }
    return true;
}

bool writeBrackets(const std::string& brand)
{
    const std::string tag = ATTACHMENT_TAGS::bracketTag();
    for (unsigned model : {1u, 2u})
    {
        const std::string folder = brand + "Model" + std::to_string(model) + "/";
        std::filesystem::create_directories(folder);
        for (unsigned crown : bracketCrownNumbers(model))
        {
            editMeshNode bracket;
            buildBracketShape(bracketWidth(crown), bracket);
            if (!writeShape(bracket, IDENTITY, tag, folder + "bracket_" + std::to_string(crown) + ".bm"))
                return false;
        }
    }
    // The positioning key of tooth 21: a thin bar, never a bracket.
    editMeshNode key;
    addBox(key, -4.0f, 4.0f, 0.0f, 0.5f, -0.5f, 0.5f);
    key.getEditMesh().checkMeshState();
    return writeShape(key, IDENTITY, tag, brand + "Model1/key_21.bm");
}

} // namespace

const std::string& labelGlyphCharacters()
{
    static const std::string characters = [] {
        std::string all;
        for (const auto& g : glyphRows())
            all += g.first;
        return all;
    }();
    return characters;
}

void buildGlyphShape(char character, editMeshNode& node)
{
    node.clear();
    const auto found = glyphRows().find(character);
    if (found == glyphRows().end())
        return;
    addPixelLetter(node, found->second);
    node.getEditMesh().checkMeshState();
    // The label layout takes a glyph's width from its box and its middle as x = 0.
    const RIR::MATH::axisAlignedBox3<float>& box = node.computedBoundingBoxRef(true);
    node.transform(matrix4().getTranslate(-(box.min.x + box.max.x) / 2.0f, 0.0f, 0.0f));
}

std::vector<unsigned> bracketCrownNumbers(unsigned model)
{
    std::vector<unsigned> crowns;
    const unsigned last = model == 1 ? 8 : 3;
    for (unsigned quadrant = 1; quadrant <= 4; ++quadrant)
        for (unsigned tooth = 1; tooth <= last; ++tooth)
            crowns.push_back(quadrant * 10 + tooth);
    return crowns;
}

bool writeAttachmentAssets(const std::string& programFolder)
{
    const std::string root = RIR::SYSTEM::withForwardSlashes(programFolder) + "/";
    std::error_code failed;
    std::filesystem::create_directories(root + "attachment/label3D", failed);
    std::filesystem::create_directories(root + "brackets/BrandA", failed);
    if (failed)
        return false;
    return writeAttachments(root + "attachment/") && writeGlyphs(root + "attachment/label3D/") &&
           writeBrackets(root + "brackets/BrandA/");
}
