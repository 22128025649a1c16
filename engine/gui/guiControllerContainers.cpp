// The factories and typed lookups of the container classes.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/winMain.h"

namespace RIR
{
namespace GUI
{

toolbox* guiController::addToolbox(const std::string& name)
{
    return addToDesktop<toolbox>(name);
}

toolbox* guiController::addToolbox()
{
    return addToolbox(getUniqueId());
}

toolbox* guiController::getToolbox(const std::string& name)
{
    return static_cast<toolbox*>(getWidgetOfClass(name, WC_TOOLBOX));
}

} // namespace GUI
} // namespace RIR
