// The factories and typed lookups of the window widget and the video box.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/videobox.h"
#include "engine/gui/winMain.h"
#include "engine/gui/window.h"
#include "engine/renderer/renderingContext.h"

#include <memory>

namespace RIR
{
namespace GUI
{

window* guiController::addWindow(const std::string& name, window* parent)
{
    return static_cast<window*>(addWidget(name, new window(hostOf(parent)), parent));
}

window* guiController::addWindow(window* parent)
{
    return addWindow(getUniqueId(), parent);
}

window* guiController::getWindow(const std::string& name)
{
    return dynamic_cast<window*>(getWidgetOfClass(name, WC_WINDOW));
}

void guiController::wireWindow(widget* adopted, window* parent)
{
    window* w = dynamic_cast<window*>(adopted);
    if (!w)
        return;
    adopted->window = hostOf(parent);
    // The window draws with its host's stacks and storages (fonts, textures, meshes) and keeps only its
    // own drawing area.
    RENDERING::renderingContext* host = adopted->window ? adopted->window->getRenderingContext() : nullptr;
    w->attachToGui(this, host ? std::make_unique<RENDERING::renderingContext>(*host)
                              : std::make_unique<RENDERING::renderingContext>(nullptr, nullptr));
}

videobox* guiController::addVideobox(const std::string& name, window* parent)
{
    return addInto<videobox>(name, parent);
}

videobox* guiController::addVideobox(window* parent)
{
    return addVideobox(getUniqueId(), parent);
}

videobox* guiController::getVideobox(const std::string& name)
{
    return static_cast<videobox*>(getWidgetOfClass(name, WC_VIDEOBOX));
}

SYSTEM::winBase* guiController::hostOf(window* parent) const
{
    return parent ? static_cast<SYSTEM::winBase*>(parent) : engineWindow;
}

widget* guiController::attachPointOf(window* parent) const
{
    if (parent)
        return parent->getClientArea();
    return desktop;
}

void guiController::rehost(SYSTEM::winBase* gone, SYSTEM::winBase* host)
{
    widgetTable.forEachWidget([gone, host](widget* w) {
        if (w->window == gone)
            w->window = host;
    });
}

widget* guiController::clientAreaOf(widget* target)
{
    window* w = target && target->getClass() == WC_WINDOW ? dynamic_cast<window*>(target) : nullptr;
    return w && w->getClientArea() ? w->getClientArea() : target;
}

} // namespace GUI
} // namespace RIR
