#include "engine/gui/guiController.h"
#include "engine/gui/canvas.h"
#include "engine/gui/item.h"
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

} // namespace GUI
} // namespace RIR
