// The language chooser: three flag buttons (English, Italian, Spanish) in a small window without
// minimise, restore or close buttons, centred on the screen. Picking a language stores its index in the
// settings, writes the settings file and closes the window; until then a close request is refused.
// Given a parent window, it is modal over it while shown.
#pragma once

#include "common/frame/dialogParts.h"
#include "common/frame/winMainInterface.h"

class winLanguage : public winMainInterface
{
public:
    winLanguage(bool fullScreen, bool tickAlways);

    // Screen target and pictures, then shown.
    bool init() override;
    // 500 x 130, centred on the screen, shown normally and brought to the front; the parent is disabled.
    void show() override;
    void setGuiLanguage() override {}
    // Refused until a language is picked; the close gives the parent its input back.
    void windowIsClosing(bool& close) override;
    // The index of the translation files (en 0, it 1, es 2) a button stands for; 0 for any other widget.
    int languageOf(const RIR::GUI::widget* button) const;
    bool isLanguagePicked() const { return picked; }
    bool isParentDisabled() const { return modality.isHeld(); }

    RIR::GUI::item* gItemEN = nullptr;
    RIR::GUI::item* gItemES = nullptr;
    RIR::GUI::item* gItemIT = nullptr;
    RIR::GUI::panel* gPanel = nullptr;

protected:
    // The flags from the image pack and "winLanguage.zui"; false when either or a widget is missing.
    bool widgetsInit() override;
    void onLanguage(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    // 500 x 130 at the middle of the screen.
    void placeOnScreen();

    bool picked = false;
    parentModality modality;
    boundHandlers handlers;
};
