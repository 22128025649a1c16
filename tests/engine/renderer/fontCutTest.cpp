#include "engine/renderer/font.h"
#include "engine/renderer/fontStorage.h"
#include "tests/support/fixedGlyphRenderer.h"

#include <gtest/gtest.h>

#include <string>

using RIR::GUI::font;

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

struct fixedFont
{
    fixedFont() : f(roveze_test::addFixedFont(fonts, render, "F")) {}
    roveze_test::fixedGlyphRenderer render;
    RIR::CORE::fontStorage fonts{&render};
    font* f;
};

// Glyphs are 10 pixels wide.
struct cutCase
{
    const char* name;
    const char* text;
    int width;
    int cut;
    const char* append;
    bool result;
    const char* cutText;
};

class fontCutTable : public testing::TestWithParam<cutCase>
{
};

TEST_P(fontCutTable, cutsTheTextToTheWidth)
{
    const cutCase& c = GetParam();
    fixedFont ff;
    font::text t = utf16(c.text);
    EXPECT_EQ(ff.f->computeWidth(t, c.width, font::TEXT_CUT_TYPE(c.cut), utf16(c.append)), c.result);
    EXPECT_EQ(narrow(t), c.cutText);
}

INSTANTIATE_TEST_SUITE_P(
    font, fontCutTable,
    testing::Values(cutCase{"emptyFits", "", 0, 1, "...", true, ""},
                    cutCase{"widthZeroFailsUnchanged", "abc", 0, 1, "...", false, "abc"},
                    cutCase{"fitsUnchanged", "abcd", 40, 1, "...", true, "abcd"},
                    cutCase{"end", "abcdefghij", 60, 1, "...", true, "abc..."},
                    cutCase{"start", "abcdefghij", 60, 0, "...", true, "...hij"},
                    cutCase{"otherTypesCutAtTheStart", "abcdefghij", 60, 7, "...", true, "...hij"},
                    cutCase{"endWordsKeepsTheBlankBeforeTheAppend", "ab cd efgh", 70, 3, "...", true, "ab ..."},
                    cutCase{"endWordsWhenTheCutFallsOnABlank", "abcd efgh", 70, 3, "...", true, "abcd..."},
                    cutCase{"endWordsWithoutABlank", "abcdefghij", 70, 3, "...", true, "abcd..."},
                    cutCase{"startWordsKeepsTheBlankAfterTheAppend", "abcd ef gh", 70, 2, "...", true, "... gh"},
                    cutCase{"startWordsWithoutABlank", "abcdefghij", 70, 2, "...", true, "...ghij"},
                    cutCase{"emptyAppendCutsWithoutAMark", "abcdefghij", 45, 1, "", true, "abcd"},
                    cutCase{"twoCharactersCutToNothing", "ab", 15, 1, "...", true, ""},
                    cutCase{"oneCharacterCutToNothing", "a", 5, 0, "", true, ""},
                    cutCase{"atLeastTwoKept", "abcdefghij", 49, 1, "...", true, ""},
                    cutCase{"twoKeptWhenTheyFit", "abcdefghij", 50, 1, "...", true, "ab..."}),
    [](const testing::TestParamInfo<cutCase>& info) { return std::string(info.param.name); });

TEST(font, measuresNeedACachedFontAndEveryLineIsTheTallestGlyph)
{
    fixedFont ff;
    int w = 0, h = 0;
    EXPECT_TRUE(ff.f->getTextWidthHeight(utf16("abc"), w, h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 12);
    EXPECT_TRUE(ff.f->getTextHeight(utf16(""), h));
    EXPECT_EQ(h, 12);
    font* missing = roveze_test::addFixedFont(ff.fonts, ff.render, "M", "Missing");
    EXPECT_FALSE(missing->isCached());
    EXPECT_FALSE(missing->getTextWidth(utf16("abc"), w));
    EXPECT_EQ(missing->getFontMaxHeight(), 0);
    font::text t = utf16("abcdef");
    EXPECT_FALSE(missing->computeWidth(t, 20, font::TCT_END, utf16("")));
    EXPECT_EQ(narrow(t), "abcdef");
    EXPECT_TRUE(ff.f->createFont("Other", 20));
    EXPECT_EQ(ff.f->getFontName(), "Other");
    EXPECT_EQ(ff.f->getFontSize(), 20);
    EXPECT_TRUE(ff.f->isCached());
}

TEST(font, renderTextCutsAlignsAndDrawsTheWholeTextWhenTheCutFails)
{
    fixedFont ff;
    // Width 11, text 4 wide: each half rounded toward zero, 5 - 2.
    ff.f->renderText(utf16("a"), 0, 0, 11, 20, 1, 2, 3, 4, font::TAH_CENTER, font::TAV_BOTTOM, font::TCT_END,
                     utf16("..."));
    ASSERT_EQ(ff.render.drawn.size(), 1u);
    EXPECT_EQ(ff.render.drawn.back(), "a@0,0");
    ff.f->renderText(utf16("abcdefghij"), 100, 50, 60, 20, RIR::CORE::color(0, 0, 0, 255), font::TAH_RIGHT,
                     font::TAV_TOP, font::TCT_END, utf16("..."));
    EXPECT_EQ(ff.render.drawn.back(), "abc...@100,58");
    ff.f->renderText(utf16("abcdef"), 7, 9, 0, 20, 1, 2, 3, 4, font::TAH_LEFT, font::TAV_CENTER, font::TCT_END,
                     utf16("..."));
    EXPECT_EQ(ff.render.drawn.back(), "abcdef@7,13");
    // Lower than a line or empty: nothing.
    ff.f->renderText(utf16("ab"), 0, 0, 100, 11, 1, 2, 3, 4, font::TAH_LEFT, font::TAV_TOP, font::TCT_END,
                     utf16("..."));
    ff.f->renderText(utf16(""), 0, 0, 100, 40, 1, 2, 3, 4, font::TAH_LEFT, font::TAV_TOP, font::TCT_END,
                     utf16("..."));
    ff.f->fastRenderText(utf16(""), 0, 0, RIR::CORE::color(0, 0, 0, 255));
    EXPECT_EQ(ff.render.drawn.size(), 3u);
    // An alignment outside the three draws at coordinate 0 of that axis.
    ff.f->renderText(utf16("ab"), 30, 40, 100, 20, 1, 2, 3, 4, font::TEXT_ALIGNMENT_HORIZONTAL(5),
                     font::TEXT_ALIGNMENT_VERTICAL(9), font::TCT_END, utf16("..."));
    EXPECT_EQ(ff.render.drawn.back(), "ab@0,0");
}

TEST(font, computeTextOffsetsAlignTheCutTextInItsRectangle)
{
    fixedFont ff;
    int width = -1, dx = -1, dy = -1;
    // Width 25, text 20: each half rounded toward zero, 12 - 10.
    const font::text shown = ff.f->computeText(utf16("abcd"), RIR::MATH::point4<int>(10, 20, 25, 30),
                                               font::TAH_CENTER, font::TAV_CENTER, font::TCT_END, utf16(""), width,
                                               dx, dy);
    EXPECT_EQ(narrow(shown), "ab");
    EXPECT_EQ(width, 20);
    EXPECT_EQ(dx, 12 - 10);
    EXPECT_EQ(dy, 15 - 6);
    // Too narrow for two characters: nothing, placed as an empty text.
    EXPECT_TRUE(ff.f->computeText(utf16("abcd"), RIR::MATH::point4<int>(10, 20, 11, 30), font::TAH_RIGHT,
                                  font::TAV_BOTTOM, font::TCT_END, utf16(""), width, dx, dy)
                    .empty());
    EXPECT_EQ(width, 0);
    EXPECT_EQ(dx, 11);
    // The short form only cuts.
    EXPECT_EQ(narrow(ff.f->computeText(utf16("abcdefghij"), 0, 0, 60, 12, font::TCT_END, utf16("..."))), "abc...");
    EXPECT_TRUE(ff.f->computeText(utf16("abc"), 0, 0, 60, 11, font::TCT_END, utf16("...")).empty());
    EXPECT_TRUE(ff.f->computeText(utf16("abc"), 0, 0, 0, 12, font::TCT_END, utf16("...")).empty());
}

TEST(font, wideTextBecomesUtf16WithSurrogatePairs)
{
    EXPECT_EQ(font::toText(L"a\u00e9"), (font::text{'a', 0xE9}));
    EXPECT_EQ(font::toText(std::wstring(1, wchar_t(0x1F600))), (font::text{0xD83D, 0xDE00}));
    EXPECT_EQ(font::toText(std::wstring(1, wchar_t(0x110000))), (font::text{0xFFFD}));
}

} // namespace
