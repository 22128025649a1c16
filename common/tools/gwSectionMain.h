// The page of the section tool: its tool panel (plane orientation, plane position with a sweep through
// the models, model transparency, grid, over-bite and over-jet, the list of saved sections) and, side by
// side, the 3-D page with the models and their section outlines and the 2-D page with the outlines in
// the plane. It recomputes the outlines at the first draw after the plane changed.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/sectionData.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/system/engine.h"

#include <memory>

class gwSection;
class gwSection2D;
class gwWizardContainerSection;

namespace RIR
{
namespace GUI
{
class checkbox;
class combobox;
class item;
class label;
class panel;
class picturebox;
class slider;
class toolbox;
class treeview;
} // namespace GUI
} // namespace RIR

class gwSectionMain : public gwAppWindowInterface
{
public:
    // "playClock" while no sweep runs; a sweep lasts SWEEP_MS milliseconds.
    static constexpr unsigned NOT_PLAYING = 0xFFFFFFFFu;
    static constexpr unsigned SWEEP_MS = 8000;

    gwSectionMain(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                  gwWizardContainerSection* container);
    ~gwSectionMain() override;

    // The base init, the panel from "winSection.zui", both child pages side by side, the handlers and
    // rules, then plane YZ and onNew; false when the base init or the panel fails.
    bool init() override;
    void setGuiLanguage() override;
    void resizeUpdate() override;
    // Advances the sweep, then recomputes the section when the plane changed. Draws nothing itself.
    void draw() override;
    void show() override;
    using gwAppWindowInterface::show;
    void onNew() override;

    // The outlines of every model in the current plane, the plane patches, the 2-D ruler cleared.
    void updateSection();
    void makePlane(const RIR::MATH::axisAlignedBox3<float>& box);
    // The transparency slider's value, 0 without the slider.
    float getAlphaValue() const;
    bool showGrid() const;
    // A list entry for item under the root, selected when asked.
    void addSectionItem(sectionData::sectionItem* item, bool select);
    bool widgetsEngineInit();

    void onChangePlane(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMovePlane(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Bound by the 3-D page to its wheel: moves the plane while Shift is held.
    void onMovePlaneWheel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onShowOverBiteOverJet(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onPlay(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onAddSection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onRemoveSection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSectionSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSectionDeSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSectionCaptionChange(const RIR::SYSTEM::INPUT::inputEvent* event);
    // F2 opens the rename box on the one selected entry.
    void onAbsKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    gwWizardContainerSection* container;
    gwSection* view3D = nullptr;
    gwSection2D* view2D = nullptr;
    bool sectionDirty = true;
    RIR::SYSTEM::field<unsigned int> selectedCount{0u};
    unsigned int playClock = NOT_PLAYING;

    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelPlane = nullptr;
    RIR::GUI::label* labelPlane = nullptr;
    RIR::GUI::combobox* comboPlane = nullptr;
    RIR::GUI::item* itemPlaneXZ = nullptr;
    RIR::GUI::item* itemPlaneYZ = nullptr;
    RIR::GUI::item* itemPlaneXY = nullptr;
    RIR::GUI::panel* panelAlpha = nullptr;
    RIR::GUI::picturebox* picAlpha = nullptr;
    RIR::GUI::slider* alphaSlider = nullptr;
    RIR::GUI::checkbox* checkShowGrid = nullptr;
    RIR::GUI::label* labelMovePlane = nullptr;
    RIR::GUI::slider* planeSlider = nullptr;
    RIR::GUI::item* buttonOverBiteOverJet = nullptr;
    RIR::GUI::item* buttonPlay = nullptr;
    RIR::GUI::treeview* sectionTree = nullptr;
    RIR::GUI::item* buttonAdd = nullptr;
    RIR::GUI::item* buttonDel = nullptr;
    RIR::GUI::item* rootItem = nullptr;

protected:
    void onLastMileRender() override {}
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) override {}

private:
    void computeEngineAddDelegate();
    void computeEngineDelDelegate();
    bool inToolAndIdle() const;
    void setBusy(bool busy);
    void advanceSweep();
    // The window whose frame time the sweep follows: the main window, else the engine window.
    RIR::SYSTEM::winBase* mainWindow() const;
    // The list emptied, with a new open root entry.
    void resetList();
    // The one selected entry when it is not the root, else null.
    RIR::GUI::item* singleSelectedEntry() const;
    // The 2-D page looks along the normal of the plane type, without rotation.
    void lookAlongPlane(unsigned int planeType);
    void selectPlaneEntry(unsigned int planeType, bool runHandlers);
    void setPlaneSlider(float value);
    std::wstring translation(unsigned id) const;
    template <class W> W* find(const std::string& name) const;

    std::unique_ptr<RIR::SYSTEM::engine<bool>> addEngine;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> delEngine;
    boundHandlers handlers;
};
