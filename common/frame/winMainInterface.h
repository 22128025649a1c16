// The base of every operating-system window of the application: the window interface joined with the
// engine's operating-system window, which gets an OpenGL and an audio renderer of its own. It owns the
// tool panels every tool shares, keeps the in-engine windows living inside it and builds the main
// window's standard GUI (view toolbar, status bar, progress panel, File and Help menus, snapshot split
// button) with its handlers.
//
// winMainInterface.cpp: construction, resize, language, snapshots; winMainInterfaceGui.cpp: the GUI,
// its handlers, the split button and the progress display.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/frame/winInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/ioTexture.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/texture.h"
#include "engine/system/engine.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class gToolboxColorRamp;
class gToolboxHelp;
class gToolboxPlane;
class gToolboxTeeth;
class gToolboxWorkflow;

namespace RIR
{
namespace GUI
{
class buttongroup;
class item;
class label;
class menu;
class panel;
class picturebox;
class progressbar;
class separator;
class widgetgroup;
} // namespace GUI
} // namespace RIR

// The window's renderers, made before the engine window that uses them and gone after it.
struct winMainRenderers
{
    RIR::RENDERING::renderGL renderer;
    RIR::RENDERING::audioRenderer audioRenderer;
};

class winMainInterface : private winMainRenderers, public winInterface, public RIR::SYSTEM::winMain
{
public:
    winMainInterface(bool fullScreen, bool tickAlways, const std::string& className);
    ~winMainInterface() override;

    void setProjection(CAM_PROJECTION_MODE mode) override;
    // Tooltips and captions from the translation tables, the web items' addresses, the split button.
    void setGuiLanguage() override;
    // The child windows apply their geometry again, then the window is drawn anew.
    void resize(int width, int height) override;
    // The engine's own reaction is not wanted.
    void maximized() override {}
    // Whether the toolbar item of the same name is enabled (false before widgetsInit).
    virtual bool getTrackballResetIsEnabled();
    virtual bool getMagnifyInIsEnabled();
    virtual bool getMagnifyOutIsEnabled();
    virtual bool getParallelProjIsEnabled();
    virtual bool getPerspProjIsEnabled();
    virtual bool getMeshShadingFlatIsEnabled();
    virtual bool getMeshShadingSmoothIsEnabled();
    virtual bool getRenderFlagsShowFacesIsEnabled();
    virtual bool getRenderFlagsShowEdgeIsEnabled();
    virtual bool getRenderFlagsShowPointsIsEnabled();
    // Toggles the settings' trackball-visible flag.
    virtual void onTrackBallShowHide(const RIR::SYSTEM::INPUT::inputEvent* event);
    // With the item enabled the settings' shading changes; in every case the two items show it.
    virtual void onChangeMeshShadingToFlat(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeMeshShadingToSmooth(const RIR::SYSTEM::INPUT::inputEvent* event);
    // With the item enabled its bit of the settings' render flags toggles; the three items show them.
    virtual void onChangeRenderFlagsToShowFaces(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeRenderFlagsToShowEdge(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeRenderFlagsToShowPoints(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The pair of items shows the chosen projection (or, disabled, the current one); the projection is
    // set in every case.
    virtual void onChangeProjectionToParallel(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeProjectionToPersp(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void hideTreeZelvarData() {}
    // Menu bar, view toolbar and status bar to the front at the next render.
    virtual void gotoMainGuiInFirstPlane();
    // The progress hook: the progress panel is shown while the state manager's progress is neither 0
    // nor 100 (the toolbar otherwise); panel and bar are written only when the GUI mutex comes free
    // within a wait that grows with the calls that found it held (progressWait).
    virtual void onCallBack();
    // The engine's update, after the panel change a progress call could not make (the GUI mutex held).
    bool update() override;
    // The workers of every window still in the GUI: the main window goes only after them, for they call
    // into it.
    void waitForWorker() override;
    // Milliseconds the progress hook waits for the GUI mutex at its ticks-th call since the bar was
    // last drawn: 0 up to 2, 1 up to 6, 2 up to 8, then 10.
    static unsigned long progressWait(int ticks);
    // Hides every child window.
    virtual void hideAll();
    // The status bar's info text and its tooltip: the text given, or the bar's own hint and no tooltip when
    // the text is empty. Main thread
    // (workers hand it over with applicationInterface::postInfo).
    void showInfo(const std::wstring& text);
    // Stores the language in the settings, writes the settings file of the program folder and
    // translates the window again; false when the settings file could not be written (the language
    // is changed all the same).
    [[nodiscard]] virtual bool changeLanguage(int language);

    // The client area as drawn, read from the frame buffer on the drawing thread into the texture's
    // image (24 bits); the operating system's frame is not part of it. False when nothing was read.
    virtual bool snap(RIR::TEXTURE::texture& target);
    // Captures, asks where to save and reports the saved path, a failed save or a missing chooser.
    virtual void onSnap(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Captures into a new "snap" file of the application's scratch folder (the extension by format)
    // and hands it to the mail program, which has read it when it returns; the file is removed then.
    // False, starting nothing, when the capture or the save fails.
    virtual bool onSnapToMail(RIR::IO::ioTexture::FORMAT_TYPE format, const std::string& attachmentName,
                              const std::string& subject);
    // As onSnapToMail, as BMP, to the printer (which has taken its copy when it returns).
    virtual bool onPrintSnap();
    // The split button's action by its selected index: save, mail as PNG, JPEG or BMP, print.
    virtual void onButtongroupSnap(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onFullscreen(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onExit(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The extension a mailed snapshot gets for a format.
    static const char* snapExtension(RIR::IO::ioTexture::FORMAT_TYPE format);

    // The web addresses the Help menu shows and opens.
    static const wchar_t* const productWebAddress;
    static const wchar_t* const makerWebAddress;
    // The update server the version check asks ("http://host[:port]", no path), as the installation
    // configures it; empty until then, and the check then reports that the server is not reachable.
    static std::string updateServerAddress;

    // Made by the constructor, released by the destructor; the main program initialises them.
    gToolboxHelp* toolboxHelp = nullptr;
    gToolboxTeeth* toolboxTeeth = nullptr;
    gToolboxWorkflow* toolboxWorkflow = nullptr;
    gToolboxColorRamp* toolboxColorRamp = nullptr;
    gToolboxPlane* toolboxPlane = nullptr;
    // The in-engine windows living in this window; not owned.
    std::vector<gWinInterface*> childWindows;
    // Progress calls since the bar was last drawn.
    int progressTicks = 0;
    // The panel a progress call that found the GUI busy left for the next update to show.
    enum PROGRESS_PANEL : int
    {
        NO_PANEL_CHANGE = -1,
        PANEL_HIDDEN = 0,
        PANEL_SHOWN = 1,
    };
    std::atomic<int> progressPanelPending{NO_PANEL_CHANGE};

    // The widgets of "gMainWindow.zui", null until widgetsInit found them.
    RIR::GUI::panel* gStatusBar = nullptr;
    RIR::GUI::picturebox* gPictureboxInfoIcon = nullptr;
    RIR::GUI::label* gLabelInfo = nullptr;
    RIR::GUI::widgetgroup* gBottomToolbar = nullptr;
    RIR::GUI::item* gMagnifyIn = nullptr;
    RIR::GUI::item* gMagnifyOut = nullptr;
    RIR::GUI::separator* separator11 = nullptr;
    RIR::GUI::item* gTrackballHideShow = nullptr;
    RIR::GUI::item* gTrackballReset = nullptr;
    RIR::GUI::separator* separator12 = nullptr;
    RIR::GUI::item* gParallelProj = nullptr;
    RIR::GUI::item* gPerspProj = nullptr;
    RIR::GUI::separator* separator16 = nullptr;
    RIR::GUI::item* gMeshShadingSmooth = nullptr;
    RIR::GUI::item* gMeshShadingFlat = nullptr;
    RIR::GUI::separator* separator22 = nullptr;
    RIR::GUI::item* gRenderFlagsShowFaces = nullptr;
    RIR::GUI::item* gRenderFlagsShowEdge = nullptr;
    RIR::GUI::item* gRenderFlagsShowPoints = nullptr;
    RIR::GUI::panel* gPanelProgressBar = nullptr;
    RIR::GUI::progressbar* gProgressBar = nullptr;
    RIR::GUI::panel* gPanel = nullptr;
    RIR::GUI::menu* gFileMenu = nullptr;
    RIR::GUI::item* gItemFullScreen = nullptr;
    RIR::GUI::item* gItemExit = nullptr;
    RIR::GUI::item* gItemCheckUpdate = nullptr;
    RIR::GUI::menu* gMenuHelp = nullptr;
    RIR::GUI::item* gItemHelp = nullptr;
    RIR::GUI::separator* separator18 = nullptr;
    RIR::GUI::item* gItemAbout = nullptr;
    RIR::GUI::separator* separator20 = nullptr;
    RIR::GUI::item* gItemWeb = nullptr;
    RIR::GUI::separator* separator21 = nullptr;
    RIR::GUI::item* gItemWeb2 = nullptr;
    RIR::GUI::menu* gMainMenu = nullptr;
    RIR::GUI::label* gZelvar = nullptr;
    RIR::GUI::item* gItemFile = nullptr;
    RIR::GUI::separator* separator17 = nullptr;
    RIR::GUI::item* gItemHelpMenu = nullptr;
    RIR::GUI::separator* separatorSnap = nullptr;
    RIR::GUI::buttongroup* gButtongroupSnapshot = nullptr;
    RIR::GUI::item* gItemSnap = nullptr;
    RIR::GUI::item* gItemSnapMailPng = nullptr;
    RIR::GUI::item* gItemSnapMailJpg = nullptr;
    RIR::GUI::item* gItemSnapMailBmp = nullptr;
    RIR::GUI::item* gItemPrintSnap = nullptr;
    RIR::GUI::separator* gSeparatorSettings = nullptr;
    RIR::GUI::item* gItemSettings = nullptr;

protected:
    // Loads the image pack and "gMainWindow.zui", finds the widgets, lays them out and binds the
    // handlers and (with a state manager) the busy rule; false when the pack, the descriptor or a widget
    // is missing, and on a second call.
    bool widgetsInit() override;
    // The entry chosen from the split button's list (the group's selection without an event) becomes
    // its action: captions again, the group as wide as that entry plus its arrow.
    void onButtongroupSnapUpdate(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The busy rule's engine is true while the state manager is not busy.
    void computeEngineMenuItemDelegate(void* engine);
    // The folder chooser into a buffer of at least 260 bytes: 1 when a folder was chosen, else 0.
    int browseFolders(RIR::PLATFORM::HWND owner, char* path, char* title);
    int browseFoldersW(RIR::PLATFORM::HWND owner, std::wstring& path, const wchar_t* title);
    // The colour table of config/skin/colors.xml and the textures of config/icons/icons.xml in the
    // program folder, when the files exist.
    void updateColorThemeFromDisk();
    void updateIconFromDisk();

    // Captures and saves into a new "snap" file of the scratch folder; false, nothing left, when the
    // capture, the folder or the save fails.
    bool snapToTemporaryFile(const std::string& extension, std::string& path);
    // The text of a translation id, empty without an application.
    std::wstring text(unsigned id) const;
    // A box owned by this window with the application's caption as title; the button pressed.
    int showMessage(const std::wstring& message, unsigned int type);
    // The settings file of the program folder.
    static std::string settingsFilePath();
    // Tells the person that the settings could not be written: an error box saying so and naming the file.
    void reportNotSaved(const std::string& path);

private:
    bool findWidgets();
    void layOut();
    void bindHandlers();
    bool bindBusyRule();
    // Selects one of the two items and deselects the other, then refreshes both.
    static void showPair(RIR::GUI::item* on, RIR::GUI::item* off);
    // The settings' shading (0 flat, 1 smooth) becomes shading when the pressed item is enabled; the
    // pair shows the value.
    void changeShading(bool itemEnabled, unsigned long shading);
    void showRenderFlags();
    // The progress panel shown and the toolbar hidden, or the other way round. On the main thread or
    // holding the GUI mutex.
    void showProgressPanel(bool running);

    // Made by widgetsInit; master of the enabled state of the File and Help menus and the split button.
    std::unique_ptr<RIR::SYSTEM::engine<bool>> busyEngine;
    boundHandlers handlers;
};
