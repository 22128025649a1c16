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

progressbar* guiController::addProgressbar(const std::string& name, window* parent)
{
    return addInto<progressbar>(name, parent);
}

progressbar* guiController::addProgressbar(window* parent)
{
    return addProgressbar(getUniqueId(), parent);
}

progressbar* guiController::getProgressbar(const std::string& name)
{
    return static_cast<progressbar*>(getWidgetOfClass(name, WC_PROGRESSBAR));
}

textedit* guiController::addTextedit(const std::string& name, window* parent)
{
    return addInto<textedit>(name, parent);
}

textedit* guiController::addTextedit(window* parent)
{
    return addTextedit(getUniqueId(), parent);
}

textedit* guiController::getTextedit(const std::string& name)
{
    return static_cast<textedit*>(getWidgetOfClass(name, WC_TEXTEDIT));
}

scrollbar* guiController::addScrollbar(const std::string& name, window* parent)
{
    return addInto<scrollbar>(name, parent);
}

scrollbar* guiController::addScrollbar(window* parent)
{
    return addScrollbar(getUniqueId(), parent);
}

scrollbar* guiController::getScrollbar(const std::string& name)
{
    return static_cast<scrollbar*>(getWidgetOfClass(name, WC_SCROLLBAR));
}

slider* guiController::addSlider(const std::string& name, window* parent)
{
    return addInto<slider>(name, parent);
}

slider* guiController::addSlider(window* parent)
{
    return addSlider(getUniqueId(), parent);
}

slider* guiController::getSlider(const std::string& name)
{
    return static_cast<slider*>(getWidgetOfClass(name, WC_SLIDER));
}

richtextbox* guiController::addRichtextbox(const std::string& name, window* parent)
{
    return addInto<richtextbox>(name, parent);
}

richtextbox* guiController::addRichtextbox(window* parent)
{
    return addRichtextbox(getUniqueId(), parent);
}

richtextbox* guiController::getRichtextbox(const std::string& name)
{
    return static_cast<richtextbox*>(getWidgetOfClass(name, WC_RICHTEXTBOX));
}

} // namespace GUI
} // namespace RIR
