#include "engine/renderer/ioTexture.h"

#include "engine/io/ioFile.h"
#include "engine/renderer/texture.h"
#include "pictureFixtures.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using RIR::IO::ioTexture;
using RIR::TEXTURE::texture;

namespace
{

struct extensionCase
{
    const char* extension;
    ioTexture::FORMAT_TYPE format;
};

const extensionCase extensionCases[] = {
    {"bmp", ioTexture::FT_BMP},   {"BMP", ioTexture::FT_BMP},   {"Bmp", ioTexture::FT_UNKNOWN},
    {"jpg", ioTexture::FT_JPEG},  {"JPG", ioTexture::FT_JPEG},  {"jpeg", ioTexture::FT_JPEG},
    {"JPEG", ioTexture::FT_JPEG}, {"Jpeg", ioTexture::FT_UNKNOWN}, {"jpe", ioTexture::FT_UNKNOWN},
    {"gif", ioTexture::FT_GIF},   {"GIF", ioTexture::FT_GIF},   {"tga", ioTexture::FT_TGA},
    {"TGA", ioTexture::FT_TGA},   {"tif", ioTexture::FT_TIFF},  {"TIF", ioTexture::FT_TIFF},
    {"tiff", ioTexture::FT_TIFF}, {"TIFF", ioTexture::FT_TIFF}, {"png", ioTexture::FT_PNG},
    {"PNG", ioTexture::FT_PNG},   {"Png", ioTexture::FT_UNKNOWN}, {"", ioTexture::FT_UNKNOWN},
    {".png", ioTexture::FT_UNKNOWN},
};

TEST(ioTexture, extensionsMapExactlyInLowerOrUpperCase)
{
    for (const extensionCase& c : extensionCases)
        EXPECT_EQ(ioTexture::getFormatFromFileExtension(c.extension), c.format) << c.extension;
}

TEST(ioTexture, theExtensionIsWhatFollowsTheLastDotOfTheWholePath)
{
    EXPECT_EQ(ioTexture::getExtension("a/b/c.png"), "png");
    EXPECT_EQ(ioTexture::getExtension("a.tar.gz"), "gz");
    EXPECT_EQ(ioTexture::getExtension("folder.d/file"), "d/file");
    EXPECT_EQ(ioTexture::getExtension("file"), "");
    EXPECT_EQ(ioTexture::getFormatFromFileExtension(ioTexture::getExtension("folder.png/file")), ioTexture::FT_UNKNOWN);
}

TEST(ioTexture, powerOfTwoSidesRoundLog2ToTheNearestWholeNumber)
{
    const int cases[][2] = {{600, 512}, {640, 512}, {724, 512}, {725, 1024}, {800, 1024},
                            {1000, 1024}, {3, 4}, {1, 1}, {256, 256}, {1024, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(ioTexture::nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

// Files written by each encoder come back through the loaders with the pixels they held.
struct roundTripCase
{
    const char* name;
    int bits;
    int tolerance;
    bool keepsAlpha;
    bool fewColours;
    int loadedBits;
};

const roundTripCase roundTrips[] = {
    {"p.bmp", 24, 0, false, false, 24}, {"p.BMP", 32, 0, true, false, 32},  {"p.tga", 24, 0, false, false, 24},
    {"p.TGA", 32, 0, true, false, 32},  {"p.png", 24, 0, false, false, 24}, {"p.Png", 32, 0, true, false, 32},
    {"p.tif", 24, 0, false, false, 24}, {"p.tiff", 32, 0, true, false, 32}, {"p.gif", 24, 0, false, true, 24},
};

TEST(ioTexture, encodersAndDecodersRoundTripWidth101)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    for (const roundTripCase& c : roundTrips)
    {
        SCOPED_TRACE(c.name);
        texture source(&render, 101, 7, unsigned(c.bits));
        roveze_test::fillPattern(source, c.fewColours);
        // The save test is case-insensitive; loading needs one case throughout.
        const std::string saved = folder.file(c.name);
        ASSERT_TRUE(source.saveToFile(saved));
        std::string loadable = folder.file(std::string("q.") + ioTexture::getExtension(c.name));
        for (char& ch : loadable)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::filesystem::rename(saved, loadable);
        texture loaded(&render);
        ASSERT_TRUE(ioTexture::loadTextureFromFile(loadable, &loaded, false));
        EXPECT_EQ(loaded.getWidth(), 101);
        EXPECT_EQ(loaded.getHeight(), 7);
        EXPECT_EQ(loaded.getColorBits(), c.loadedBits);
        EXPECT_TRUE(roveze_test::matchesPattern(loaded, c.tolerance, c.keepsAlpha, c.fewColours));
    }
}

TEST(ioTexture, jpegOfQuality90StaysCloseToASmoothPicture)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 101, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 101; ++x)
            source.setPixel(RIR::CORE::color(static_cast<unsigned char>(x * 2), static_cast<unsigned char>(y * 5), 128, 0), x, y);
    ASSERT_TRUE(source.saveToFile(folder.file("smooth.Jpeg")));
    std::filesystem::rename(folder.file("smooth.Jpeg"), folder.file("smooth.jpeg"));
    texture loaded(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(folder.file("smooth.jpeg"), &loaded, false));
    ASSERT_EQ(loaded.getColorBits(), 24);
    long total = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 101; ++x)
        {
            const RIR::CORE::color a = source.getPixel(x, y), b = loaded.getPixel(x, y);
            total += std::labs(long(a.r) - b.r) + std::labs(long(a.g) - b.g) + std::labs(long(a.b) - b.b);
        }
    EXPECT_LT(double(total) / (101 * 40 * 3), 3.0);
}

TEST(ioTexture, anEightBitGifBecomesA24BitTextureWithItsColours)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 101, 5, 24);
    roveze_test::fillPattern(source, true);
    ASSERT_TRUE(source.saveToFile(folder.file("p.gif")));
    void* data = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(RIR::IO::ioFile::readFromFile(folder.file("p.gif"), data, size, true));
    RIR::TEXTURE::img decoded;
    EXPECT_TRUE(decoded.loadFromFileInMemory(data, size, ioTexture::FT_GIF));
    EXPECT_EQ(decoded.getColorBits(), 8);
    texture loaded(&render);
    EXPECT_TRUE(ioTexture::loadTextureFromFileInMemory(data, size, &loaded, ioTexture::FT_GIF, false));
    std::free(data);
    EXPECT_EQ(loaded.getColorBits(), 24);
    EXPECT_TRUE(roveze_test::matchesPattern(loaded, 0, false, true));
}

TEST(ioTexture, pixelZeroZeroIsTheBottomLeftPixelOfTheFile)
{
    // An outside writer: the artefact writer takes its rows from the bottom up.
    const int w = 5, h = 3;
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 0);
    rgba[0] = 200;
    rgba[3] = 77;
    const std::string path = roveze_test::writePngArtefact("bottomLeftPixel", w, h, rgba);
    ASSERT_FALSE(path.empty());
    roveze_test::recordingRenderer render;
    texture loaded(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(path, &loaded, false));
    ASSERT_EQ(loaded.getColorBits(), 32);
    EXPECT_EQ(loaded.getPixel(0, 0), RIR::CORE::color(200, 0, 0, 77));
    EXPECT_EQ(loaded.getPixel(0, h - 1), RIR::CORE::color(0, 0, 0, 0));
}

TEST(ioTexture, loadingNeedsARecognisedFormatAndReadableBytes)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 4, 4, 24);
    ASSERT_TRUE(source.saveToFile(folder.file("a.png")));
    std::filesystem::copy_file(folder.file("a.png"), folder.file("a.Png"));
    texture t(&render);
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("a.Png"), &t, false));
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("missing.png"), &t, false));
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("a.png"), nullptr, false));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("empty.png"), ""));
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("empty.png"), &t, false));
    EXPECT_TRUE(ioTexture::loadTextureFromFile(folder.file("a.png"), &t, false));
    EXPECT_FALSE(ioTexture::saveTextureToFile(folder.file("b.png"), nullptr));
}

TEST(ioTexture, aFailedReadKeepsTheImageAndAFailedDecodingEmptiesIt)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 6, 2, 24);
    roveze_test::fillPattern(source);
    ASSERT_TRUE(source.saveToFile(folder.file("a.png")));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("bad.png"), "not a picture at all"));
    texture t(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(folder.file("a.png"), &t, false));
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("gone.png"), &t, false));
    EXPECT_EQ(t.getWidth(), 6);
    EXPECT_TRUE(roveze_test::matchesPattern(t, 0, false));
    EXPECT_FALSE(ioTexture::loadTextureFromFile(folder.file("bad.png"), &t, false));
    EXPECT_EQ(t.getWidth(), 0);
    EXPECT_EQ(t.getMemStart(), nullptr);
}

TEST(ioTexture, damagedFilesFailCleanlyInEveryDecoder)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 33, 9, 24);
    roveze_test::fillPattern(source, true);
    for (const char* name : {"d.bmp", "d.tga", "d.png", "d.jpg", "d.gif", "d.tif"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(source.saveToFile(folder.file(name)));
        const std::string whole = roveze_test::readBytes(folder.file(name));
        ASSERT_GT(whole.size(), 40u);
        const auto format = ioTexture::getFormatFromFileExtension(ioTexture::getExtension(name));
        for (std::size_t keep : {std::size_t(0), std::size_t(10), whole.size() / 3, whole.size() - 9})
        {
            std::string cut = whole.substr(0, keep);
            cut.resize(std::max<std::size_t>(cut.size(), 1), '\0');
            void* data = cut.data();
            texture t(&render);
            const bool loaded =
                ioTexture::loadTextureFromFileInMemory(data, static_cast<unsigned long>(keep), &t, format, false);
            // A cut header never decodes; a cut body either fails or gives the whole picture's size.
            if (keep <= 10)
            {
                EXPECT_FALSE(loaded) << keep;
            }
            if (loaded)
            {
                EXPECT_EQ(t.getWidth(), 33) << keep;
            }
            else
            {
                EXPECT_EQ(t.getMemStart(), nullptr) << keep;
            }
        }
    }
}

TEST(ioTexture, powerOfTwoLoadsResampleOnlyWhereTheRendererNeedsIt)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture wide(&render, 600, 300, 24);
    ASSERT_TRUE(wide.saveToFile(folder.file("w.bmp")));
    texture square(&render, 1024, 512, 24);
    ASSERT_TRUE(square.saveToFile(folder.file("s.bmp")));
    texture t(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(folder.file("w.bmp"), &t, true));
    EXPECT_EQ(t.getWidth(), 512);
    EXPECT_EQ(t.getHeight(), 256);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(folder.file("w.bmp"), &t, false));
    EXPECT_EQ(t.getWidth(), 600);
    ASSERT_TRUE(ioTexture::loadTextureFromFile(folder.file("s.bmp"), &t, true));
    EXPECT_EQ(t.getWidth(), 1024);
    EXPECT_EQ(t.getHeight(), 512);
}

TEST(ioTexture, zipEntriesLoadByTheirEntryName)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    texture source(&render, 9, 4, 32);
    roveze_test::fillPattern(source);
    ASSERT_TRUE(source.saveToFile(folder.file("pic.png")));
    ASSERT_TRUE(RIR::IO::ioFile::writeToZipFile(folder.file("pack.zip"), {"pic.png"}, {folder.file("pic.png")}, nullptr));
    texture fromFile(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromZipFile(folder.file("pack.zip"), "pic.png", &fromFile, false));
    EXPECT_TRUE(roveze_test::matchesPattern(fromFile, 0, true));
    EXPECT_FALSE(ioTexture::loadTextureFromZipFile(folder.file("pack.zip"), "other.png", &fromFile, false));
    EXPECT_EQ(fromFile.getWidth(), 9);
    const std::string archive = roveze_test::readBytes(folder.file("pack.zip"));
    texture fromMemory(&render);
    ASSERT_TRUE(ioTexture::loadTextureFromZipFileInMemory(archive.data(), static_cast<unsigned long>(archive.size()),
                                                          "pic.png", &fromMemory, false));
    EXPECT_TRUE(roveze_test::matchesPattern(fromMemory, 0, true));
}

} // namespace
