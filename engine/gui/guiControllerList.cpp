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

item* guiController::addItem(const std::string& name, window* parent)
{
    return addInto<item>(name, parent);
}

item* guiController::addItem(window* parent)
{
    return addItem(getUniqueId(), parent);
}

item* guiController::getItem(const std::string& name)
{
    return static_cast<item*>(getWidgetOfClass(name, WC_ITEM));
}

widgetgroup* guiController::addWidgetgroup(const std::string& name, window* parent)
{
    return addInto<widgetgroup>(name, parent);
}

widgetgroup* guiController::addWidgetgroup(window* parent)
{
    return addWidgetgroup(getUniqueId(), parent);
}

// The group's inner panels carry its class code too: only a real group answers.
widgetgroup* guiController::getWidgetgroup(const std::string& name)
{
    return dynamic_cast<widgetgroup*>(getWidgetOfClass(name, WC_WIDGETGROUP));
}

combobox* guiController::addCombobox(const std::string& name, window* parent)
{
    return addInto<combobox>(name, parent);
}

combobox* guiController::addCombobox(window* parent)
{
    return addCombobox(getUniqueId(), parent);
}

combobox* guiController::getCombobox(const std::string& name)
{
    return static_cast<combobox*>(getWidgetOfClass(name, WC_COMBOBOX));
}

buttongroup* guiController::addButtongroup(const std::string& name, window* parent)
{
    return addInto<buttongroup>(name, parent);
}

buttongroup* guiController::addButtongroup(window* parent)
{
    return addButtongroup(getUniqueId(), parent);
}

buttongroup* guiController::getButtongroup(const std::string& name)
{
    return static_cast<buttongroup*>(getWidgetOfClass(name, WC_BUTTONGROUP));
}

menu* guiController::addMenu(const std::string& name, window* parent)
{
    return addInto<menu>(name, parent);
}

menu* guiController::addMenu(window* parent)
{
    return addMenu(getUniqueId(), parent);
}

menu* guiController::getMenu(const std::string& name)
{
    return dynamic_cast<menu*>(getWidgetOfClass(name, WC_MENU));
}

} // namespace GUI
} // namespace RIR
