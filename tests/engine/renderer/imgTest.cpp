#include "engine/renderer/img.h"

#include "engine/renderer/texture.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using RIR::IO::ioTexture;
using RIR::TEXTURE::img;

namespace
{

TEST(img, rowsOfWidth101ArePaddedToFourBytes)
{
    struct
    {
        int bits;
        unsigned int rowBytes;
    } cases[] = {{1, 16}, {4, 52}, {8, 104}, {16, 204}, {24, 304}, {32, 404}};
    for (const auto& c : cases)
    {
        img picture(101, 3, unsigned(c.bits));
        EXPECT_EQ(picture.getRowBytes(), c.rowBytes) << c.bits;
        if (c.bits >= 8)
            EXPECT_EQ(picture.getPixelMemStart(2, 1), picture.getMemStart() + c.rowBytes + 2 * (c.bits / 8));
        else
            EXPECT_EQ(picture.getPixelMemStart(2, 1), nullptr);
    }
}

TEST(img, createAcceptsTheKitsSizesAndDepthsOnly)
{
    img picture;
    EXPECT_EQ(picture.getMemStart(), nullptr);
    for (int bits : {1, 4, 8, 16, 24, 32})
        EXPECT_TRUE(picture.create(3, 2, bits)) << bits;
    for (int bits : {0, 2, 12, 48})
        EXPECT_FALSE(picture.create(3, 2, bits)) << bits;
    EXPECT_EQ(picture.getWidth(), 0);
    EXPECT_FALSE(picture.create(0, 2, 24));
    EXPECT_FALSE(picture.create(2, -1, 24));
    ASSERT_TRUE(picture.create(5, 4, 24));
    for (unsigned int i = 0; i < picture.getRowBytes() * 4; ++i)
        ASSERT_EQ(picture.getMemStart()[i], 0);
    EXPECT_EQ(picture.getPixelMemStart(5, 0), nullptr);
    EXPECT_EQ(picture.getPixelMemStart(0, 4), nullptr);
    RIR::PLATFORM::BITMAPINFOHEADER header;
    header.biWidth = 7;
    header.biHeight = -3;
    header.biBitCount = 32;
    img fromHeader(&header);
    EXPECT_EQ(fromHeader.getWidth(), 7);
    EXPECT_EQ(fromHeader.getHeight(), 3);
    EXPECT_EQ(fromHeader.getColorBits(), 32);
}

TEST(img, saveChoosesTheEncoderByTheExtensionInAnyCase)
{
    EXPECT_EQ(img::getFormatTypeFromFileName("a/b.Jpeg"), ioTexture::FT_JPEG);
    EXPECT_EQ(img::getFormatTypeFromFileName("a\\b.tIf"), ioTexture::FT_TIFF);
    EXPECT_EQ(img::getFormatTypeFromFileName("b.jpe"), ioTexture::FT_UNKNOWN);
    EXPECT_EQ(img::getFormatTypeFromFileName("dir.png/b"), ioTexture::FT_UNKNOWN);
    roveze_test::tempFolder folder;
    img picture(4, 4, 24);
    EXPECT_FALSE(picture.saveToFile(folder.file("x.jpe")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.jpe")));
    EXPECT_TRUE(picture.saveToFile(folder.file("x.Jpeg")));
    const std::string jpeg = roveze_test::readBytes(folder.file("x.Jpeg"));
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    img empty;
    EXPECT_FALSE(empty.saveToFile(folder.file("e.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("e.png")));
}

TEST(img, tgaFilesAreRunLengthEncodedTrueColourOrColourMapped)
{
    roveze_test::tempFolder folder;
    img flat(64, 8, 24);
    ASSERT_TRUE(flat.saveToFile(folder.file("flat.tga")));
    const std::string file = roveze_test::readBytes(folder.file("flat.tga"));
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(file[2], 10);
    // One repeat packet of 64 pixels per row: 4 bytes per row.
    EXPECT_EQ(file.size(), 18u + 8u * 4u);
    img mapped(16, 2, 8);
    ASSERT_TRUE(mapped.saveToFile(folder.file("mapped.tga")));
    EXPECT_EQ(roveze_test::readBytes(folder.file("mapped.tga"))[2], 9);
}

TEST(img, conversionsAndResamplingKeepThePicture)
{
    roveze_test::recordingRenderer render;
    RIR::TEXTURE::texture t(&render, 4, 2, 32);
    t.setPixel(RIR::CORE::color(10, 20, 30, 40), 1, 0);
    t.convertTo24Bit();
    ASSERT_EQ(t.getColorBits(), 24);
    EXPECT_EQ(t.getPixel(1, 0), RIR::CORE::color(10, 20, 30, 0));
    t.convertTo32Bit();
    EXPECT_EQ(t.getPixel(1, 0), RIR::CORE::color(10, 20, 30, 255));
    t.resize(8, 4, false);
    EXPECT_EQ(t.getWidth(), 8);
    EXPECT_EQ(t.getPixel(2, 0), RIR::CORE::color(10, 20, 30, 255));
    EXPECT_EQ(t.getPixel(3, 1), RIR::CORE::color(10, 20, 30, 255));
    t.resize(0, 4, true);
    EXPECT_EQ(t.getWidth(), 8);
    RIR::TEXTURE::texture grey(&render, 3, 3, 8);
    grey.resize(6, 6, true);
    EXPECT_EQ(grey.getWidth(), 3);
}

} // namespace
