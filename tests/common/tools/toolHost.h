// A ready-made tool as a host program sets it up: a headless main GUI with an application whose state
// manager the tool reads, the container added to the GUI and initialised, and its models given as
// meshes with the file names the tool writes to.
#pragma once

#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwToolContainer.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "platform/messageBox.h"
#include "tests/support/panelHost.h"

#include <string>
#include <vector>

namespace roveze_test
{

// Records each state change as the host's state machine would take it.
class toolStates : public panelStates
{
public:
    void changeTo(unsigned long state, void*) override
    {
        changes.push_back(state);
        currentState.setValue(state);
    }
    std::vector<unsigned long> changes;
};

template <class Container> struct toolHost
{
    // The container is made by whoever makes it in the program; the host only places it.
    struct deferred
    {
    };

    template <class... Args> explicit toolHost(Args... args)
    {
        wireStates();
        place(new Container(&host.harness.win, args...));
    }
    explicit toolHost(deferred) { wireStates(); }
    // Hands made to the GUI (its init runs) as the tool's container; false when its init failed and the
    // GUI has destroyed it.
    bool place(Container* made)
    {
        made->appInterface = &host.app;
        made->setRect2D(0, 0, 900, 600);
        container = static_cast<Container*>(host.gui().addWidget("TOOL", made));
        if (container)
            host.gui().update();
        return container != nullptr;
    }
    ~toolHost()
    {
        if (container)
            container->waitForWorker();
        host.app.stateManager = &host.app.states;
        RIR::PLATFORM::clearMessageBoxAnswers();
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    // The application enters state, the frame reads the container's visible rule, and the show worker
    // is waited for.
    void enter(unsigned long state)
    {
        states.currentState.setValue(state);
        host.gui().update();
        container->visible.cV();
        container->waitForWorker();
    }
    // "BUSY" as the main thread reads it while a worker may clear it: under the GUI mutex.
    bool busy()
    {
        bool running = false;
        underGuiMutex(&host.gui(), [&] { running = states.busy.cV(); });
        return running;
    }
    void click(RIR::GUI::widget* w)
    {
        host.harness.win.getInputContext()->events.emplace_back(
            RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
            RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(new RIR::SYSTEM::INPUT::inputEvent(
                RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, w, nullptr, 1, 1, 0, 0, 0)));
        host.gui().update();
    }

    panelHost host{1000, 700};
    toolStates states;
    Container* container = nullptr;

private:
    void wireStates()
    {
        host.app.stateManager = &states;
        states.gui = &host.gui();
    }
};

} // namespace roveze_test
