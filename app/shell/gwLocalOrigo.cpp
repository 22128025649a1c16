#include "app/shell/gwLocalOrigo.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwWizardContainerLO.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gwView.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"

using namespace RIR;
using GUI::layout;
using gizmoBase = RIR::MESH::EDITING::MANIPULATOR::manipulator;
using RIR::SYSTEM::INPUT::inputEvent;
using stateRecord = SYSTEM::undoRedoRecord<gwLocalOrigo::manipulatorState>;

namespace
{

const char* const prefix = "localOrigo_";
const char* const SAMPLE = "RES_ORTHO_LOCAL_ORIGO_SAMPLE";
// Translation ids of the step's texts.
enum TEXT : unsigned
{
    TEXT_UNDO = 5,
    TEXT_REDO = 6,
    TEXT_RESET = 7,
    TEXT_SAVED = 11,
    TEXT_FRONT = 16,
    TEXT_REAR = 17,
    TEXT_RIGHT = 18,
    TEXT_LEFT = 19,
    TEXT_TOP = 20,
    TEXT_BOTTOM = 21,
    TEXT_HELP = 55,
    TEXT_NOT_SAVED = 59,
    TEXT_SIX_VIEW = 97,
    TEXT_TOOLBOX = 335,
    TEXT_SAVE_QUESTION = 458,
    TEXT_AXIS_UP = 582,
    TEXT_AXIS_FRONT = 583,
    TEXT_AXIS_SIDE = 584,
};
const unsigned long WORK_STATE = 0;
const unsigned long GUESS_STATE = 4;
const float SIX_VIEW_HEIGHT = 250.0f;
const float VIEW_DISTANCE = 3.0f;
const unsigned char OPAQUE = 255;

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

} // namespace

gwLocalOrigo::gwLocalOrigo(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwLocalOrigo::~gwLocalOrigo()
{
    manipulator.highlighted.removeEventOnChangeValue(pickListener);
    static_cast<gizmoBase&>(manipulator).transform.removeEventOnChangeValue(moveListener);
    handlers.clear();
    manipulator.auxMeshes.clear();
}

orthoWorkSheet* gwLocalOrigo::openCase() const
{
    return openOrthoCase(appInterface);
}

gwLocalOrigo::editMeshNode* gwLocalOrigo::arch(unsigned index) const
{
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    return set ? set->getMesh(index, true) : nullptr;
}

bool gwLocalOrigo::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("localOrigo.zui", "zui", nullptr, p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    commandGroup = gui->getWidgetgroup(p + "gWidgetgroupCommand");
    buttonReset = gui->getItem(p + "gReset");
    button6View = gui->getItem(p + "g6View");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    sliderUpper = gui->getSlider(p + "gSliderUpper");
    sliderLower = gui->getSlider(p + "gSliderLower");
    if (!toolbox || !commandGroup || !buttonReset || !button6View || !buttonUndo || !buttonRedo || !sliderUpper ||
        !sliderLower)
        return false;
    // A picture read from a descriptor names its texture; it shows it once asked to.
    const std::pair<const char*, const char*> pictures[] = {{"gPicUpper", "RES_ORTHO_UP"},
                                                            {"gPicLower", "RES_ORTHO_DOWN"}};
    for (const auto& [id, texture] : pictures)
        if (GUI::picturebox* picture = gui->getPicturebox(p + id))
            picture->showTexture(texture);
    commandGroup->setShadow(GUI::WIDGET_SHADOW(3));
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);

    auto* six = new gw6View(GUI::widget::getWindow(), OWN_STATE);
    six->colorBackgroundEnabled.setValue(false);
    six->backgroundImgEnabled.setValue(false);
    six->appInterface = appInterface;
    six->setParentHwnd(getHWnd());
    six->setParentHinstance(nullptr);
    // The controller owns the panel from here on and destroys it when its init fails.
    if (!gui->addWidget(six, static_cast<GUI::window*>(this)))
        return false;
    sixView = six;
    sixView->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
    sixView->layout.setHorizontalAlignment(layout::HA_CENTER, 0, false);
    sixView->setHeight(SIX_VIEW_HEIGHT);
    sixView->layout.setVerticalAlignment(layout::VA_BOTTOM, 0, false);

    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwLocalOrigo::onReset>(buttonReset, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigo::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigo::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigo::onShowHide6View>(button6View, EVENT_MOUSE_LEFT_CLICK, this);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(OWN_STATE);

    manipulator.clearManipWith();
    manipulator.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    manipulator.registerCallbacks(this);
    manipulator.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwLocalOrigo::onManipulatorReleased>(this);
    manipulator.enabled.setValue(true);
    // The gizmo and its axis captions show with the step and hide when it closes.
    manipulator.visible.connect(&visible, true);
    manipulator.addLabels(this);
    moveListener = SYSTEM::makeSharedDelegate<&gwLocalOrigo::syncSixView>(this);
    static_cast<gizmoBase&>(manipulator).transform.registerEventOnChangeValue(moveListener);
    pickListener = SYSTEM::makeSharedDelegate<&gwLocalOrigo::onManipulatorPicked>(this);
    manipulator.highlighted.registerEventOnChangeValue(pickListener);
    rules.bind(appInterface ? appInterface->stateManager : nullptr, OWN_STATE, &visible, &buttonUndo->enabled,
               &buttonRedo->enabled, undoStack);
    return true;
}

void gwLocalOrigo::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    toolbox->setCaption(tr(TEXT_TOOLBOX), true);
    buttonReset->setToolTip(tr(TEXT_RESET));
    buttonUndo->setToolTip(tr(TEXT_UNDO));
    buttonRedo->setToolTip(tr(TEXT_REDO));
    button6View->setToolTip(tr(TEXT_SIX_VIEW));
    button6View->refresh();
    panelLook::autosize(toolbox);
    toolbox->refresh();
    winMainInterface* main = appInterface->getWinMainInterface();
    if (main && main->toolboxHelp)
        main->toolboxHelp->setGuiLanguage(0.0f, tr(TEXT_HELP), std::wstring(), false);
    manipulator.setAxisCaption(2, tr(TEXT_AXIS_SIDE), CORE::color(255, 0, 0, 255));
    manipulator.setAxisCaption(5, tr(TEXT_AXIS_UP), CORE::color(0, 198, 0, 255));
    manipulator.setAxisCaption(1, tr(TEXT_AXIS_FRONT), CORE::color(0, 0, 255, 255));
}

void gwLocalOrigo::draw()
{
    frameShownArches(*this, appInterface);
    gwAppWindowInterface::draw();
}

void gwLocalOrigo::show()
{
    gwAppWindowInterface::show();
    showStepPanels(*this, toolbox, appInterface, SAMPLE);
    onNew();
    setGuiLanguage();
    editMeshNode* arches[2] = {arch(0), arch(1)};
    for (unsigned i = 0; i < 2; ++i)
        if (arches[i])
            savedModels[i].clone(arches[i]);
    if (guessMatrix != matrix4::IDENTITY())
        for (editMeshNode* a : arches)
            if (a)
                a->transform(guessMatrix);
    if (sixView)
    {
        sixView->setDesktopColorNormalLevel0(CORE::color(0, 0, 0, 25), CORE::color(0, 0, 0, 25));
        sixView->setDesktopColorNormalLevel1(CORE::color(0, 0, 0, 0));
        fillSixView();
        // The six-view item shows and hides the panel from here on, not the panel's own state rule.
        sixView->visible.disconnectFromAllMaster();
    }
    manipulator.auxMeshes.clear();
    for (editMeshNode* a : arches)
        if (a)
            manipulator.auxMeshes.push_back(a);
    onManipulatorReleased();
    button6View->setItemSelect();
    if (sixView)
    {
        sixView->visible.setValue(true);
        sixView->show();
    }
    onTrackBallReset(nullptr);
    if (trackball)
        setViewToCameraState(CAM_VIEW_FRONT, trackball, VIEW_DISTANCE);
    resizeUpdate();
}

void gwLocalOrigo::fillSixView()
{
    if (!sixView || !appInterface)
        return;
    for (unsigned i = 0; i < 2; ++i)
        if (editMeshNode* a = arch(i))
            sixView->addModelFromMesh(a, appInterface, 0, 0, 0, false);
    for (std::size_t m = 0; m < sixView->getModelsCount(0) && appInterface->settings; ++m)
        appInterface->changeMeshRendering(sixView->getModel(m, 0), appInterface->settings->FaceMaterial, false,
                                          OPAQUE);
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    sixView->captions[0] = tr(TEXT_RIGHT) + L" - " + tr(TEXT_BOTTOM);
    sixView->captions[1] = tr(TEXT_FRONT) + L" - " + tr(TEXT_REAR);
    sixView->captions[2] = tr(TEXT_LEFT) + L" - " + tr(TEXT_TOP);
}

void gwLocalOrigo::syncSixView()
{
    if (!sixView || sixView->getGroupCount() == 0 || sixView->getModelsCount(0) == 0)
        return;
    manipulatorState state;
    manipulator.getState(state);
    for (std::size_t m = 0; m < 2 && m < sixView->getModelsCount(0); ++m)
    {
        winPlugin::modelData* data = sixView->getModelData(m, 0);
        data->placement.referenceShape = state.referenceShape;
        data->placement.manipShape = state.manipShape;
    }
}

void gwLocalOrigo::onNew()
{
    manipulator.reset();
    undoStack.clear();
    for (editMeshNode& saved : savedModels)
        saved.clear();
    if (sixView)
        sixView->onNew();
    manipulator.highlighted.setValue(false);
    fitManipulatorToArches();
    manipulator.auxMeshes.clear();
    for (GUI::slider* s : {sliderUpper, sliderLower})
        if (s)
            s->setValues(GUI::WIDGET_VALUE_TYPE(1), 255.0f, 0.0f, 255.0f);
}

void gwLocalOrigo::fitManipulatorToArches()
{
    MATH::axisAlignedBox3<float> box;
    for (unsigned i = 0; i < 2; ++i)
        if (editMeshNode* a = arch(i))
            box.add(a->computedBoundingBoxRef(true));
    manipulator.reset();
    if (!box.isNull())
        manipulator.scaleManip(MATH::point3<float>(box.dimX(), box.dimY(), box.dimZ()));
}

void gwLocalOrigo::overlayAlphas(float upper, float lower, unsigned char& upperAlpha, unsigned char& lowerAlpha)
{
    upperAlpha = static_cast<unsigned char>(upper);
    lowerAlpha = static_cast<unsigned char>(lower);
    if (upperAlpha == OPAQUE && lowerAlpha == OPAQUE)
        return;
    // Both arches through the blended path as soon as one is translucent, so they hide each other right.
    for (unsigned char* a : {&upperAlpha, &lowerAlpha})
        if (*a == OPAQUE)
            *a = OPAQUE - 1;
}

void gwLocalOrigo::renderArches(RENDERING::renderingContext* context, unsigned char upperAlpha,
                                unsigned char lowerAlpha)
{
    const unsigned char alphas[2] = {upperAlpha, lowerAlpha};
    for (unsigned i = 0; i < 2; ++i)
    {
        editMeshNode* a = arch(i);
        if (!a)
            continue;
        if (appInterface && appInterface->settings)
            appInterface->changeMeshRendering(a, appInterface->settings->FaceMaterial, false, alphas[i]);
        if (alphas[i] != 0)
            a->render(context);
    }
}

void gwLocalOrigo::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !sliderUpper || !sliderLower)
        return;
    unsigned char upperAlpha = OPAQUE, lowerAlpha = OPAQUE;
    overlayAlphas(sliderUpper->value.cV(), sliderLower->value.cV(), upperAlpha, lowerAlpha);
    // Twice without depth, so that the gizmo shows through the arches, then once in the scene's depth,
    // so that the arches still hide each other.
    RENDERING::RENDERSTATE::zbufferstate noDepth(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                 false);
    context->renderStateStack->pushState(noDepth.renderStateId(), &noDepth, true);
    manipulator.render(context);
    renderArches(context, upperAlpha, lowerAlpha);
    manipulator.render(context);
    context->renderStateStack->popState(noDepth.renderStateId(), true);
    renderArches(context, upperAlpha, lowerAlpha);
    manipulator.render(context);
}

void gwLocalOrigo::pushRecord(const manipulatorState& state)
{
    const auto undo = SYSTEM::sharedPointer<SYSTEM::delegate>(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwLocalOrigo::applyStateTransform>(this, nullptr)));
    const auto redo = SYSTEM::sharedPointer<SYSTEM::delegate>(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwLocalOrigo::applyStateInverseTransform>(this, nullptr)));
    undoStack.push(new stateRecord(state, undo, redo));
}

void gwLocalOrigo::applyStateTransform(void* record)
{
    if (record)
        applyTransform(static_cast<const manipulatorState*>(record)->getCurrentMatrix());
}

void gwLocalOrigo::applyStateInverseTransform(void* record)
{
    if (record)
        applyTransform(static_cast<const manipulatorState*>(record)->getCurrentMatrix().getInverse());
}

void gwLocalOrigo::onManipulatorReleased()
{
    manipulatorState state;
    manipulator.getState(state);
    const matrix4 moved = static_cast<gizmoBase&>(manipulator).transform.cV();
    bool record = true;
    if (const auto* top = dynamic_cast<const stateRecord*>(undoStack.top()))
        record = top->getRecord() != state && moved != matrix4::IDENTITY();
    if (!record)
        return;
    pushRecord(state);
    applyTransform(moved.getInverse());
}

void gwLocalOrigo::applyTransform(const matrix4& m)
{
    for (unsigned i = 0; i < 2; ++i)
        if (editMeshNode* a = arch(i))
            a->transform(m);
    manipulator.reset();
    if (sixView)
        sixView->onNew();
    fitManipulatorToArches();
    fillSixView();
}

void gwLocalOrigo::onReset(const inputEvent*)
{
    if (!appInterface || !appInterface->stateManager || appInterface->stateManager->currentState.cV() != OWN_STATE)
        return;
    // Every record moved the arches by the inverse of its matrix, the newest last; the product of the
    // matrices, the newest first, takes them back.
    matrix4 back = matrix4::IDENTITY();
    for (const SYSTEM::undoRedoRecordBase* r : undoStack.getUndoStack())
        if (const auto* record = dynamic_cast<const stateRecord*>(r))
            back = record->getRecord().getCurrentMatrix() * back;
    manipulatorState forward, inverse;
    forward.transform(back);
    inverse.transform(back.getInverse());
    pushRecord(inverse);
    applyTransform(forward.getCurrentMatrix());
}

void gwLocalOrigo::onUndo(const inputEvent*)
{
    undoStack.undoLast();
}

void gwLocalOrigo::onRedo(const inputEvent*)
{
    undoStack.redo();
}

void gwLocalOrigo::onShowHide6View(const inputEvent*)
{
    if (!sixView || !button6View)
        return;
    if (sixView->visible.cV())
    {
        button6View->setItemDeSelect();
        sixView->visible.setValue(false);
        return;
    }
    button6View->setItemSelect();
    sixView->visible.setValue(true);
    sixView->show();
}

void gwLocalOrigo::onManipulatorPicked()
{
    if (trackball)
        trackball->enabled.setValue(!manipulator.highlighted.cV());
}

void gwLocalOrigo::onPrev(const inputEvent*)
{
    onNew();
    if (orthoWorkSheet* sheet = openCase())
    {
        sheet->showModelMode.setValue(workSheet::CROWN_SET_UPPER);
        sheet->openMouth.setValue(false);
    }
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(GUESS_STATE, nullptr);
}

void gwLocalOrigo::showInformation(unsigned textId, unsigned int icon)
{
    winMainInterface* main = appInterface->getWinMainInterface();
    PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8(appInterface->getTranslation(textId)),
                         utf8(appInterface->getCaption()), PLATFORM::MB_OK | icon);
}

void gwLocalOrigo::onNext(const inputEvent*)
{
    orthoWorkSheet* sheet = openCase();
    if (modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr)
        set->setLocalOrigoDone();
    onNew();
    if (sheet && appInterface && container && container->askYesNo(appInterface->getTranslation(TEXT_SAVE_QUESTION)))
    {
        const orthoWorkSheet::SAVE_RESULT saved = sheet->saveCase();
        if (saved == orthoWorkSheet::SAVE_WRITTEN)
            showInformation(TEXT_SAVED, PLATFORM::MB_ICONINFORMATION);
        else if (saved == orthoWorkSheet::SAVE_FAILED)
            showInformation(TEXT_NOT_SAVED, PLATFORM::MB_ICONERROR);
    }
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}

void gwLocalOrigo::onCancel(const inputEvent*)
{
    for (unsigned i = 0; i < 2; ++i)
        if (editMeshNode* a = arch(i))
            if (savedModels[i].vn() != 0)
                a->clone(&savedModels[i]);
}
