// What the side-by-side polyline pages of a step share: a page window laid over the left or right half
// of its step, and its Clear, Undo and Redo row loaded from a descriptor, placed at the page's outer top
// corner, shown with the page and given its tooltips.
#pragma once

#include <string>

class applicationInterface;
class gwAppWindowInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class widgetgroup;
class window;
} // namespace GUI
} // namespace RIR

// page handed to gui as a child of parent over its left or right half; the GUI owns page from here on,
// also when it refuses it (false).
bool addHalfPage(RIR::GUI::guiController* gui, RIR::GUI::window* parent, gwAppWindowInterface* page, bool rightSide);

struct polylinePageTools
{
    // descriptor loaded into page under prefix, its "gWidgetgroupTools" with "gClear", "gUndo" and "gRedo"
    // looked up, the row placed and following the page's visibility. False when a widget is missing.
    bool load(RIR::GUI::guiController* gui, gwAppWindowInterface* page, const std::string& descriptor,
              const std::string& prefix, bool rightSide);
    // No captions; the tooltips Clear (224), Undo (5) and Redo (6). Nothing before load.
    void setTexts(const applicationInterface* app) const;

    RIR::GUI::widgetgroup* group = nullptr;
    RIR::GUI::item* clear = nullptr;
    RIR::GUI::item* undo = nullptr;
    RIR::GUI::item* redo = nullptr;
};
