#include "engine/gui/guiController.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/canvas.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/winMain.h"

namespace RIR
{
namespace GUI
{

item* guiController::addItem(const std::string& name)
{
    return addToDesktop<item>(name);
}

item* guiController::addItem()
{
    return addItem(getUniqueId());
}

item* guiController::getItem(const std::string& name)
{
    return static_cast<item*>(getWidgetOfClass(name, WC_ITEM));
}

widgetgroup* guiController::addWidgetgroup(const std::string& name)
{
    return addToDesktop<widgetgroup>(name);
}

widgetgroup* guiController::addWidgetgroup()
{
    return addWidgetgroup(getUniqueId());
}

// The group's inner panels carry its class code too: only a real group answers.
widgetgroup* guiController::getWidgetgroup(const std::string& name)
{
    return dynamic_cast<widgetgroup*>(getWidgetOfClass(name, WC_WIDGETGROUP));
}

combobox* guiController::addCombobox(const std::string& name)
{
    return addToDesktop<combobox>(name);
}

combobox* guiController::addCombobox()
{
    return addCombobox(getUniqueId());
}

combobox* guiController::getCombobox(const std::string& name)
{
    return static_cast<combobox*>(getWidgetOfClass(name, WC_COMBOBOX));
}

buttongroup* guiController::addButtongroup(const std::string& name)
{
    return addToDesktop<buttongroup>(name);
}

buttongroup* guiController::addButtongroup()
{
    return addButtongroup(getUniqueId());
}

buttongroup* guiController::getButtongroup(const std::string& name)
{
    return static_cast<buttongroup*>(getWidgetOfClass(name, WC_BUTTONGROUP));
}

menu* guiController::addMenu(const std::string& name)
{
    return addToDesktop<menu>(name);
}

menu* guiController::addMenu()
{
    return addMenu(getUniqueId());
}

menu* guiController::getMenu(const std::string& name)
{
    return dynamic_cast<menu*>(getWidgetOfClass(name, WC_MENU));
}

} // namespace GUI
} // namespace RIR
