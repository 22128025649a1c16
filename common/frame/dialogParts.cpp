#include "common/frame/dialogParts.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/dialogPlacement.h"
#include "common/frame/winMainInterface.h"

#include "engine/io/ioFile.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/textureStorage.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

using namespace RIR;

bool loadPackPictures(CORE::textureStorage& storage, const std::string& pack,
                      std::initializer_list<packPicture> pictures)
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    void* archive = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromResource(PLATFORM::findResource(module, pack, "zip"), module, archive, size) ||
        size > 0xFFFFFFFFul)
        return false;
    for (const packPicture& p : pictures)
        if (!storage.loadTextureFromZipFileInMemory(
                archive, std::uint32_t(size), p.entry, p.id, TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR, 1.0f,
                CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0), false, false))
            return false;
    return true;
}

bool addDialogRenderTarget(SG::sgController& scene, RENDERING::renderingContext* context,
                           const CORE::color& clearColour)
{
    using RENDERING::INSTANCING::renderTargetInstance;
    renderTargetInstance* target = scene.addRenderTargetStateNode("RENDER_TARGET");
    if (!target)
        return false;
    target->set(renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, clearColour, 1.0f, 0, true, true, false,
                true, true);
    if (context)
    {
        target->x.connect(&context->x, true);
        target->y.connect(&context->y, true);
        target->width.connect(&context->width, true);
        target->height.connect(&context->height, true);
    }
    return scene.setRoot("RENDER_TARGET");
}

void parentModality::hold(PLATFORM::HWND parent)
{
    // A parent disabled already belongs to someone else's wait; it is not given back from here.
    if (!parent || held || !PLATFORM::isWindowEnabled(parent))
        return;
    if (PLATFORM::enableWindow(parent, false))
        held = parent;
}

void parentModality::release()
{
    if (!held)
        return;
    PLATFORM::enableWindow(held, true);
    held = nullptr;
}

void dialogOwnerRect(applicationInterface* application, float& x, float& y, float& width, float& height)
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    x = main ? main->getPositionX() : 0.0f;
    y = main ? main->getPositionY() : 0.0f;
    width = main ? main->getWidth() : float(RIR::PLATFORM::getScreenWidth());
    height = main ? main->getHeight() : float(RIR::PLATFORM::getScreenHeight());
}

void showDialogCentredOver(winMainInterface& dialog, float x, float y, float width, float height, int dialogWidth,
                           int dialogHeight)
{
    dialog.bringToForeground();
    dialog.setSize(float(dialogWidth), float(dialogHeight));
    const dialogOrigin at = centreDialogOver(x, y, width, height, dialogWidth, dialogHeight,
                                             RIR::PLATFORM::getScreenWidth(), RIR::PLATFORM::getScreenHeight());
    dialog.setPosition(float(at.left), float(at.top));
    dialog.setWindowShowMode(SYSTEM::WINDOW_SHOW_NORMAL);
}
