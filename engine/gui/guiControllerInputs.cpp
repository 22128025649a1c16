// Factories and typed lookups of the input controls.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/scrollbar.h"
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

scrollbar* guiController::addScrollbar(const std::string& name)
{
    return addToDesktop<scrollbar>(name);
}

scrollbar* guiController::addScrollbar()
{
    return addScrollbar(getUniqueId());
}

scrollbar* guiController::getScrollbar(const std::string& name)
{
    return static_cast<scrollbar*>(getWidgetOfClass(name, WC_SCROLLBAR));
}

slider* guiController::addSlider(const std::string& name)
{
    return addToDesktop<slider>(name);
}

slider* guiController::addSlider()
{
    return addSlider(getUniqueId());
}

slider* guiController::getSlider(const std::string& name)
{
    return static_cast<slider*>(getWidgetOfClass(name, WC_SLIDER));
}

richtextbox* guiController::addRichtextbox(const std::string& name)
{
    return addToDesktop<richtextbox>(name);
}

richtextbox* guiController::addRichtextbox()
{
    return addRichtextbox(getUniqueId());
}

richtextbox* guiController::getRichtextbox(const std::string& name)
{
    return static_cast<richtextbox*>(getWidgetOfClass(name, WC_RICHTEXTBOX));
}

} // namespace GUI
} // namespace RIR
