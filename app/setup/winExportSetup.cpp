#include "app/setup/winExportSetup.h"

#include "app/setup/gSetup.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/textedit.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputEvent.h"

#include <initializer_list>
#include <utility>

using namespace RIR;

namespace
{
const unsigned TEXT_CANCEL = 2;
const unsigned TEXT_EXPORT = 13;
const unsigned TEXT_TEETH = 70;
const unsigned TEXT_GUM = 137;
const unsigned TEXT_ATTACHMENTS = 487;
const unsigned TEXT_LABELS = 488;
const unsigned TEXT_BRACKET_KEYS = 536;
const unsigned TEXT_ROOT = 547;
const unsigned TEXT_FILE_NAME = 609;
const unsigned TEXT_EXPORT_OPTIONS = 610;

const GUI::WIDGET_SHADOW FRAMED = GUI::WIDGET_SHADOW(3);
const GUI::WIDGET_SHADOW GROUPED = GUI::WIDGET_SHADOW(1);
const int PANEL_GRADIENT = 45;
} // namespace

winExportSetup::winExportSetup(applicationInterface* app, const std::wstring& pid, const std::wstring& firstName,
                               const std::wstring& secondName, int mode)
    : winMainInterface(false, false, ""), mode(mode), pid(pid), firstName(firstName), secondName(secondName)
{
    appInterface = app;
    showButtonMinimized(false);
    showButtonRestore(false);
    setResizable(false);
}

winExportSetup::~winExportSetup() = default;

bool winExportSetup::init()
{
    if (appInterface)
        setCaption(appInterface->getTranslation(TEXT_EXPORT_OPTIONS));
    if (!addDialogRenderTarget(*getSgController(), SYSTEM::winMain::getRenderingContext(),
                               CORE::color(179, 209, 237, 255)))
        return false;
    if (!widgetsInit())
        return false;
    getGuiController()->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    float x = 0, y = 0, width = 0, height = 0;
    dialogOwnerRect(appInterface, x, y, width, height);
    showCentredOn(x, y, width, height);
    return true;
}

bool winExportSetup::widgetsInit()
{
    auto* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || gPanelMain)
        return false;
    if (!loadPackPictures(*ctx->textureStorage, "img.zip",
                          {{"tooth_1_16.png", "RES_TOOTH_1_16"}, {"button_ok.png", "RES_OK"},
                           {"cancel32.png", "RES_DEL"}}))
        return false;
    if (!gui->openFromResource("winExportSetup.zui", "zui", nullptr, "", true) || !findWidgets())
        return false;

    gTexteditFN->editable.setValue(true);
    styleWidgets();
    gCheckboxRoot->enabled.connect(&gCheckboxTeeth->checked, true);
    gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    setGuiLanguage();
    gItemCancel->layout.setHorizontalAlignment(GUI::layout::HA_RIGHT, -(gItemOK->getWidth() + 10.0f), false);

    gCheckboxPID->checked.setValue(true);
    gCheckboxFirstName->checked.setValue(false);
    gCheckboxSecondName->checked.setValue(false);
    bindHandlers();
    updateFileName();

    const std::pair<GUI::checkbox*, bool> options[] = {{gCheckboxGum, true},        {gCheckboxTeeth, true},
                                                       {gCheckboxRoot, false},      {gCheckboxAttachment, true},
                                                       {gCheckboxBraketsKey, false}, {gCheckboxLabel, true}};
    for (const auto& [box, on] : options)
        box->checked.setValue(on);
    gCheckboxBraketsKey->enabled.setValue(true);
    return true;
}

bool winExportSetup::findWidgets()
{
    auto* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    gPanelMain = gui->getPanel("gPanelMain");
    gPanelCmd = gui->getPanel("gPanelCmd");
    gItemOK = gui->getItem("gItemOK");
    gItemCancel = gui->getItem("gItemCancel");
    gWidgetgroupFn = gui->getWidgetgroup("gWidgetgroupFn");
    gCheckboxPID = gui->getCheckbox("gCheckboxPID");
    gCheckboxFirstName = gui->getCheckbox("gCheckboxFirstName");
    gCheckboxSecondName = gui->getCheckbox("gCheckboxSecondName");
    gPanelFilename = gui->getPanel("gPanelFilename");
    gTexteditFN = gui->getTextedit("gTexteditFN");
    gLabelFilename = gui->getLabel("gLabelFilename");
    gWidgetgroupExport = gui->getWidgetgroup("gWidgetgroupExport");
    gPanelExportOptions = gui->getPanel("gPanelExportOptions");
    gLabelExportOptions = gui->getLabel("gLabelExportOptions");
    gCheckboxGum = gui->getCheckbox("gCheckboxGum");
    gPanelTeeth = gui->getPanel("gPanelTeeth");
    gCheckboxTeeth = gui->getCheckbox("gCheckboxTeeth");
    gCheckboxRoot = gui->getCheckbox("gCheckboxRoot");
    gCheckboxAttachment = gui->getCheckbox("gCheckboxAttachment");
    gCheckboxBraketsKey = gui->getCheckbox("gCheckboxBraketsKey");
    gCheckboxLabel = gui->getCheckbox("gCheckboxLabel");
    for (const GUI::widget* w : std::initializer_list<const GUI::widget*>{
             gPanelMain, gPanelCmd, gItemOK, gItemCancel, gWidgetgroupFn, gCheckboxPID, gCheckboxFirstName,
             gCheckboxSecondName, gPanelFilename, gTexteditFN, gLabelFilename, gWidgetgroupExport,
             gPanelExportOptions, gLabelExportOptions, gCheckboxGum, gPanelTeeth, gCheckboxTeeth, gCheckboxRoot,
             gCheckboxAttachment, gCheckboxBraketsKey, gCheckboxLabel})
        if (!w)
            return false;
    return true;
}

void winExportSetup::styleWidgets()
{
    gPanelMain->layout.sizeBy(GUI::layout::WSL_FILL, 0.0f, GUI::layout::HSL_FILL, 0.0f);
    gPanelMain->layout.place(GUI::layout::HA_RIGHT, 0.0f, GUI::layout::VA_BOTTOM, 0.0f);
    for (GUI::widget* framed : {static_cast<GUI::widget*>(gPanelCmd), static_cast<GUI::widget*>(gPanelFilename),
                                static_cast<GUI::widget*>(gWidgetgroupExport)})
        framed->setShadow(FRAMED);
    gWidgetgroupFn->setShadow(GROUPED);
    for (GUI::widget* shaded : {static_cast<GUI::widget*>(gPanelMain), static_cast<GUI::widget*>(gPanelFilename),
                                static_cast<GUI::widget*>(gWidgetgroupFn),
                                static_cast<GUI::widget*>(gWidgetgroupExport)})
        shaded->gradient.setValue(PANEL_GRADIENT);
    gPanelTeeth->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    // The inner group first, so the outer one is sized round it.
    gWidgetgroupExport->autosize();
    gWidgetgroupFn->autosize();
}

void winExportSetup::bindHandlers()
{
    for (GUI::checkbox* name : {gCheckboxPID, gCheckboxFirstName, gCheckboxSecondName})
    {
        handlers.bind<&winExportSetup::updateFileName>(name, SYSTEM::INPUT::EVENT_CHECKED, this);
        handlers.bind<&winExportSetup::updateFileName>(name, SYSTEM::INPUT::EVENT_UNCHECKED, this);
    }
    handlers.bind<&winExportSetup::onCancel>(gItemCancel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winExportSetup::onExport>(gItemOK, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
}

void winExportSetup::setGuiLanguage()
{
    if (!appInterface || !gPanelMain)
        return;
    gCheckboxPID->setCaption(pid, true);
    gCheckboxFirstName->setCaption(firstName, true);
    gCheckboxSecondName->setCaption(secondName, true);
    const auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    gLabelFilename->setCaption(tr(TEXT_FILE_NAME), true);
    gLabelExportOptions->setCaption(tr(TEXT_EXPORT_OPTIONS), true);
    gCheckboxGum->setCaption(tr(TEXT_GUM), true);
    gCheckboxAttachment->setCaption(tr(TEXT_ATTACHMENTS), true);
    gCheckboxBraketsKey->setCaption(tr(TEXT_BRACKET_KEYS), true);
    gCheckboxLabel->setCaption(tr(TEXT_LABELS), true);
    gCheckboxTeeth->setCaptionAutosize(tr(TEXT_TEETH), true);
    gCheckboxRoot->setCaptionAutosize(tr(TEXT_ROOT), true);
    gItemCancel->setCaptionAutosize(tr(TEXT_CANCEL), true);
    gItemOK->setCaptionAutosize(tr(TEXT_EXPORT), true);
}

void winExportSetup::showCentredOn(float x, float y, float width, float height)
{
    modality.hold(getParentHwnd());
    showDialogCentredOver(*this, x, y, width, height, WIDTH, HEIGHT);
}

void winExportSetup::windowIsClosing(bool&)
{
    modality.release();
}

std::wstring winExportSetup::composeFileName(const std::wstring& pid, const std::wstring& firstName,
                                             const std::wstring& secondName, bool usePid, bool useFirstName,
                                             bool useSecondName)
{
    std::wstring name;
    const std::pair<const std::wstring*, bool> parts[] = {
        {&pid, usePid}, {&firstName, useFirstName}, {&secondName, useSecondName}};
    for (const auto& [text, used] : parts)
        if (used && !text->empty())
            name += (name.empty() ? L"" : L" ") + *text;
    return name.empty() ? L"Default" : name;
}

void winExportSetup::updateFileName(const SYSTEM::INPUT::inputEvent*)
{
    if (!gTexteditFN)
        return;
    gTexteditFN->setCaption(composeFileName(pid, firstName, secondName, gCheckboxPID->checked.cV(),
                                            gCheckboxFirstName->checked.cV(), gCheckboxSecondName->checked.cV()),
                            true);
}

void winExportSetup::onCancel(const SYSTEM::INPUT::inputEvent*)
{
    closeWindow();
}

void winExportSetup::onExport(const SYSTEM::INPUT::inputEvent*)
{
    if (!gTexteditFN)
        return;
    fileName = gTexteditFN->getCaption();
    exportGum = gCheckboxGum->checked.cV();
    exportTeeth = gCheckboxTeeth->checked.cV();
    exportRoots = exportTeeth && gCheckboxRoot->checked.cV();
    exportAttachments = gCheckboxAttachment->checked.cV();
    exportBrackets = gCheckboxBraketsKey->checked.cV();
    exportLabels = gCheckboxLabel->checked.cV();
    if (setup)
    {
        if (mode == MODE_STAGE_STL)
            setup->startExportStlJob();
        else
            setup->startExportZipJob();
    }
    closeWindow();
}
