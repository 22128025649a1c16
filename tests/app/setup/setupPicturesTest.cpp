// The pictures the set-up's trees, layer and tooth lists and the teeth-position step name are in the
// program's packs, at the size they are drawn.
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

TEST(setupPictures, everyIconOfTheTreesListsAndStepIsInThePacks)
{
    roveze_test::guiHarness h;
    RIR::CORE::textureStorage& storage = *h.win.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false));
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false));
    struct row
    {
        const char* id;
        unsigned size;
    };
    const row icons[] = {
        {"RES_TREE_GROUP", 32},   {"RES_ADD_ICO16", 16},     {"RES_CANCEL16", 16},     {"RES_EXPORT", 16},
        {"RES_GROUP_TOOLS16", 16}, {"RES_SMILE16", 16},      {"RES_SMILE16_GREY", 16}, {"RES_TOOTH_1_16", 16},
        {"RES_SETUP_NEW32", 32},  {"RES_SETUP_OPEN32", 32}, {"RES_SETUP_SAVE32", 32},
        // The attachment editors' library entries, bracket commands and default-parameter buttons.
        {"RES_ATTACHMENT32", 32}, {"RES_BRACKETS16", 16}, {"RES_BRACKETS_ADD32", 32},
        {"RES_BRACKETS_DEL32", 32}, {"RES_LOAD_PARAM32", 32}, {"RES_SAVE_PARAM32", 32},
    };
    for (const row& icon : icons)
    {
        SCOPED_TRACE(icon.id);
        const auto picture = storage.getTexture(icon.id);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getWidth(), icon.size);
        EXPECT_EQ(picture->getHeight(), icon.size);
    }
}

// The clear-aligner step's, its trim pages' and the viewer's pictures, and the trim editor's help sample
// (size 0: the storage scales a sample to its own sizes).
TEST(setupPictures, everyPictureOfTheClearAlignerStepsIsInThePacks)
{
    roveze_test::guiHarness h;
    RIR::CORE::textureStorage& storage = *h.win.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false));
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false));
    struct row
    {
        const char* id;
        unsigned width, height;
    };
    const row pictures[] = {
        {"RES_CLEAR_ALIGNER2_32", 32, 32}, {"RES_SETUP32", 32, 32},        {"RES_EXPORT_STL32", 32, 32},
        {"RES_CIACK_32", 32, 32},          {"RES_POLYLINE", 32, 32},       {"RES_POLYLINE_DEL", 16, 16},
        {"RES_UNDO", 32, 32},              {"RES_REDO", 32, 32},           {"RES_ORTHO_POLYLINE_SAMPLE", 0, 0},
    };
    for (const row& p : pictures)
    {
        SCOPED_TRACE(p.id);
        const auto picture = storage.getTexture(p.id);
        ASSERT_TRUE(picture);
        if (p.width == 0)
            continue;
        EXPECT_EQ(picture->getWidth(), p.width);
        EXPECT_EQ(picture->getHeight(), p.height);
    }
}
