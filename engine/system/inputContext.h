// The input state of one engine window: the 256 key fields, the mouse buttons and drags, the widgets the
// mouse is over, and the queue of input events that the GUI hands to widgets at its next update.
#pragma once

#include "engine/system/field.h"
#include "engine/system/inputEvent.h"
#include "engine/system/sharedPointer.h"

#include <list>
#include <utility>

namespace RIR
{
namespace SYSTEM
{

class application;

namespace INPUT
{

typedef std::list<std::pair<EVENT_TYPE, sharedPointer<inputEvent>>> inputEventQueue;

class inputContext
{
public:
    inputContext();
    virtual ~inputContext();
    inputContext(const inputContext&) = delete;
    inputContext& operator=(const inputContext&) = delete;

    // Empties the queue, forgets buttons, drags, mouse and widgets, then sets every key field to false
    // (each notifying).
    void clear();

    // Key fields that are true.
    unsigned int getKeyDownCount() const;
    bool isMouseLeftButtonDown() const { return leftDown; }
    bool isMouseMiddleButtonDown() const { return middleDown; }
    bool isMouseRightButtonDown() const { return rightDown; }
    bool isMouseLeftButtonDrag() const { return leftDrag; }
    bool isMouseMiddleButtonDrag() const { return middleDrag; }
    bool isMouseRightButtonDrag() const { return rightDrag; }
    // The last mouse position seen, client pixels with y from the bottom.
    float getMouseX() const { return mouseX; }
    float getMouseY() const { return mouseY; }
    // The button presses the window procedure has read since the context was made, double clicks among
    // them (clear keeps the count).
    unsigned getPressCount() const { return presses; }
    // What became of the last left press, for the widget map: the press count it came with, its kind
    // ("click", "double", "dragged" for a drag that ended off the widget it began on, "held" for a press
    // while the button was still down, which gives no press event) and the widget it went to, if any.
    struct leftPressRecord
    {
        unsigned press = 0;
        const char* kind = "-";
        const GUI::widget* widget = nullptr;
    };
    const leftPressRecord& getLastLeftPress() const { return lastLeftPress; }
    // The toggle state of the keyboard's Caps Lock and Num Lock.
    bool isCapsLockOn();
    bool isNumLockOn();

    // Indexed by virtual-key code; true while the key is down.
    field<bool> keys[256];
    // A widget being destroyed: its queued events go, those it passed on keep going without it, and
    // it is no longer the hovered, pressed or dragged widget.
    void forgetWidget(GUI::widget* gone);

    // Events in arrival order, drained by the GUI's update.
    inputEventQueue events;

private:
    // The window procedure keeps the state below.
    friend class SYSTEM::application;

    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    bool leftDrag = false;
    bool middleDrag = false;
    bool rightDrag = false;
    float lastDragX = 0.0f;
    float lastDragY = 0.0f;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    unsigned presses = 0;
    leftPressRecord lastLeftPress;
    GUI::widget* hovered = nullptr;
    GUI::widget* dragWidget = nullptr;
    GUI::widget* pressed = nullptr;
};

} // namespace INPUT
} // namespace SYSTEM
} // namespace RIR
