#include "app/attachments/labelMesh.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentLibrary.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using RIR::MESH::EDITING::editMeshNode;

// Glyphs as boxes standing on y = 0, centred on x = 0, each of its own width (A 1, B 2, 1 0.5, 2 1.5)
// and height 1.
struct glyphLibrary
{
    attachmentLibrary library;
    glyphLibrary()
    {
        const std::pair<const char*, float> glyphs[] = {{"A.am", 1.0f}, {"B.am", 2.0f}, {"1.am", 0.5f}, {"2.am", 1.5f}};
        for (const auto& g : glyphs)
        {
            editMeshNode& node = library.add(g.first);
            roveze_test::box(node, 0.0f);
            RIR::MESH::editMesh& m = node.getEditMesh();
            for (unsigned v = 0; v < m.vn(); ++v)
            {
                m.vPos(v).x *= g.second / 2.0f;
                m.vPos(v).y = m.vPos(v).y > 0 ? 1.0f : 0.0f;
            }
            m.checkMeshState();
        }
    }
};

// The x range of each glyph of a label mesh (eight vertices a glyph, in row order).
std::vector<std::pair<float, float>> glyphRanges(const editMeshNode& node)
{
    std::vector<std::pair<float, float>> ranges;
    for (unsigned first = 0; first + 8 <= node.vn(); first += 8)
    {
        float lo = node.vPos(first).x, hi = lo;
        for (unsigned v = first; v < first + 8; ++v)
        {
            lo = std::min(lo, node.vPos(v).x);
            hi = std::max(hi, node.vPos(v).x);
        }
        ranges.emplace_back(lo, hi);
    }
    return ranges;
}

TEST(labelMesh, theTextIsTheUpperCasedPrefixAndTheNumberUnlessHidden)
{
    EXPECT_EQ(labelText("ab", "12", false), "AB12");
    EXPECT_EQ(labelText("ab", "12", true), "AB");
    EXPECT_EQ(labelText("x\xC3\xA9-z", "", false), "X\xC3\xA9-Z");
    EXPECT_EQ(glyphKeys("A\xC3\xA9"), (std::vector<std::string>{"A.am", "\xC3\xA9.am"}));
    // A wide text goes to UTF-8, not to its low bytes.
    EXPECT_EQ(labelPrefixFromField(L"\u00E9\u0141"), "\xC3\xA9\xC5\x81");
    EXPECT_FALSE(isLabelPrefixAccepted("", true));
    EXPECT_TRUE(isLabelPrefixAccepted("", false));
    EXPECT_EQ(prefixWithNumbersHidden(""), "L");
    EXPECT_EQ(prefixWithNumbersHidden("Q"), "Q");
}

TEST(labelMesh, glyphsStandInARowCentredOnZeroWithHalfAUnitBetweenThemAndAMissingOneClosesUp)
{
    glyphLibrary glyphs;
    struct layout
    {
        const char* text;
        std::vector<std::pair<float, float>> ranges;
    };
    // "AB12": widths 1, 2, 0.5, 1.5 and three gaps: 6.5 wide, from -3.25.
    const layout cases[] = {
        {"AB12", {{-3.25f, -2.25f}, {-1.75f, 0.25f}, {0.75f, 1.25f}, {1.75f, 3.25f}}},
        {"A B", {{-1.75f, -0.75f}, {-0.25f, 1.75f}}},
        {"A?", {{-0.5f, 0.5f}}},
    };
    for (const layout& c : cases)
    {
        SCOPED_TRACE(c.text);
        editMeshNode node;
        EXPECT_EQ(buildLabelMesh(node, c.text, 1.0f, glyphs.library, nullptr), c.ranges.size());
        const std::vector<std::pair<float, float>> ranges = glyphRanges(node);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_NEAR(ranges[i].first, c.ranges[i].first, 1e-5f);
            EXPECT_NEAR(ranges[i].second, c.ranges[i].second, 1e-5f);
        }
        // The bottoms of the letters are the base.
        EXPECT_EQ(node.getSelVn(), 4u * c.ranges.size());
    }
    editMeshNode empty;
    EXPECT_EQ(buildLabelMesh(empty, "??", 1.0f, glyphs.library, nullptr), 0u);
    EXPECT_EQ(empty.fn(), 0u);
}

TEST(labelMesh, doublingTheThicknessDoublesTheHeightAboveTheBase)
{
    glyphLibrary glyphs;
    label3dDescriptor label;
    label.prefix = "ab";
    label.numberText = "12";
    float heights[2] = {0, 0};
    const float thicknesses[2] = {0.5f, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        label.thickness.setValue(thicknesses[i]);
        ASSERT_TRUE(buildLabelItemMesh(label, glyphs.library, nullptr));
        ASSERT_NE(label.mesh, nullptr);
        const RIR::MATH::axisAlignedBox3<float>& box = label.mesh->computedBoundingBoxRef(true);
        EXPECT_NEAR(box.min.y, 0.0f, 1e-6f);
        heights[i] = box.max.y;
    }
    EXPECT_NEAR(heights[0], 0.5f, 1e-6f);
    EXPECT_NEAR(heights[1], 2.0f * heights[0], 1e-6f);
}

} // namespace
