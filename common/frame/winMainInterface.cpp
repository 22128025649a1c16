#include "common/frame/winMainInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/processUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"

#include <cstring>
#include <vector>

using namespace RIR;

winMainInterface::winMainInterface(bool fullScreen, bool tickAlways, const std::string& className)
    : winInterface(static_cast<SYSTEM::winBase*>(this), nullptr),
      SYSTEM::winMain(&renderer, &audioRenderer, fullScreen, tickAlways, className),
      toolboxHelp(new gToolboxHelp()), toolboxTeeth(new gToolboxTeeth()), toolboxWorkflow(new gToolboxWorkflow()),
      toolboxColorRamp(new gToolboxColorRamp()), toolboxPlane(new gToolboxPlane())
{
}

winMainInterface::~winMainInterface()
{
    delete toolboxPlane;
    delete toolboxColorRamp;
    delete toolboxWorkflow;
    delete toolboxTeeth;
    delete toolboxHelp;
    childWindows.clear();
    childWindows.shrink_to_fit();
}

void winMainInterface::setProjection(CAM_PROJECTION_MODE mode)
{
    initProjection(mode, SYSTEM::winMain::getRenderingContext());
}

void winMainInterface::resize(int, int)
{
    if (gPanel)
        gPanel->setPositionX(gPanel->getPositionX());
    for (gWinInterface* child : childWindows)
        if (child)
            child->resizeUpdate();
    refresh();
}

void winMainInterface::waitForWorker()
{
    // The GUI's table, not childWindows: it holds only the windows still there (a step whose init failed,
    // or all of them once the window was closed, are gone), the steps of the tools among them.
    auto* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    for (int i = 0, n = gui ? gui->getWidgetsCount() : 0; i < n; ++i)
        if (auto* window = dynamic_cast<winInterface*>(gui->getWidget(i)))
            window->waitForWorker();
}

void winMainInterface::hideAll()
{
    for (gWinInterface* child : childWindows)
        if (child)
            child->visible.setValue(false);
}

bool winMainInterface::changeLanguage(int language)
{
    bool saved = true;
    if (appInterface && appInterface->settings)
    {
        appInterface->settings->Language = language;
        saved = appInterface->settings->writeToXmlFile(settingsFilePath());
    }
    setGuiLanguage();
    return saved;
}

std::string winMainInterface::settingsFilePath()
{
    std::string folder;
    getProgramFolder(folder);
    return folder + "application.settings.xml";
}

void winMainInterface::reportNotSaved(const std::string& path)
{
    // The translation table's text for settings that could not be saved, followed by the file.
    constexpr unsigned settingsNotSavedText = 1268;
    std::wstring widePath;
    GUI::convertUtf8ToUnicode(path, widePath);
    showMessage(text(settingsNotSavedText) + widePath, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
}

namespace
{
// Translation ids of the texts the snapshot reports with.
const unsigned savedText = 61;
const unsigned saveFailedText = 1202;
const unsigned noChooserText = 1203;

} // namespace

bool winMainInterface::snap(TEXTURE::texture& target)
{
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    const int w = ctx ? ctx->width.cV() : 0, h = ctx ? ctx->height.cV() : 0;
    if (!r || w <= 0 || h <= 0)
        return false;
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    if (!r->readPixels(0, 0, w, h, RENDERING::renderer::PD_RGB, RENDERING::renderer::DT_UNSIGNED_BYTE, rgb.data()) ||
        !target.create(w, h, 24))
        return false;
    // Both are bottom-up; the image keeps blue, green, red, in rows of its own padding.
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* from = &rgb[std::size_t(y) * std::size_t(w) * 3];
        unsigned char* to = target.getPixelMemStart(0, unsigned(y));
        for (int x = 0; x < w; ++x, from += 3, to += 3)
        {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return true;
}

const char* winMainInterface::snapExtension(IO::ioTexture::FORMAT_TYPE format)
{
    switch (format)
    {
    case IO::ioTexture::FT_BMP:
        return ".bmp";
    case IO::ioTexture::FT_JPEG:
        return ".jpg";
    case IO::ioTexture::FT_GIF:
        return ".gif";
    case IO::ioTexture::FT_TGA:
        return ".tga";
    case IO::ioTexture::FT_TIFF:
        return ".tif";
    default:
        return ".png";
    }
}

bool winMainInterface::snapToTemporaryFile(const std::string& extension, std::string& path)
{
    TEXTURE::texture shot(&renderer);
    std::string folder, made;
    if (!snap(shot) || !appInterface || !appInterface->getScratchFolder(folder) ||
        !SYSTEM::getUniqueFilename(made, folder + "/", "snap", extension, true, false, true))
        return false;
    if (!shot.saveToFile(made))
    {
        PLATFORM::deleteFile(made);
        return false;
    }
    path = made;
    return true;
}

bool winMainInterface::onSnapToMail(IO::ioTexture::FORMAT_TYPE format, const std::string& attachmentName,
                                    const std::string& subject)
{
    std::string path;
    if (!snapToTemporaryFile(snapExtension(format), path))
        return false;
    const bool sent = SYSTEM::sendMail(path, attachmentName, subject, "", "", "");
    PLATFORM::deleteFile(path);
    return sent;
}

bool winMainInterface::onPrintSnap()
{
    std::string path;
    if (!snapToTemporaryFile(".bmp", path))
        return false;
    const bool printed = SYSTEM::printOut(getHWnd(), path);
    PLATFORM::deleteFile(path);
    return printed;
}

std::wstring winMainInterface::text(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

int winMainInterface::showMessage(const std::wstring& message, unsigned int type)
{
    std::string utf8, caption;
    GUI::convertUnicodeToUtf8(message, utf8);
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
    return PLATFORM::messageBox(getHWnd(), utf8, caption, type);
}

void winMainInterface::onSnap(const SYSTEM::INPUT::inputEvent*)
{
    TEXTURE::texture shot(&renderer);
    if (!snap(shot))
        return;
    const std::vector<PLATFORM::fileFilter> filters{{"PNG Portable Network Graphics (*.png)", "png"},
                                                    {"JPG (*.jpg)", "jpg"},
                                                    {"BMP Windows or OS/2 Bitmap (*.bmp)", "bmp"}};
    std::string path;
    const PLATFORM::FILE_DIALOG_RESULT chosen =
        PLATFORM::saveFileDialog("Save Snapshot", "snapshot", filters, "png", path);
    if (chosen == PLATFORM::FILE_DIALOG_UNAVAILABLE)
    {
        showMessage(text(noChooserText), PLATFORM::MB_OK | PLATFORM::MB_ICONEXCLAMATION);
        return;
    }
    if (chosen != PLATFORM::FILE_DIALOG_CHOSEN)
        return;
    std::wstring widePath;
    GUI::convertUtf8ToUnicode(path, widePath);
    if (shot.saveToFile(path))
        showMessage(text(savedText) + widePath, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
    else
        showMessage(text(saveFailedText) + widePath, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
}
