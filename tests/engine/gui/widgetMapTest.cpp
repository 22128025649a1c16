#include "engine/gui/widgetMap.h"

#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/gui/widget.h"
#include "engine/renderer/drawnViews.h"
#include "engine/system/inputContext.h"
#include "platform/winTypes.h"
#include "tests/engine/gui/messageWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/guiHarness.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace RIR::GUI;

namespace
{

// The map's lines of that widget name.
std::vector<std::string> linesOf(const std::string& map, const std::string& name)
{
    std::vector<std::string> found;
    std::istringstream lines(map);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, name.size() + 1, name + "\t") == 0)
            found.push_back(line);
    return found;
}

// On a 400 x 300 window: a panel holding a button, a cover over the button's centre, a hidden widget
// holding a child.
struct mappedGui
{
    mappedGui()
    {
        widget* panel = h.widgetAt("panel", 10, 20, 200, 100);
        widget* button = h.gui().add(WC_BUTTON, "button");
        button->connect(panel, true);
        button->setRect2D(30, 40, 80, 20);
        button->setCaption(std::wstring(L"Next\tstep"), false);
        h.widgetAt("cover", 300, 250, 40, 40);
        h.widgetAt("under", 290, 240, 60, 60)->connectBefore(&h.desktop(), h.gui().getWidget("cover"), true);
        widget* hidden = h.widgetAt("hidden", 0, 0, 50, 50);
        h.widgetAt("inHidden", 0, 0, 10, 10, hidden);
        hidden->visible.setValue(false);
        h.gui().getWidget("under")->enabled.setValue(false);
    }
    std::string map()
    {
        std::ostringstream out;
        writeWidgetMap(h.gui(), 400, 300, out);
        return out.str();
    }
    roveze_test::guiHarness h{400, 300};
};

// Whether a click at the centre of the line's widget reaches it or a widget inside it, as the controller's
// hit test answers point by point.
int reachedByTheHitTest(guiController& gui, const std::string& line)
{
    widget* w = gui.getWidget(line.substr(0, line.find('\t')));
    if (!w)
        return -1;
    const RIR::MATH::point3<float> at = w->getAbsolutePos();
    for (const widget* h = gui.getWidgetBelowMouse(at.x + w->getWidth() / 2, at.y + w->getHeight() / 2); h;
         h = h->getParent())
        if (h == w)
            return 1;
    return 0;
}

// The eighth field of a widget line.
int reachedInTheMap(const std::string& line)
{
    std::size_t at = 0;
    for (int field = 0; field < 7; ++field)
        at = line.find('\t', at) + 1;
    return line[at] - '0';
}

} // namespace

// Overlaps, a top-most layer, a second canvas, children cut by their parents, disabled widgets (one
// skipped over), widgets that take no clicks and a closed toolbox: the map's reached column agrees with
// the hit test at each centre.
TEST(widgetMap, theReachedColumnAgreesWithTheHitTestAtEachCentre)
{
    roveze_test::guiHarness h{400, 300};
    widget* panel = h.widgetAt("panel", 10, 10, 200, 150);
    h.widgetAt("first", 10, 10, 60, 30, panel);
    h.widgetAt("overFirst", 40, 20, 60, 30, panel);
    widget* deep = h.widgetAt("deep", 100, 60, 90, 80, panel);
    widget* deeper = h.widgetAt("deeper", 5, 5, 70, 60, deep);
    h.widgetAt("deepest", 10, 10, 30, 30, deeper);
    h.widgetAt("cutOff", 150, 100, 80, 80, panel);
    h.widgetAt("passive", 60, 5, 60, 60, deeper)->setFlag(WFLAGS_MOUSE_TARGET, false);
    widget* off = h.widgetAt("disabled", 220, 10, 100, 100);
    h.widgetAt("inDisabled", 10, 10, 40, 40, off);
    off->enabled.setValue(false);
    widget* skipped = h.widgetAt("skipped", 220, 150, 100, 100);
    h.widgetAt("inSkipped", 30, 30, 40, 40, skipped);
    skipped->enabled.setValue(false);
    skipped->setFlag(WFLAGS_SKIP_DISABLED, true);
    h.widgetAt("onTop", 150, 40, 100, 40)->setTopMost(true);
    h.widgetAt("laterOver", 160, 50, 20, 20);
    widget* box = h.gui().add(WC_TOOLBOX, "box");
    box->setRect2D(20, 180, 150, 100);
    canvas* second = h.gui().addCanvas("second");
    ASSERT_NE(second, nullptr);
    h.widgetAt("onSecond", 0, 0, 80, 80, second);
    h.gui().render();
    std::ostringstream out;
    writeWidgetMap(h.gui(), 400, 300, out);
    std::istringstream lines(out.str());
    int reached = 0, missed = 0;
    for (std::string line; std::getline(lines, line);)
    {
        const int expected = reachedByTheHitTest(h.gui(), line);
        if (expected < 0)
            continue;
        EXPECT_EQ(reachedInTheMap(line), expected) << line;
        (expected ? reached : missed)++;
    }
    EXPECT_GE(reached, 6);
    EXPECT_GE(missed, 4);
}

TEST(widgetMap, eachShownWidgetWithItsRectangleFromTheTopAndWhetherAClickAtItsCentreReachesIt)
{
    mappedGui g;
    const std::string map = g.map();
    EXPECT_EQ(map.substr(0, map.find('\n')), "window 400 300");
    // The panel's bottom is 20 above the client area's bottom; the button sits 40 above the panel's.
    const struct
    {
        const char* name;
        const char* line;
    } cases[] = {
        {"panel", "panel\t14\t1\t10\t180\t200\t100\t1\t-\t-"},
        {"button", "button\t0\t1\t40\t220\t80\t20\t1\tNext step\t-"},
        {"under", "under\t14\t0\t290\t0\t60\t60\t0\t-\t-"},
        {"cover", "cover\t14\t1\t300\t10\t40\t40\t1\t-\t-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(map, c.name), std::vector<std::string>{c.line}) << c.name;
    EXPECT_TRUE(linesOf(map, "hidden").empty());
    EXPECT_TRUE(linesOf(map, "inHidden").empty());
}

// An item without a caption is told by its icon, the last field of its line.
TEST(widgetMap, anItemShowsItsIcon)
{
    mappedGui g;
    item* undo = g.h.gui().addItem("undo");
    undo->setRect2D(200, 200, 36, 36);
    undo->setCaption(std::wstring(), false);
    undo->setItemIcon(std::string("RES_UNDO"));
    const std::vector<std::string> lines = linesOf(g.map(), "undo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].find("\t-\t")), "\t-\tRES_UNDO");
}

// A driver that types into a text field sees each letter arrive before the text is accepted.
TEST(widgetMap, aTextFieldBeingTypedIntoShowsTheTextTypedSoFar)
{
    roveze_test::guiHarness h{400, 300};
    textedit* field = h.gui().addTextedit("field");
    field->setRect2D(10, 10, 200, 22);
    field->setCaption(std::wstring(L"R"), false);
    RIR::SYSTEM::INPUT::inputContext& input = *h.win.getInputContext();
    const auto queue = [&](RIR::SYSTEM::INPUT::inputEvent* e)
    { input.events.emplace_back(e->type, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(e)); };
    queue(new RIR::SYSTEM::INPUT::inputEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, field, nullptr, 300,
                                             20, 0, 0, 0));
    h.gui().update();
    for (wchar_t c : std::wstring(L"iv"))
        queue(new RIR::SYSTEM::INPUT::inputEvent(RIR::SYSTEM::INPUT::EVENT_KEY_CHAR, field, nullptr, 0,
                                                 int(c)));
    h.gui().update();
    ASSERT_TRUE(field->isInEditMode());
    std::ostringstream out;
    writeWidgetMap(h.gui(), 400, 300, out);
    const std::vector<std::string> lines = linesOf(out.str(), "field");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].rfind("\tRiv\t")), "\tRiv\t-") << "the text typed, then no icon";
}

TEST(widgetMap, theFileIsReplacedWholeAndNotWrittenIntoAMissingFolder)
{
    mappedGui g;
    const std::string path = ::testing::TempDir() + "widgetMapTest.map";
    {
        std::ofstream(path)
            << "an older and longer map than the one that replaces it\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
    }
    ASSERT_TRUE(writeWidgetMapFile(g.h.gui(), 400, 300, path));
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    // Each map counts on the rest of the one before: the two differ in that last line alone.
    const auto withoutRest = [](const std::string& map) { return map.substr(0, map.rfind("rest\t")); };
    EXPECT_EQ(withoutRest(read.str()), withoutRest(g.map()));
    EXPECT_EQ(read.str().rfind("rest\t"), withoutRest(read.str()).size());
    EXPECT_FALSE(std::ifstream(path + ".part").good());
    EXPECT_FALSE(writeWidgetMapFile(g.h.gui(), 400, 300, ::testing::TempDir() + "no such folder/map"));
    std::remove(path.c_str());
}

// The views drawn since the last map follow the widgets, one line each, and the next map starts afresh.
TEST(widgetMap, theViewsDrawnSinceTheLastMapFollowTheWidgets)
{
    mappedGui g;
    RIR::RENDERING::recordDrawnViews(true);
    RIR::RENDERING::drawnView view;
    view.kind = "pointPicker";
    view.visible = true;
    view.worldViewProjection.setTranslate(1.5f, -2.0f, 0.25f);
    view.x = 3;
    view.y = 4;
    view.width = 300;
    view.height = 200;
    RIR::RENDERING::recordDrawnView(view);
    view.kind = "trackballNode";
    view.ballCentre = RIR::MATH::point3<float>(1.0f, 2.0f, 3.0f);
    view.ballRadius = 0.5f;
    view.ballAxisPoint = RIR::MATH::point3<float>(-4.0f, -5.0f, 60.0f);
    RIR::RENDERING::recordDrawnView(view);
    const std::string first = g.map(), second = g.map();
    RIR::RENDERING::recordDrawnViews(false);
    EXPECT_EQ(linesOf(first, "view"),
              (std::vector<std::string>{
                  "view\tpointPicker\t1\t1 0 0 0 0 1 0 0 0 0 1 0 1.5 -2 0.25 1\t3\t4\t300\t200",
                  "view\ttrackballNode\t1\t1 0 0 0 0 1 0 0 0 0 1 0 1.5 -2 0.25 1\t3\t4\t300\t200\t1 2 3 0.5 -4 -5 60"}));
    EXPECT_LT(first.find("panel\t"), first.find("view\t")) << "after the widgets";
    EXPECT_TRUE(linesOf(second, "view").empty());
}

// The rest line counts the maps in a row that listed the views of the map before: a view that moves starts
// it again. The input line after it gives the pointer where the window read it, from the top left, and
// whether input waits for the GUI's next update.
TEST(widgetMap, theRestLineCountsTheMapsThatListedTheViewsOfTheMapBeforeAndTheInputLineFollows)
{
    using namespace RIR::PLATFORM;
    roveze_test::messageWindow window(200, 120);
    ASSERT_TRUE(window.created());
    auto& gui = window.gui();
    const int width = window.width(), height = window.height();
    RIR::RENDERING::recordDrawnViews(true);
    RIR::RENDERING::drawnView view;
    view.kind = "pointPicker";
    view.visible = true;
    view.width = 300;
    view.height = 200;
    const auto mapWith = [&](float shift, unsigned int msg)
    {
        view.worldViewProjection.setTranslate(shift, 0.0f, 0.0f);
        RIR::RENDERING::recordDrawnView(view);
        if (msg != WM_NULL)
            window.send(msg, 70, 30);
        std::ostringstream out;
        writeWidgetMap(gui, width, height, out);
        gui.update();
        const std::string map = out.str();
        return map.substr(map.rfind("\nrest\t") + 1);
    };
    window.send(WM_MOUSEMOVE, 40, 10);
    gui.update();
    mapWith(1.0f, WM_NULL);
    const struct
    {
        float shift;
        unsigned int msg;
        const char* lines;
    } cases[] = {
        {1.0f, WM_NULL, "rest\t1\ninput\t40\t10\t0\t0\n"},
        {1.0f, WM_NULL, "rest\t2\ninput\t40\t10\t0\t0\n"},
        {2.0f, WM_NULL, "rest\t0\ninput\t40\t10\t0\t0\n"},
        {2.0f, WM_MOUSEMOVE, "rest\t1\ninput\t70\t30\t1\t0\n"},
        {2.0f, WM_NULL, "rest\t2\ninput\t70\t30\t0\t0\n"},
        {2.0f, WM_LBUTTONDOWN, "rest\t3\ninput\t70\t30\t1\t1\n"},
        {2.0f, WM_LBUTTONUP, "rest\t4\ninput\t70\t30\t1\t1\n"},
        {2.0f, WM_LBUTTONDBLCLK, "rest\t5\ninput\t70\t30\t1\t2\n"},
        {2.0f, WM_LBUTTONUP, "rest\t6\ninput\t70\t30\t0\t2\n"},
        {2.0f, WM_RBUTTONDOWN, "rest\t7\ninput\t70\t30\t1\t3\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapWith(c.shift, c.msg), c.lines) << "a view at " << c.shift << ", message " << c.msg;
    RIR::RENDERING::recordDrawnViews(false);
}

// Each of the program's other windows adds a line after the main window's input line: where it read the
// pointer, from its own top left, whether its input waits, and how many presses it has read.
TEST(widgetMap, eachOtherWindowAddsItsInputLine)
{
    using namespace RIR::PLATFORM;
    roveze_test::passApplication app;
    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow win(&render), dialog(&render);
    win.setRect2D(0, 0, 200, 120);
    dialog.setRect2D(40, 30, 100, 80);
    app.addWin(&win);
    app.addWin(&dialog);
    app.pass();
    ASSERT_NE(win.getHWnd(), nullptr);
    ASSERT_NE(dialog.getHWnd(), nullptr);
    auto& gui = *static_cast<guiController*>(win.getGuiController());
    const int width = win.getRenderingContext()->width.cV(), height = win.getRenderingContext()->height.cV();
    const int dialogHeight = dialog.getRenderingContext()->height.cV();
    app.windowProc(&dialog, dialog.getHWnd(), WM_MOUSEMOVE, 0, makeLParam(20u, 15u));
    app.windowProc(&dialog, dialog.getHWnd(), WM_LBUTTONDOWN, 0, makeLParam(20u, 15u));
    std::ostringstream out;
    writeWidgetMap(gui, width, height, out, {&dialog});
    const std::string map = out.str();
    EXPECT_EQ(map.substr(map.rfind("\ninput\t") + 1), "input\t0\t" + std::to_string(height) +
                                                          "\t0\t0\ndialog\t20\t15\t1\t1\n")
        << "of a dialog " << dialogHeight << " high";
}

// The map tells what became of the last left press: a click on the widget under the pointer (here the
// button's caption inside it), a double click, a drag that ended off the widget it began on, or a press
// while the button was still down.
TEST(widgetMap, thePressLineTellsWhatBecameOfTheLastLeftPress)
{
    using namespace RIR::PLATFORM;
    roveze_test::messageWindow window(200, 120);
    ASSERT_TRUE(window.created());
    auto& gui = window.gui();
    const int width = window.width(), height = window.height();
    widget* left = gui.add(WC_BUTTON, "leftButton");
    left->connect(gui.getDesktopWidget(), true);
    left->setRect2D(10, float(height) - 40, 60, 30);
    widget* right = gui.add(WC_BUTTON, "rightButton");
    right->connect(gui.getDesktopWidget(), true);
    right->setRect2D(100, float(height) - 40, 60, 30);
    const auto pressLine = [&]
    {
        std::ostringstream out;
        writeWidgetMap(gui, width, height, out);
        gui.update();
        const std::string map = out.str();
        const std::size_t at = map.find("\npress\t");
        return at == std::string::npos ? std::string() : map.substr(at + 1, map.find('\n', at + 1) - at - 1);
    };
    EXPECT_EQ(pressLine(), "press\t0\t-\t-");
    const struct
    {
        const char* what;
        std::vector<std::pair<unsigned int, unsigned>> messages; // each at x, y 25
        const char* line;
    } cases[] = {
        {"a click",
         {{WM_MOUSEMOVE, 30}, {WM_LBUTTONDOWN, 30}, {WM_LBUTTONUP, 30}},
         "press\t1\tclick\tleftButton_CAPTION"},
        {"a double click",
         {{WM_LBUTTONDBLCLK, 30}, {WM_LBUTTONUP, 30}},
         "press\t2\tdouble\tleftButton_CAPTION"},
        {"a drag off the button",
         {{WM_LBUTTONDOWN, 30}, {WM_MOUSEMOVE, 120}, {WM_LBUTTONUP, 120}},
         "press\t3\tdragged\trightButton_CAPTION"},
        {"a press whose release was not read",
         {{WM_LBUTTONDOWN, 120}, {WM_LBUTTONDOWN, 120}},
         "press\t5\theld\trightButton_CAPTION"},
        {"its release", {{WM_LBUTTONUP, 120}}, "press\t5\tclick\trightButton_CAPTION"},
    };
    for (const auto& c : cases)
    {
        for (const auto& m : c.messages)
            window.send(m.first, int(m.second), 25);
        EXPECT_EQ(pressLine(), c.line) << c.what;
    }
}

// After the GUI's update has handled a press, and before the frame is drawn, the file beside the map holds
// the input line with the press counted and none waiting; the map follows once the frame is drawn.
TEST(widgetMap, theInputLineIsWrittenBesideTheMapOnceTheUpdateHasHandledTheInput)
{
    using namespace RIR::PLATFORM;
    roveze_test::passApplication app;
    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow win(&render);
    win.setRect2D(0, 0, 200, 120);
    const std::string path = ::testing::TempDir() + "widgetMapTestHandled.map";
    std::remove(path.c_str());
    std::remove((path + ".input").c_str());
    app.addWin(&win);
    app.setWidgetMapFile(path, &win);
    app.pass();
    ASSERT_NE(win.getHWnd(), nullptr);
    // A frame drawn before the press, with its map.
    win.tick();
    app.pass();
    const auto read = [](const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The input line's last two fields, whether input waits and the presses read; the pointer's place is
    // the display's, where the pointer may lie outside the window.
    const auto waitingAndPresses = [&](const std::string& text)
    {
        const std::size_t at = text.find("input\t");
        if (at == std::string::npos)
            return std::string();
        const std::string line = text.substr(at, text.find('\n', at) - at);
        return line.substr(line.rfind('\t', line.rfind('\t') - 1) + 1);
    };
    std::string handledWhileDrawn, mapWhileDrawn;
    win.afterDraw = [&]
    {
        handledWhileDrawn = read(path + ".input");
        mapWhileDrawn = read(path);
    };
    app.windowProc(&win, win.getHWnd(), WM_MOUSEMOVE, 0, makeLParam(20u, 15u));
    app.windowProc(&win, win.getHWnd(), WM_LBUTTONDOWN, 0, makeLParam(20u, 15u));
    win.tick();
    app.pass();
    EXPECT_EQ(waitingAndPresses(handledWhileDrawn), "0\t1") << handledWhileDrawn;
    EXPECT_EQ(handledWhileDrawn.rfind("input\t", 0), 0u) << "the input line alone: " << handledWhileDrawn;
    EXPECT_EQ(std::count(handledWhileDrawn.begin(), handledWhileDrawn.end(), '\n'), 1);
    EXPECT_EQ(waitingAndPresses(mapWhileDrawn), "0\t0") << "the map of the frame before";
    EXPECT_EQ(waitingAndPresses(read(path)), "0\t1") << "the map of the frame drawn";
    app.setWidgetMapFile(std::string(), &win);
    std::remove(path.c_str());
    std::remove((path + ".input").c_str());
}
