// The factories and typed lookups of the container classes.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/winMain.h"

namespace RIR
{
namespace GUI
{

toolbox* guiController::addToolbox(const std::string& name, window* parent)
{
    return addInto<toolbox>(name, parent);
}

toolbox* guiController::addToolbox(window* parent)
{
    return addToolbox(getUniqueId(), parent);
}

toolbox* guiController::getToolbox(const std::string& name)
{
    return static_cast<toolbox*>(getWidgetOfClass(name, WC_TOOLBOX));
}

tab* guiController::addTab(const std::string& name, window* parent)
{
    return addInto<tab>(name, parent);
}

tab* guiController::addTab(window* parent)
{
    return addTab(getUniqueId(), parent);
}

tab* guiController::getTab(const std::string& name)
{
    return static_cast<tab*>(getWidgetOfClass(name, WC_TAB));
}

treeview* guiController::addTreeview(const std::string& name, window* parent)
{
    return addInto<treeview>(name, parent);
}

treeview* guiController::addTreeview(window* parent)
{
    return addTreeview(getUniqueId(), parent);
}

treeview* guiController::getTreeview(const std::string& name)
{
    return static_cast<treeview*>(getWidgetOfClass(name, WC_TREEVIEW));
}

} // namespace GUI
} // namespace RIR
