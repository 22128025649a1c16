// The pictures the set-up's trees and the teeth-position step name are in the program's packs, at the
// size they are drawn.
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/toolFrame.h"

#include <gtest/gtest.h>

TEST(setupPictures, everyIconOfTheTreesAndTheStepIsInThePacks)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::toolFrame f;
    ASSERT_TRUE(f.opened);
    RIR::CORE::textureStorage& storage = *f.main.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false));
    ASSERT_TRUE(f.loadProgramPictures());
    struct row
    {
        const char* id;
        unsigned size;
    };
    const row icons[] = {
        {"RES_TREE_GROUP", 32},   {"RES_ADD_ICO16", 16},    {"RES_CANCEL16", 16},
        {"RES_EXPORT", 16},       {"RES_GROUP_TOOLS16", 16}, {"RES_SETUP_NEW32", 32},
        {"RES_SETUP_OPEN32", 32}, {"RES_SETUP_SAVE32", 32},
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
