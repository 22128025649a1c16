#include "app/attachments/attachmentAssets.h"

#include "app/attachments/attachmentDefaults.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/bracketLibrary.h"
#include "app/attachments/labelMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

using RIR::MESH::EDITING::editMeshNode;

struct assetsFixture
{
    roveze_test::tempFolder folder;
    bool written = writeAttachmentAssets(folder.path());
    std::string at(const std::string& relative) const { return folder.path() + relative; }
};

TEST(attachmentAssets, theAttachmentTemplatesReadInTheirOwnFrameWithTheirDefaults)
{
    assetsFixture f;
    ASSERT_TRUE(f.written);
    attachmentLibrary library;
    scanLibrary(nullptr, nullptr, f.at("\\attachment\\"), attachmentTemplateRules(), library);
    ASSERT_EQ(library.names(), (std::vector<std::string>{"bevel.am2", "ellipse.am", "rect.am"}));
    struct extent
    {
        const char* name;
        float x, y, z;
        unsigned base;
    };
    // The ellipse is stored turned and shifted: read back, it stands on y = 0 again.
    const extent extents[] = {{"rect.am", 3, 1, 2, 4}, {"ellipse.am", 3, 1, 2, 1 + 24}, {"bevel.am2", 3, 1, 2, 4}};
    for (const extent& e : extents)
    {
        SCOPED_TRACE(e.name);
        editMeshNode item;
        ASSERT_TRUE(buildLibraryMesh(item, 1.0f, e.name, library, nullptr));
        const RIR::MATH::axisAlignedBox3<float>& box = item.computedBoundingBoxRef(true);
        EXPECT_NEAR(box.min.y, 0.0f, 1e-4f);
        EXPECT_NEAR(box.max.x - box.min.x, e.x, 1e-4f);
        EXPECT_NEAR(box.max.y - box.min.y, e.y, 1e-4f);
        EXPECT_NEAR(box.max.z - box.min.z, e.z, 1e-4f);
        EXPECT_EQ(item.getSelVn(), e.base);
    }
    float x = 0, t = 0, z = 0;
    ASSERT_TRUE(readDefaultParameters(defaultParametersPath(f.folder.path(), "\\attachment\\", "rect.am"), x, t, z));
    EXPECT_EQ(std::vector<float>({x, t, z}), std::vector<float>({1.5f, 0.8f, 1.2f}));
    EXPECT_FALSE(readDefaultParameters(defaultParametersPath(f.folder.path(), "\\attachment\\", "bevel.am2"), x, t, z));
}

TEST(attachmentAssets, everyGlyphStandsOnZeroCentredOnXAndTheLabelLibraryHasNoSpace)
{
    assetsFixture f;
    ASSERT_TRUE(f.written);
    attachmentLibrary glyphs;
    scanLibrary(nullptr, nullptr, f.at("\\attachment\\label3D\\"), labelTemplateRules(), glyphs);
    EXPECT_EQ(glyphs.size(), 26u + 10u + 1u);
    for (const std::string& key : glyphKeys("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"))
    {
        SCOPED_TRACE(key);
        const editMeshNode* glyph = glyphs.find(key);
        ASSERT_NE(glyph, nullptr);
        ASSERT_GT(glyph->fn(), 0u);
        editMeshNode copy(*glyph);
        const RIR::MATH::axisAlignedBox3<float>& box = copy.computedBoundingBoxRef(true);
        EXPECT_NEAR(box.min.y, 0.0f, 1e-5f);
        EXPECT_NEAR(box.max.y, 1.0f, 1e-5f);
        EXPECT_NEAR(box.min.x + box.max.x, 0.0f, 1e-5f);
        EXPECT_GT(copy.getSelVn(), 0u);
    }
    EXPECT_EQ(glyphs.find(" .am"), nullptr);
    editMeshNode label;
    EXPECT_EQ(buildLabelMesh(label, labelText("ab", "12", false), 0.5f, glyphs, nullptr), 4u);
}

TEST(attachmentAssets, bracketModelsHoldATemplatePerCrownNumberWithTheirPadsAsBase)
{
    assetsFixture f;
    ASSERT_TRUE(f.written);
    struct model
    {
        const char* folder;
        std::size_t files;
        unsigned lastTooth;
    };
    const model models[] = {{"/brackets/BrandA/Model1/", 32 + 1, 8}, {"/brackets/BrandA/Model2/", 12, 3}};
    for (const model& m : models)
    {
        SCOPED_TRACE(m.folder);
        attachmentLibrary library;
        std::string loaded;
        ASSERT_TRUE(loadModelFolder(f.at(m.folder), bracketTemplateRules(), library, loaded));
        EXPECT_EQ(library.size(), m.files);
        for (unsigned quadrant = 1; quadrant <= 4; ++quadrant)
            for (unsigned tooth = 1; tooth <= 8; ++tooth)
            {
                const unsigned crown = quadrant * 10 + tooth;
                std::string name;
                EXPECT_EQ(findBracketFile(library, crown, name), tooth <= m.lastTooth) << crown;
                if (name.empty())
                    continue;
                EXPECT_EQ(name, "bracket_" + std::to_string(crown) + ".bm");
                EXPECT_EQ(library.find(name)->getSelVn(), 4u);
            }
    }
}

} // namespace
