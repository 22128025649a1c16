#include "engine/renderer/textureStorage.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

namespace
{

// The layer lists' and tooth lists' pictures of the set-up are 16-pixel pictures of the program's packs.
TEST(setupIcons, theLayerAndToothPicturesAreInThePacks)
{
    roveze_test::guiHarness h;
    RIR::CORE::textureStorage& storage = *h.win.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false));
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false));
    for (const char* id : {"RES_SMILE16", "RES_SMILE16_GREY", "RES_TOOTH_1_16"})
    {
        SCOPED_TRACE(id);
        const auto picture = storage.getTexture(id);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getWidth(), 16);
        EXPECT_EQ(picture->getHeight(), 16);
    }
}

} // namespace
