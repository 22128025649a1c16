#include "common/wizard/gSetValue.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/system/updateContext.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <vector>

using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN;
using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_UP;

namespace
{

// Records the value and the previous value at every change the box reports.
struct listener
{
    gSetValue* box = nullptr;
    std::vector<float> values;
    std::vector<float> previous;
    int defaults = 0;
    void onChange()
    {
        values.push_back(box->getValue());
        previous.push_back(box->getPrevValue());
    }
    void onDefault(const gSetValue*) { ++defaults; }
};

struct boxFixture
{
    roveze_test::panelHost host;
    gSetValue box;
    listener seen;
    bool made = false;
    explicit boxFixture(float lo = 10, float hi = 200, float step = 1)
    {
        made = box.widgetInit("V_", &host.gui(), &host.app);
        seen.box = &box;
        if (!made)
            return;
        box.enabled.setValue(true);
        box.valueMin.setValue(lo);
        box.valueMax.setValue(hi);
        box.valueStep.setValue(step);
        box.valueDefault.setValue(lo);
        box.setValue(lo, false);
        box.onValueChanged = RIR::SYSTEM::makeSharedDelegate<&listener::onChange>(&seen);
    }
    std::wstring text() const { return box.textedit->getCaption(); }
};

TEST(gSetValue, startsAsTheDescriptorAndDefaultsSay)
{
    roveze_test::panelHost host;
    gSetValue box;
    ASSERT_TRUE(box.widgetInit("A_", &host.gui(), &host.app));
    EXPECT_FLOAT_EQ(box.valueMax.cV(), 2);
    EXPECT_FLOAT_EQ(box.valueMin.cV(), 0.1f);
    EXPECT_FLOAT_EQ(box.getValue(), 2);
    EXPECT_FALSE(box.slider->enabled.cV());
    EXPECT_FLOAT_EQ(box.panelMain->getWidth(), 510);
    EXPECT_TRUE(box.textedit->acceptOnlyNumber.cV());
    box.enabled.setValue(true);
    EXPECT_TRUE(box.addItem->enabled.cV());
    EXPECT_FALSE(box.widgetInit("A_", nullptr, &host.app));
}

TEST(gSetValue, notifiedValueIsClampedAndReportedTwice)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    EXPECT_EQ(f.text(), L"10.000");
    f.box.setValue(300, true);
    EXPECT_FLOAT_EQ(f.box.getValue(), 200);
    EXPECT_EQ(f.text(), L"200.000");
    EXPECT_FLOAT_EQ(f.box.getPrevValue(), 200);
    EXPECT_EQ(f.seen.values, (std::vector<float>{200, 200}));
    EXPECT_EQ(f.seen.previous, (std::vector<float>{10, 200}));
}

TEST(gSetValue, quietValueMovesTextAndPreviousOnly)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    f.box.setValue(55, false);
    EXPECT_EQ(f.text(), L"55.000");
    EXPECT_FLOAT_EQ(f.box.getPrevValue(), 55);
    EXPECT_TRUE(f.seen.values.empty());
    EXPECT_TRUE(f.box.onValueChanged);
}

TEST(gSetValue, typedTextIsParsedClampedAndShown)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    f.box.setValue(50, false);
    struct row
    {
        const wchar_t* typed;
        float value;
        const wchar_t* shown;
    };
    const row rows[] = {{L"", 10, L"10.000"}, {L"123.4567", 123.4567f, L"123.457"}, {L"abc", 10, L"10.000"},
                        {L"999", 200, L"200.000"}};
    float before = 50;
    for (const row& r : rows)
    {
        f.box.textedit->setCaption(r.typed, true);
        EXPECT_FLOAT_EQ(f.box.getValue(), r.value) << r.typed;
        EXPECT_EQ(f.text(), r.shown) << r.typed;
        EXPECT_FLOAT_EQ(f.box.getPrevValue(), before) << r.typed;
        before = f.box.getValue();
    }
    EXPECT_EQ(f.seen.values.size(), 4u);
}

TEST(gSetValue, itemsStepAndTheMinimumHolds)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.addItem);
    EXPECT_FLOAT_EQ(f.box.getValue(), 11);
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.minusItem);
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.minusItem);
    EXPECT_FLOAT_EQ(f.box.getValue(), 10);
    EXPECT_EQ(f.seen.values, (std::vector<float>{11, 10, 10}));
    EXPECT_EQ(f.seen.previous, (std::vector<float>{10, 11, 10}));

    f.box.setValue(77, false);
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.defaultItem);
    EXPECT_FLOAT_EQ(f.box.getValue(), 10);
    f.box.setValue(77, false);
    f.box.onDefault = RIR::SYSTEM::makeSharedDelegate<&listener::onDefault>(&f.seen);
    const std::size_t calls = f.seen.values.size();
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.defaultItem);
    EXPECT_FLOAT_EQ(f.box.getValue(), 77);
    EXPECT_EQ(f.seen.defaults, 1);
    EXPECT_EQ(f.seen.values.size(), calls);
}

TEST(gSetValue, heldItemRepeatsOnFrameTime)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    winMainInterface main(false, false, "");
    f.host.app.main = &main;
    main.getUpdateContext()->frameElapsedTime.setValue(40u);
    f.host.send(EVENT_MOUSE_LEFT_DOWN, f.box.addItem);
    std::vector<unsigned> repeats;
    for (unsigned frame = 1; frame <= 20; ++frame)
    {
        const float before = f.box.getValue();
        f.box.update();
        if (f.box.getValue() != before)
            repeats.push_back(frame * 40);
    }
    EXPECT_EQ(repeats, (std::vector<unsigned>{280, 520, 760}));
    f.host.send(EVENT_MOUSE_LEFT_UP, f.box.addItem);
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.box.addItem);
    EXPECT_FLOAT_EQ(f.box.getValue(), 14);
    f.box.update();
    EXPECT_FLOAT_EQ(f.box.getValue(), 14);
    f.host.app.main = nullptr;
}

TEST(gSetValue, textKeepsTheDecimalsRoundedHalfUp)
{
    struct row
    {
        int decimals;
        float value;
        const wchar_t* shown;
    };
    const row rows[] = {{0, 2.5f, L"3"}, {1, 0.25f, L"0.3"}, {3, 0.12345f, L"0.123"}, {3, 2, L"2.000"}};
    boxFixture f(0, 10, 1);
    ASSERT_TRUE(f.made);
    for (const row& r : rows)
    {
        f.box.decimals.setValue(r.decimals);
        f.box.setValue(r.value, false);
        EXPECT_EQ(f.text(), r.shown) << r.value;
    }
}

TEST(gSetValue, unpinnedSliderStandsInForTheCaption)
{
    boxFixture f;
    ASSERT_TRUE(f.made);
    f.box.showSlider(false);
    EXPECT_FALSE(f.box.slider->visible.cV());
    EXPECT_EQ(f.box.title->getFrontMaster(), f.box.panel2);
    EXPECT_FLOAT_EQ(f.box.panelMain->getHeight(), 32);
    f.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, f.box.slider);
    EXPECT_TRUE(f.box.slider->visible.cV());
    EXPECT_FALSE(f.box.title->visible.cV());
    f.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE, f.box.slider);
    EXPECT_FALSE(f.box.slider->visible.cV());
    EXPECT_TRUE(f.box.title->visible.cV());
    f.box.showSlider(true);
    EXPECT_EQ(f.box.title->getFrontMaster(), f.box.panelMain);
    EXPECT_FLOAT_EQ(f.box.panelMain->getHeight(), 55);
}

// A panel narrowed to a tool column (the plane panel's, the sculpt panel's) takes its row, slider, items
// and caption along: nothing of the box lies outside its panel.
TEST(gSetValue, rowFollowsTheColumnWidth)
{
    for (const float column : {510.0f, 367.0f, 257.0f})
        for (const bool pinned : {true, false})
        {
            boxFixture f;
            ASSERT_TRUE(f.made);
            f.box.showSlider(pinned);
            f.box.panelMain->setWidth(column);
            f.host.gui().update();
            const float row = column - 10;
            EXPECT_FLOAT_EQ(f.box.panel2->getWidth(), row) << column;
            EXPECT_FLOAT_EQ(f.box.slider->getWidth(), row - 128) << column;
            EXPECT_FLOAT_EQ(f.box.title->getWidth(), pinned ? column : row - 128) << column;
            const float left = f.box.panelMain->getAbsolutePos().x;
            for (RIR::GUI::widget* w : std::initializer_list<RIR::GUI::widget*>{
                     f.box.panel2, f.box.slider, f.box.title, f.box.minusItem, f.box.textedit, f.box.addItem,
                     f.box.defaultItem})
            {
                EXPECT_GE(w->getAbsolutePos().x, left) << column << " " << w->getId();
                EXPECT_LE(w->getAbsolutePos().x + w->getWidth(), left + column) << column << " " << w->getId();
            }
            EXPECT_FLOAT_EQ(f.box.defaultItem->getAbsolutePos().x + f.box.defaultItem->getWidth(),
                            f.box.panel2->getAbsolutePos().x + row);
        }
}

TEST(gSetValue, boxGoneBeforeItsWidgets)
{
    roveze_test::panelHost host;
    RIR::GUI::item* add = nullptr;
    {
        gSetValue box;
        ASSERT_TRUE(box.widgetInit("G_", &host.gui(), &host.app));
        box.enabled.setValue(true);
        add = box.addItem;
    }
    host.send(EVENT_MOUSE_LEFT_CLICK, add);
    EXPECT_EQ(add->enabled.cV(), add->enabled.V());
}

} // namespace
