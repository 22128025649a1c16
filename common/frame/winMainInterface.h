// The base of every operating-system window of the application: the window interface joined with the
// engine's operating-system window, which gets an OpenGL and an audio renderer of its own. It owns the
// tool panels every tool shares and keeps the in-engine windows living inside it.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/ioTexture.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/texture.h"

#include <vector>

class gToolboxHelp;
class gToolboxPlane;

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
    // The child windows apply their geometry again, then the window is drawn anew.
    void resize(int width, int height) override;
    // The engine's own reaction is not wanted.
    void maximized() override {}
    // Hides every child window.
    virtual void hideAll();
    // Stores the language in the settings, writes the settings file of the program folder and
    // translates the window again.
    virtual void changeLanguage(int language);

    // The client area as drawn, read from the frame buffer on the drawing thread into the texture's
    // image (24 bits); the operating system's frame is not part of it. False when nothing was read.
    virtual bool snap(RIR::TEXTURE::texture& target);
    // Captures, asks where to save and reports the saved path, a failed save or a missing chooser.
    virtual void onSnap(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Captures into a new "snap" file of the temporary folder (the extension by format) and hands it
    // to the mail program; false, starting nothing, when the capture or the save fails. The file stays
    // (the mail program may still read it after the call).
    virtual bool onSnapToMail(RIR::IO::ioTexture::FORMAT_TYPE format, const std::string& attachmentName,
                              const std::string& subject);
    // As onSnapToMail, as BMP, to the printer.
    virtual bool onPrintSnap();
    // The extension a mailed snapshot gets for a format.
    static const char* snapExtension(RIR::IO::ioTexture::FORMAT_TYPE format);

    // Made by the constructor, released by the destructor; the main program initialises them.
    gToolboxHelp* toolboxHelp = nullptr;
    gToolboxPlane* toolboxPlane = nullptr;
    // The in-engine windows living in this window; not owned.
    std::vector<gWinInterface*> childWindows;

protected:
    // Captures and saves into a new "snap" file of the temporary folder; false when either fails.
    bool snapToTemporaryFile(const std::string& extension, std::string& path);
    // The text of a translation id, empty without an application.
    std::wstring text(unsigned id) const;
    void showMessage(const std::wstring& message, unsigned int type);
};
