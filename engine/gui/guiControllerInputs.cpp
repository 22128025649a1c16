// Factories and typed lookups of the input controls.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/textedit.h"
#include "engine/gui/winMain.h"

namespace RIR
{
namespace GUI
{

progressbar* guiController::addProgressbar(const std::string& name)
{
    return addToDesktop<progressbar>(name);
}

progressbar* guiController::addProgressbar()
{
    return addProgressbar(getUniqueId());
}

progressbar* guiController::getProgressbar(const std::string& name)
{
    return static_cast<progressbar*>(getWidgetOfClass(name, WC_PROGRESSBAR));
}

textedit* guiController::addTextedit(const std::string& name)
{
    return addToDesktop<textedit>(name);
}

textedit* guiController::addTextedit()
{
    return addTextedit(getUniqueId());
}

textedit* guiController::getTextedit(const std::string& name)
{
    return static_cast<textedit*>(getWidgetOfClass(name, WC_TEXTEDIT));
}

} // namespace GUI
} // namespace RIR
