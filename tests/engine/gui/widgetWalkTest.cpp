// The update and drawing walks over a widget's children while a child's turn changes the children: every
// child listed when the walk began and still listed at its turn is visited exactly once, children that
// join meanwhile wait for the next walk.
#include "engine/gui/widget.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// Writes its name into log at each update and each draw, and runs its turn's action (once) at the first.
class walked : public widget
{
public:
    walked(SYSTEM::winBase* host, std::vector<std::string>& log) : widget(host), log(log) {}
    void updateWidget(RENDERING::renderingContext*, SYSTEM::updateContext*) override { visited(); }
    void render(RENDERING::renderingContext* ctx) override
    {
        widget::render(ctx);
        visited();
    }
    std::function<void()> turn;

private:
    void visited()
    {
        log.push_back(getId());
        if (turn)
            std::exchange(turn, nullptr)();
    }
    std::vector<std::string>& log;
};

enum class walkKind
{
    update,
    draw
};

struct walkCase
{
    const char* name;
    // What B's turn does to the children A, B, C, D of parent P (made in that order); Q, walked before
    // P, takes the children that leave.
    std::function<void(guiController& gui, widget& parent, widget& other, roveze_test::guiHarness& h,
                       std::vector<std::string>& log)>
        turn;
    std::vector<std::string> firstWalk;
    std::vector<std::string> secondWalk;
};

walked* make(roveze_test::guiHarness& h, const std::string& name, widget* parent, std::vector<std::string>& log)
{
    auto* w = static_cast<walked*>(h.gui().addWidget(name, new walked(&h.win, log)));
    w->connect(parent, true);
    w->setRect2D(0, 0, 20, 20);
    return w;
}

const std::vector<walkCase>& cases()
{
    using L = std::vector<std::string>;
    static const std::vector<walkCase> all = {
        {"nothingChanges", [](guiController&, widget&, widget&, roveze_test::guiHarness&, L&) {}, L{"A", "B", "C", "D"},
         L{"A", "B", "C", "D"}},
        {"aChildJoinsAtTheEnd",
         [](guiController&, widget& p, widget&, roveze_test::guiHarness& h, L& log) { make(h, "E", &p, log); },
         L{"A", "B", "C", "D"}, L{"A", "B", "C", "D", "E"}},
        {"aChildJoinsBeforeTheNext",
         [](guiController& gui, widget& p, widget&, roveze_test::guiHarness& h, L& log) {
             make(h, "E", &p, log)->connectBefore(&p, gui.getWidget("C"), true);
         },
         L{"A", "B", "C", "D"}, L{"A", "B", "E", "C", "D"}},
        {"aLaterChildLeaves",
         [](guiController& gui, widget&, widget& q, roveze_test::guiHarness&, L&) {
             gui.getWidget("C")->connect(&q, true);
         },
         L{"A", "B", "D"}, L{"C", "A", "B", "D"}},
        {"anEarlierChildLeaves",
         [](guiController& gui, widget&, widget& q, roveze_test::guiHarness&, L&) {
             gui.getWidget("A")->connect(&q, true);
         },
         L{"A", "B", "C", "D"}, L{"A", "B", "C", "D"}},
        {"theChildLeavesItself",
         [](guiController& gui, widget&, widget& q, roveze_test::guiHarness&, L&) {
             gui.getWidget("B")->connect(&q, true);
         },
         L{"A", "B", "C", "D"}, L{"B", "A", "C", "D"}},
        {"aLaterChildIsDestroyed", [](guiController& gui, widget&, widget&, roveze_test::guiHarness&, L&) { gui.erase("C"); },
         L{"A", "B", "D"}, L{"A", "B", "D"}},
        {"theChildIsRaisedToTheEnd",
         [](guiController& gui, widget&, widget&, roveze_test::guiHarness&, L&) {
             gui.getWidget("B")->gotoInFirstPlane();
         },
         L{"A", "B", "C", "D"}, L{"A", "C", "D", "B"}},
        {"aLaterChildIsRaisedToTheEnd",
         [](guiController& gui, widget&, widget&, roveze_test::guiHarness&, L&) {
             gui.getWidget("C")->gotoInFirstPlane();
         },
         L{"A", "B", "D", "C"}, L{"A", "B", "D", "C"}},
        {"aLaterChildLeavesAndComesBack",
         [](guiController& gui, widget& p, widget& q, roveze_test::guiHarness&, L&) {
             gui.getWidget("D")->connect(&q, true);
             gui.getWidget("D")->connect(&p, true);
         },
         L{"A", "B", "C"}, L{"A", "B", "C", "D"}},
    };
    return all;
}

// The names in log of P's children, in the order they were visited.
std::vector<std::string> walk(roveze_test::guiHarness& h, walkKind kind, std::vector<std::string>& log)
{
    log.clear();
    if (kind == walkKind::update)
        h.gui().update();
    else
        h.gui().render();
    return log;
}

class widgetWalk : public ::testing::TestWithParam<std::tuple<walkKind, std::size_t>>
{
};

TEST_P(widgetWalk, eachChildListedAtTheStartAndStillListedIsVisitedOnceAndNewcomersWaitForTheNextWalk)
{
    const auto [kind, index] = GetParam();
    const walkCase& c = cases()[index];
    SCOPED_TRACE(c.name);
    roveze_test::guiHarness h;
    std::vector<std::string> log;
    widget* other = h.widgetAt("Q", 0, 0, 200, 200);
    widget* parent = h.widgetAt("P", 0, 0, 200, 200);
    for (const char* name : {"A", "B", "C", "D"})
        make(h, name, parent, log);
    auto* b = static_cast<walked*>(h.gui().getWidget("B"));
    b->turn = [&] { c.turn(h.gui(), *parent, *other, h, log); };
    EXPECT_EQ(walk(h, kind, log), c.firstWalk);
    EXPECT_EQ(walk(h, kind, log), c.secondWalk);
}

INSTANTIATE_TEST_SUITE_P(changes, widgetWalk,
                         ::testing::Combine(::testing::Values(walkKind::update, walkKind::draw),
                                            ::testing::Range(std::size_t(0), cases().size())),
                         [](const ::testing::TestParamInfo<widgetWalk::ParamType>& info) {
                             return std::string(std::get<0>(info.param) == walkKind::update ? "update_" : "draw_") +
                                    cases()[std::get<1>(info.param)].name;
                         });

TEST(widgetWalkNested, aWalkInsideAChildsTurnVisitsTheGrandchildrenAndTheOuterWalkGoesOn)
{
    roveze_test::guiHarness h;
    std::vector<std::string> log;
    widget* parent = h.widgetAt("P", 0, 0, 200, 200);
    walked* a = make(h, "A", parent, log);
    make(h, "A1", a, log);
    make(h, "A2", a, log);
    make(h, "B", parent, log);
    EXPECT_EQ(walk(h, walkKind::update, log), (std::vector<std::string>{"A", "A1", "A2", "B"}));
    EXPECT_EQ(walk(h, walkKind::draw, log), (std::vector<std::string>{"A", "A1", "A2", "B"}));
}

// A child's turn runs a walk over its own siblings (the parent's look marked out of date), then a child
// joins: the outer walk still visits each child once.
TEST(widgetWalkNested, aWalkOverTheSameChildrenInsideAChildsTurnLeavesTheOuterWalkWhole)
{
    for (walkKind kind : {walkKind::update, walkKind::draw})
    {
        roveze_test::guiHarness h;
        std::vector<std::string> log;
        widget* parent = h.widgetAt("P", 0, 0, 200, 200);
        for (const char* name : {"A", "B", "C", "D"})
            make(h, name, parent, log);
        auto* b = static_cast<walked*>(h.gui().getWidget("B"));
        b->turn = [&] {
            parent->invalidate();
            parent->sizePositionChanged();
            make(h, "E", parent, log)->connectBefore(parent, h.gui().getWidget("C"), true);
        };
        EXPECT_EQ(walk(h, kind, log), (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(walk(h, kind, log), (std::vector<std::string>{"A", "B", "E", "C", "D"}));
    }
}

} // namespace
