// The help toolbox beside a tool step's work area: a key picture (the keys and mouse buttons the step
// uses), a sample picture and a short description under a caption. The step fills pictures, caption
// and text and lists the application states in which the toolbox is shown.
#pragma once

#include "common/wizard/stateBoundPanel.h"

#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class panel;
class picturebox;
class richtextbox;
class separator;
class textedit;
class toolbox;
} // namespace GUI
} // namespace RIR

class gToolboxHelp : public stateBoundPanel
{
public:
    gToolboxHelp() = default;
    ~gToolboxHelp() override = default;

    // Builds the panel from "gToolboxHelp.zui" under the prefix "gToolboxHelp_" and binds its visibility
    // to the application's state; false when the descriptor cannot be opened or a part is missing.
    bool widgetInit(RIR::GUI::guiController* controller, applicationInterface* application);
    // The description field is height high, higher when its text wrapped to the field's width needs more
    // (fitted whenever the text is laid out).
    void setGuiLanguage(float height, const std::wstring& caption, const std::wstring& text, bool showDescription);
    void showPicKey(bool on);
    void showPicSample(bool on);
    void showDescription(bool on);
    // Only this shows the separator again once the other calls hid it.
    void showSeparator(bool on);
    void onNew();

    RIR::GUI::picturebox* picSample = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelSupportSample = nullptr;
    RIR::GUI::panel* panelSupportKey = nullptr;
    RIR::GUI::picturebox* picKey = nullptr;
    RIR::GUI::separator* separator = nullptr;
    RIR::GUI::textedit* description = nullptr;
    RIR::GUI::richtextbox* richtextbox = nullptr;

private:
    // The separator stays as it is only while a picture and the description are both shown; then the
    // toolbox autosizes.
    void applySeparatorRule();
    // After a layout of the text: the description field as high as its rows need, never below the height
    // the step asked for.
    void onTextLaidOut();
    float descriptionHeight = 64.0f;
};
