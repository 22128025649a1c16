#include "platform/colorDialog.h"

#include "tests/support/environmentSetting.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

using namespace RIR::PLATFORM;

namespace
{

TEST(colorDialog, asksTheChooserFromTheInitialColourInFull)
{
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "rgb(12,200,34)\n", 0);
    rgbColor chosen{1, 2, 3};
    EXPECT_EQ(chooseColorDialog("Colour", {179, 209, 237}, chosen), COLOR_DIALOG_CHOSEN);
    EXPECT_EQ(chosen, (rgbColor{12, 200, 34}));
    EXPECT_EQ(tools.arguments("zenity"), "--color-selection\n--show-palette\n--title=Colour\n--color=rgb(179,209,237)\n");
    takeColorDialogRequests();
}

TEST(colorDialog, cancelledOrMissingChooserLeavesTheColour)
{
    roveze_test::fakeTools tools({"zenity"});
    const struct
    {
        const char* out;
        int code;
    } cancels[] = {{"", 1}, {"not a colour\n", 0}, {"", 0}};
    rgbColor chosen{1, 2, 3};
    for (const auto& c : cancels)
    {
        tools.answer("zenity", c.out, c.code);
        EXPECT_EQ(chooseColorDialog("T", {}, chosen), COLOR_DIALOG_CANCELLED) << c.out;
        EXPECT_EQ(chosen, (rgbColor{1, 2, 3}));
    }
    roveze_test::tempFolder empty;
    roveze_test::environmentSetting noPrograms("PATH", empty.path().c_str());
    EXPECT_EQ(chooseColorDialog("T", {}, chosen), COLOR_DIALOG_UNAVAILABLE);
    EXPECT_EQ(chosen, (rgbColor{1, 2, 3}));
    takeColorDialogRequests();
}

TEST(colorDialog, readsEveryAnswerFormOfTheChooser)
{
    const struct
    {
        const char* text;
        bool ok;
        rgbColor colour;
    } rows[] = {{"rgb(255,0,128)", true, {255, 0, 128}},
                {"rgba(10,20,30,0.5)", true, {10, 20, 30}},
                {"#0a141e", true, {10, 20, 30}},
                {"#ffff00008080", true, {255, 0, 128}},
                {"rgb(300,-4,7)", true, {255, 0, 7}},
                {"#12345", false, {}},
                {"hsl(1,2,3)", false, {}},
                {"rgb(1,2)", false, {}},
                {"", false, {}}};
    for (const auto& r : rows)
    {
        rgbColor c{9, 9, 9};
        EXPECT_EQ(parseChooserColor(r.text, c), r.ok) << r.text;
        if (r.ok)
            EXPECT_EQ(c, r.colour) << r.text;
        else
            EXPECT_EQ(c, (rgbColor{9, 9, 9})) << r.text;
    }
}

TEST(colorDialog, scriptedAnswersComeFirstAndFillTheCustomColours)
{
    roveze_test::tempFolder empty;
    roveze_test::environmentSetting noPrograms("PATH", empty.path().c_str());
    takeColorDialogRequests();
    queueColorDialogAnswers({{COLOR_DIALOG_CHOSEN, {1, 2, 3}},
                             {COLOR_DIALOG_CANCELLED, {9, 9, 9}},
                             {COLOR_DIALOG_CHOSEN, {4, 5, 6}},
                             {COLOR_DIALOG_CHOSEN, {1, 2, 3}}});
    rgbColor c;
    EXPECT_EQ(chooseColorDialog("T", {7, 7, 7}, c), COLOR_DIALOG_CHOSEN);
    EXPECT_EQ(c, (rgbColor{1, 2, 3}));
    EXPECT_EQ(chooseColorDialog("T", {8, 8, 8}, c), COLOR_DIALOG_CANCELLED);
    EXPECT_EQ(c, (rgbColor{1, 2, 3}));
    EXPECT_EQ(chooseColorDialog("T", {}, c), COLOR_DIALOG_CHOSEN);
    EXPECT_EQ(chooseColorDialog("T", {}, c), COLOR_DIALOG_CHOSEN);
    // The queue is used up: without a chooser on the path the next one is unavailable.
    EXPECT_EQ(chooseColorDialog("T", {}, c), COLOR_DIALOG_UNAVAILABLE);
    const std::vector<rgbColor> asked = takeColorDialogRequests();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0], (rgbColor{7, 7, 7}));
    EXPECT_EQ(asked[1], (rgbColor{8, 8, 8}));
    // Most recent first; a colour chosen again moves to the front and is kept once.
    EXPECT_EQ(customColors()[0], (rgbColor{1, 2, 3}));
    EXPECT_EQ(customColors()[1], (rgbColor{4, 5, 6}));
    int copies = 0;
    for (const rgbColor& kept : customColors())
        copies += kept == rgbColor{1, 2, 3} ? 1 : 0;
    EXPECT_EQ(copies, 1);
    queueColorDialogAnswers({{COLOR_DIALOG_CHOSEN, {1, 1, 1}}});
    clearColorDialogAnswers();
    EXPECT_EQ(chooseColorDialog("T", {}, c), COLOR_DIALOG_UNAVAILABLE);
}

} // namespace
