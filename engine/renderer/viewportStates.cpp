#include "engine/renderer/viewportStates.h"

#include "engine/renderer/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

namespace
{

// Rectangles are worked on in 64 bits, so that no sum of two ints can overflow.
struct rect64
{
    long long x, y, w, h;
};

int clampToInt(long long v)
{
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int clampToInt(double v)
{
    if (!(v >= double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (v > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

rect64 defined(const stateRectangle& r)
{
    return {r.rectX.cV(), r.rectY.cV(), r.rectWidth.cV(), r.rectHeight.cV()};
}

rect64 computed(const stateRectangle& r)
{
    return {r.pixelX.cV(), r.pixelY.cV(), r.pixelWidth.cV(), r.pixelHeight.cV()};
}

// Clips r to parent: a rectangle starting left of (below) the parent's is cut at its left (bottom)
// edge, one starting right of (above) it is refused, and the far edges are pulled in to the parent's.
// A rectangle wholly left of or below the parent's comes out with a negative size.
bool clipTo(rect64& r, const rect64& parent)
{
    if (r.x < parent.x)
    {
        r.w -= parent.x - r.x;
        r.x = parent.x;
    }
    else if (r.x > parent.x + parent.w)
        return false;
    if (r.y < parent.y)
    {
        r.h -= parent.y - r.y;
        r.y = parent.y;
    }
    else if (r.y > parent.y + parent.h)
        return false;
    if (r.x + r.w > parent.x + parent.w)
        r.w = parent.x + parent.w - r.x;
    if (r.y + r.h > parent.y + parent.h)
        r.h = parent.y + parent.h - r.y;
    return true;
}

// A negative width, else a negative height, becomes 0 and refuses the rectangle.
bool refuseNegativeSize(rect64& r)
{
    if (r.w < 0)
    {
        r.w = 0;
        return false;
    }
    if (r.h < 0)
    {
        r.h = 0;
        return false;
    }
    return true;
}

// The scissor never starts left of or below the window.
bool moveIntoWindow(rect64& r)
{
    r.x = std::max<long long>(r.x, 0);
    r.y = std::max<long long>(r.y, 0);
    return refuseNegativeSize(r);
}

// Stores r as the computed rectangle and answers ok. A size that is still negative (on a refusal)
// is stored as 0.
bool storeComputed(stateRectangle& target, rect64 r, bool ok)
{
    target.pixelX.setValue(clampToInt(r.x));
    target.pixelY.setValue(clampToInt(r.y));
    target.pixelWidth.setValue(clampToInt(std::max<long long>(r.w, 0)));
    target.pixelHeight.setValue(clampToInt(std::max<long long>(r.h, 0)));
    return ok;
}

} // namespace

SYSTEM::field<int> stateRectangle::*const stateRectangle::members[8] = {
    &stateRectangle::rectX,      &stateRectangle::rectY,       &stateRectangle::rectWidth,
    &stateRectangle::rectHeight, &stateRectangle::pixelX,      &stateRectangle::pixelY,
    &stateRectangle::pixelWidth, &stateRectangle::pixelHeight,
};

void stateRectangle::setRectangle(int x, int y, int width, int height)
{
    rectX.setValue(x);
    rectY.setValue(y);
    rectWidth.setValue(width);
    rectHeight.setValue(height);
    pixelX.setValue(x);
    pixelY.setValue(y);
    pixelWidth.setValue(width);
    pixelHeight.setValue(height);
}

void stateRectangle::cloneRectangle(stateRectangle& target) const
{
    for (SYSTEM::field<int> stateRectangle::*member : members)
        (target.*member).setValue((this->*member).cV());
}

viewportstate::viewportstate(int x, int y, int width, int height, bool clipToParent_,
                             VIEWPORT_TYPE viewportType_)
{
    set(x, y, width, height, clipToParent_, viewportType_);
}

void viewportstate::set(int x, int y, int width, int height, bool clipToParent_, VIEWPORT_TYPE viewportType_)
{
    setRectangle(x, y, width, height);
    clipToParent.setValue(clipToParent_);
    viewportType = viewportType_;
}

void viewportstate::clone(viewportstate& target) const
{
    cloneRectangle(target);
    cloneField(clipToParent, target.clipToParent);
    target.viewportType = viewportType;
}

float viewportstate::getAspectRatio() const
{
    return static_cast<float>(pixelWidth.cV()) / static_cast<float>(pixelHeight.cV());
}

bool viewportstate::computeSize(const viewportstate& parent)
{
    rect64 r = defined(*this);
    if (viewportType != VIEWPORT_AS_DEFINED)
    {
        // w * 9/16 rounded, centred vertically in the defined rectangle.
        const long long h = clampToInt(std::trunc(double(r.w) * 9.0 * 0.0625 + 0.5));
        r.y = clampToInt(std::trunc(double(r.y) + double(r.h - h) * 0.5));
        r.h = h;
    }
    if (!refuseNegativeSize(r))
        return storeComputed(*this, r, false);
    if (!clipToParent.cV())
        return storeComputed(*this, r, true);
    if (!clipTo(r, computed(parent)))
        return storeComputed(*this, r, false);
    return storeComputed(*this, r, refuseNegativeSize(r));
}

bool viewportstate::computeSize(const renderer& render)
{
    return computeSize(render.getCurrentViewportState());
}

scissorstate::scissorstate(int x, int y, int width, int height, bool scissorEnable_, bool clipToParent_)
{
    set(x, y, width, height, scissorEnable_, clipToParent_);
}

void scissorstate::set(int x, int y, int width, int height, bool scissorEnable_, bool clipToParent_)
{
    setRectangle(x, y, width, height);
    scissorEnable.setValue(scissorEnable_);
    clipToParent.setValue(clipToParent_);
}

void scissorstate::clone(scissorstate& target) const
{
    cloneRectangle(target);
    cloneField(clipToParent, target.clipToParent);
    cloneField(scissorEnable, target.scissorEnable);
}

void scissorstate::toPoint4i(MATH::point4<int>& out) const
{
    out = MATH::point4<int>(rectX.cV(), rectY.cV(), rectWidth.cV(), rectHeight.cV());
}

bool scissorstate::computeSize(const scissorstate& parent)
{
    rect64 r = defined(*this);
    if (!moveIntoWindow(r))
        return storeComputed(*this, r, false);
    if (!clipToParent.cV())
        return storeComputed(*this, r, true);
    if (!clipTo(r, computed(parent)))
        return storeComputed(*this, r, false);
    return storeComputed(*this, r, moveIntoWindow(r));
}

bool scissorstate::computeSize(const renderer& render)
{
    return computeSize(render.getCurrentScissorState());
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
