#include "engine/io/ioFile.h"
#include "engine/renderer/textureStorage.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using RIR::CORE::color;
using RIR::CORE::textureStorage;

namespace
{

const char* const ids[] = {
    "VAZ3I_SDK_LOGO",      "GUI_DEFAULT_SKIN",      "GUI_PLASTIQUE_SKIN",   "GUI_XP_SKIN",
    "GUI_RAG_SKIN",        "GUI_IBRID_SKIN",        "GUI_NULL_ICON",        "GUI_AXIS_ICON",
    "GUI_BUNNY_ICON",      "GUI_COPY_ICON",         "GUI_CUT_ICON",         "GUI_PASTE_ICON",
    "GUI_EXIT_ICON",       "GUI_FILE_NEW_ICON",     "GUI_FILE_OPEN_ICON",   "GUI_FILE_SAVE_ICON",
    "GUI_FILE_SAVE_AS_ICON", "GUI_FULLSCREEN_ICON", "GUI_HELP_ICON",        "GUI_LIST_ADD_ICON",
    "GUI_LIST_REMOVE_ICON", "GUI_MOUSE_ICON",       "GUI_PRINT_ICON",       "GUI_REDO_ICON",
    "GUI_UNDO_ICON",       "GUI_REFRESH_ICON",      "GUI_SEARCH_ICON",      "GUI_TOOLS_ICON",
    "GUI_TRACKBALL_ICON",  "GUI_ARROW_LEFT_ICON",   "GUI_ARROW_RIGHT_ICON", "GUI_ARROW_UP_ICON",
    "GUI_ARROW_DOWN_ICON"};

struct resourceBytes
{
    const void* data = nullptr;
    std::uint32_t size = 0;
};

resourceBytes resource(const std::string& name, const std::string& type)
{
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    void* data = nullptr;
    unsigned long size = 0;
    RIR::IO::ioFile::readFromResource(RIR::PLATFORM::findResource(module, name, type), module, data, size);
    return {data, std::uint32_t(size)};
}

// The colours scripts/generate-skin-pack gives the probe pack: one per skin cell (cells counted from
// the top row of the picture) and one per icon (icons numbered by their place after the skins).
color probeSkinColour(int skin, int cellX, int cellY)
{
    return color(static_cast<unsigned char>(cellX * 16 + skin), static_cast<unsigned char>(cellY * 16 + 8),
                 static_cast<unsigned char>(40 + skin * 50), 255);
}

color probeIconColour(int icon)
{
    return color(static_cast<unsigned char>(icon * 9), static_cast<unsigned char>(255 - icon * 9),
                 static_cast<unsigned char>(100 + icon), 255);
}

TEST(builtInPictures, thePackLoadsItsIdsInOrderPrivateAndNamedByEntry)
{
    roveze_test::recordingRenderer render;
    textureStorage storage(&render);
    ASSERT_TRUE(storage.loadDefaultTexture());
    ASSERT_EQ(storage.getEntryCount(), 33);
    for (int i = 0; i < 33; ++i)
    {
        EXPECT_EQ(storage.getName(i), ids[i]);
        const auto t = storage.getTexture(ids[i]);
        EXPECT_TRUE(t->isPrivate()) << ids[i];
        EXPECT_FALSE(t->getFilename().empty());
        EXPECT_EQ(storage.getEntry(ids[i])->getMemoryManagement(), RIR::CORE::textureServer::SRS_MANUAL);
        EXPECT_EQ(t->getFilter(), i == 0 ? RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR : RIR::TEXTURE::FILTER_NEAREST);
    }
    EXPECT_EQ(storage.getTexture("GUI_XP_SKIN")->getFilename(), "xpSkin.png");
    EXPECT_EQ(storage.getTexture("GUI_XP_SKIN")->getWidth(), 256);
    EXPECT_EQ(storage.getTexture("GUI_HELP_ICON")->getWidth(), 32);
    EXPECT_EQ(storage.getTexture("GUI_HELP_ICON")->getColorBits(), 32);

    const auto before = storage.getTexture("GUI_RAG_SKIN").get();
    EXPECT_FALSE(storage.loadDefaultTexture());
    EXPECT_EQ(storage.getEntryCount(), 33);
    EXPECT_EQ(storage.getTexture("GUI_RAG_SKIN").get(), before);
}

TEST(builtInPictures, theProbePackGivesEveryCellAndIconItsOwnColour)
{
    const resourceBytes probe = resource("skinProbe.zip", "zip");
    ASSERT_NE(probe.data, nullptr);
    roveze_test::recordingRenderer render;
    textureStorage storage(&render);
    ASSERT_TRUE(storage.loadDefaultTexture(probe.data, probe.size));
    const char* skins[] = {"GUI_DEFAULT_SKIN", "GUI_PLASTIQUE_SKIN", "GUI_XP_SKIN", "GUI_RAG_SKIN", "GUI_IBRID_SKIN"};
    for (int s = 0; s < 5; ++s)
    {
        const auto t = storage.getTexture(skins[s]);
        ASSERT_EQ(t->getHeight(), 256);
        for (int y = 0; y < 256; y += 5)
            for (int x = 0; x < 256; x += 7)
                ASSERT_EQ(t->getPixel(x, y), probeSkinColour(s, x / 16, (255 - y) / 16)) << skins[s] << " " << x << "," << y;
    }
    for (int i = 6; i < 33; ++i)
    {
        const auto t = storage.getTexture(ids[i]);
        EXPECT_EQ(t->getPixel(0, 0), probeIconColour(i - 6)) << ids[i];
        EXPECT_EQ(t->getPixel(31, 31), probeIconColour(i - 6)) << ids[i];
    }
}

TEST(builtInPictures, aMissingEntryStopsTheLoadingAndKeepsTheRowsBefore)
{
    const resourceBytes probe = resource("skinProbe.zip", "zip");
    ASSERT_NE(probe.data, nullptr);
    roveze_test::tempFolder folder;
    std::vector<std::string> names, files;
    for (const char* entry : {"logo.png", "defaultSkin.png", "plastiqueSkin.png", "xpSkin.png", "ragSkin.png",
                              "ibrid.png", "null.png", "axis.png", "edit_copy.png"})
    {
        void* data = nullptr;
        unsigned long size = 0;
        ASSERT_TRUE(RIR::IO::ioFile::readFromMemoryZipFile(probe.data, probe.size, entry, data, size));
        const void* bytes = data;
        ASSERT_TRUE(RIR::IO::ioFile::writeToFile(folder.file(entry), bytes, size));
        std::free(data);
        names.push_back(entry);
        files.push_back(folder.file(entry));
    }
    ASSERT_TRUE(RIR::IO::ioFile::writeToZipFile(folder.file("noBunny.zip"), names, files, nullptr));
    const std::string pack = roveze_test::readBytes(folder.file("noBunny.zip"));
    roveze_test::recordingRenderer render;
    textureStorage storage(&render);
    EXPECT_FALSE(storage.loadDefaultTexture(pack.data(), std::uint32_t(pack.size())));
    ASSERT_EQ(storage.getEntryCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(storage.getName(i), ids[i]);
        EXPECT_FALSE(storage.getTexture(ids[i])->isPrivate());
    }
    EXPECT_FALSE(storage.isValid("GUI_COPY_ICON"));
    EXPECT_FALSE(storage.loadDefaultTexture(nullptr, 10));
}

} // namespace
