// An on-screen text log: a panel holding a rich text box, fed with coloured texts from any thread
// through a locked queue and shown on the window's update, so the text box is touched only on the main
// thread. Texts appended before init are dropped.
#pragma once

#include "engine/core/color.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"
#include "engine/system/mutex.h"

#include <list>
#include <string>
#include <utility>

namespace RIR
{
namespace RENDERING
{
class renderingContext;
}
namespace SYSTEM
{
class updateContext;
}
namespace GUI
{
class guiController;
class richtextbox;
class widget;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class console
{
public:
    console();
    virtual ~console() = default;
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // A 250 x 200 white panel at the top left of window, holding an empty text box of at most 250 lines.
    bool init(RIR::GUI::guiController* controller, RIR::GUI::widget* window);

    // Exactly "\n" appends an empty line; any other text becomes a run in the current colour on the
    // current line. Main thread only.
    console& operator<<(const std::wstring& text);
    console& operator<<(const wchar_t* text);
    console& operator<<(unsigned int value);
    console& operator<<(int value);
    console& operator<<(float value);
    console& operator<<(double value);

    // Any thread: queue a text (pointed to by text: a std::wstring) in black, or in the given colour.
    void delegateConsole(void* text);
    void delegateConsoleEx(const std::wstring& text, const RIR::CORE::color& colour);

    // Main thread: shows the queued texts in order, each in its colour, and fits the text box.
    virtual void updateWidget(RIR::RENDERING::renderingContext* context, RIR::SYSTEM::updateContext* update);
    void clear();

    RIR::GUI::widgetgroup* getClientArea() { return clientArea; }
    const RIR::GUI::widgetgroup* getClientArea() const { return clientArea; }
    RIR::GUI::richtextbox* getTextBox() const { return textBox; }

    RIR::SYSTEM::field<RIR::CORE::color> currentColor;

private:
    template <class T> console& appendFormatted(T value);

    std::list<std::pair<std::wstring, RIR::CORE::color>> queue;
    RIR::SYSTEM::mutex queueMutex;
    RIR::GUI::widgetgroup* clientArea = nullptr;
    RIR::GUI::richtextbox* textBox = nullptr;
    RIR::SYSTEM::flags<int> flags;
};
