// The time line on the two-arch case of box teeth: the container beside the teeth-position wizard (whose
// item editors it uses), headless in a tool host or in a real window under Xvfb; the staging's three layers
// (tooth 0 moved 1.0 along x, then tooth 1 turned 12 degrees about z, then tooth 0 moved on by 0.2: 4, 3
// and 1 stages at the default limits) stored on the upper arch.
#pragma once

#include "app/setup/gwTimeLine.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "tests/app/setup/teethPositionCase.h"

namespace time_line_test
{

using teeth_position_test::teethPositionCase;
using staging_test::toothStep;

// Layers 1 to 3 of the arch as the staging tests stage them.
inline void stagingLayers(teethPositionCase& kase, unsigned arch)
{
    kase.storeLayers(arch, 3);
    kase.setLayer(arch, 1, 0, {{toothStep::MOVE, 0, 1.0f}});
    kase.setLayer(arch, 2, 0, {{toothStep::MOVE, 0, 1.0f}});
    kase.setLayer(arch, 2, 1, {{toothStep::TURN, 2, 12.0f}});
    kase.setLayer(arch, 3, 0, {{toothStep::MOVE, 0, 1.2f}});
    kase.setLayer(arch, 3, 1, {{toothStep::TURN, 2, 12.0f}});
}

// The worker waited for while the main loop answers the questions it hands over: between its looks at the
// posted jobs this thread waits on the worker's end, a millisecond at most, rather than spinning.
inline void waitAnswering(gwToolContainer& c, applicationInterface& app)
{
    RIR::SYSTEM::thread* worker = c.workThread;
    while (worker && worker->isCreate() && !worker->isSuspend() &&
           RIR::PLATFORM::waitForSingleObject(worker->getHandleThread(), 1) != RIR::PLATFORM::WAIT_OBJECT_0)
        app.runPostedJobs();
}

// The list gets an entry of that bare name, chosen quietly, as the library scan makes its entries.
inline void chooseListEntry(RIR::GUI::combobox* list, const wchar_t* name)
{
    const int at = list->addItem(std::wstring(name));
    list->getItemAtIndex(std::size_t(at))->setUserString2(name);
    list->setItemSelect(at, false);
}

// The teeth-position step and the time line beside it in a real window's GUI; null when either init failed.
inline gwWizardContainerTimeLine* placeTimeLine(roveze_test::toolFrame& f, gwWizardContainerTeethPosition*& wizard)
{
    wizard = f.add<gwWizardContainerTeethPosition>(static_cast<RIR::CAM::trackballNode*>(nullptr));
    auto* made = new gwWizardContainerTimeLine(&f.main, nullptr);
    made->teethPosition = wizard;
    made->appInterface = &f.app;
    made->setRect2D(0, 0, float(roveze_test::toolFrame::width), float(roveze_test::toolFrame::height));
    auto* placed = static_cast<gwWizardContainerTimeLine*>(
        static_cast<RIR::GUI::guiController*>(f.main.getGuiController())->addWidget("TIMELINE", made));
    return wizard ? placed : nullptr;
}

struct timeLineHost
{
    explicit timeLineHost(bool layers = true)
    {
        if (layers)
            stagingLayers(kase, 0);
        t.host.app.openCase = &kase.sheet;
        auto* made = new gwWizardContainerTimeLine(&t.host.harness.win, nullptr);
        made->appInterface = &t.host.app;
        made->teethPosition = t.container;
        made->setRect2D(0, 0, 900, 600);
        c = static_cast<gwWizardContainerTimeLine*>(t.host.gui().addWidget("TIMELINE", made));
        t.host.gui().update();
    }
    ~timeLineHost()
    {
        if (c)
            c->waitForWorker();
    }
    // State 111 entered for the arch as the build-model command enters it; the show job waited for.
    void show(unsigned arch = 0)
    {
        c->arch.setValue(arch);
        t.states.currentState.setValue(gwWizardContainerTimeLine::TOOL_STATE);
        t.host.gui().update();
        c->visible.cV();
        c->waitForWorker();
    }
    gwTimeLine& w() { return *c->getTimeLine(); }
    RIR::GUI::item* root() { return w().tree.rootItems[0]; }
    // The root's child i selected alone, as a click selects it.
    void select(unsigned i)
    {
        RIR::GUI::treeview* view = w().tree.treeviews[0];
        view->deSelectAll();
        view->setItemSelect(root()->getChildItemAtIndex(i));
    }
    // The root's child index of the transition into layer n.
    unsigned transitionInto(std::uint64_t n)
    {
        for (unsigned i = 0; i + 1 < root()->getItemCount(); ++i)
            if (root()->getChildItemAtIndex(i)->userDouble == double(gVsTree::TRANSITION_ENTRY) &&
                root()->getChildItemAtIndex(i + 1)->userDouble == double(n))
                return i;
        return ~0u;
    }

    teethPositionCase kase;
    roveze_test::toolHost<gwWizardContainerTeethPosition> t{static_cast<RIR::CAM::trackballNode*>(nullptr)};
    gwWizardContainerTimeLine* c = nullptr;
};

} // namespace time_line_test
