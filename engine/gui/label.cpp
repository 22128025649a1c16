#include "engine/gui/label.h"

namespace RIR
{
namespace GUI
{

label::label(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_LABEL;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    setIdFont("ID_FONT1", false);
    setCaption(std::wstring(L"label"), false);
    setRect2D(0.0f, 0.0f, 100.0f, 24.0f);
    setjustColor(WCC_CUSTOM_WIDGET);
}

bool label::config()
{
    setCaptionAutosize(getCaption(), true);
    invalidate();
    return true;
}

void label::render(RENDERING::renderingContext* ctx)
{
    widget::render(ctx);
    renderText();
}

} // namespace GUI
} // namespace RIR
