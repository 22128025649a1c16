#include "engine/io/ioFile.h"
#include "engine/renderer/textureStorage.h"
#include "pictureFixtures.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using RIR::CORE::textureServer;
using RIR::CORE::textureStorage;
using RIR::TEXTURE::texture;

namespace
{

// Pictures load at their own size.
struct anySizeRenderer : roveze_test::recordingRenderer
{
    bool getTextureNonPowerOfTwo() override { return true; }
};

struct descriptors : ::testing::Test
{
    void SetUp() override
    {
        std::filesystem::create_directories(folder.file("pics"));
        texture a(&render, 6, 3, 24);
        roveze_test::fillPattern(a);
        ASSERT_TRUE(a.saveToFile(folder.file("pics/a.png")));
        texture b(&render, 5, 2, 32);
        ASSERT_TRUE(b.saveToFile(folder.file("pics/b.png")));
    }
    std::string write(const std::string& name, const std::string& elements, const std::string& root = "RIR_RCC")
    {
        const std::string path = folder.file(name);
        EXPECT_TRUE(roveze_test::writeBytes(path, "<?xml version=\"1.0\" ?>\n<" + root + ">\n" + elements + "</" +
                                                      root + ">\n"));
        return path;
    }
    // An archive of the two pictures and a descriptor entry.
    std::string archive(const std::string& descriptor)
    {
        EXPECT_TRUE(roveze_test::writeBytes(folder.file("res.zrc"), descriptor));
        EXPECT_TRUE(RIR::IO::ioFile::writeToZipFile(folder.file("pack.zip"), {"a.png", "b.png", "res.zrc"},
                                                    {folder.file("pics/a.png"), folder.file("pics/b.png"),
                                                     folder.file("res.zrc")},
                                                    nullptr));
        return folder.file("pack.zip");
    }

    anySizeRenderer render;
    textureStorage storage{&render};
    roveze_test::tempFolder folder;
};

TEST_F(descriptors, attributesHaveTheirDefaultsAndBadElementsAreSkipped)
{
    const std::string path = write("list.zrc",
                                   "<RESOURCE_TEXTURE FILE=\"pics/a.png\" ID=\"A\" />\n"
                                   "<RESOURCE_TEXTURE FILE=\"pics/b.png\" FILTER=\"2x\" />\n"
                                   "<RESOURCE_TEXTURE FILE=\"pics/missing.png\" ID=\"M\" />\n"
                                   "<OTHER FILE=\"pics/a.png\" ID=\"O\" />\n"
                                   "<RESOURCE_TEXTURE FILE=\"pics/b.png\" FILTER=\"2x\" ID=\"B\" PRIORITY=\"0.500000\" />\n"
                                   "<RESOURCE_TEXTURE FILE=\"pics/../pics/a.png\" FILTER=\"1\" ID=\"C\" PRIORITY=\"x\" />\n");
    ASSERT_TRUE(storage.loadTextureResourceFromFile(path, false));
    ASSERT_EQ(storage.getEntryCount(), 3);
    EXPECT_EQ(storage.getName(0), "A");
    EXPECT_EQ(storage.getTexture("A")->getFilter(), RIR::TEXTURE::FILTER_NEAREST);
    EXPECT_FLOAT_EQ(storage.getTexture("A")->getPriority(), 1.0f);
    EXPECT_TRUE(roveze_test::matchesPattern(*storage.getTexture("A"), 0, false));
    EXPECT_EQ(storage.getTexture("B")->getFilter(), RIR::TEXTURE::FILTER_NEAREST);
    EXPECT_FLOAT_EQ(storage.getTexture("B")->getPriority(), 0.5f);
    EXPECT_EQ(storage.getTexture("C")->getFilter(), RIR::TEXTURE::FILTER_LINEAR_MIPMAP_NEAREST);
    EXPECT_FLOAT_EQ(storage.getTexture("C")->getPriority(), 1.0f);
    EXPECT_EQ(storage.getEntry("A")->getMemoryManagement(), textureServer::SRS_AUTOMATIC);
}

TEST_F(descriptors, readingAgainLoadsNothingUnlessReloadDecodesInPlace)
{
    const std::string path = write("list.zrc", "<RESOURCE_TEXTURE FILE=\"pics/a.png\" ID=\"A\" />\n");
    ASSERT_TRUE(storage.loadTextureResourceFromFile(path, false));
    texture* first = storage.getTexture("A").get();
    std::filesystem::copy_file(folder.file("pics/b.png"), folder.file("pics/a.png"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(storage.loadTextureResourceFromFile(path, false));
    EXPECT_EQ(first->getWidth(), 6);
    EXPECT_TRUE(storage.loadTextureResourceFromFile(path, true));
    EXPECT_EQ(storage.getTexture("A").get(), first);
    EXPECT_EQ(first->getWidth(), 5);
    EXPECT_EQ(storage.getEntryCount(), 1);
}

TEST_F(descriptors, withoutARootTheFileReaderLoadsNothingAndTheResourceReaderFails)
{
    EXPECT_TRUE(storage.loadTextureResourceFromFile(
        write("other.zrc", "<RESOURCE_TEXTURE FILE=\"pics/a.png\" ID=\"A\" />\n", "OTHER"), false));
    EXPECT_EQ(storage.getEntryCount(), 0);
    EXPECT_FALSE(storage.loadTextureResourceFromFile(folder.file("missing.zrc"), false));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("broken.zrc"), "<RIR_RCC><RESOURCE_TEXTURE"));
    EXPECT_FALSE(storage.loadTextureResourceFromFile(folder.file("broken.zrc"), false));
    EXPECT_FALSE(storage.loadTextureResourceFromResourceFile("noRoot.zrc", "zrc", false));
    EXPECT_FALSE(storage.loadTextureResourceFromResourceFile("absent.zrc", "zrc", false));
    EXPECT_EQ(storage.getEntryCount(), 0);
}

TEST_F(descriptors, aResourceDescriptorNamesOtherResourcesByNameAndExtension)
{
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFile("probe.zrc", "ZRC", false));
    ASSERT_EQ(storage.getEntryCount(), 1);
    const auto probe = storage.getTexture("PROBE");
    EXPECT_EQ(probe->getWidth(), 3);
    EXPECT_FLOAT_EQ(probe->getPriority(), 0.75f);
    EXPECT_FALSE(storage.isValid("SECOND_ROOT"));
}

TEST_F(descriptors, zipDescriptorsFindEntriesByTheLastComponentAndCanExtractThem)
{
    const std::string pack = archive("<?xml version=\"1.0\" ?>\n<RIR_RCC>\n"
                                     "<RESOURCE_TEXTURE FILE=\"C:\\pics\\a.png\" FILTER=\"2\" ID=\"A\" PRIORITY=\"0.25\" />\n"
                                     "<RESOURCE_TEXTURE FILE=\"deep/folder/b.png\" ID=\"B\" />\n"
                                     "<RESOURCE_TEXTURE FILE=\"c.png\" ID=\"C\" />\n</RIR_RCC>\n");
    std::filesystem::create_directories(folder.file("out"));
    storage.extractFolder = folder.file("out");
    ASSERT_TRUE(storage.loadTextureResourceFromZipFile(pack, "res.zrc", false));
    ASSERT_EQ(storage.getEntryCount(), 2);
    EXPECT_EQ(storage.getTexture("A")->getFilename(), "a.png");
    EXPECT_EQ(storage.getTexture("A")->getFilter(), RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(storage.getTexture("B")->getColorBits(), 32);
    EXPECT_EQ(roveze_test::readBytes(folder.file("out/a.png")), roveze_test::readBytes(folder.file("pics/a.png")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/b.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/c.png")));
    EXPECT_FALSE(storage.loadTextureResourceFromZipFile(pack, "none.zrc", false));
    EXPECT_FALSE(storage.loadTextureResourceFromZipFile(folder.file("missing.zip"), "res.zrc", false));
}

TEST_F(descriptors, aSavedDescriptorReadsBackIntoTheSameIdsFiltersAndPriorities)
{
    const std::string pack = archive("<?xml version=\"1.0\" ?>\n<RIR_RCC>\n"
                                     "<RESOURCE_TEXTURE FILE=\"b.png\" FILTER=\"1\" ID=\"SECOND\" PRIORITY=\"0.125\" />\n"
                                     "<RESOURCE_TEXTURE FILE=\"a.png\" FILTER=\"2\" ID=\"FIRST\" />\n</RIR_RCC>\n");
    ASSERT_TRUE(storage.loadTextureResourceFromZipFile(pack, "res.zrc", false));
    ASSERT_TRUE(storage.loadTextureFromFile(folder.file("pics/a.png"), "FROM_FILE", RIR::TEXTURE::FILTER_NEAREST, 1.0f,
                                            textureServer::SRS_AUTOMATIC, false));
    ASSERT_TRUE(storage.loadDefaultTexture());
    ASSERT_TRUE(storage.saveResourceToXML(folder.file("saved.zrc"), folder.path()));
    const std::string text = roveze_test::readBytes(folder.file("saved.zrc"));
    const std::size_t kind = text.find("<!--RIR - resources descriptor-->");
    ASSERT_NE(kind, std::string::npos);
    EXPECT_LT(text.find("<!--"), kind);
    EXPECT_LT(kind, text.find("<?xml version=\"1.0\" ?>"));
    EXPECT_EQ(text.find("FROM_FILE"), std::string::npos);
    EXPECT_EQ(text.find("GUI_"), std::string::npos);

    const std::string copy = archive(text);
    textureStorage again(&render);
    ASSERT_TRUE(again.loadTextureResourceFromZipFile(copy, "res.zrc", false));
    ASSERT_EQ(again.getEntryCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const std::string id = storage.getName(i);
        EXPECT_EQ(again.getName(i), id);
        EXPECT_EQ(again.getTexture(id)->getFilter(), storage.getTexture(id)->getFilter());
        EXPECT_FLOAT_EQ(again.getTexture(id)->getPriority(), storage.getTexture(id)->getPriority());
    }
}

TEST_F(descriptors, aStorageWithoutNamedTexturesWritesAnEmptyRoot)
{
    ASSERT_TRUE(storage.loadEmptyTexture(2, 2, 24, "E", RIR::TEXTURE::FILTER_NEAREST, 1, textureServer::SRS_AUTOMATIC));
    ASSERT_TRUE(storage.saveResourceToXML(folder.file("empty.zrc"), ""));
    const std::string text = roveze_test::readBytes(folder.file("empty.zrc"));
    EXPECT_NE(text.find("<RIR_RCC />"), std::string::npos) << text;
    EXPECT_EQ(text.find("RESOURCE_TEXTURE"), std::string::npos);
    EXPECT_FALSE(storage.saveResourceToXML(folder.file("no/such/folder/x.zrc"), ""));
}

} // namespace
