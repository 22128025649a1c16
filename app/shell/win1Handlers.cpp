// The main window's command handlers. A handler prepares the step or container that its state shows and
// changes the state, or runs a one-shot command; the enable rules decide whether it can be clicked, so
// a handler checks only what its command needs (the local origin, above all).
#include "app/shell/win1.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "app/shell/applicationSettings.h"
#include "app/shell/gwLocalOrigo.h"
#include "app/shell/gwWizardContainerLO.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/gwGWizardContainerMeasures.h"
#include "app/shell/gwOrthoWizardContainerSection.h"
#include "common/case/gwDB.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationUpdateInterface.h"
#include "common/frame/winAbout.h"
#include "common/frame/winSettings.h"
#include "common/wizard/gwView.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/winTypes.h"

#include <algorithm>

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

// Translation ids of the handlers' messages.
enum TEXT : unsigned
{
    TEXT_SAVED = 11,
    TEXT_NEW_CASE_QUESTION = 14,
    TEXT_NOT_SAVED = 59,
    TEXT_SURGERY = 199,
    TEXT_DOCTOR = 200,
    TEXT_PATIENT = 201,
    TEXT_LOCAL_ORIGO_QUESTION = 336,
    TEXT_NO_HELP_FILE = 343,
    TEXT_CONTINUE = 479,
    TEXT_LOCAL_ORIGO_AGAIN = 481,
    TEXT_NO_NEWER_VERSION = 574,
    TEXT_NEWER_VERSION = 575,
    TEXT_NEWER_VERSION_WHERE = 576,
    TEXT_UPDATE_FAILED = 577,
    TEXT_SWAP_QUESTION = 607,
};

// Application states the handlers enter.
enum STATE : unsigned long
{
    STATE_WORK = 0,
    STATE_LOCAL_ORIGO_GUESS = 4,
    STATE_LOCAL_ORIGO_POSITION = 5,
    STATE_OCCLUSION = 6,
    STATE_TEETH_MEASURES = 8,
    STATE_ARCH_MEASURES = 9,
    STATE_VIRTUAL_BASE = 20,
    STATE_BASE_RESULT = 24,
    STATE_SIX_VIEW = 30,
    STATE_ARTICULATOR = 40,
    STATE_SETUP = 110,
    STATE_NO_CASE = 1000,
    STATE_SCULPT = 1087,
    STATE_SECTIONS = 1091,
    STATE_MEASURES = 1093,
    STATE_DATABASE = 1097,
};

const char* const VERSION_DOCUMENT = "/sw/Roveze/Win64/version.xml";
const int BUILD_NUMBER = 4314;
const wchar_t* const ABOUT_NOTICE = L"All rights reserved.";
// Room between the two arches of the open mouth, in millimetres.
const float OPEN_MOUTH_GAP = 15.0f;

const unsigned int INFORMATION = PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION;
const unsigned int FAILURE = PLATFORM::MB_OK | PLATFORM::MB_ICONERROR;

unsigned long currentState(applicationInterface* app)
{
    return app && app->stateManager ? app->stateManager->getCurrentStateToDword() : STATE_NO_CASE;
}

void changeState(applicationInterface* app, unsigned long state)
{
    if (app && app->stateManager)
        app->stateManager->changeTo(state, nullptr);
}

// Mesh index of the current model set, loaded first; null without one.
MESH::EDITING::editMeshNode* currentMesh(orthoWorkSheet* sheet, unsigned index)
{
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    return set ? set->getMesh(index, true) : nullptr;
}

// Both arches shown, then the state.
void enterWithBothArches(applicationInterface* app, unsigned long state)
{
    if (orthoWorkSheet* sheet = openOrthoCase(app))
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    changeState(app, state);
}

} // namespace

bool win1::askYesNo(const std::wstring& question)
{
    return showMessage(question, PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2) ==
           PLATFORM::IDYES;
}

bool win1::localOrigoGuard()
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (set && set->isLocalOrigoDone())
        return true;
    if (askYesNo(text(TEXT_LOCAL_ORIGO_QUESTION)))
        onItemLocalOrigoGuess(nullptr);
    return false;
}

bool win1::confirmLocalOrigoAgain()
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    return !(set && set->isLocalOrigoDone()) ||
           askYesNo(text(TEXT_LOCAL_ORIGO_AGAIN) + L"\n" + text(TEXT_CONTINUE));
}

void win1::openDatabase(int mode)
{
    if (currentState(appInterface) != STATE_NO_CASE && !askYesNo(text(TEXT_NEW_CASE_QUESTION)))
        return;
    if (appInterface)
        appInterface->onNew();
    if (databaseStep)
        databaseStep->setDbGuiMode(static_cast<gwDB::DB_GUI_MODE>(mode));
    changeState(appInterface, STATE_DATABASE);
}

void win1::onItemNew(const inputEvent*)
{
    openDatabase(gwDB::DB_GUI_MODE_NEW);
}

void win1::onItemOpen(const inputEvent*)
{
    openDatabase(gwDB::DB_GUI_MODE_OPEN);
}

void win1::onItemSave(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || (currentState(appInterface) == STATE_SETUP && !setup.storeSetup()))
        return;
    // A No to saving a case opened incomplete writes nothing and needs no message.
    const orthoWorkSheet::SAVE_RESULT saved = sheet->saveCase();
    if (saved == orthoWorkSheet::SAVE_WRITTEN)
        showMessage(text(TEXT_SAVED), INFORMATION);
    else if (saved == orthoWorkSheet::SAVE_FAILED)
        showMessage(text(TEXT_NOT_SAVED), FAILURE);
}

void win1::onButtongroupExport(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || !gButtongroupExport)
        return;
    switch (gButtongroupExport->getItemSelect())
    {
    case 0:
        sheet->startExportStlJob();
        break;
    case 1:
        if (localOrigoGuard())
            sheet->startSaveJob();
        break;
    case 2:
        if (localOrigoGuard())
            sheet->startExportOrthoIpadJob();
        break;
    default:
        break;
    }
}

void win1::onItemHelp(const inputEvent*)
{
    const std::string help = appInterface && appInterface->settings ? appInterface->settings->HelpFilename.cV() : "";
    if (!help.empty() && SYSTEM::fileExists(help))
        applicationInterface::shellExecute(help);
    else
        showMessage(text(TEXT_NO_HELP_FILE), INFORMATION);
}

void win1::showDialog(winMainInterface* dialog)
{
    application* app = programApplication();
    if (!app)
    {
        delete dialog;
        return;
    }
    delete app->dialogWindow;
    app->dialogWindow = dialog;
    dialog->setParentHwnd(getHWnd());
    dialog->setParentHinstance(getHInstance());
    app->addWin(dialog);
}

void win1::onItemSettings(const inputEvent*)
{
    if (!appInterface || !appInterface->settings)
        return;
    winSettings* dialog = new winSettings(appInterface, 1);
    dialog->takeValuesFrom(*appInterface->settings);
    showDialog(dialog);
}

void win1::checkForUpdate(const inputEvent*)
{
    applicationUpdateInterface::CHECK_UPDATE_RESULT result = applicationUpdateInterface::CHECK_FAILED;
    if (appInterface && appInterface->settings && !updateServerAddress.empty())
        result = appInterface->settings->update.checkUpdate(updateServerAddress + VERSION_DOCUMENT, BUILD_NUMBER);
    switch (result)
    {
    case applicationUpdateInterface::CHECK_FAILED:
        showMessage(text(TEXT_UPDATE_FAILED), FAILURE);
        break;
    case applicationUpdateInterface::NO_NEWER_VERSION:
        showMessage(text(TEXT_NO_NEWER_VERSION), INFORMATION);
        break;
    case applicationUpdateInterface::NEWER_VERSION:
        showMessage(text(TEXT_NEWER_VERSION) + L"\n" + text(TEXT_NEWER_VERSION_WHERE), INFORMATION);
        break;
    default:
        break;
    }
}

void win1::showAboutBox(const inputEvent*)
{
    std::wstring version;
    GUI::convertUtf8ToUnicode(PROGRAM_VERSION, version);
    showDialog(new winAbout(appInterface, L"Build " + version, ABOUT_NOTICE));
}

void win1::onButtongroupLocalOrigo(const inputEvent*)
{
    if (!gButtongroupLocalOrigo)
        return;
    switch (gButtongroupLocalOrigo->getItemSelect())
    {
    case 0:
        onItemLocalOrigoGuess(nullptr);
        break;
    case 1:
        onItemLocalOrigoPosition(nullptr);
        break;
    case 2:
        onItemLocalOrigoSwitch(nullptr);
        break;
    default:
        break;
    }
}

void win1::onItemLocalOrigoGuess(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || !confirmLocalOrigoAgain())
        return;
    sheet->showModelMode.setValue(workSheet::CROWN_SET_UPPER);
    sheet->openMouth.setValue(false);
    changeState(appInterface, STATE_LOCAL_ORIGO_GUESS);
}

void win1::onItemLocalOrigoPosition(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || !confirmLocalOrigoAgain())
        return;
    sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    sheet->openMouth.setValue(false);
    if (localOrigoContainer && localOrigoContainer->placementStep)
        localOrigoContainer->placementStep->guessMatrix.setIdentity();
    changeState(appInterface, STATE_LOCAL_ORIGO_POSITION);
}

void win1::onItemLocalOrigoSwitch(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (sheet && askYesNo(text(TEXT_SWAP_QUESTION)))
        sheet->swap();
}

void win1::on6View(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || !g6View)
        return;
    if (currentState(appInterface) != STATE_WORK)
    {
        g6View->setItemDeSelect();
        g6View->refresh();
        changeState(appInterface, STATE_WORK);
        return;
    }
    if (!localOrigoGuard())
        return;
    g6View->setItemSelect();
    g6View->refresh();
    if (sixViewStep)
    {
        sixViewStep->onNew();
        for (unsigned arch = 0; arch < orthoWorkSheet::ARCHES; ++arch)
            sixViewStep->addModelFromMesh(currentMesh(sheet, arch), appInterface, 0, 0, 0, false);
        const std::size_t shown = std::min<std::size_t>(sixViewStep->getModelsCount(0), orthoWorkSheet::ARCHES);
        for (std::size_t model = 0; model < shown && appInterface->settings; ++model)
            appInterface->changeMeshRendering(sixViewStep->getModel(model, 0), appInterface->settings->FaceMaterial,
                                              false, 255);
        sixViewStep->captions[0] = text(TEXT_SURGERY) + L": " + sheet->getSurgeryName();
        sixViewStep->captions[1] = text(TEXT_DOCTOR) + L": " + sheet->getDoctorName();
        sixViewStep->captions[2] = text(TEXT_PATIENT) + L": " + sheet->getPatientName();
    }
    changeState(appInterface, STATE_SIX_VIEW);
}

void win1::onItemMeasures(const inputEvent*)
{
    if (localOrigoGuard())
        changeState(appInterface, STATE_TEETH_MEASURES);
}

void win1::onItemArcMeasures(const inputEvent*)
{
    changeState(appInterface, STATE_ARCH_MEASURES);
}

void win1::onItemGlobalMeasures(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (measuresContainer)
    {
        measuresContainer->onNew();
        for (unsigned arch = 0; arch < orthoWorkSheet::ARCHES; ++arch)
            measuresContainer->addModelFromMesh(currentMesh(sheet, arch), appInterface, 0, 0, 0, false);
    }
    changeState(appInterface, STATE_MEASURES);
}

void win1::onItemSection(const inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (!sheet || !localOrigoGuard())
        return;
    sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    sheet->openMouth.setValue(false);
    if (sectionContainer)
    {
        sectionContainer->onNew();
        sectionContainer->addModel(currentMesh(sheet, 0), CORE::color(0, 255, 0, 255));
        sectionContainer->addModel(currentMesh(sheet, 1), CORE::color(255, 0, 0, 255));
    }
    changeState(appInterface, STATE_SECTIONS);
}

void win1::onItemOcclusionInspection(const inputEvent*)
{
    enterWithBothArches(appInterface, STATE_OCCLUSION);
}

void win1::onItemArticulator(const inputEvent*)
{
    if (localOrigoGuard())
        enterWithBothArches(appInterface, STATE_ARTICULATOR);
}

void win1::onItemVirtualBase(const inputEvent*)
{
    if (localOrigoGuard())
        enterWithBothArches(appInterface, STATE_VIRTUAL_BASE);
}

void win1::onItemSculpt(const inputEvent*)
{
    if (localOrigoGuard())
        changeState(appInterface, STATE_SCULPT);
}

void win1::onShowArch(const inputEvent* event)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const int selection = eventValue(event);
    if (!sheet || selection < 0 || selection > int(workSheet::CROWN_SET_BOTH))
        return;
    sheet->showModelMode.setValue(static_cast<unsigned long>(selection));
    if (selection != int(workSheet::CROWN_SET_BOTH))
        sheet->openMouth.setValue(false);
}

void win1::storeOpenMouthTransforms()
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    modelSet* current = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!current)
        return;
    MATH::axisAlignedBox3<float> upperBox, lowerBox;
    current->computedBoundingBoxRef(1, lowerBox);
    current->computedBoundingBoxRef(0, upperBox);
    const float h = std::max(lowerBox.dimZ(), upperBox.dimZ()) + OPEN_MOUTH_GAP;
    // Points are row vectors: the upper arch turns over about the x axis first, then both arches move
    // apart along z, each by half the room they need.
    MATH::matrix4<float> turnOver, shiftDown, lower;
    turnOver.setRotateDeg(180.0f, -1.0f, 0.0f, 0.0f);
    shiftDown.setTranslate(0.0f, 0.0f, -h / 2.0f);
    lower.setTranslate(0.0f, 0.0f, h / 2.0f);
    const MATH::matrix4<float> upper = turnOver * shiftDown;
    for (unsigned index = 0; index < sheet->getModelSetCount(); ++index)
        if (modelSet* set = sheet->getModelSet(index))
        {
            set->setOpenMouthUpperTransform(upper);
            set->setOpenMouthLowerTransform(lower);
        }
}

void win1::onOpenCloseMouth(const inputEvent* event)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const modelSet* imported = sheet ? sheet->getModelSet(0) : nullptr;
    if (!imported)
        return;
    // A virtual base brings transforms of its own, and its result step shows them as they are.
    if (!imported->getFlags().isFlagSet(modelSet::OPEN_MOUTH_TRANSFORMS) &&
        currentState(appInterface) != STATE_BASE_RESULT)
    {
        if (!imported->isLocalOrigoDone())
        {
            if (askYesNo(text(TEXT_LOCAL_ORIGO_QUESTION)))
                onItemLocalOrigoGuess(nullptr);
            return;
        }
        storeOpenMouthTransforms();
    }
    sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    const bool open = event && gOpenMouth && event->widget == gOpenMouth;
    setView(open ? CAM_VIEW_TOP : CAM_VIEW_FRONT, false);
    sheet->openMouth.setValue(open);
}
