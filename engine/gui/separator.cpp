#include "engine/gui/separator.h"

namespace RIR
{
namespace GUI
{

namespace
{

const float THICKNESS = 16.0f;
const float LONGEST = 65536.0f;

} // namespace

separator::separator(SYSTEM::winBase* window) : panel(window)
{
    widgetClass = WC_SEPARATOR;
    setjustColor(WCC_SEPARATOR);
    setFlag(WFLAGS_SHADOW_ENABLED, false);
    setFlag(WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
    size = MATH::point3<float>(100.0f, THICKNESS, 1.0f);
}

bool separator::config()
{
    setShadow(shadow);
    setOrientation(WO_DEFAULT);
    return true;
}

void separator::setOrientation(WIDGET_ORIENTATION o)
{
    widget::setOrientation(o);
    const bool horizontal = o == WO_DEFAULT;
    adjustUV(horizontal ? 64.0f : 80.0f, 32.0f);
    setFlag(WFLAGS_FIXED_WIDTH, !horizontal);
    setFlag(WFLAGS_FIXED_HEIGHT, horizontal);
    minSize = MATH::point3<float>(THICKNESS, THICKNESS, minSize.z);
    maxSize = MATH::point3<float>(horizontal ? LONGEST : THICKNESS, horizontal ? THICKNESS : LONGEST, maxSize.z);
    if (horizontal)
        setHeight(THICKNESS);
    else
        setWidth(THICKNESS);
    if (size.x < minSize.x || size.x > maxSize.x)
        setWidth(layout::bounded(size.x, minSize.x, maxSize.x));
    if (size.y < minSize.y || size.y > maxSize.y)
        setHeight(layout::bounded(size.y, minSize.y, maxSize.y));
}

void separator::setWidth(float width)
{
    size.x = hasFlag(WFLAGS_FIXED_WIDTH) ? THICKNESS : width;
    sizePositionChanged();
}

void separator::setHeight(float height)
{
    size.y = hasFlag(WFLAGS_FIXED_HEIGHT) ? THICKNESS : height;
    sizePositionChanged();
}

void separator::setSize(float width, float height)
{
    setWidth(width);
    setHeight(height);
    sizePositionChanged();
}

void separator::setRect2D(float x, float y, float width, float height)
{
    position = MATH::point3<float>(x, y, 0.0f);
    setSize(width, height);
}

} // namespace GUI
} // namespace RIR
