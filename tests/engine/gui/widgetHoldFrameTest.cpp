#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/tab.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/videobox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 480;
const int height = 360;
const std::array<int, 3> BACKGROUND = {70, 90, 110};
const CORE::color TEXT(200, 40, 40, 255);

// A holder of one engine class and the widget it refers to: make answers the widget to destroy first and
// sets holder; forgot tells whether the holder let go of it, using the holder as it goes on.
struct holderCase
{
    const char* name;
    std::function<widget*(guiController&, widget*& holder)> make;
    std::function<bool(widget* holder)> forgot;
};

template <class W> W* as(widget* w)
{
    return static_cast<W*>(w);
}

// A holder whose redirect leads to a plain widget.
holderCase redirectOf(const char* name, WIDGET_CLASS cls)
{
    return {name,
            [cls](guiController& gui, widget*& holder) {
                holder = gui.add(cls, gui.getUniqueId());
                widget* target = gui.add(WC_WIDGET, gui.getUniqueId());
                if (holder && target)
                    holder->setRedirect(target);
                return target;
            },
            [](widget* holder) { return holder->getRedirect() == nullptr; }};
}

// A holder made by its factory whose part (answered by part) is destroyed first; use works it after.
template <class W, class P>
holderCase partOf(const char* name, W* (guiController::*factory)(window*), P* (W::*part)() const,
                  std::function<void(W&)> use = [](W&) {})
{
    return {name,
            [factory, part](guiController& gui, widget*& holder) -> widget* {
                W* w = (gui.*factory)(nullptr);
                holder = w;
                return w ? (w->*part)() : nullptr;
            },
            [part, use](widget* holder) {
                use(*as<W>(holder));
                return (as<W>(holder)->*part)() == nullptr;
            }};
}

// A tree view with one item, which take does something with before the item is destroyed.
holderCase treeItem(const char* name, std::function<void(treeview&, item&)> take,
                    std::function<bool(widget* holder)> forgot)
{
    return {name,
            [take](guiController& gui, widget*& holder) -> widget* {
                treeview* t = gui.addTreeview();
                item* it = gui.addItem();
                it->setCaptionAutosize(L"entry", true);
                t->addItem(it, true);
                take(*t, *it);
                holder = t;
                return it;
            },
            forgot};
}

std::vector<holderCase> cases()
{
    return {
        {"textedit's next widget",
         [](guiController& gui, widget*& holder) {
             textedit* t = gui.addTextedit();
             widget* next = gui.add(WC_BUTTON, gui.getUniqueId());
             t->setTabNextWidget(next);
             holder = t;
             return next;
         },
         [](widget* holder) { return as<textedit>(holder)->getTabNextWidget() == nullptr; }},
        partOf<textedit>("textedit's cursor", &guiController::addTextedit, &textedit::getCursorPanel,
                         [](textedit& t) { t.setTextColorNormal(TEXT); }),
        partOf<progressbar>("progress bar's bar", &guiController::addProgressbar, &progressbar::getBarPanel,
                            [](progressbar& p) {
                                p.value = 60.0f;
                                p.setBarColor(TEXT);
                            }),
        // The tab passes its text colour on to the entries left.
        {"tab's entry",
         [](guiController& gui, widget*& holder) {
             tab* t = gui.addTab();
             t->addTab(L"first", "", L"", 16);
             t->addTab(L"second", "", L"", 16);
             holder = t;
             return t->getItemTab(0);
         },
         [](widget* holder) {
             tab* t = as<tab>(holder);
             t->setTextColorNormal(TEXT);
             t->setIdFont("ID_FONT1", true);
             return t->getItemTab(1) && t->getItemTab(1)->getTextColorNormal() == TEXT;
         }},
        partOf<toolbox>("toolbox's caption bar", &guiController::addToolbox, &toolbox::getCaptionBar),
        partOf<toolbox>("toolbox's content", &guiController::addToolbox, &toolbox::getContent),
        treeItem("tree view's selected item", [](treeview& t, item& it) { t.setItemSelect(&it); },
                 [](widget* holder) { return as<treeview>(holder)->getSelectedItems().empty(); }),
        treeItem("tree view's item being renamed", [](treeview& t, item& it) { t.openCaptionChangeWindows(&it); },
                 [](widget* holder) {
                     textedit* rename = as<treeview>(holder)->getRenameEdit();
                     return rename && rename->userPointer == nullptr;
                 }),
        partOf<window>("window's client area", &guiController::addWindow, &window::getClientArea),
        // A part of a scroll bar passes its events on to the scroll bar.
        {"scroll bar thumb's scroll bar",
         [](guiController& gui, widget*& holder) {
             scrollbar* s = gui.addScrollbar();
             holder = s->getThumb();
             return s;
         },
         [](widget* holder) { return holder->getRedirect() == nullptr; }},
        redirectOf("rich text box's redirect", WC_RICHTEXTBOX),
        redirectOf("video box's redirect", WC_VIDEOBOX),
        redirectOf("canvas's redirect", WC_CANVAS),
        redirectOf("tab's redirect", WC_TAB),
        redirectOf("text edit's redirect", WC_TEXTEDIT),
        redirectOf("progress bar's redirect", WC_PROGRESSBAR),
        redirectOf("toolbox's redirect", WC_TOOLBOX),
        redirectOf("tree view's redirect", WC_TREEVIEW),
    };
}

} // namespace

// A real window: for a holder of each engine class that takes its pointers through hold, the widget it
// refers to is destroyed first; the holder lets go of it, is used, and the window draws them all.
TEST(widgetHoldFrame, holdersOfEachClassForgetAWidgetDestroyedFirstAndGoOn)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    guiController& gui = frame.gui();
    int slot = 0;
    for (const holderCase& c : cases())
    {
        SCOPED_TRACE(c.name);
        widget* holder = nullptr;
        widget* first = c.make(gui, holder);
        ASSERT_TRUE(holder && first);
        if (holder->getClass() != WC_CANVAS && holder->getClass() != WC_WINDOW)
            holder->setRect2D(float(10 + slot % 4 * 115), float(10 + slot / 4 * 70), 105.0f, 60.0f);
        ++slot;
        const std::string name = first->getId();
        ASSERT_TRUE(gui.erase(name));
        EXPECT_TRUE(c.forgot(holder));
    }
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("widgetHoldFrame", width, height, gl.pixels);
    // The first holder, a text edit, is drawn over the background.
    EXPECT_NE(gl.at(60, 40), BACKGROUND);
}
