// A ready-made tool whose container keeps its own models and undo stack, and its one step window: the
// step is shown with the family's start, Undo and Redo work on the container's stack, Next is left to
// the host, and once the host signals the end-of-job event the step hands the frame to the host's
// endWork. The container shows its step at once (not on a worker) and reports its jobs' progress.
#pragma once

#include "common/tools/gwToolStep.h"
#include "engine/system/undoRedoStack.h"

#include <cstdint>
#include <string>

class gwStackToolContainer;

class gwStackToolStep : public gwToolStep
{
public:
    gwStackToolStep(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, std::uint32_t toolState);

    void show() override;
    using gwToolStep::show;
    void onNext(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    RIR::GUI::widget* getToolboxWidget() const override { return nullptr; }

    gwStackToolContainer* owner = nullptr;
    // The models' box the step frames.
    RIR::MATH::axisAlignedBox3<float> box;

protected:
    bool widgetsInit() override;
    // Frames box when it holds anything, then the base draw.
    void frameAndDraw();
    // True, after the host's endWork, once the end-of-job event is signalled.
    bool handEndOfWork();
};

class gwStackToolContainer : public gwToolContainer
{
public:
    gwStackToolContainer(RIR::SYSTEM::winBase* parent, const std::string& name, RIR::CAM::trackballNode* trackball,
                         std::uint32_t toolState, unsigned undoCap);
    ~gwStackToolContainer() override;

    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event);
    // What the host does once its end-of-job event is signalled.
    virtual void endWork() = 0;
    RIR::SYSTEM::undoRedoStack& getUndoStack() { return undoStack; }
    // The base onNew, the history cleared and the end-of-job event reset (a tool releases its models).
    void onNew() override;

protected:
    // A new step made the container's, then the base set-up; false when that fails (the step is gone).
    bool initStep(gwStackToolStep* made);
    // The data tree hidden, the history cleared, the container and its step shown.
    void showAtOnce();
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void setProgress(float percent);
    // The renderer of this window's rendering context, or null.
    RIR::RENDERING::renderer* modelRenderer();

    gwStackToolStep* stackStep = nullptr;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
};
