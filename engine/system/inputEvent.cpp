#include "engine/system/inputEvent.h"

#include <utility>

namespace RIR
{
namespace SYSTEM
{
namespace INPUT
{

inputEvent::inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget)
    : type(type), widget(widget), secondWidget(secondWidget)
{
}

inputEvent::inputEvent(EVENT_TYPE type, float x, float y, float dx, float dy, float wheel)
    : type(type), x(x), y(y), dx(dx), dy(dy), wheel(wheel)
{
}

inputEvent::inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget, float x, float y,
                       float dx, float dy, float wheel)
    : type(type), widget(widget), secondWidget(secondWidget), x(x), y(y), dx(dx), dy(dy), wheel(wheel)
{
}

inputEvent::inputEvent(EVENT_TYPE type, GUI::widget* widget, GUI::widget* secondWidget, int key,
                       int character)
    : type(type), widget(widget), secondWidget(secondWidget), key(key), character(character)
{
}

inputEvent::inputEvent(const inputEvent* other) : inputEvent(*other) {}

dropFileEvent::dropFileEvent(GUI::widget* widget, GUI::widget* secondWidget)
    : widget(widget), secondWidget(secondWidget)
{
}

dropFileEvent::dropFileEvent(GUI::widget* widget, GUI::widget* secondWidget, float x, float y,
                             std::string fileName, std::string extension, bool folder, void* findHandle,
                             PLATFORM::WIN32_FIND_DATAA findData)
    : widget(widget), secondWidget(secondWidget), x(x), y(y), fileName(std::move(fileName)),
      extension(std::move(extension)), folder(folder), findHandle(findHandle), findData(findData)
{
}

dropFileEvent::dropFileEvent(const dropFileEvent* other) : dropFileEvent(*other) {}

} // namespace INPUT
} // namespace SYSTEM
} // namespace RIR
