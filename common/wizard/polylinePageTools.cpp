#include "common/wizard/polylinePageTools.h"

#include "common/frame/applicationInterface.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"

using namespace RIR;
using L = GUI::layout;

namespace
{
// Text 4 carries the measures tool's "Clear all measures"; a page clears one line.
const unsigned TOOLTIP_CLEAR = 224, TOOLTIP_UNDO = 5, TOOLTIP_REDO = 6;
} // namespace

bool addHalfPage(GUI::guiController* gui, GUI::window* parent, gwAppWindowInterface* page, bool rightSide)
{
    if (!gui || gui->addWidget(page, parent) != page)
        return false;
    page->layout.setWidthSizeLayout(L::WSL_HALF, 0.0f, false);
    page->layout.setHeightSizeLayout(L::HSL_FILL, 0.0f, false);
    page->layout.place(rightSide ? L::HA_RIGHT : L::HA_LEFT, 0.0f, L::VA_CENTER, 0.0f);
    return true;
}

bool polylinePageTools::load(GUI::guiController* gui, gwAppWindowInterface* page, const std::string& descriptor,
                             const std::string& prefix, bool rightSide)
{
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(page), prefix, true))
        return false;
    group = gui->getWidgetgroup(prefix + "gWidgetgroupTools");
    clear = gui->getItem(prefix + "gClear");
    undo = gui->getItem(prefix + "gUndo");
    redo = gui->getItem(prefix + "gRedo");
    if (!group || !clear || !undo || !redo)
        return false;
    group->layout.place(rightSide ? L::HA_RIGHT : L::HA_LEFT, 0.0f, L::VA_TOP, 0.0f);
    group->setShadow(static_cast<GUI::WIDGET_SHADOW>(3));
    group->visible.connect(&page->visible, true);
    return true;
}

void polylinePageTools::setTexts(const applicationInterface* app) const
{
    if (!app || !clear)
        return;
    const unsigned tips[3] = {TOOLTIP_CLEAR, TOOLTIP_UNDO, TOOLTIP_REDO};
    GUI::item* items[3] = {clear, undo, redo};
    for (int i = 0; i < 3; ++i)
    {
        items[i]->setCaption(L"", false);
        items[i]->setToolTip(app->getTranslation(tips[i]));
        items[i]->refresh();
    }
    group->refresh();
}
