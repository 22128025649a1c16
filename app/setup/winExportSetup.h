// The options window of the set-up's stage exports (STL files or one ZIP): which of the patient's PID,
// first and second name make the file name, which can still be typed over, and which parts of the
// model each stage file holds. Modal over the main window while shown; OK copies the name and the six
// options into the window and starts the export on the set-up's worker. The window object stays in
// the application's dialog slot after it closes, so that the running job can read them.
#pragma once

#include "app/setup/stageMesh.h"
#include "common/frame/dialogParts.h"
#include "common/frame/winMainInterface.h"

#include <string>

class applicationInterface;
class gSetup;

namespace RIR
{
namespace GUI
{
class checkbox;
class textedit;
} // namespace GUI
} // namespace RIR

class winExportSetup : public winMainInterface
{
public:
    enum MODE : int
    {
        MODE_STAGE_STL = 0,
        MODE_STAGE_ZIP = 1,
    };
    static constexpr int WIDTH = 570;
    static constexpr int HEIGHT = 450;

    winExportSetup(applicationInterface* app, const std::wstring& pid, const std::wstring& firstName,
                   const std::wstring& secondName, int mode);
    ~winExportSetup() override;

    // Caption, screen target, widgets, then shown centred over the main window; false when a picture,
    // the descriptor or a widget is missing.
    bool init() override;
    // The name boxes show the case's texts, the rest the translations.
    void setGuiLanguage() override;
    using winMainInterface::show;
    // Disables the parent, comes to the front, WIDTH x HEIGHT centred over the rectangle (x, y, width,
    // height) and kept on the screen, shown normally.
    virtual void showCentredOn(float x, float y, float width, float height);
    // Gives the parent its input back; the close goes ahead.
    void windowIsClosing(bool& close) override;
    bool isParentDisabled() const { return modality.isHeld(); }

    // The checked ones of the three texts, non-empty, in this order, one space apart; "Default"
    // without any.
    static std::wstring composeFileName(const std::wstring& pid, const std::wstring& firstName,
                                        const std::wstring& secondName, bool usePid, bool useFirstName,
                                        bool useSecondName);
    // The file-name field gets the name of the checked boxes, dropping what was typed.
    void updateFileName(const RIR::SYSTEM::INPUT::inputEvent* event = nullptr);
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Takes the name and the options, starts the mode's job on setup and closes the window.
    void onExport(const RIR::SYSTEM::INPUT::inputEvent* event);

    int getMode() const { return mode; }
    // The set-up tools whose worker runs the export; set by the opener.
    gSetup* setup = nullptr;

    // Set at OK; the running export reads them.
    std::wstring fileName;
    bool exportGum = false;
    bool exportTeeth = false;
    bool exportRoots = false;
    bool exportAttachments = false;
    bool exportBrackets = false;
    bool exportLabels = false;
    // The six options as the stage exports take them.
    stageParts chosenParts() const
    {
        return {exportGum, exportTeeth, exportRoots, exportAttachments, exportBrackets, exportLabels};
    }

    RIR::GUI::panel* gPanelMain = nullptr;
    RIR::GUI::panel* gPanelCmd = nullptr;
    RIR::GUI::item* gItemOK = nullptr;
    RIR::GUI::item* gItemCancel = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupFn = nullptr;
    RIR::GUI::checkbox* gCheckboxPID = nullptr;
    RIR::GUI::checkbox* gCheckboxFirstName = nullptr;
    RIR::GUI::checkbox* gCheckboxSecondName = nullptr;
    RIR::GUI::panel* gPanelFilename = nullptr;
    RIR::GUI::textedit* gTexteditFN = nullptr;
    RIR::GUI::label* gLabelFilename = nullptr;
    RIR::GUI::widgetgroup* gWidgetgroupExport = nullptr;
    RIR::GUI::panel* gPanelExportOptions = nullptr;
    RIR::GUI::label* gLabelExportOptions = nullptr;
    RIR::GUI::checkbox* gCheckboxGum = nullptr;
    RIR::GUI::panel* gPanelTeeth = nullptr;
    RIR::GUI::checkbox* gCheckboxTeeth = nullptr;
    RIR::GUI::checkbox* gCheckboxRoot = nullptr;
    RIR::GUI::checkbox* gCheckboxAttachment = nullptr;
    RIR::GUI::checkbox* gCheckboxBraketsKey = nullptr;
    RIR::GUI::checkbox* gCheckboxLabel = nullptr;

protected:
    // The pictures of "img.zip" and "winExportSetup.zui", the look, the bindings and the first
    // name and options; false when a picture or a widget is missing, or on a second call.
    bool widgetsInit() override;

private:
    bool findWidgets();
    void styleWidgets();
    void bindHandlers();

    int mode;
    std::wstring pid;
    std::wstring firstName;
    std::wstring secondName;
    parentModality modality;
    boundHandlers handlers;
};
