#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"

#include <atomic>

namespace RIR
{
namespace GUI
{

namespace
{

widget* asWidget(SYSTEM::linker* l)
{
    return dynamic_cast<widget*>(l);
}

} // namespace

widget* widget::getParent() const
{
    return dynamic_cast<widget*>(const_cast<SYSTEM::linker*>(getFrontMaster()));
}

widget* widget::desktop() const
{
    guiController* gui = getGuiController();
    return gui ? gui->getDesktop() : nullptr;
}

std::uint64_t widget::nextWalk()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool widget::noteJoined(SYSTEM::linker* slave, bool added)
{
    if (widget* w = added ? asWidget(slave) : nullptr)
        w->walkJoined = nextWalk();
    return added;
}

bool widget::addSlave(SYSTEM::linker* slave)
{
    return noteJoined(slave, SYSTEM::linker::addSlave(slave));
}

bool widget::addSlaveBefore(SYSTEM::linker* slave, SYSTEM::linker* reference)
{
    return noteJoined(slave, SYSTEM::linker::addSlaveBefore(slave, reference));
}

bool widget::addSlaveAfter(SYSTEM::linker* slave, SYSTEM::linker* reference)
{
    return noteJoined(slave, SYSTEM::linker::addSlaveAfter(slave, reference));
}

template <class Link> widget* widget::connectWith(widget* parent, Link link)
{
    widget* canvasBefore = isTopMost() ? isChildOfClassId(WC_CANVAS) : nullptr;
    // Refused before detaching: a widget under itself would make the tree a cycle.
    if (parent == this || parent->isChildOf(this))
        return nullptr;
    SYSTEM::linker::disconnectFromAllMaster();
    if (!link())
        return nullptr;
    moveTopMost(canvasBefore);
    invalidate();
    return this;
}

widget* widget::connect(widget* parent, bool linkValue)
{
    widget* root = desktop();
    if (!root)
        return nullptr;
    invalidate();
    refresh();
    if (!parent)
    {
        if (root != this)
            connect(root, true);
        return nullptr;
    }
    return connectWith(parent, [&] { return SYSTEM::linker::connectTo(parent, linkValue) != nullptr; });
}

widget* widget::connect(const std::string& parentName, bool linkValue)
{
    guiController* gui = getGuiController();
    return connect(gui ? gui->getWidget(parentName) : nullptr, linkValue);
}

widget* widget::connectBeside(widget* parent, widget* sibling, bool linkValue, bool after)
{
    invalidate();
    refresh();
    if (!parent || !sibling)
    {
        if (widget* root = desktop())
            if (root != this)
                connect(root, true);
        return nullptr;
    }
    return connectWith(parent, [&] {
        return (after ? SYSTEM::linker::connectToAfter(parent, sibling, linkValue)
                      : SYSTEM::linker::connectToBefore(parent, sibling, linkValue)) != nullptr;
    });
}

widget* widget::connectBefore(widget* parent, widget* sibling, bool linkValue)
{
    return connectBeside(parent, sibling, linkValue, false);
}

widget* widget::connectBefore(const std::string& parentName, const std::string& siblingName, bool linkValue)
{
    guiController* gui = getGuiController();
    return connectBefore(gui ? gui->getWidget(parentName) : nullptr, gui ? gui->getWidget(siblingName) : nullptr,
                         linkValue);
}

widget* widget::connectAfter(widget* parent, widget* sibling, bool linkValue)
{
    return connectBeside(parent, sibling, linkValue, true);
}

widget* widget::connectAfter(const std::string& parentName, const std::string& siblingName, bool linkValue)
{
    guiController* gui = getGuiController();
    return connectAfter(gui ? gui->getWidget(parentName) : nullptr, gui ? gui->getWidget(siblingName) : nullptr,
                        linkValue);
}

template <class Leave> void widget::leaveParent(Leave leave)
{
    widget* canvasBefore = isTopMost() ? isChildOfClassId(WC_CANVAS) : nullptr;
    leave();
    // Canvases are roots of their own.
    widget* root = desktop();
    if (!isConnected() && root && root != this && widgetClass != WC_CANVAS)
        SYSTEM::linker::connectTo(root, true);
    moveTopMost(canvasBefore);
    invalidate();
}

void widget::disconnect()
{
    leaveParent([this] { SYSTEM::linker::disconnect(true); });
}

void widget::disconnect(SYSTEM::linker* parent)
{
    leaveParent([this, parent] { SYSTEM::linker::disconnect(parent, true); });
}

void widget::disconnectFromAllMaster()
{
    leaveParent([this] { SYSTEM::linker::disconnectFromAllMaster(); });
}

void widget::moveTopMost(widget* canvasBefore)
{
    if (!isTopMost())
        return;
    widget* canvasAfter = isChildOfClassId(WC_CANVAS);
    if (canvasAfter == canvasBefore)
        return;
    if (canvasBefore)
        static_cast<canvas*>(canvasBefore)->eraseTopMost(this);
    if (canvasAfter)
        static_cast<canvas*>(canvasAfter)->insertTopMost(this);
}

void widget::getChild(WIDGET_CLASS cls, std::vector<widget*>& out)
{
    out.clear();
    for (int i = 0; i < getSlavesCount(); i++)
        if (widget* w = asWidget(getSlaveAtIndex(i)); w && w->widgetClass == cls)
            out.push_back(w);
}

widget* widget::isChildOfClassId(WIDGET_CLASS cls) const
{
    for (int i = 0; i < getMastersCount(); i++)
    {
        widget* m = asWidget(const_cast<SYSTEM::linker*>(getMasterAtIndex(i)));
        if (!m)
            continue;
        if (m->widgetClass == cls)
            return m;
        if (widget* found = m->isChildOfClassId(cls))
            return found;
    }
    return nullptr;
}

widget* widget::getChildBelowMouse(float x, float y) const
{
    for (int i = getSlavesCount() - 1; i >= 0; i--)
    {
        widget* child = asWidget(const_cast<SYSTEM::linker*>(getSlaveAtIndex(i)));
        if (!child || !child->isInFocus(x, y))
            continue;
        if (widget* inner = child->getChildBelowMouse(x, y))
            return inner;
        if (child->hasFlag(WFLAGS_MOUSE_TARGET))
            return child;
    }
    return nullptr;
}

widget* widget::getChildAt(float x, float y)
{
    for (int i = getSlavesCount() - 1; i >= 0; i--)
    {
        widget* child = asWidget(getSlaveAtIndex(i));
        if (!child || !child->isInRect(x, y) || !child->enabled.cV() || !child->visible.cV())
            continue;
        if (widget* inner = child->getChildAt(x, y))
            return inner;
        if (child->hasFlag(WFLAGS_MOUSE_TARGET) && !child->isPrivate())
            return child;
    }
    return nullptr;
}

bool widget::isInFocus(float x, float y)
{
    return visible.cV() && (enabled.cV() || isFlagSkipDisabled()) && isInRect(x, y);
}

bool widget::isEnabled() const
{
    for (const widget* w = this; w; w = w->getParent())
        if (!w->enabled.cV())
            return false;
    return true;
}

bool widget::isVisible() const
{
    for (const widget* w = this; w; w = w->getParent())
        if (!w->visible.cV())
            return false;
    return true;
}

void widget::setTopMost(bool on)
{
    if (on == isTopMost())
        return;
    setFlag(WFLAGS_TOPMOST, on);
    canvas* layer = static_cast<canvas*>(isChildOfClassId(WC_CANVAS));
    if (!layer)
        return;
    if (on)
        layer->insertTopMost(this);
    else
        layer->eraseTopMost(this);
}

bool widget::raiseInParent()
{
    widget* parent = getParent();
    if (!hasFlag(WFLAGS_RAISABLE) || !parent || parent->getBackSlave() == this ||
        parent->widgetClass == WC_WIDGETGROUP || parent->widgetClass == WC_MENU)
        return false;
    // A raised widget keeps its turn in a walk over its parent's children.
    const std::uint64_t joined = walkJoined;
    parent->removeSlave(this);
    parent->addSlave(this);
    walkJoined = joined;
    return true;
}

void widget::gotoInFirstPlane()
{
    for (widget* w = this; w; w = w->getParent())
        w->raiseInParent();
}

void widget::gotoInFirstPlaneNextRender()
{
    if (guiController* gui = getGuiController())
        gui->raiseNextRender(this);
}

} // namespace GUI
} // namespace RIR
