#include "app/shell/gwLocalOrigoGuess.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwLocalOrigo.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;
using point3 = MATH::point3<float>;
using matrix4 = MATH::matrix4<float>;

namespace
{

const char* const prefix = "localOrigoGuess_";
const char* const UPPER_SAMPLE = "RES_ORTHO_LOCAL_ORIGO_GUESS_UPPER_SAMPLE";
const char* const LOWER_SAMPLE = "RES_ORTHO_LOCAL_ORIGO_GUESS_LOWER_SAMPLE";
// Translation ids: the toolbox, Clear, Undo and Redo, the two arches, the help title and text.
enum TEXT : unsigned
{
    TEXT_UNDO = 5,
    TEXT_REDO = 6,
    TEXT_CLEAR = 7,
    TEXT_HELP = 55,
    TEXT_UPPER = 145,
    TEXT_LOWER = 146,
    TEXT_TOOLBOX = 335,
    TEXT_DESCRIPTION = 340,
};
const float HELP_HEIGHT = 90.0f;
const float ARCH_GROUP_WIDTH = 52.0f;
const unsigned long PLACEMENT_STATE = 5;

point3 unit(point3 v)
{
    v.normalize();
    return v;
}

} // namespace

matrix4 localOrigoGuessFrame(const point3& p0, const point3& p1, const point3& p2)
{
    const point3 m = (p0 + p2) * 0.5f;
    const point3 a = unit(p2 - p0);
    point3 b = unit(p1 - m);
    const point3 c = unit(a.cross(b));
    b = unit(a.cross(c));
    matrix4 r(true);
    const point3 columns[3] = {a, c, b};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            r(row, column) = columns[column][row];
    r(3, 3) = 1.0f;
    matrix4 halfTurn;
    halfTurn = halfTurn.getRotateDeg(180.0f, point3(1.0f, 0.0f, 0.0f));
    matrix4 toMidpoint;
    toMidpoint.setTranslate(-m.x, -m.y, -m.z);
    return toMidpoint * r.getInverse().getTranspose() * halfTurn;
}

gwLocalOrigoGuess::gwLocalOrigoGuess(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwLocalOrigoGuess::~gwLocalOrigoGuess()
{
    pointModifier.highlighted.removeEventOnChangeValue(pickListener);
    handlers.clear();
    // The records' snapshots name the arch meshes; the editor lets the line go first.
    pointModifier.set(nullptr);
    undoStack.clear();
}

orthoWorkSheet* gwLocalOrigoGuess::openCase() const
{
    return openOrthoCase(appInterface);
}

bool gwLocalOrigoGuess::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("gwLocalOrigoGuess.zui", "zui", nullptr, p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    commandGroup = gui->getWidgetgroup(p + "gWidgetgroupCommand");
    buttonClear = gui->getItem(p + "gClear");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    archGroup = gui->getButtongroup(p + "gButtongroupUpperLower");
    itemUpper = gui->getItem(p + "gItemUpper");
    itemLower = gui->getItem(p + "gItemLower");
    if (!toolbox || !commandGroup || !buttonClear || !buttonUndo || !buttonRedo || !archGroup || !itemUpper ||
        !itemLower)
        return false;
    archGroup->setSkinAsItem(true);
    archGroup->setWidth(ARCH_GROUP_WIDTH);
    archGroup->setItemSelect(1, false);
    commandGroup->setShadow(GUI::WIDGET_SHADOW(3));
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);

    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    handlers.bind<&gwLocalOrigoGuess::onClear>(buttonClear, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigoGuess::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigoGuess::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLocalOrigoGuess::onArchChanged>(archGroup, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(OWN_STATE);

    // Three points clicked one after the other on the arch, each at least 5 mm from the others.
    setUpArchLineEditor(pointModifier, *this, POINTS);
    pointModifier.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwLocalOrigoGuess::recordPolyline>(this);
    pickListener = SYSTEM::makeSharedDelegate<&gwLocalOrigoGuess::onPointPicked>(this);
    pointModifier.highlighted.registerEventOnChangeValue(pickListener);
    return widgetsEngineInit();
}

bool gwLocalOrigoGuess::widgetsEngineInit()
{
    rules.bind(appInterface ? appInterface->stateManager : nullptr, OWN_STATE, &visible, &buttonUndo->enabled,
               &buttonRedo->enabled, undoStack);
    return true;
}

void gwLocalOrigoGuess::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    toolbox->setCaption(tr(TEXT_TOOLBOX), true);
    buttonClear->setToolTip(tr(TEXT_CLEAR));
    buttonUndo->setToolTip(tr(TEXT_UNDO));
    buttonRedo->setToolTip(tr(TEXT_REDO));
    for (const auto& [item, id] :
         {std::pair<GUI::item*, unsigned>{itemUpper, TEXT_UPPER}, {itemLower, TEXT_LOWER}})
    {
        item->setCaption(tr(id), true);
        item->setToolTip(tr(id));
        item->refresh();
    }
    archGroup->setItemSelect(archGroup->getItemSelect(), false);
    archGroup->refresh();
    panelLook::autosize(toolbox);
    toolbox->refresh();
    winMainInterface* main = appInterface->getWinMainInterface();
    if (main && main->toolboxHelp)
        main->toolboxHelp->setGuiLanguage(HELP_HEIGHT, tr(TEXT_HELP), tr(TEXT_DESCRIPTION), true);
}

void gwLocalOrigoGuess::draw()
{
    frameShownArches(*this, appInterface);
    gwAppWindowInterface::draw();
}

const char* gwLocalOrigoGuess::sampleOf(unsigned long arch)
{
    return arch == workSheet::CROWN_SET_LOWER ? LOWER_SAMPLE : UPPER_SAMPLE;
}

void gwLocalOrigoGuess::showSample(unsigned long arch)
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
    if (help && help->picSample)
        help->picSample->showTexture(sampleOf(arch));
}

void gwLocalOrigoGuess::show()
{
    gwAppWindowInterface::show();
    orthoWorkSheet* sheet = openCase();
    const unsigned long arch = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_LOWER;
    if (gToolboxHelp* help = showStepPanels(*this, toolbox, appInterface, sampleOf(arch)))
        help->showDescription(true);
    onNew();
    setGuiLanguage();
    startOnArch(arch);
}

void gwLocalOrigoGuess::startOnArch(unsigned long arch)
{
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (MESH::EDITING::editMeshNode* mesh = set ? set->getMesh(unsigned(arch), true) : nullptr)
        loLine.meshes.push_back(mesh);
    pointModifier.set(&loLine);
    recordPolyline();
}

void gwLocalOrigoGuess::onNew()
{
    pointModifier.clear();
    loLine.clear();
    pointModifier.set(&loLine);
    undoStack.clear();
}

void gwLocalOrigoGuess::onLastMileRender()
{
    drawArchesAndLine(*this, appInterface, pointModifier);
}

void gwLocalOrigoGuess::onNext(const inputEvent*)
{
    pointModifier.highlighted.setValue(false);
    if (loLine.controlPoints.size() < POINTS)
        return;
    const std::vector<polylineDescriptor::polylineControlPoint>& p = loLine.controlPoints;
    if (placement)
        placement->guessMatrix = localOrigoGuessFrame(p[0].position, p[1].position, p[2].position);
    onNew();
    if (orthoWorkSheet* sheet = openCase())
    {
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
        sheet->openMouth.setValue(false);
    }
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(PLACEMENT_STATE, nullptr);
}

void gwLocalOrigoGuess::onUndo(const inputEvent*)
{
    undoStack.undo();
}

void gwLocalOrigoGuess::onRedo(const inputEvent*)
{
    undoStack.redo();
}

void gwLocalOrigoGuess::onClear(const inputEvent*)
{
    loLine.controlPoints.clear();
    reattachLine(pointModifier, loLine);
    recordPolyline();
}

void gwLocalOrigoGuess::onArchChanged(const inputEvent*)
{
    if (!archGroup)
        return;
    const int chosen = archGroup->getItemSelect();
    if (chosen < 0)
        return;
    const unsigned long arch = chosen == 0 ? workSheet::CROWN_SET_UPPER : workSheet::CROWN_SET_LOWER;
    orthoWorkSheet* sheet = openCase();
    if (!sheet || sheet->showModelMode.cV() == arch)
        return;
    sheet->showModelMode.setValue(arch);
    showSample(arch);
    onNew();
    setGuiLanguage();
    startOnArch(arch);
}

void gwLocalOrigoGuess::recordPolyline()
{
    recordLineSnapshot(undoStack, pointModifier.get(),
                       SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
                           SYSTEM::delegate1::create<&gwLocalOrigoGuess::applyPolyline>(this, nullptr))));
}

void gwLocalOrigoGuess::applyPolyline(void* record)
{
    restoreLine(pointModifier, loLine, record);
}

void gwLocalOrigoGuess::onPointPicked()
{
    holdViewWhilePicked(*this, pointModifier);
}
