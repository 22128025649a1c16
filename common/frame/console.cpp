#include "common/frame/console.h"

#include "engine/gui/guiController.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/widgetgroup.h"

#include <limits>
#include <sstream>

using namespace RIR;

namespace
{

// Text was added since the last fitting of the text box.
const int TEXT_ADDED = std::numeric_limits<int>::min();
const char* const CONSOLE_FONT = "ID_FONT1";
const unsigned long WAIT_FOREVER = 0xFFFFFFFFul;

} // namespace

console::console() : currentColor(CORE::color(0, 0, 0, 255)), queueMutex(true)
{
}

bool console::init(GUI::guiController* controller, GUI::widget* window)
{
    if (!controller || !window)
        return false;
    clientArea = controller->addWidgetgroup();
    textBox = controller->addRichtextbox();
    if (!clientArea || !textBox)
        return false;
    clientArea->connect(window, true);
    clientArea->setOrientation(GUI::widgetgroup::VERTICAL);
    clientArea->setAutoResizeWidget(true);
    clientArea->setShadow(GUI::WIDGET_SHADOW(2));
    clientArea->setColorNormal(CORE::color(255, 255, 255, 255));
    clientArea->setRect2D(0, 0, 250, 200);
    clientArea->addWidget(textBox);
    textBox->setInterline(0.0f);
    textBox->maxLines.setValue(250);
    textBox->clearCaption();
    return true;
}

console& console::operator<<(const std::wstring& text)
{
    // Before init there is no text box to write to.
    if (!textBox)
        return *this;
    if (text == L"\n")
        textBox->appendBreakLine(CONSOLE_FONT);
    else
        textBox->append(text, currentColor.cV(), CONSOLE_FONT);
    flags.setFlag(TEXT_ADDED);
    return *this;
}

console& console::operator<<(const wchar_t* text)
{
    return *this << std::wstring(text ? text : L"");
}

template <class T> console& console::appendFormatted(T value)
{
    std::wostringstream formatted;
    formatted << value;
    return *this << formatted.str();
}

console& console::operator<<(unsigned int value)
{
    return appendFormatted(value);
}

console& console::operator<<(int value)
{
    return appendFormatted(value);
}

console& console::operator<<(float value)
{
    return appendFormatted(value);
}

console& console::operator<<(double value)
{
    return appendFormatted(value);
}

void console::delegateConsole(void* text)
{
    if (text)
        delegateConsoleEx(*static_cast<const std::wstring*>(text), CORE::color(0, 0, 0, 255));
}

void console::delegateConsoleEx(const std::wstring& text, const CORE::color& colour)
{
    std::pair<std::wstring, CORE::color> entry(text, colour);
    queueMutex.wait(WAIT_FOREVER);
    queue.push_back(std::move(entry));
    queueMutex.release();
}

void console::updateWidget(RENDERING::renderingContext*, SYSTEM::updateContext*)
{
    std::list<std::pair<std::wstring, CORE::color>> shown;
    queueMutex.wait(WAIT_FOREVER);
    shown.swap(queue);
    queueMutex.release();
    if (!textBox)
        return;
    for (const auto& entry : shown)
    {
        currentColor.setValue(entry.second);
        *this << entry.first;
    }
    if (flags.isFlagSet(TEXT_ADDED))
    {
        flags.clearFlag(TEXT_ADDED);
        float width = 0.0f, height = 0.0f;
        textBox->getVirtualSize(width, height);
        textBox->setHeight(height);
        textBox->refresh();
        clientArea->refresh();
        clientArea->setScrollValue(0.0f);
    }
}

void console::clear()
{
    if (textBox)
        textBox->clearCaption();
}
