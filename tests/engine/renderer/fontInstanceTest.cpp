#include "engine/io/xmlDocument.h"
#include "engine/renderer/fontInstance.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/renderGL.h"
#include "glDrawing.h"
#include "tests/support/pngArtefact.h"
#include "rendererTestSupport.h"
#include "tests/support/fixedGlyphRenderer.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <string>

using RIR::CORE::color;
using RIR::CORE::fontStorage;
using RIR::GUI::font;
using RIR::RENDERING::INSTANCING::fontInstance;
using roveze_test::isColor;

namespace
{

font::text utf16(const std::string& s)
{
    return font::text(s.begin(), s.end());
}

std::string narrow(const font::text& s)
{
    return std::string(s.begin(), s.end());
}

struct fixedFonts
{
    fixedFonts() { roveze_test::addFixedFont(fonts, render, "F"); }
    roveze_test::fixedGlyphRenderer render;
    fontStorage fonts{&render};
};

struct layoutCase
{
    const char* name;
    const char* caption;
    RIR::MATH::point4<int> rect;
    font::TEXT_ALIGNMENT_HORIZONTAL horizontal;
    font::TEXT_ALIGNMENT_VERTICAL vertical;
    font::TEXT_CUT_TYPE cut;
    const char* append;
    const char* rendered;
    const char* cutAway;
    int offsetX;
    int offsetY;
};

class layoutTable : public testing::TestWithParam<layoutCase>
{
};

TEST_P(layoutTable, laysTheCaptionOutAsItsRulesSay)
{
    const layoutCase& c = GetParam();
    fixedFonts f;
    fontInstance text(&f.fonts);
    ASSERT_TRUE(text.setCaption(utf16(c.caption), "F"));
    text.setTextRect(c.rect);
    text.setHorizontalAlign(c.horizontal);
    text.setVerticalAlign(c.vertical);
    text.setCutTextType(c.cut);
    text.setAppendString(utf16(c.append));
    text.render(nullptr);
    EXPECT_FALSE(text.isLayoutOutOfDate());
    EXPECT_EQ(narrow(text.getRenderCaption()), c.rendered);
    EXPECT_EQ(narrow(text.getCutCaption()), c.cutAway);
    EXPECT_EQ(text.getTextWidth(), 10 * int(std::string(c.rendered).size()));
    EXPECT_EQ(text.getTextOffsetX(), c.offsetX);
    EXPECT_EQ(text.getTextOffsetY(), c.offsetY);
    // An empty text is not drawn.
    if (std::string(c.rendered).empty())
    {
        EXPECT_TRUE(f.render.drawn.empty());
        return;
    }
    ASSERT_EQ(f.render.drawn.size(), 1u);
    EXPECT_EQ(f.render.drawn[0], std::string(c.rendered) + "@" + std::to_string(c.rect.x + c.offsetX) + "," +
                                     std::to_string(c.rect.y + c.offsetY));
}

const auto H_LEFT = font::TAH_LEFT;
const auto H_CENTER = font::TAH_CENTER;
const auto H_RIGHT = font::TAH_RIGHT;
const auto V_TOP = font::TAV_TOP;
const auto V_CENTER = font::TAV_CENTER;
const auto V_BOTTOM = font::TAV_BOTTOM;

INSTANTIATE_TEST_SUITE_P(
    fontInstance, layoutTable,
    testing::Values(
        layoutCase{"fitsWholeCentred", "abc", {5, 7, 100, 32}, H_CENTER, V_CENTER, font::TCT_END, "...", "abc", "",
                   35, 10},
        layoutCase{"fitsLeftTop", "abc", {5, 7, 100, 32}, H_LEFT, V_TOP, font::TCT_END, "...", "abc", "", 0, 20},
        layoutCase{"fitsRightBottom", "abc", {5, 7, 100, 32}, H_RIGHT, V_BOTTOM, font::TCT_END, "...", "abc", "", 70,
                   0},
        layoutCase{"cutAtTheEnd", "abcdefghij", {0, 0, 60, 32}, H_LEFT, V_BOTTOM, font::TCT_END, "...", "abc...",
                   "defghij", 0, 0},
        layoutCase{"cutAtTheStart", "abcdefghij", {0, 0, 60, 32}, H_LEFT, V_BOTTOM, font::TCT_START, "...",
                   "...hij", "abcdefg", 0, 0},
        layoutCase{"wholeWordsAtTheEnd", "ab cd efgh", {0, 0, 70, 32}, H_RIGHT, V_BOTTOM, font::TCT_END_WORDS, "...",
                   "ab ...", "cd efgh", 10, 0},
        layoutCase{"wholeWordsAtTheStart", "abcd ef gh", {0, 0, 70, 32}, H_LEFT, V_BOTTOM, font::TCT_START_WORDS,
                   "...", "... gh", "abcd ef", 0, 0},
        layoutCase{"wordsWithoutBlanksCutByCharacters", "abcdefghij", {0, 0, 70, 32}, H_LEFT, V_BOTTOM,
                   font::TCT_END_WORDS, "...", "abcd...", "efghij", 0, 0},
        layoutCase{"ownAppendString", "abcdefghij", {0, 0, 60, 32}, H_LEFT, V_BOTTOM, font::TCT_END, "~", "abcde~",
                   "fghij", 0, 0},
        layoutCase{"twoCharactersDoNotFit", "abcdefghij", {0, 0, 40, 32}, H_LEFT, V_BOTTOM, font::TCT_END, "...", "",
                   "abcdefghij", 0, 0},
        layoutCase{"rectangleLowerThanTheLine", "abc", {0, 0, 100, 11}, H_LEFT, V_BOTTOM, font::TCT_END, "...", "",
                   "abc", 0, 0}),
    [](const testing::TestParamInfo<layoutCase>& info) { return std::string(info.param.name); });

TEST(fontInstance, onlyChangesOfTheLayoutMarkItOutOfDate)
{
    fixedFonts f;
    fontInstance text(&f.fonts);
    EXPECT_TRUE(isColor(text.color.cV(), 0, 0, 0, 255));
    EXPECT_EQ(narrow(text.getAppendString()), "...");
    EXPECT_EQ(text.getTextRect(), RIR::MATH::point4<int>(0, 0, 200, 32));
    text.setCaption(utf16("abc"), "F");
    text.render(nullptr);
    EXPECT_FALSE(text.isLayoutOutOfDate());
    text.color.setValue(color(1, 2, 3, 4));
    EXPECT_FALSE(text.isLayoutOutOfDate());
    text.setHorizontalAlign(font::TAH_LEFT);
    EXPECT_TRUE(text.isLayoutOutOfDate());
    EXPECT_EQ(text.getTextOffsetX(), 85);
    text.render(nullptr, 1, 2);
    EXPECT_EQ(f.render.drawn.back(), "abc@1," + std::to_string(10 + 2));
}

TEST(fontInstance, withoutACachedFontNothingIsLaidOutOrDrawn)
{
    fixedFonts f;
    roveze_test::addFixedFont(f.fonts, f.render, "M", "Missing");
    fontInstance text(&f.fonts);
    text.setCaption(utf16("abc"));
    text.render(nullptr);
    EXPECT_TRUE(text.getRenderCaption().empty());
    EXPECT_FALSE(text.setCaption(utf16("abc"), "nothing"));
    EXPECT_TRUE(text.setCaption(utf16("abc"), "M"));
    text.render(nullptr);
    EXPECT_TRUE(text.getRenderCaption().empty());
    EXPECT_TRUE(f.render.drawn.empty() || f.render.drawn.back() == "@100,10");
}

TEST(fontInstance, xmlKeepsIdCaptionAlignmentsCutRectangleAndColour)
{
    fixedFonts f;
    fontInstance text(&f.fonts);
    text.setCaption(font::toText(L"kept \u00C6r\u00F8"), "F");
    text.setTextRect(1, 2, 30, 40);
    text.setHorizontalAlign(font::TAH_RIGHT);
    text.setVerticalAlign(font::TAV_TOP);
    text.setCutTextType(font::TCT_START_WORDS);
    text.color.setValue(color(10, 20, 30, 40));
    RIR::IO::XML::xmlDocument doc;
    ASSERT_TRUE(text.saveToXML(&doc, "FONT_ISTANCE"));
    const std::string written = doc.writeTo();
    EXPECT_NE(written.find("CAPTION=\"kept \xC3\x86r\xC3\xB8\""), std::string::npos);

    RIR::IO::XML::xmlDocument read;
    ASSERT_TRUE(read.readFrom(written));
    const auto* e = dynamic_cast<const RIR::IO::XML::xmlElement*>(read.getChildNode(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getValue(), "FONT_ISTANCE");
    EXPECT_EQ(e->getAttributeValue("RESOURCE_ID"), "F");
    EXPECT_EQ(e->getAttributeValue("FONT_NAME"), "Fixed");
    EXPECT_EQ(e->getAttributeValue("FONT_SIZE"), "12");
    EXPECT_EQ(e->getAttributeValue("CUT_TYPE"), "2");
    const auto* rect = dynamic_cast<const RIR::IO::XML::xmlElement*>(e->getChildNode(0));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getValue(), "TEXT_RECT");
    EXPECT_EQ(rect->getAttributeValue("Z"), "30");
    EXPECT_EQ(rect->getAttributeValue("W"), "40");
    fontInstance back(&f.fonts);
    EXPECT_TRUE(back.openFromXML(*e));
    EXPECT_EQ(back.getResourceId(), "F");
    EXPECT_EQ(back.getCaption(), text.getCaption());
    EXPECT_EQ(back.getHorizontalAlign(), font::TAH_RIGHT);
    EXPECT_EQ(back.getVerticalAlign(), font::TAV_TOP);
    EXPECT_EQ(back.getCutTextType(), font::TCT_START_WORDS);
    EXPECT_EQ(back.getTextRect(), RIR::MATH::point4<int>(1, 2, 30, 40));
    EXPECT_TRUE(isColor(back.color.cV(), 10, 20, 30, 40));

    fontInstance copy(&f.fonts);
    copy = text;
    EXPECT_EQ(copy.getResourceId(), "F");
    EXPECT_EQ(copy.getCaption(), text.getCaption());
    EXPECT_TRUE(copy.isLayoutOutOfDate());
}

TEST(fontInstance, aDejaVuCaptionIsCutToItsRectangleAndDrawn)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 160);
    ASSERT_TRUE(gl.ready);
    fontStorage fonts(&gl.render);
    ASSERT_TRUE(fonts.openFromXml());
    fontInstance text(&fonts);
    ASSERT_TRUE(text.setCaption(utf16("A caption much wider than its rectangle"), "ID_FONT1"));
    text.setTextRect(10, 60, 120, 30);
    text.color.setValue(color(255, 255, 255, 255));
    gl.clearWindow(color(0, 0, 0, 255));
    glEnable(GL_BLEND);
    text.render(nullptr);
    const std::string rendered = narrow(text.getRenderCaption());
    ASSERT_GE(rendered.size(), 5u);
    EXPECT_EQ(rendered.substr(rendered.size() - 3), "...");
    EXPECT_LE(text.getTextWidth(), 120);
    EXPECT_GT(text.getTextWidth(), 60);
    EXPECT_EQ(narrow(text.getCaption()), rendered.substr(0, rendered.size() - 3) + narrow(text.getCutCaption()));
    const std::vector<std::uint8_t> frame = gl.frame();
    roveze_test::writePngArtefact("fontInstance_cutCaption", gl.width, gl.height, frame);
    int lit = 0, litOutside = 0;
    for (int y = 0; y < gl.height; ++y)
        for (int x = 0; x < gl.width; ++x)
            if (frame[(std::size_t(y) * std::size_t(gl.width) + std::size_t(x)) * 4] > 128)
                ++(x >= 10 && x < 130 && y >= 55 && y < 95 ? lit : litOutside);
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litOutside, 0);
}

} // namespace
