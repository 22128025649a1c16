#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct buttonFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h;
    guiController& gui() { return h.gui(); }
    void send(EVENT_TYPE type, widget* target)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, 1, 1, 0, 0, 0)));
        gui().update();
    }
    std::pair<float, float> cell(const widget* w) const { return {w->getUvOrigin()[0], w->getUvOrigin()[1]}; }
};

using cellOf = std::pair<float, float>;

TEST(button, aPlainButtonShowsItsCellPerStateAndShiftsWhilePressed)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(f.gui().getButton("B"), b);
    EXPECT_EQ(f.gui().getButton("B_CAPTION"), nullptr);
    ASSERT_NE(b->getCaptionLabel(), nullptr);
    EXPECT_EQ(b->getCaptionLabel()->getId(), "B_CAPTION");
    EXPECT_EQ(b->getIconBox()->getId(), "B_ICON");
    EXPECT_TRUE(b->getIconBox()->isPrivate());
    EXPECT_EQ(b->getIcon(), "GUI_NULL_ICON");
    // Text only: the icon part is hidden.
    EXPECT_FALSE(b->getIconBox()->visible.cV());
    EXPECT_TRUE(b->getCaptionLabel()->visible.cV());

    struct step
    {
        EVENT_TYPE type;
        cellOf cell;
        float shiftX, shiftY;
    };
    const step STEPS[] = {
        {EVENT_MOUSE_MOVE_ENTER, {64, 0}, 0, 0},
        {EVENT_MOUSE_LEFT_DOWN, {80, 0}, 2, -1},
        {EVENT_MOUSE_LEFT_UP, {64, 0}, 0, 0},
        {EVENT_MOUSE_MOVE_LEAVE, {48, 0}, 0, 0},
    };
    for (const step& s : STEPS)
    {
        SCOPED_TRACE(s.type);
        f.send(s.type, b);
        EXPECT_EQ(f.cell(b), s.cell);
        for (widget* w : std::vector<widget*>{b, b->getIconBox(), b->getCaptionLabel()})
        {
            EXPECT_EQ(w->getContentOffset().x, s.shiftX);
            EXPECT_EQ(w->getContentOffset().y, s.shiftY);
        }
    }
}

TEST(button, aCheckableButtonTogglesOnClickAndStaysPressedWhileChecked)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    b->setRect2D(0, 0, 100, 24);
    b->setCheckable(true);
    f.log.watch(b, "B");
    f.log.entries.clear();
    for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK})
        f.send(t, b);
    EXPECT_TRUE(b->checked.cV());
    EXPECT_EQ(f.log.typesOf("B"), (std::vector<int>{0, 15, 16, 33, 17}));
    EXPECT_EQ(f.cell(b), cellOf(80, 0));
    EXPECT_EQ(b->getContentOffset().x, 2.0f);
    EXPECT_EQ(b->getWidth(), 102.0f);
    EXPECT_TRUE(b->hasFlag(WFLAGS_FORCE_HIGHLIGHTED));
    f.send(EVENT_MOUSE_MOVE_LEAVE, b);
    EXPECT_EQ(f.cell(b), cellOf(80, 0));
    // A second click, the mouse over it again: unchecked, resting cell.
    f.log.entries.clear();
    for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK})
        f.send(t, b);
    EXPECT_FALSE(b->checked.cV());
    EXPECT_EQ(f.log.typesOf("B"), (std::vector<int>{0, 15, 16, 34, 17}));
    EXPECT_EQ(f.cell(b), cellOf(48, 0));
    EXPECT_EQ(b->getWidth(), 100.0f);
    EXPECT_FALSE(b->hasFlag(WFLAGS_FORCE_HIGHLIGHTED));
}

TEST(button, aDragEndReleasesThePressedLookAndEventsOnItsPartsReachIt)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    f.log.watch(b, "B");
    f.send(EVENT_MOUSE_LEFT_DOWN, b->getCaptionLabel());
    EXPECT_EQ(f.cell(b), cellOf(80, 0));
    f.send(EVENT_MOUSE_LEFT_DRAG_END, b->getIconBox());
    EXPECT_EQ(f.cell(b), cellOf(64, 0));
    EXPECT_EQ(b->getContentOffset().x, 0.0f);
    EXPECT_EQ(f.log.typesOf("B"), (std::vector<int>{15, 8}));
}

TEST(button, aDisabledButtonIgnoresPressesAndClicks)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    b->setCheckable(true);
    b->enabled.setValue(false);
    for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_CLICK})
        f.send(t, b);
    EXPECT_FALSE(b->checked.cV());
    EXPECT_EQ(f.cell(b), cellOf(48, 0));
}

TEST(button, aFlatButtonDrawsNoBodyAtRestButWhileHoveredOrChecked)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    b->setRect2D(10, 10, 50, 20);
    b->setFlat(true);
    f.h.render.holdGeometry = true;
    auto bodies = [&] {
        f.h.render.draws.clear();
        f.gui().render();
        return f.h.render.draws.size();
    };
    EXPECT_EQ(bodies(), 0u);
    f.send(EVENT_MOUSE_MOVE_ENTER, b);
    EXPECT_EQ(bodies(), 1u);
    f.send(EVENT_MOUSE_MOVE_LEAVE, b);
    b->setCheckable(true);
    b->checked.setValue(true);
    EXPECT_EQ(bodies(), 1u);
    b->setFlat(false);
    b->checked.setValue(false);
    EXPECT_EQ(bodies(), 1u);
}

TEST(button, stylesShowTheIconAndCaptionPartsTheySay)
{
    buttonFixture f;
    button* b = f.gui().addButton("B");
    struct shown
    {
        button::BUTTON_STYLE style;
        bool icon, caption;
    };
    for (shown s : {shown{button::BS_ICON_LEFT, true, true}, shown{button::BS_ICON_ONLY, true, false},
                    shown{button::BS_TEXT_ONLY, false, true}, shown{button::BS_ICON_TOP, true, true}})
    {
        b->setButtonStyle(s.style);
        EXPECT_EQ(b->getButtonStyle(), s.style);
        EXPECT_EQ(b->getIconBox()->visible.cV(), s.icon) << s.style;
        EXPECT_EQ(b->getCaptionLabel()->visible.cV(), s.caption) << s.style;
    }
    EXPECT_FALSE(b->setIcon(""));
    EXPECT_TRUE(b->setIcon("GUI_ICON_OPEN"));
    EXPECT_EQ(b->getIcon(), "GUI_ICON_OPEN");
    EXPECT_TRUE(b->setSizeIcon(24));
    EXPECT_EQ(b->getSizeIcon(), 24);
    b->setSkinAsWinButtonClose();
    EXPECT_EQ(f.cell(b), cellOf(0, 48));
    EXPECT_EQ(b->getWidth(), 16.0f);
    EXPECT_EQ(b->getClassColor(), WCC_BUTTON_CLOSE);
}

// Check boxes and radio buttons --------------------------------------------------------------------

TEST(checkbox, aPressTogglesItAndTheBoxShowsTheCellOfStateAndHover)
{
    buttonFixture f;
    checkbox* c = f.gui().addCheckbox("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(f.gui().getCheckbox("C"), c);
    widget* box = c->getBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isPrivate());
    EXPECT_EQ(box->getRedirect(), c);
    f.log.watch(c, "C");
    struct step
    {
        EVENT_TYPE type;
        bool checked;
        cellOf cell;
    };
    const step STEPS[] = {
        {EVENT_MOUSE_MOVE_ENTER, false, {16, 16}}, {EVENT_MOUSE_LEFT_DOWN, true, {48, 16}},
        {EVENT_MOUSE_LEFT_UP, true, {48, 16}},     {EVENT_MOUSE_LEFT_CLICK, true, {48, 16}},
        {EVENT_MOUSE_MOVE_LEAVE, true, {32, 16}},  {EVENT_MOUSE_LEFT_DOWN, false, {16, 16}},
    };
    for (const step& s : STEPS)
    {
        SCOPED_TRACE(s.type);
        f.send(s.type, s.type == EVENT_MOUSE_LEFT_DOWN ? box : static_cast<widget*>(c));
        EXPECT_EQ(c->checked.cV(), s.checked);
        EXPECT_EQ(f.cell(box), s.cell);
    }
    EXPECT_EQ(f.log.typesOf("C"), (std::vector<int>{0, 33, 15, 16, 17, 2, 34, 15}));
    // Disabled: presses are ignored, code still sets it.
    c->enabled.setValue(false);
    f.send(EVENT_MOUSE_LEFT_DOWN, c);
    EXPECT_FALSE(c->checked.cV());
    c->checked.setValue(true);
    EXPECT_EQ(f.cell(box), cellOf(32, 16));
}

TEST(radiobutton, checkingOneUnchecksItsSiblingRadioButtonsOnly)
{
    buttonFixture f;
    widget* group = f.h.widgetAt("GROUP", 0, 0, 200, 100);
    widget* other = f.h.widgetAt("OTHER", 0, 0, 200, 100);
    radiobutton* r[3];
    for (int i = 0; i < 3; i++)
    {
        r[i] = f.gui().addRadiobutton("R" + std::to_string(i));
        r[i]->connect(group, true);
        f.log.watch(r[i], "R" + std::to_string(i));
    }
    checkbox* beside = f.gui().addCheckbox("BESIDE");
    beside->connect(group, true);
    beside->checked.setValue(true);
    radiobutton* elsewhere = f.gui().addRadiobutton("ELSEWHERE");
    elsewhere->connect(other, true);
    elsewhere->checked.setValue(true);
    EXPECT_EQ(f.gui().getCheckbox("R0"), nullptr);
    EXPECT_EQ(f.cell(r[0]->getBox()), cellOf(64, 16));

    f.send(EVENT_MOUSE_LEFT_DOWN, r[1]);
    ASSERT_EQ(f.log.entries.size(), 4u);
    // 34 on the others in child order, then 33 on the pressed one; then its press.
    EXPECT_EQ(f.log.entries[0].widget, "R0");
    EXPECT_EQ(f.log.entries[0].type, 34);
    EXPECT_EQ(f.log.entries[1].widget, "R2");
    EXPECT_EQ(f.log.entries[1].type, 34);
    EXPECT_EQ(f.log.entries[2].widget, "R1");
    EXPECT_EQ(f.log.entries[2].type, 33);
    EXPECT_EQ(f.cell(r[1]->getBox()), cellOf(112, 16));
    EXPECT_TRUE(beside->checked.cV());
    EXPECT_TRUE(elsewhere->checked.cV());
    // Pressing the checked one changes nothing and raises nothing but the press.
    f.log.entries.clear();
    f.send(EVENT_MOUSE_LEFT_DOWN, r[1]);
    EXPECT_TRUE(r[1]->checked.cV());
    EXPECT_EQ(f.log.typesOf("R1"), std::vector<int>{15});
    EXPECT_EQ(f.log.typesOf("R0"), std::vector<int>{});
    // From code the rule holds as well.
    r[2]->checked.setValue(true);
    EXPECT_FALSE(r[1]->checked.cV());
    EXPECT_EQ(f.cell(r[1]->getBox()), cellOf(64, 16));
}

} // namespace
