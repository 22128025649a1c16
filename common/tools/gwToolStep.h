// The step window of a ready-made tool that works on a model holder, and the container that holds
// those models: the step is visible in the tool state, draws with the main window's projection,
// frames every model of the holder when it is shown (centred, unit diagonal, mirrored in x) and asks
// its container for the worker of its jobs; the container makes the step, shows it threaded, lists
// its toolbox in the command column and forwards the Next rule to it.
#pragma once

#include "common/frame/winPlugin.h"
#include "common/tools/gwToolContainer.h"
#include "common/wizard/gwAppWindowInterface.h"

#include <cstdint>
#include <functional>
#include <memory>

class gwToolStep : public gwAppWindowInterface
{
public:
    gwToolStep(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, std::uint32_t toolState);
    ~gwToolStep() override;

    // The main window's projection, then the scene graph.
    void draw() override;
    virtual void addNextEngineParams(RIR::SYSTEM::engine<bool>*) {}
    virtual bool evaluateNextEngineParams(RIR::SYSTEM::engine<bool>*) { return true; }
    // The step's visible flag follows "CURRENT_STATE" = the tool state.
    virtual bool widgetsEngineInit();
    // The panel the container lists in its command column.
    virtual RIR::GUI::widget* getToolboxWidget() const = 0;

    winPlugin* modelHolder = nullptr;
    gwToolContainer* container = nullptr;

protected:
    // The start of every show: the trackball takes this window, the step is visible and laid out,
    // onNew, the trackball gizmo hidden and free rotation round the origin; all under the GUI mutex, as it
    // runs on the show worker.
    void beginShow();
    // The union of every main and auxiliary model's box (empty without a holder).
    RIR::MATH::axisAlignedBox3<float> modelsBox() const;
    // The world transform centring box with a unit diagonal, mirrored in x.
    void frame(const RIR::MATH::axisAlignedBox3<float>& box);
    // Starts job on the container's worker with the progress at 1.
    void runJob(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);
    // "BUSY" cleared, progress 100, state 0, then onNew under the GUI mutex.
    void finishInStateZero();
    applicationStateManagerInterface* states() const;
    void setProgress(float percent);
    bool busy() const;
    // "BUSY" of the state manager, under the GUI mutex (the rules the main thread reads depend on it).
    void setBusy(bool busy);
    // Runs f with the GUI mutex held (without a GUI, just runs it).
    void underGuiMutex(const std::function<void()>& f);

    const std::uint32_t toolState;

private:
    void computeVisible();
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleEngine;
};

class gwModelToolContainer : public gwToolContainer, public winPlugin
{
public:
    gwModelToolContainer(RIR::SYSTEM::winBase* parent, const std::string& name, RIR::CAM::trackballNode* trackball,
                         std::uint32_t toolState, unsigned groups, CANCEL_TARGET cancelTarget = CANCEL_TO_ZERO);
    ~gwModelToolContainer() override;

    void setGuiLanguage() override;
    // The steps' onNew, then the models released.
    void onNew() override;
    void addNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    bool evaluateNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    // The open case's show-model mode (0 first arch, 1 second, 2 both); 2 without a case.
    int showModelMode();
    gwToolStep* getToolStep() const { return toolStep; }

protected:
    // Makes the step once, then the common set-up, the visible and Next rules and Cancel following
    // the not-busy engine.
    bool widgetsInit() override;
    void prepareStepShow() override;
    virtual gwToolStep* makeStep() = 0;

    gwToolStep* toolStep = nullptr;
};
