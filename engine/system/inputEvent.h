// Input events of engine windows: the event kinds, the queued event record, dropped files and the
// mouse-transform argument. Positions are client pixels, x from the left, y upward from the bottom.
#pragma once

#include "platform/fileFindData.h"

#include <string>

namespace RIR
{
namespace GUI
{
class widget;
}

namespace SYSTEM
{
namespace INPUT
{

enum EVENT_TYPE : int
{
    EVENT_MOUSE_MOVE_ENTER = 0,
    EVENT_MOUSE_MOVE = 1,
    EVENT_MOUSE_MOVE_LEAVE = 2,
    EVENT_MOUSE_MOVE_ENTER_PRESSED = 3,
    EVENT_MOUSE_MOVE_PRESSED = 4,
    EVENT_MOUSE_MOVE_LEAVE_PRESSED = 5,
    EVENT_MOUSE_LEFT_DRAG_BEGIN = 6,
    EVENT_MOUSE_LEFT_DRAG = 7,
    EVENT_MOUSE_LEFT_DRAG_END = 8,
    EVENT_MOUSE_MIDDLE_DRAG_BEGIN = 9,
    EVENT_MOUSE_MIDDLE_DRAG = 10,
    EVENT_MOUSE_MIDDLE_DRAG_END = 11,
    EVENT_MOUSE_RIGHT_DRAG_BEGIN = 12,
    EVENT_MOUSE_RIGHT_DRAG = 13,
    EVENT_MOUSE_RIGHT_DRAG_END = 14,
    EVENT_MOUSE_LEFT_DOWN = 15,
    EVENT_MOUSE_LEFT_UP = 16,
    EVENT_MOUSE_LEFT_CLICK = 17,
    EVENT_MOUSE_LEFT_DOUBLE_CLICK = 18,
    EVENT_MOUSE_RIGHT_DOWN = 19,
    EVENT_MOUSE_RIGHT_UP = 20,
    EVENT_MOUSE_RIGHT_CLICK = 21,
    EVENT_MOUSE_RIGHT_DOUBLE_CLICK = 22,
    EVENT_MOUSE_MIDDLE_DOWN = 23,
    EVENT_MOUSE_MIDDLE_UP = 24,
    EVENT_MOUSE_MIDDLE_CLICK = 25,
    EVENT_MOUSE_MIDDLE_DOUBLE_CLICK = 26,
    EVENT_MOUSE_WHEEL = 27,
    EVENT_FOCUS_ENTER = 28,
    EVENT_FOCUS_LEAVE = 29,
    EVENT_KEY_DOWN = 30,
    EVENT_KEY_CHAR = 31,
    EVENT_KEY_UP = 32,
    EVENT_CHECKED = 33,
    EVENT_UNCHECKED = 34,
    EVENT_CAPTION_CHANGE = 35,
    EVENT_FONT_CHANGE = 36,
    EVENT_ITEM_SELECT = 37,
    EVENT_ITEM_DESELECT = 38,
    EVENT_VALUE_CHANGE = 39,
    EVENT_WIDGET_DESTROY = 40,
    EVENT_MENU_BEFORE_SHOW = 41,
    EVENT_TAB_CHANGE = 42,
    EVENT_ITEM_RENAME_BEGIN = 43,
    EVENT_ITEM_RENAME = 44,
    EVENT_TOOLBOX_TOGGLE = 45,
    EVENT_TOOLTIP_SHOW = 46,
    EVENT_NONE = 47,
};

class inputEvent
{
public:
    inputEvent() = default;
    inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget);
    inputEvent(EVENT_TYPE type, float x, float y, float dx, float dy, float wheel);
    inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget, float x, float y, float dx,
               float dy, float wheel);
    inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget, int key, int character);
    inputEvent(const inputEvent& other) = default;
    explicit inputEvent(const inputEvent* other);
    inputEvent& operator=(const inputEvent& other) = default;
    virtual ~inputEvent() = default;

    EVENT_TYPE type = EVENT_NONE;
    GUI::widget* widget = nullptr;
    GUI::widget* secondWidget = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float dx = 0.0f; // drag events only
    float dy = 0.0f;
    float wheel = 0.0f; // wheel steps
    int key = 0;        // virtual-key code of key down and up
    int character = 0;  // code point of character events
};

class dropFileEvent
{
public:
    dropFileEvent() = default;
    dropFileEvent(GUI::widget* widget, GUI::widget* secondWidget);
    dropFileEvent(GUI::widget* widget, GUI::widget* secondWidget, float x, float y, std::string fileName,
                  std::string extension, bool folder, void* findHandle, PLATFORM::WIN32_FIND_DATAA findData);
    explicit dropFileEvent(const dropFileEvent* other);
    virtual ~dropFileEvent() = default;

    GUI::widget* widget = nullptr;
    GUI::widget* secondWidget = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    std::string fileName;  // full path of the dropped file or folder
    std::string extension; // with its dot; empty when none
    bool folder = false;
    // The find data are read straight from the file system, so there is no search to keep open: null.
    void* findHandle = nullptr;
    PLATFORM::WIN32_FIND_DATAA findData;
};

class transformMouseEvent
{
public:
    transformMouseEvent() = default;
    transformMouseEvent(GUI::widget* widget, float x, float y) : widget(widget), x(x), y(y) {}
    virtual ~transformMouseEvent() = default;

    GUI::widget* widget = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace INPUT
} // namespace SYSTEM
} // namespace RIR
