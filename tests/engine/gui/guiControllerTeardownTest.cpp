#include "engine/gui/guiController.h"

#include "engine/gui/picturebox.h"
#include "engine/gui/window.h"
#include "engine/system/delegate.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// Records its name in log when destroyed.
class loggingWidget : public widget
{
public:
    loggingWidget(SYSTEM::winBase* host, std::vector<std::string>& log) : widget(host), log(log) {}
    ~loggingWidget() override { log.push_back(getId()); }

private:
    std::vector<std::string>& log;
};

// Listens on itself from init on and unregisters when destroyed, as a scene-graph node of the window
// does; notes whether its client area was still alive then.
class listeningWindow : public window
{
public:
    explicit listeningWindow(SYSTEM::winBase* host, bool& clientAliveAtEnd)
        : window(host), clientAliveAtEnd(clientAliveAtEnd)
    {
        handler.bind<&listeningWindow::onMove>(this, nullptr);
    }
    ~listeningWindow() override
    {
        clientAliveAtEnd = !clientToken.expired();
        unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, handler);
    }
    bool init() override
    {
        if (getClientArea())
            clientToken = getClientArea()->getAliveToken();
        registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, handler);
        return true;
    }

private:
    void onMove(const SYSTEM::INPUT::inputEvent*) {}
    SYSTEM::INPUT::inputEventDelegate handler;
    std::weak_ptr<char> clientToken;
    bool& clientAliveAtEnd;
};

} // namespace

TEST(guiControllerTeardown, aWindowGoesBeforeItsClientAreaSoItsListenersUnregisterFromALiveOne)
{
    // Window names on both sides of the generated part names in name order.
    for (const char* name : {"A_WIN", "WIN"})
    {
        bool clientAliveAtEnd = false;
        auto h = std::make_unique<roveze_test::guiHarness>();
        auto* w = new listeningWindow(&h->win, clientAliveAtEnd);
        ASSERT_EQ(h->gui().addWidget(name, w), w) << name;
        ASSERT_NE(w->getClientArea(), nullptr) << name;
        ASSERT_FALSE(w->getClientArea()->getInputEventCallBacks(SYSTEM::INPUT::EVENT_MOUSE_MOVE).empty()) << name;
        h.reset();
        EXPECT_TRUE(clientAliveAtEnd) << name;
    }
}

TEST(guiControllerTeardown, everyWidgetGoesBeforeItsChildrenWhateverTheirNames)
{
    struct chain
    {
        const char *root, *middle, *leaf;
    };
    const chain cases[] = {{"C", "B", "A"}, {"A", "B", "C"}, {"B", "C", "A"}};
    for (const chain& c : cases)
    {
        std::vector<std::string> log;
        auto h = std::make_unique<roveze_test::guiHarness>();
        widget* root = h->gui().addWidget(c.root, new loggingWidget(&h->win, log));
        widget* middle = h->gui().addWidget(c.middle, new loggingWidget(&h->win, log));
        widget* leaf = h->gui().addWidget(c.leaf, new loggingWidget(&h->win, log));
        ASSERT_TRUE(root && middle && leaf);
        // The root hangs off the desktop, erased first of all; its order among the rest must hold too.
        ASSERT_TRUE(middle->connect(root, true));
        ASSERT_TRUE(leaf->connect(middle, true));
        h.reset();
        EXPECT_EQ(log, (std::vector<std::string>{c.root, c.middle, c.leaf})) << c.root << c.middle << c.leaf;
    }
}
