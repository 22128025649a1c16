#include "engine/gui/guiController.h"
#include "engine/gui/richtextbox.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const CORE::color RED(200, 0, 0, 255);

std::string narrow(const font::text& t)
{
    return std::string(t.begin(), t.end());
}

// The laid-out runs as "<shown text>@<x>,<top>": x of the run's rectangle, top the row's top edge
// (the rectangle's height measured from the text rectangle's bottom).
std::vector<std::string> rows(richtextbox* box)
{
    std::vector<std::string> out;
    for (const richtextRun& r : box->getRenderList())
        out.push_back(narrow(r.getCaption()) + "@" + std::to_string(r.getTextRect().x) + "," +
                      std::to_string(r.getTextRect().w));
    return out;
}

// Glyphs 10 pixels wide, lines 12 high; a box of 100 x 200 at (0, 0): rows top at 200, 184, 168, ...
struct boxFixture
{
    boxFixture()
    {
        box = h.gui().addRichtextbox("RICH");
        box->setRect2D(0, 0, 100, 200);
    }
    std::vector<std::string> laidOut()
    {
        h.gui().render();
        return rows(box);
    }
    roveze_test::guiHarness h;
    richtextbox* box = nullptr;
};

TEST(richtextbox, threeHundredLinesKeepTheLast256)
{
    boxFixture f;
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE(f.box->appendLine(font::TAH_LEFT));
        ASSERT_TRUE(f.box->append(std::to_wstring(i), RED, "ID_FONT1"));
    }
    ASSERT_EQ(f.box->getLines().size(), 256u);
    EXPECT_EQ(narrow(f.box->getLines().front().runs.front().getCaption()), "44");
    EXPECT_EQ(narrow(f.box->getLines().back().runs.front().getCaption()), "299");
    // A negative limit removes nothing; a limit of 0 removes everything at the next append.
    f.box->maxLines = -1;
    f.box->append(L"x", RED, "ID_FONT1");
    EXPECT_EQ(f.box->getLines().size(), 256u);
    f.box->maxLines = 0;
    f.box->append(L"x", RED, "ID_FONT1");
    EXPECT_TRUE(f.box->getLines().empty());
}

TEST(richtextbox, layoutTable)
{
    struct appendStep
    {
        enum kind
        {
            RUN,
            LINE,
            BREAK,
        } what;
        std::wstring text;
        font::TEXT_ALIGNMENT_HORIZONTAL alignment;
    };
    struct row
    {
        const char* name;
        std::vector<appendStep> steps;
        std::vector<std::string> want;
    };
    const auto run = [](const std::wstring& t) { return appendStep{appendStep::RUN, t, font::TAH_LEFT}; };
    const appendStep breakLine{appendStep::BREAK, L"", font::TAH_LEFT};
    const row table[] = {
        {"wraps at spaces", {run(L"aaaa bbbb cccc")}, {"aaaa bbbb @0,200", "cccc@0,184"}},
        {"a long word is cut between characters", {run(L"abcdefghijklmno")}, {"abcdefghij@0,200", "klmno@0,184"}},
        {"two runs side by side", {run(L"ab"), run(L"cd")}, {"ab@0,200", "cd@20,200"}},
        {"a break line puts the second two rows lower", {run(L"ab"), breakLine, run(L"cd")},
         {"ab@0,200", "@0,184", "cd@0,168"}},
        {"right alignment", {{appendStep::LINE, L"", font::TAH_RIGHT}, run(L"abc")}, {"abc@70,200"}},
        {"centred", {{appendStep::LINE, L"", font::TAH_CENTER}, run(L"abcd")}, {"abcd@30,200"}},
        // Kept: a run with less than one character of width left on its row is not shown.
        {"no room left for the next run", {run(L"aaaaaaaaa"), run(L"bb")}, {"aaaaaaaaa@0,200", "@90,200"}},
    };
    for (const row& r : table)
    {
        SCOPED_TRACE(r.name);
        boxFixture f;
        for (const appendStep& s : r.steps)
            if (s.what == appendStep::RUN)
                ASSERT_TRUE(f.box->append(s.text, RED, "ID_FONT1"));
            else if (s.what == appendStep::LINE)
                ASSERT_TRUE(f.box->appendLine(s.alignment));
            else
                ASSERT_TRUE(f.box->appendBreakLine("ID_FONT1"));
        EXPECT_EQ(f.laidOut(), r.want);
    }
}

TEST(richtextbox, runsAreDrawnInTheirColourFromTheTopDown)
{
    boxFixture f;
    f.box->append(L"ab", RED, "ID_FONT1");
    f.box->appendLine(font::TAH_LEFT);
    f.box->append(L"cd", CORE::color(0, 0, 200, 255), "ID_FONT1");
    f.h.render.drawn.clear();
    f.h.gui().render();
    // Top-aligned: a run's text at its rectangle's y plus height less the line height.
    EXPECT_EQ(f.h.render.drawn, (std::vector<std::string>{"ab@0,188", "cd@0,172"}));
    EXPECT_EQ(f.box->getRenderList().back().color.cV(), CORE::color(0, 0, 200, 255));
    // Drawn again without a change: the same runs, not laid out again.
    f.h.render.drawn.clear();
    f.h.gui().render();
    EXPECT_EQ(f.h.render.drawn.size(), 2u);
}

TEST(richtextbox, virtualSizeAndFailures)
{
    boxFixture f;
    float w = -1, h = -1;
    f.box->getVirtualSize(w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_TRUE(f.box->append(L"a very long line that wraps", RED, "ID_FONT1"));
    EXPECT_TRUE(f.box->appendLine(font::TAH_LEFT));
    EXPECT_TRUE(f.box->append(L"b", RED, "ID_FONT1"));
    f.box->getVirtualSize(w, h);
    EXPECT_EQ(h, 2 * (12 + 4.0f));
    EXPECT_EQ(w, 270.0f);
    EXPECT_FALSE(f.box->append(L"", RED, "ID_FONT1"));
    EXPECT_FALSE(f.box->append(L"x", RED, "NO_SUCH_FONT"));
    EXPECT_FALSE(f.box->appendBreakLine("NO_SUCH_FONT"));
    EXPECT_EQ(f.box->getLines().size(), 2u);
}

TEST(richtextbox, clearCaptionRaisesTheCaptionEventAndDrawsNothing)
{
    roveze_test::eventLog log; // outlives the box, which announces its destruction
    boxFixture f;
    log.watch(f.box, "RICH");
    f.box->append(L"ab", RED, "ID_FONT1");
    f.h.gui().render();
    f.box->clearCaption();
    EXPECT_EQ(log.typesOf("RICH").back(), int(SYSTEM::INPUT::EVENT_CAPTION_CHANGE));
    f.h.render.drawn.clear();
    f.h.gui().render();
    EXPECT_TRUE(f.h.render.drawn.empty());
    EXPECT_TRUE(f.box->getRenderList().empty());
}

} // namespace
