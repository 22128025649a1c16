// The modal settings dialog: the two background colours, the model colour and the background theme,
// the crown numbering and the interface language on three tabs, with a live preview. The dialog edits
// its own copies of the values; OK writes them into the settings, replaces the font table for the
// language, relabels the main window and saves the settings file; Cancel writes nothing. While it is
// open the parent window takes no input.
#pragma once

#include "common/frame/winMainInterface.h"
#include "engine/core/color.h"
#include "engine/renderer/lightingStates.h"
#include "engine/system/field.h"

#include <string>

class applicationSettingsInterface;
class winSettingsPreview;

namespace RIR
{
namespace GUI
{
class combobox;
class radiobutton;
class tab;
} // namespace GUI
} // namespace RIR

class winSettings : public winMainInterface
{
public:
    static constexpr float dialogWidth = 670.0f;
    static constexpr float dialogHeight = 400.0f;

    // The integer is not used.
    winSettings(applicationInterface* application, int unused);
    ~winSettings() override;

    // The edited and default values from the settings, as the creator fills them.
    void takeValuesFrom(const applicationSettingsInterface& settings);

    // Caption, scene graph, widgets, skin; then shown over the main window. False when the image pack
    // or the descriptor is missing.
    bool init() override;
    void setGuiLanguage() override;
    // Selects the settings' language, disables the parent, and shows the dialog 670 x 400 centred over
    // the rectangle (x, y, width, height), kept on the screen.
    virtual void show(float x, float y, float width, float height);
    using winMainInterface::show;
    // The parent takes input again (also when the dialog is deleted open); the close goes on.
    void windowIsClosing(bool& close) override;

    winSettingsPreview* preview = nullptr;
    RIR::SYSTEM::field<RIR::CORE::color> defaultColorBk0;
    RIR::SYSTEM::field<RIR::CORE::color> defaultColorBk1;
    RIR::RENDERING::RENDERSTATE::materialstate defaultFaceMaterial;
    RIR::SYSTEM::field<RIR::CORE::color> colorBk0;
    RIR::SYSTEM::field<RIR::CORE::color> colorBk1;
    RIR::RENDERING::RENDERSTATE::materialstate faceMaterial;

    RIR::GUI::panel* gClientPanel = nullptr;
    RIR::GUI::tab* gTab = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupCommand = nullptr;
    RIR::GUI::item* gOK = nullptr;
    RIR::GUI::item* gCancel = nullptr;
    RIR::GUI::panel* gPanelColor = nullptr;
    RIR::GUI::separator* gSeparator0 = nullptr;
    RIR::GUI::picturebox* gPictureboxColorPreview = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupColor = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupColorBk0 = nullptr;
    RIR::GUI::panel* gPanelColorBk0 = nullptr;
    RIR::GUI::label* gLabelColorBk0 = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupColorBk1 = nullptr;
    RIR::GUI::panel* gPanelColorBk1 = nullptr;
    RIR::GUI::label* gLabelColorBk1 = nullptr;
    RIR::GUI::separator* gSeparator1 = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupColorModel = nullptr;
    RIR::GUI::panel* gPanelColorModel = nullptr;
    RIR::GUI::label* gLabelColorModel = nullptr;
    RIR::GUI::item* gColorItemDefault1 = nullptr;
    RIR::GUI::item* gColorItemDefault2 = nullptr;
    RIR::GUI::item* gColorItemDefault3 = nullptr;
    RIR::GUI::panel* gPanelNumeration = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupNumeration = nullptr;
    RIR::GUI::radiobutton* gRadiobuttonNum0 = nullptr;
    RIR::GUI::radiobutton* gRadiobuttonNum1 = nullptr;
    RIR::GUI::panel* gPanelLang = nullptr;
    RIR::GUI::combobox* gComboboxLang = nullptr;
    RIR::GUI::label* gLabelTheme = nullptr;
    RIR::GUI::combobox* gComboboxTheme = nullptr;
    RIR::GUI::panel* gPanelTheme = nullptr;

protected:
    // The image pack and "winSettings.zui", the theme and language lists, tabs, preview, handlers and
    // the current values; false when the pack, the descriptor or a widget is missing, and on a second call.
    bool widgetsInit() override;
    // Run by OK just before the settings file is saved; nothing here.
    virtual void saveCustomInformation() {}

    void onOK(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDefault(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onChooseColor(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onChooseBK(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The swatches and the preview show the edited values.
    void updateColor();

private:
    bool findWidgets();
    void fillThemeList();
    void fillLanguageList();
    void layOut();
    void buildTabs();
    void buildPreview();
    void bindHandlers();
    void setParentEnabled(bool enabled);
    std::string selectedTheme() const;

    boundHandlers handlers;
    // Set while this dialog keeps its parent from taking input.
    bool parentDisabled = false;
};
