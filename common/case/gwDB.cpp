#include "common/case/gwDB.h"

#include "common/case/gwCase.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "engine/system/timer.h"
#include "platform/messageBox.h"

#include <iostream>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

gwDB::gwDB(THIRD_PARTY::DB::DB_CASE_TYPE type, SYSTEM::winBase* window, int afterNew, int afterOpened, int onCancel)
    : gWinInterface(window, nullptr), caseType(type), stateAfterNewCase(afterNew), stateAfterOpenedCase(afterOpened),
      stateOnCancel(onCancel), caseList(new gwCase(type))
{
    addVisibleState(DATABASE_STATE);
}

gwDB::~gwDB()
{
    handlers.clear();
    visibleEngine.reset();
}

THIRD_PARTY::DB::dbInterface* gwDB::db() const
{
    return appInterface ? appInterface->database.get() : nullptr;
}

std::wstring gwDB::text(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

int gwDB::message(const std::wstring& body, unsigned int type) const
{
    std::string utf8, caption;
    GUI::convertUnicodeToUtf8(body, utf8);
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
    return PLATFORM::messageBox(nullptr, utf8, caption, type);
}

void gwDB::setCheckedSilently(GUI::widget* w, bool on)
{
    w->checked.setNotificationEnabled(false);
    w->checked.setValue(on);
    w->checked.setNotificationEnabled(true);
    w->refresh();
}

bool gwDB::guarded() const
{
    return windowFlags.isFlagSet(REFRESH_GUARD);
}

void gwDB::setGuard(bool on)
{
    windowFlags.setFlag(REFRESH_GUARD, on);
}

bool gwDB::init()
{
    addScreenTargetAndViewport();
    sceneController.getNode("viewport")->connect(sceneController.getNode("RENDER_TARGET"), false);
    sceneController.setRoot("RENDER_TARGET");
    showOnlyClientArea(true);
    if (!appInterface)
        return false;

    std::string dataFolder;
    appInterface->getZelvarFolderData(dataFolder);
    if (!dataFolder.empty() && dataFolder.back() != '/')
        dataFolder += '/';
    const std::string path = dataFolder + "db.dat";
    std::string programFolder;
    getProgramFolder(programFolder);
    if (!programFolder.empty() && programFolder.back() != '/')
        programFolder += '/';
    const std::string library = programFolder + "db.so";
    if (!appInterface->database.init(library))
    {
        message(L"The patient database cannot be used: " + std::wstring(library.begin(), library.end()) +
                    L" cannot be loaded.",
                PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return false;
    }
    if (!db()->openDatabase(path))
    {
        std::wstring file, cause;
        GUI::convertUtf8ToUnicode(path, file);
        GUI::convertUtf8ToUnicode(db()->lastError(), cause);
        message(L"The patient database " + file + L" cannot be opened: " + cause,
                PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return false;
    }
    // A database open for reading only says so at once, and with every change it refuses.
    databaseReadOnly = !db()->lastError().empty();
    SYSTEM::timer watch;
    watch.start();
    if (!widgetsInit())
        return false;
    std::cout << "DB widgetsInit in " << watch.elapsed() << std::endl;
    if (GUI::guiController* gui = getGuiController())
        gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    return true;
}

bool gwDB::widgetsEngineInit()
{
    if (appInterface && appInterface->stateManager)
        bindVisibility(this, appInterface->stateManager);
    return true;
}

void gwDB::computeEngineVisibleDelegate(void* computed)
{
    if (computeVisible(computed))
        show();
    else if (caseList && caseList->toolbox)
        caseList->toolbox->visible.setValue(false);
}

void gwDB::show()
{
    if (wgCommand)
        wgCommand->setColorNormal(CORE::color(0, 0, 0, 150));
    showPending = true;
    visible.V() = true;
}

bool gwDB::update()
{
    if (showPending && formsBuilt())
    {
        showPending = false;
        clickNextBarInMainWindow();
        formButtons[FORM_SELECT]->checked.setValue(true);
        formButtons[FORM_SELECT]->refresh();
    }
    sceneController.update();
    return true;
}

// The scene graph holds only the screen target and the viewport; rendered inside the GUI window's draw hook
// it left the host's first viewport to the window's own widgets, so nothing is drawn here.
void gwDB::draw() {}

void gwDB::onNew()
{
    if (!formsBuilt())
        return;
    if (caseList)
        caseList->clear();
    for (int l = 0; l < LIST_COUNT; ++l)
        clearList(LIST(l));
    searchEdit->setCaption(std::wstring(), true);
    searchTree->clear();
}

void gwDB::onCancel(const inputEvent*)
{
    if (appInterface && appInterface->stateManager &&
        appInterface->stateManager->getCurrentStateToDword() == DATABASE_STATE)
        appInterface->stateManager->changeTo(static_cast<unsigned long>(stateOnCancel), nullptr);
}

void gwDB::onComboboxCountryChange(const inputEvent* event)
{
    if (auto* list = dynamic_cast<GUI::combobox*>(event ? event->widget : nullptr))
        countryIndex = list->getItemSelect();
}

void gwDB::onChangeForm(const inputEvent* event)
{
    GUI::widget* pressed = event ? event->widget : nullptr;
    int form = -1;
    for (int b = 0; b < 4; ++b)
        if (pressed == formButtons[b])
            form = b;
    if (form < 0 || !formsBuilt())
        return;
    if (event->type == SYSTEM::INPUT::EVENT_UNCHECKED)
    {
        bool any = false;
        for (GUI::button* b : formButtons)
            any = any || b->checked.cV();
        if (!any)
        {
            pressed->checked.setValue(true);
            pressed->refresh();
            return;
        }
    }
    searchTree->clear();
    GUI::widget* placed[] = {views[0].root, views[1].root, views[2].root, selectMainPanel,
                             forms[0].root, forms[1].root, forms[2].root,
                             caseList->toolbox};
    for (GUI::widget* w : placed)
        if (w)
            w->disconnect();
    for (GUI::widget* w : {panelButton, panelNext, views[0].root, views[1].root, views[2].root, selectMainPanel,
                           static_cast<GUI::widget*>(caseList->toolbox)})
        if (w)
            w->visible.setValue(false);
    for (LIST l : {LIST_SURGERY, LIST_DOCTOR, LIST_DOCTOR_ALL, LIST_PATIENT, LIST_PATIENT_ALL})
        clearList(l);
    for (GUI::button* b : formButtons)
        setCheckedSilently(b, false);
    setCheckedSilently(pressed, true);

    if (form != FORM_SELECT)
    {
        for (const recordWidgets& f : forms)
            f.root->connect(wgMain, true);
        for (const recordWidgets& f : forms)
            f.country->setItemSelect(countryIndex, true);
        panelButton->visible.setValue(true);
        proposeIds();
    }
    else
    {
        setGuard(true);
        for (int k = KIND_SURGERY; k <= KIND_PATIENT; ++k)
            resetView(KIND(k), false);
        if (caseList)
            caseList->clear();
        updateEntries(-1, -1, -1);
        selectMainPanel->connect(wgMain, true);
        for (const recordWidgets& v : views)
            v.root->connect(wgMain, true);
        if (mode == DB_GUI_MODE_OPEN && caseList && caseList->toolbox)
        {
            caseList->toolbox->connect(wgMain, true);
            caseList->toolbox->visible.setValue(true);
        }
        for (GUI::widget* w : {selectMainPanel, views[0].root, views[1].root, views[2].root, panelNext})
            w->visible.setValue(true);
        formSelectUpdateGui();
        setGuard(false);
    }
    wgMain->refresh();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        main->gotoMainGuiInFirstPlane();
}

void gwDB::clickNextBarInMainWindow()
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    auto* gui = main ? dynamic_cast<GUI::guiController*>(main->getGuiController()) : nullptr;
    if (gui)
        gui->simulateInputEvent(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(new SYSTEM::INPUT::inputEvent(
                                    SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, panelNext, nullptr)));
}

void gwDB::formSelectUpdateGui()
{
    if (!formsBuilt())
        return;
    auto has = [this](LIST l) { return selectedIndex(l) >= 0; };
    const bool on[7] = {has(LIST_SURGERY),
                        has(LIST_SURGERY) && has(LIST_DOCTOR_ALL),
                        has(LIST_DOCTOR),
                        has(LIST_DOCTOR_ALL),
                        has(LIST_SURGERY) && has(LIST_DOCTOR) && has(LIST_PATIENT_ALL),
                        has(LIST_PATIENT),
                        has(LIST_PATIENT_ALL)};
    for (int b = 0; b < 7; ++b)
        selectButtons[b]->enabled.setValue(on[b]);
}
