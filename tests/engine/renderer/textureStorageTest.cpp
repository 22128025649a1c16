#include "engine/renderer/textureStorage.h"

#include "engine/io/ioFile.h"
#include "engine/renderer/textureInstance.h"
#include "pictureFixtures.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::CORE::textureServer;
using RIR::CORE::textureStorage;
using RIR::IO::ioTexture;
using RIR::TEXTURE::texture;

namespace
{

constexpr auto automatic = textureServer::SRS_AUTOMATIC;
constexpr auto manual = textureServer::SRS_MANUAL;
constexpr auto nearest = RIR::TEXTURE::FILTER_NEAREST;

// A fake renderer whose caching just hands out names, so that discards can be seen.
struct namingRenderer : roveze_test::recordingRenderer
{
    bool cacheTexture(texture* t) override
    {
        t->setTextureName(++issued);
        return true;
    }
    bool getTextureNonPowerOfTwo() override { return anySize; }
    unsigned int issued = 0;
    bool anySize = true;
};

struct storageFiles : ::testing::Test
{
    void SetUp() override
    {
        texture a(&render, 6, 3, 24);
        roveze_test::fillPattern(a);
        ASSERT_TRUE(a.saveToFile(folder.file("a.png")));
        texture b(&render, 5, 2, 32);
        ASSERT_TRUE(b.saveToFile(folder.file("b.png")));
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("bad.png"), "no picture here"));
        ASSERT_TRUE(RIR::IO::ioFile::writeToZipFile(folder.file("pack.zip"), {"a.png", "b.png"},
                                                    {folder.file("a.png"), folder.file("b.png")}, nullptr));
        archive = roveze_test::readBytes(folder.file("pack.zip"));
    }
    bool loadFile(const std::string& file, const std::string& id, bool reload,
                  textureServer::SRS_MEMORY_MANAGEMENT mode = automatic)
    {
        return storage.loadTextureFromFile(folder.file(file), id, nearest, 1.0f, mode, reload);
    }

    namingRenderer render;
    textureStorage storage{&render};
    roveze_test::tempFolder folder;
    std::string archive;
};

TEST_F(storageFiles, aHeldIdIsRefusedWithoutReloadAndDecodedInPlaceWithIt)
{
    ASSERT_TRUE(loadFile("a.png", "pic", false));
    auto server = storage.getEntry("pic");
    texture* first = storage.getTexture("pic").get();
    RIR::RENDERING::INSTANCING::textureInstance user(&storage);
    ASSERT_TRUE(user.connectToResourceStorage("pic"));
    EXPECT_FALSE(loadFile("b.png", "pic", false));
    EXPECT_EQ(first->getWidth(), 6);
    ASSERT_TRUE(loadFile("b.png", "pic", true));
    EXPECT_EQ(storage.getEntry("pic").get(), server.get());
    EXPECT_EQ(storage.getTexture("pic").get(), first);
    EXPECT_EQ(user.getTexture(), first);
    EXPECT_EQ(user.getTexture()->getWidth(), 5);
    EXPECT_EQ(user.getTexture()->getColorBits(), 32);
}

TEST_F(storageFiles, aReloadThatCannotReadKeepsTheImageAndOneThatCannotDecodeEmptiesIt)
{
    ASSERT_TRUE(loadFile("a.png", "pic", false));
    EXPECT_FALSE(loadFile("missing.png", "pic", true));
    EXPECT_TRUE(roveze_test::matchesPattern(*storage.getTexture("pic"), 0, false));
    EXPECT_FALSE(loadFile("bad.png", "pic", true));
    ASSERT_TRUE(storage.isValid("pic"));
    EXPECT_EQ(storage.getTexture("pic")->getMemStart(), nullptr);
}

TEST_F(storageFiles, failedLoadsAddNothing)
{
    void* none = nullptr;
    void* some = archive.data();
    EXPECT_FALSE(loadFile("a.png", "", false));
    EXPECT_FALSE(loadFile("missing.png", "m", false));
    EXPECT_FALSE(loadFile("bad.png", "bad", false));
    EXPECT_FALSE(storage.loadTextureFromFileInMemory(none, 4, ioTexture::FT_PNG, "n", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadTextureFromFileInMemory(some, 0, ioTexture::FT_PNG, "n", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadTextureFromZipFile(folder.file("pack.zip"), "a.png", "", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadTextureFromZipFile(folder.file("pack.zip"), "c.png", "c", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadTextureFromZipFileInMemory(archive.data(), std::uint32_t(archive.size()), "a.png", "",
                                                        nearest, 1, automatic, false, false));
    EXPECT_FALSE(storage.loadTextureFromResource("probe.png", "IMAGE", ioTexture::FT_PNG, "", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadTextureFromResource("absent.png", "IMAGE", ioTexture::FT_PNG, "r", nearest, 1, automatic, false));
    EXPECT_FALSE(storage.loadEmptyTexture(4, 4, 24, "", nearest, 1, automatic));
    EXPECT_EQ(storage.getEntryCount(), 0);
}

TEST_F(storageFiles, zipLoadersNeverReloadAndOnlyTheMemoryOneNamesItsTexture)
{
    ASSERT_TRUE(storage.loadTextureFromZipFile(folder.file("pack.zip"), "a.png", "z", nearest, 1, automatic, true));
    EXPECT_FALSE(storage.loadTextureFromZipFile(folder.file("pack.zip"), "b.png", "z", nearest, 1, automatic, true));
    EXPECT_EQ(storage.getTexture("z")->getWidth(), 6);
    EXPECT_TRUE(storage.getTexture("z")->getFilename().empty());
    ASSERT_TRUE(storage.loadTextureFromZipFileInMemory(archive.data(), std::uint32_t(archive.size()), "B.PNG", "m",
                                                       RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR, 0.25f, manual,
                                                       false, false));
    const auto m = storage.getTexture("m");
    EXPECT_EQ(m->getFilename(), "B.PNG");
    EXPECT_EQ(m->getFilter(), RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_FLOAT_EQ(m->getPriority(), 0.25f);
    EXPECT_EQ(storage.getEntry("m")->getMemoryManagement(), manual);
    ASSERT_TRUE(loadFile("a.png", "f", false));
    EXPECT_TRUE(storage.getTexture("f")->getFilename().empty());
}

TEST_F(storageFiles, resourcesOfTheProgramLoadByNameAndType)
{
    ASSERT_TRUE(storage.loadTextureFromResource("probe.png", "image", ioTexture::FT_PNG, "r", nearest, 1, automatic, false));
    // probe.png: 3 x 2; top row red, green, blue; bottom row (10,20,30), (40,50,60), (70,80,90).
    const auto r = storage.getTexture("r");
    EXPECT_EQ(r->getPixel(0, 1), color(255, 0, 0, 0));
    EXPECT_EQ(r->getPixel(2, 0), color(70, 80, 90, 0));
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    RIR::PLATFORM::HRSRC found = RIR::PLATFORM::findResource(module, "probe.png", "IMAGE");
    ASSERT_TRUE(storage.loadTextureFromResource(found, module, ioTexture::FT_PNG, "h", nearest, 1, automatic, false));
    EXPECT_EQ(storage.getTexture("h")->getPixel(1, 0), color(40, 50, 60, 0));
}

TEST_F(storageFiles, loadersBringSidesToPowersOfTwoWhereTheRendererNeedsIt)
{
    render.anySize = false;
    ASSERT_TRUE(loadFile("a.png", "f", false));
    EXPECT_EQ(storage.getTexture("f")->getWidth(), 8);
    EXPECT_EQ(storage.getTexture("f")->getHeight(), 4);
    ASSERT_TRUE(storage.loadTextureFromZipFileInMemory(archive.data(), std::uint32_t(archive.size()), "a.png", "z",
                                                       nearest, 1, automatic, false, false));
    EXPECT_EQ(storage.getTexture("z")->getWidth(), 6);
}

TEST_F(storageFiles, newTexturesAreNotCachedInEitherMode)
{
    ASSERT_TRUE(loadFile("a.png", "auto", false, automatic));
    ASSERT_TRUE(loadFile("a.png", "kept", false, manual));
    EXPECT_FALSE(storage.isCached("auto"));
    EXPECT_FALSE(storage.isCached("kept"));
    ASSERT_TRUE(storage.cache("kept"));
    EXPECT_TRUE(storage.isCached("kept"));
    // A reload drops the GPU copy.
    ASSERT_TRUE(loadFile("b.png", "kept", true, manual));
    EXPECT_FALSE(storage.isCached("kept"));
}

TEST_F(storageFiles, emptyTexturesAreZeroedAndImpossibleSizesAddNothing)
{
    ASSERT_TRUE(storage.loadEmptyTexture(64, 32, 32, "e", nearest, 1, automatic));
    const auto e = storage.getTexture("e");
    ASSERT_EQ(e->getWidth(), 64);
    ASSERT_EQ(e->getHeight(), 32);
    for (unsigned int i = 0; i < 64u * 32u * 4u; ++i)
        ASSERT_EQ(e->getMemStart()[i], 0);
    EXPECT_FALSE(storage.loadEmptyTexture(0, 32, 32, "zero", nearest, 1, automatic));
    EXPECT_FALSE(storage.loadEmptyTexture(8, 8, 12, "depth", nearest, 1, automatic));
    EXPECT_FALSE(storage.loadEmptyTexture(0xFFFFFFFFu, 8, 24, "huge", nearest, 1, automatic));
    EXPECT_EQ(storage.getEntryCount(), 1);
}

} // namespace
