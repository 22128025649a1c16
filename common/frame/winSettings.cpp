#include "common/frame/winSettings.h"
#include "common/frame/dialogParts.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/dialogPlacement.h"
#include "common/frame/programFolder.h"
#include "common/frame/winSettingsPreview.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/safeFile.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/inputEvent.h"
#include "platform/colorDialog.h"
#include "platform/sdlWindow.h"

#include <fstream>
#include <iterator>

using namespace RIR;
using GUI::layout;
using SYSTEM::INPUT::EVENT_ITEM_SELECT;
using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
using SYSTEM::INPUT::inputEvent;

namespace
{

const unsigned char colourLift = 45;
const unsigned confirmationText = 500;
const unsigned noColorChooserText = 620;
const GUI::WIDGET_SHADOW SHADOW_2 = GUI::WIDGET_SHADOW(2);
const GUI::WIDGET_SHADOW SHADOW_3 = GUI::WIDGET_SHADOW(3);

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}

std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The file name without folder and extension.
std::wstring baseName(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return widen(name);
}

// The font table of the language replaces fonts/fonts.xml as a whole; a missing table changes nothing.
// False when fonts/fonts.xml could not be written (it keeps its old table then).
bool replaceFontTable(const std::string& folder, bool unicode)
{
    std::ifstream source(folder + (unicode ? "fonts/fonts.unicode.xml" : "fonts/fonts.ansi.xml"), std::ios::binary);
    if (!source)
        return true;
    const std::string content((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    if (source.bad())
        return true;
    return IO::saveFileSafely(folder + "fonts/fonts.xml", content.data(), content.size());
}

void fill(GUI::widget* w)
{
    w->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    w->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
}

} // namespace

winSettings::winSettings(applicationInterface* application, int) : winMainInterface(false, false, "")
{
    appInterface = application;
    showButtonMinimized(false);
    showButtonRestore(false);
    setResizable(false);
    setSize(dialogWidth, dialogHeight);
}

winSettings::~winSettings()
{
    // A dialog deleted without a close gives its parent the input back as well.
    setParentEnabled(true);
    handlers.clear();
}

void winSettings::takeValuesFrom(const applicationSettingsInterface& settings)
{
    defaultColorBk0.setValue(settings.COLOR_DEFAULT_BK0.cV());
    defaultColorBk1.setValue(settings.COLOR_DEFAULT_BK1.cV());
    settings.setDefaultFaceMaterial(defaultFaceMaterial);
    colorBk0.setValue(settings.COLOR_BK0.cV());
    colorBk1.setValue(settings.COLOR_BK1.cV());
    faceMaterial.set(settings.FaceMaterial);
}

bool winSettings::init()
{
    if (appInterface)
        setCaption(appInterface->getCaption());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    SG::sgController* graph = getSgController();
    if (graph && ctx)
    {
        using RENDERING::INSTANCING::renderTargetInstance;
        renderTargetInstance* target = graph->addRenderTargetStateNode("RENDER_TARGET");
        target->set(renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, CORE::color(179, 209, 237, 255), 1.0f, 0, true,
                    true, false, true, true);
        target->x.connect(&ctx->x, true);
        target->y.connect(&ctx->y, true);
        target->width.connect(&ctx->width, true);
        target->height.connect(&ctx->height, true);
        graph->setRoot("RENDER_TARGET");
    }
    if (!widgetsInit())
        return false;
    if (GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController()))
        gui->setSkin(GUI::guiControllerInterface::GUI_SKIN(4));
    float x = 0, y = 0, width = 0, height = 0;
    dialogOwnerRect(appInterface, x, y, width, height);
    show(x, y, width, height);
    return true;
}

bool winSettings::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || gClientPanel)
        return false;
    if (!ctx->textureStorage->loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false))
        return false;
    updateIconFromDisk();
    updateColorThemeFromDisk();
    if (!gui->openFromResource("winSettings.zui", "zui", nullptr, "", true))
        return false;
    gClientPanel = gui->addPanel();
    if (!gClientPanel || !findWidgets())
        return false;
    // Descriptors only name a picture's texture.
    if (GUI::picturebox* flag = gui->getPicturebox("gPicLang"))
        flag->showTexture("RES_WORLD_LANGUAGE32");
    fillThemeList();
    fillLanguageList();
    layOut();
    buildTabs();
    if (!gTab)
        return false;
    buildPreview();
    bindHandlers();
    setGuiLanguage();
    updateColor();
    const applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (settings)
        gComboboxTheme->setItemSelect(widen(settings->BackgroundTheme.cV()), true);
    onChooseBK(nullptr);
    const bool universal = settings && settings->CrownNumeration.cV() != 0;
    (universal ? gRadiobuttonNum1 : gRadiobuttonNum0)->checked.setValue(true);
    return true;
}

bool winSettings::findWidgets()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    gWidgetgroupCommand = gui->getWidgetgroup("gWidgetgroupCommand");
    gOK = gui->getItem("gOK");
    gCancel = gui->getItem("gCancel");
    gPanelColor = gui->getPanel("gPanelColor");
    gSeparator0 = gui->getSeparator("gSeparator0");
    gPictureboxColorPreview = gui->getPicturebox("gPictureboxColorPreview");
    gWidgetgroupColor = gui->getWidgetgroup("gWidgetgroupColor");
    gWidgetgroupColorBk0 = gui->getWidgetgroup("gWidgetgroupColorBk0");
    gPanelColorBk0 = gui->getPanel("gPanelColorBk0");
    gLabelColorBk0 = gui->getLabel("gLabelColorBk0");
    gWidgetgroupColorBk1 = gui->getWidgetgroup("gWidgetgroupColorBk1");
    gPanelColorBk1 = gui->getPanel("gPanelColorBk1");
    gLabelColorBk1 = gui->getLabel("gLabelColorBk1");
    gSeparator1 = gui->getSeparator("gSeparator1");
    gWidgetgroupColorModel = gui->getWidgetgroup("gWidgetgroupColorModel");
    gPanelColorModel = gui->getPanel("gPanelColorModel");
    gLabelColorModel = gui->getLabel("gLabelColorModel");
    gColorItemDefault1 = gui->getItem("gColorItemDefault1");
    gColorItemDefault2 = gui->getItem("gColorItemDefault2");
    gColorItemDefault3 = gui->getItem("gColorItemDefault3");
    gPanelNumeration = gui->getPanel("gPanelNumeration");
    gWidgetgroupNumeration = gui->getWidgetgroup("gWidgetgroupNumeration");
    gRadiobuttonNum0 = gui->getRadiobutton("gRadiobuttonNum0");
    gRadiobuttonNum1 = gui->getRadiobutton("gRadiobuttonNum1");
    gPanelLang = gui->getPanel("gPanelLang");
    gComboboxLang = gui->getCombobox("gComboboxLang");
    gLabelTheme = gui->getLabel("gLabelTheme");
    gComboboxTheme = gui->getCombobox("gComboboxTheme");
    gPanelTheme = gui->getPanel("gPanelTheme");
    const GUI::widget* found[] = {gWidgetgroupCommand, gOK, gCancel, gPanelColor, gSeparator0, gPictureboxColorPreview,
                                  gWidgetgroupColor, gWidgetgroupColorBk0, gPanelColorBk0, gLabelColorBk0,
                                  gWidgetgroupColorBk1, gPanelColorBk1, gLabelColorBk1, gSeparator1,
                                  gWidgetgroupColorModel, gPanelColorModel, gLabelColorModel, gColorItemDefault1,
                                  gColorItemDefault2, gColorItemDefault3, gPanelNumeration, gWidgetgroupNumeration,
                                  gRadiobuttonNum0, gRadiobuttonNum1, gPanelLang, gComboboxLang, gLabelTheme,
                                  gComboboxTheme, gPanelTheme};
    for (const GUI::widget* w : found)
        if (!w)
            return false;
    return true;
}

void winSettings::fillThemeList()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    std::string folder;
    getProgramFolder(folder);
    std::vector<std::string> names;
    SYSTEM::findAllFilterFile(folder + "config/backgroundTheme/", "*.png", names);
    names.push_back("");
    for (const std::string& name : names)
    {
        GUI::item* entry = gui->addItem();
        if (!entry)
            continue;
        entry->setCaption(widen(name), true);
        entry->setItemIcon(std::string("RES_THEME16"));
        gComboboxTheme->addItem(entry, false);
    }
}

void winSettings::fillLanguageList()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    CORE::textureStorage* textures = SYSTEM::winMain::getRenderingContext()->textureStorage.get();
    std::vector<std::string> files, flags;
    applicationInterface::getOrderLang(files, flags);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const std::string icon = "RES_" + std::to_string(i);
        if (i < flags.size() && !flags[i].empty())
            textures->loadTextureFromFile(flags[i], icon, TEXTURE::FILTER(1), 1.0f,
                                          CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0), false);
        GUI::item* entry = gui->addItem();
        if (!entry)
            continue;
        entry->setCaption(baseName(files[i]), true);
        entry->setItemIcon(icon);
        entry->value.setValue(float(i));
        gComboboxLang->addItem(entry, false);
    }
}

void winSettings::layOut()
{
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gWidgetgroupColorBk0, gWidgetgroupColorBk1,
                                                             gWidgetgroupColorModel, gWidgetgroupColor,
                                                             gWidgetgroupCommand, gWidgetgroupNumeration})
        w->setShadow(SHADOW_3);
    gWidgetgroupCommand->autosize();
    gWidgetgroupCommand->connect(gClientPanel, true);
    gWidgetgroupCommand->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_BOTTOM, 0.0f);
    gClientPanel->setShadow(SHADOW_2);
    fill(gClientPanel);
    gClientPanel->layout.place(layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
    gClientPanel->gradient.setValue(colourLift);
}

void winSettings::buildTabs()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    GUI::tab* tabs = gui->addTab();
    if (!tabs)
        return;
    tabs->connect(gClientPanel, true);
    tabs->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    tabs->layout.setHeightSizeLayout(layout::HSL_FILL, -(gWidgetgroupCommand->getHeight() + 10.0f), false);
    tabs->layout.place(layout::HA_CENTER, 0.0f, layout::VA_TOP, 0.0f);
    const std::pair<const char*, GUI::panel*> pages[] = {
        {"RES_COLOR16", gPanelColor}, {"RES_123_16", gPanelNumeration}, {"RES_WORLD_LANGUAGE32", gPanelLang}};
    for (const auto& [icon, held] : pages)
    {
        if (!tabs->addTab(L"", icon, L"", 16))
            return;
        const unsigned index = tabs->getTabCount() - 1;
        tabs->addWidgetToTab(index, held);
        GUI::panel* page = tabs->getPanelTab(index);
        page->setShadow(SHADOW_3);
        page->gradient.setValue(colourLift);
        held->setShadow(SHADOW_3);
        fill(held);
        held->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_BOTTOM, 0.0f);
    }
    tabs->currentTab.setValue(0);
    gTab = tabs;
}

void winSettings::buildPreview()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    auto* made = new winSettingsPreview(this);
    made->appInterface = appInterface;
    // The controller owns the preview from here on and destroys it when its init fails.
    if (!gui->addWidget(made))
        return;
    preview = made;
    preview->connect(gPictureboxColorPreview, true);
    fill(preview);
    preview->layout.place(layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
    gui->setSkin(GUI::guiControllerInterface::GUI_SKIN(4));
}

void winSettings::bindHandlers()
{
    handlers.bind<&winSettings::onChooseBK>(gComboboxTheme, EVENT_ITEM_SELECT, this);
    for (GUI::widget* swatch : std::initializer_list<GUI::widget*>{gPanelColorBk0, gPanelColorBk1, gPanelColorModel})
        handlers.bind<&winSettings::onChooseColor>(swatch, EVENT_MOUSE_LEFT_CLICK, this);
    for (GUI::widget* reset : {gColorItemDefault1, gColorItemDefault2, gColorItemDefault3})
        handlers.bind<&winSettings::onDefault>(reset, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winSettings::onOK>(gOK, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winSettings::onCancel>(gCancel, EVENT_MOUSE_LEFT_CLICK, this);
}

void winSettings::setGuiLanguage()
{
    if (!gTab)
        return;
    setCaption(text(87));
    gOK->setCaption(L"", false);
    gOK->setToolTip(L"Ok");
    gCancel->setCaption(L"", false);
    gCancel->setToolTip(text(2));
    gLabelColorBk0->setCaptionAutosize(text(72), false);
    gLabelColorBk1->setCaptionAutosize(text(73), false);
    gLabelColorModel->setCaptionAutosize(text(74), false);
    for (GUI::item* reset : {gColorItemDefault1, gColorItemDefault2, gColorItemDefault3})
        reset->setToolTip(text(51));
    for (GUI::widgetgroup* group : {gWidgetgroupColorBk0, gWidgetgroupColorBk1, gWidgetgroupColorModel,
                                    gWidgetgroupCommand})
        group->autosize();
    gRadiobuttonNum0->setCaptionAutosize(text(78), false);
    gRadiobuttonNum1->setCaptionAutosize(text(79), false);
    gWidgetgroupNumeration->autosize();
    gLabelTheme->setCaptionAutosize(text(409), false);
    gPanelTheme->setHeight(gComboboxTheme->getHeight() + 10.0f);
    gWidgetgroupColor->autosize();
    const unsigned captions[] = {76, 77, 46};
    for (unsigned i = 0; i < gTab->getTabCount() && i < 3; ++i)
        if (GUI::item* head = gTab->getItemTab(i))
        {
            head->setCaptionAutosize(text(captions[i]), false);
            head->refresh();
        }
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gOK, gCancel, gColorItemDefault1, gColorItemDefault2,
                                                             gColorItemDefault3, gTab})
        w->refresh();
}

void winSettings::show(float x, float y, float width, float height)
{
    const applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (gComboboxLang && settings)
        gComboboxLang->setItemSelect(settings->Language, true);
    setParentEnabled(false);
    showDialogCentredOver(*this, x, y, width, height, int(dialogWidth), int(dialogHeight));
}

void winSettings::windowIsClosing(bool&)
{
    setParentEnabled(true);
}

void winSettings::setParentEnabled(bool enabled)
{
    if (enabled && !parentDisabled)
        return;
    parentDisabled = !enabled;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && (!parentHwnd || main->getHWnd() == parentHwnd))
        main->setInputEnabled(enabled);
    else if (parentHwnd)
        PLATFORM::enableWindow(parentHwnd, enabled);
}

void winSettings::updateColor()
{
    if (!gPanelColorBk0)
        return;
    gPanelColorBk0->setColorNormal(colorBk0.cV());
    gPanelColorBk1->setColorNormal(colorBk1.cV());
    gPanelColorModel->setColorNormal(faceMaterial.frontDiffuse.cV());
    if (preview)
        preview->updateColor(colorBk0.cV(), colorBk1.cV(), faceMaterial);
}

void winSettings::onDefault(const inputEvent* event)
{
    const GUI::widget* from = event ? event->widget : nullptr;
    if (from && from == gColorItemDefault1)
        colorBk0.setValue(defaultColorBk0.cV());
    else if (from && from == gColorItemDefault2)
        colorBk1.setValue(defaultColorBk1.cV());
    else if (from && from == gColorItemDefault3)
        faceMaterial.set(defaultFaceMaterial);
    updateColor();
}

void winSettings::onChooseColor(const inputEvent* event)
{
    const GUI::widget* swatch = event ? event->widget : nullptr;
    const CORE::color current = swatch == gPanelColorBk0   ? colorBk0.cV()
                                : swatch == gPanelColorBk1 ? colorBk1.cV()
                                                           : faceMaterial.frontDiffuse.cV();
    PLATFORM::rgbColor chosen;
    setInputEnabled(false);
    const PLATFORM::COLOR_DIALOG_RESULT result =
        PLATFORM::chooseColorDialog(narrow(getCaption()), {current.r, current.g, current.b}, chosen);
    setInputEnabled(true);
    if (result == PLATFORM::COLOR_DIALOG_UNAVAILABLE)
        showMessage(text(noColorChooserText), PLATFORM::MB_OK | PLATFORM::MB_ICONEXCLAMATION);
    if (result == PLATFORM::COLOR_DIALOG_CHOSEN)
    {
        const CORE::color picked(chosen.red, chosen.green, chosen.blue, 255);
        if (swatch == gPanelColorBk0)
            colorBk0.setValue(picked);
        else if (swatch == gPanelColorBk1)
            colorBk1.setValue(picked);
        else if (swatch == gPanelColorModel && appInterface && appInterface->settings)
            appInterface->settings->buildFaceMaterialFromColor(faceMaterial, picked);
    }
    updateColor();
}

std::string winSettings::selectedTheme() const
{
    return gComboboxTheme ? narrow(gComboboxTheme->getItemCaptionSelect()) : std::string();
}

void winSettings::onChooseBK(const inputEvent*)
{
    if (preview)
        preview->updateBackgroundImg(selectedTheme());
}

void winSettings::onCancel(const inputEvent*)
{
    closeWindow();
}

void winSettings::onOK(const inputEvent*)
{
    applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (!settings || !gComboboxLang)
        return;
    std::string folder;
    getProgramFolder(folder);
    settings->COLOR_BK0.setValue(colorBk0.cV());
    settings->COLOR_BK1.setValue(colorBk1.cV());
    settings->BackgroundTheme.setValue(selectedTheme());
    settings->FaceMaterial.set(faceMaterial);
    if (gRadiobuttonNum0->checked.cV())
        settings->CrownNumeration.setValue(applicationSettingsInterface::FDI_NUMERATION);
    else if (gRadiobuttonNum1->checked.cV())
        settings->CrownNumeration.setValue(applicationSettingsInterface::UNIVERSAL_NUMERATION);
    const int picked = gComboboxLang->getItemSelect();
    const int language = picked >= 0 ? picked : settings->Language;
    const bool fontsSaved = replaceFontTable(folder, applicationInterface::fontNeedUnicode(unsigned(language)));
    // Without a main window the dialog relabels itself.
    winMainInterface* main = appInterface->getWinMainInterface();
    // The settings file written below holds the language too, so its answer is the one that counts.
    static_cast<void>((main ? main : this)->changeLanguage(language));
    saveCustomInformation();
    const bool saved = settings->writeToXmlFile(settingsFilePath());
    // The confirmation promises the new settings to the next start: only written files keep it.
    if (!fontsSaved)
        reportNotSaved(folder + "fonts/fonts.xml");
    else if (!saved)
        reportNotSaved(settingsFilePath());
    else
        showMessage(text(confirmationText), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
    closeWindow();
}
