// The about box: the application's name, a version line and a notice line over a background picture or
// a colour gradient, the application's and the maker's logos and two web links. Modal over its parent
// window while it is shown; centred over the main window and kept on the screen.
#pragma once

#include "common/frame/dialogParts.h"
#include "common/frame/winMainInterface.h"

#include <string>

class applicationInterface;

class winAbout : public winMainInterface
{
public:
    winAbout(applicationInterface* app, const std::wstring& version, const std::wstring& notice);
    ~winAbout() override;

    // Screen target and pictures, then shown over the main window (the screen without one).
    bool init() override;
    using winMainInterface::show;
    // Disables the parent, comes to the front, 570 x 308 centred over the rectangle (x, y, width,
    // height) and kept on the screen, shown normally.
    virtual void show(float x, float y, float width, float height);
    void setGuiLanguage() override {}
    // Gives the parent its input back; the close goes ahead.
    void windowIsClosing(bool& close) override;
    bool isParentDisabled() const { return modality.isHeld(); }

    std::wstring version;
    std::wstring notice;
    RIR::GUI::picturebox* gPicturebox = nullptr;
    RIR::GUI::item* gItem0 = nullptr;
    RIR::GUI::item* gItem1 = nullptr;
    RIR::GUI::label* gLabelVersion = nullptr;
    RIR::GUI::label* gLabelName = nullptr;
    RIR::GUI::label* gLabelCopyright = nullptr;
    RIR::GUI::picturebox* gPic = nullptr;
    RIR::GUI::picturebox* gPicRir = nullptr;

protected:
    // The pictures of "img.zip" and "appImg.zip" and "winAbout.zui"; false when any is missing, a widget
    // is missing, or on a second call.
    bool widgetsInit() override;
    // gItem0 opens the product's web address, any other widget the maker's.
    void onWeb(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    parentModality modality;
    boundHandlers handlers;
};
