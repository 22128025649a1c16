// The engine's top-level window: one native window with its own OpenGL rendering context, input state,
// GUI and update statistics. winMain is the concrete window; application windows derive from it and
// override the hooks init, update, draw, resize, windowIsClosing and deInit.
#pragma once

#include "engine/math/point2.h"
#include "engine/system/delegate.h"
#include "engine/system/inputEvent.h"
#include "engine/system/pathUtilities.h"
#include "platform/winTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;
class audioRenderer;
class renderingContext;
} // namespace RENDERING
namespace GUI
{
class guiControllerInterface;
}
namespace SG
{
class sgController;
}

namespace SYSTEM
{

class application;
class updateContext;
namespace INPUT
{
class inputContext;
}

enum WINDOW_SHOW_MODE : int
{
    WINDOW_SHOW_NORMAL = 0,
    WINDOW_SHOW_MAXIMIZED = 1,
    WINDOW_SHOW_MINIMIZED = 2,
    WINDOW_SHOW_HIDDEN = 3,
};

class winBase
{
public:
    // Creates the update context; the renderers are kept by the concrete window.
    winBase(RENDERING::renderer* render, RENDERING::audioRenderer* audio);
    virtual ~winBase();
    winBase(const winBase&) = delete;
    winBase& operator=(const winBase&) = delete;

    // Asks for the window to close; windowIsClosing may refuse. The main loop erases it.
    virtual void closeWindow();
    virtual void showButtonClose(bool shown) = 0;
    virtual bool isButtonClose() const = 0;
    virtual void showButtonRestore(bool shown) = 0;
    virtual bool isButtonRestore() const = 0;
    virtual void showButtonMinimized(bool shown) = 0;
    virtual bool isButtonMinimized() const = 0;
    virtual void setWindowShowMode(WINDOW_SHOW_MODE mode);
    WINDOW_SHOW_MODE getWindowShowMode() const { return showMode; }
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const { return resizable; }
    virtual MATH::point2<float> getAbsoluteBaricenter() = 0;
    // Relative to the bottom-left corner of the outer window rectangle.
    virtual void setMousePosition(const MATH::point2<float>& p) = 0;
    virtual void setMousePosition(float x, float y) = 0;

    // Delegates called for every event of the type the GUI processes, whatever widget it concerns
    // (types 0 to 46; others are ignored).
    virtual void registerAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) = 0;
    virtual void unRegisterAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type,
                                                      INPUT::inputEventDelegate& d) = 0;
    // Delegates of the desktop widget (the events that reach the window background); usable once the
    // window has been created.
    virtual void registerInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) = 0;
    virtual void unRegisterInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d) = 0;
    virtual void registerDropFileEventCallBack(INPUT::dropFileEventDelegate& d) = 0;
    virtual void unRegisterDropFileEventCallBack(INPUT::dropFileEventDelegate& d) = 0;

    // Asks the main loop for an update and a frame.
    virtual void refresh();
    virtual void resize(int, int) {}
    virtual void minimized() {}
    virtual void maximized() {}
    virtual void restored() {}
    // Called once after the GL context and the GUI exist; false aborts the creation.
    virtual bool init() { return true; }
    virtual bool update() { return true; }
    // Called with the context current, between the release of GPU objects and the GUI's drawing.
    virtual void draw() {}
    // Clearing close refuses the close.
    virtual void windowIsClosing(bool&) {}
    virtual void setMouseCursor(PLATFORM::HCURSOR cursor) = 0;
    virtual void setPreviousMouseCursor() = 0;
    virtual const PLATFORM::HCURSOR& getMouseCursor() const = 0;
    virtual const PLATFORM::HCURSOR& getPreviousMouseCursor() const = 0;

    application* getApplication() { return app; }
    const application* getApplication() const { return app; }
    // The folder of the running program, with a trailing separator.
    const std::string& getApplicationPath() const { return applicationFolder; }
    // That folder and the program's file name without its extension.
    const std::string& getApplicationPathName() const { return applicationPathName; }
    // The full path of the program's executable file.
    const std::string& getApplicationPathNameExtension() const { return applicationPathNameExtension; }

    // The path, file, process and system operations of the engine, also reachable through its windows
    // (winBaseUtilities.cpp); see pathUtilities.h, fileUtilities.h and processUtilities.h.
    static void getApplicationPath(std::string& out);
    static void getApplicationPathW(std::wstring& out);
    static void getPathFromFilename(const std::string& path, std::string& out);
    static void getFileName(const std::string& path, std::string& out);
    static void getFileNameExtension(const std::string& path, std::string& out);
    static void getExtension(const std::string& path, std::string& out);
    static std::string& stringReplace(std::string& text, const std::string& from, const std::string& to);
    static std::wstring& stringReplaceW(std::wstring& text, const std::wstring& from, const std::wstring& to);

    static bool fileExists(const std::string& path);
    static bool folderExists(std::string& path);
    static void removeFolder(const char* folder);
    static void findAllFilterFile(const std::string& folder, const std::string& filter,
                                  std::vector<std::string>& names);
    static void removeAllFilterFile(const std::string& folder, const std::string& filter);
    static void getFileCreationDate(const std::string& path, std::string& out);
    static void getUniqueFilename(std::string& out, const std::string& folder, const std::string& prefix,
                                  const std::string& extension, bool shortForm, bool upperCase, bool create);
    static void getUniqueFoldername(std::string& out, const std::string& parent, const std::string& prefix,
                                    bool shortForm, bool upperCase, bool create);
    static bool executeProcess(const std::string& application, const std::string& commandLine,
                               const std::string& workingFolder, unsigned long timeout);
    static int killProc32ByName(const std::string& executableName);
    static bool findProcessList(std::vector<std::string>& names);
    static bool sendMail(const std::string& attachmentPath, const std::string& attachmentName,
                         const std::string& subject, const std::string& text,
                         const std::string& recipientAddress, const std::string& recipientName);
    static bool printOut(PLATFORM::HWND owner, const std::string& documentPath);
    static bool browseFolders(PLATFORM::HWND owner, char* out, const char* title);
    static bool browseFoldersW(PLATFORM::HWND owner, std::wstring& out, const wchar_t* title);
    static bool isUserAdmin();
    static bool getProcessorInfoFromRegistry(unsigned long& megahertz, std::string& vendor, std::string& name,
                                             std::string& identifier);

    // The member forms keep their result in this window; it stays valid until the same operation runs
    // again on it (the two conversions share one result).
    const std::string& getDrive(const std::string& path);
    const std::string& getPathFromFilename(const std::string& path);
    const std::string& getFileName(const std::string& path);
    const std::string& getFileNameExtension(const std::string& path);
    const std::string& getExtension(const std::string& path);
    const std::string& getRel2AbsPath(const std::string& relativePath, const std::string& baseFolder);
    const std::string& getAbs2RelPath(const std::string& absolutePath, const std::string& baseFolder);

    PLATFORM::HWND getHWnd() const { return hwnd; }
    PLATFORM::HDC getHDC() const { return hdc; }
    PLATFORM::HINSTANCE getHInstance() const { return instance; }
    updateContext* getUpdateContext() { return updateCtx; }
    RENDERING::renderingContext* getRenderingContext() { return renderCtx; }
    INPUT::inputContext* getInputContext() { return inputCtx; }
    GUI::guiControllerInterface* getGuiController() { return gui; }
    // The window's scene graph; engine windows traverse it in their update and draw.
    SG::sgController* getSgController() { return sceneGraph; }
    bool isUpdateRequested() const { return updateRequested; }
    bool isRenderRequested() const { return renderRequested; }
    bool isCloseRequested() const { return closeRequested; }
    // Expires when the window is destroyed: whoever keeps registrations with a window that may be
    // deleted first checks it before unregistering.
    std::weak_ptr<const void> getLifetime() const { return alive; }

protected:
    // Without contexts or paths.
    winBase();

    PLATFORM::HDC hdc = nullptr;
    PLATFORM::HWND hwnd = nullptr;
    PLATFORM::HINSTANCE instance = nullptr;
    updateContext* updateCtx = nullptr;
    RENDERING::renderingContext* renderCtx = nullptr;
    INPUT::inputContext* inputCtx = nullptr;
    GUI::guiControllerInterface* gui = nullptr;
    SG::sgController* sceneGraph = nullptr;
    // Read by the tick timer threads too.
    std::atomic<bool> updateRequested{true};
    std::atomic<bool> renderRequested{true};
    bool closeRequested = false;
    std::string applicationFolder;
    std::string applicationPathName;
    std::string applicationPathNameExtension;
    pathResults pathStrings;
    application* app = nullptr;
    WINDOW_SHOW_MODE showMode = WINDOW_SHOW_NORMAL;
    bool resizable = true;

private:
    friend class application;

    std::shared_ptr<const void> alive = std::make_shared<int>(0);
};

} // namespace SYSTEM
} // namespace RIR
