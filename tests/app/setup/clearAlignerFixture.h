// The clear-aligner step entered directly (the program never enters it): headless in a tool host or in
// a real window under Xvfb, with its working set-ups given stages whose trim lines lie along x, and the
// progress values a job reports recorded.
#pragma once

#include "app/setup/gwTrim.h"
#include "app/setup/gwWizardContainerClearAligner.h"
#include "engine/system/textEncoding.h"
#include "engine/system/undoRedoStack.h"
#include "platform/messageBox.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/common/tools/toolHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace aligner_test
{

using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using aligner = gwWizardContainerClearAligner;

// Stage models each read whole from an EM2 file as a stage's gum, without teeth of their own.
inline std::vector<stagePieces> gumStages(const std::vector<std::string>& files)
{
    std::vector<stagePieces> stages(files.size());
    for (std::size_t k = 0; k < files.size(); ++k)
    {
        stages[k].withGum = true;
        stages[k].gumPath = files[k];
    }
    return stages;
}

// count points 1 apart along x from x0, on no mesh.
inline polylineDescriptor lineOf(unsigned count, float x0)
{
    polylineDescriptor line;
    for (unsigned i = 0; i < count; ++i)
        line.controlPoints.emplace_back(RIR::MATH::point3<float>(x0 + float(i), 0.0f, 0.0f), 0u, 0u);
    return line;
}

// Stage k of arch a holds lineOf(points, 100 a + 10 k), each stage its own empty history.
inline void giveStages(clearAlignerData& data, unsigned arch, unsigned stages, unsigned points = 8)
{
    data.trimLines.clear();
    data.undoStacks.clear();
    for (unsigned k = 0; k < stages; ++k)
    {
        data.trimLines.push_back(lineOf(points, 100.0f * float(arch) + 10.0f * float(k)));
        data.undoStacks.emplace_back(new RIR::SYSTEM::undoRedoStack());
    }
}

// Every value the reporter takes, in order (written by the worker, read after it has ended).
struct progressLog
{
    void attach(RIR::SYSTEM::callBack& reporter)
    {
        progress = &reporter;
        reporter.changeDelegate = RIR::SYSTEM::makeSharedDelegate<&progressLog::record>(this);
    }
    void record() { values.push_back(progress->value.cV()); }
    RIR::SYSTEM::callBack* progress = nullptr;
    std::vector<float> values;
};

// The step in a tool host, its state entered.
struct alignerHost
{
    alignerHost()
    {
        log.attach(t.states.progress);
        c = t.container;
        t.enter(aligner::TOOL_STATE);
    }
    ~alignerHost() { t.states.progress.changeDelegate.release(); }
    gwTrim* page(unsigned arch) { return c->getTrimEditor()->page(arch); }
    // The program's text of id, and in UTF-8 as a message box records it.
    std::wstring text(unsigned id) { return t.host.app.getTranslation(id); }
    std::string utf8(unsigned id)
    {
        std::string out;
        RIR::GUI::convertUnicodeToUtf8(text(id), out);
        return out;
    }
    clearAlignerData& data(unsigned arch) { return c->setups[arch].clearAligner; }
    void stages(unsigned upper, unsigned lower)
    {
        giveStages(data(0), 0, upper);
        giveStages(data(1), 1, lower);
    }
    // A click on the item, then the job's worker waited for.
    void clickAndWait(RIR::GUI::widget* w)
    {
        t.click(w);
        c->waitForWorker();
    }

    roveze_test::toolHost<aligner> t{static_cast<RIR::CAM::trackballNode*>(nullptr)};
    aligner* c = nullptr;
    progressLog log;
};

// The step in a real window under Xvfb.
struct alignerFrame
{
    alignerFrame()
    {
        if (f.opened)
        {
            f.loadProgramPictures();
            c = f.add<aligner>(static_cast<RIR::CAM::trackballNode*>(nullptr));
        }
    }
    ~alignerFrame()
    {
        if (c)
            c->waitForWorker();
        // The window's own notices (a missing glyph renderer) are no concern of the step.
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    gwTrim* page(unsigned arch) { return c->getTrimEditor()->page(arch); }

    roveze_test::toolFrame f;
    aligner* c = nullptr;
};

} // namespace aligner_test
