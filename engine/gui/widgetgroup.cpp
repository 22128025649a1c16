#include "engine/gui/widgetgroup.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/io/xmlNode.h"

#include <algorithm>
#include <limits>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

// The view and slave panels: plain widgets that carry the group's class code, so that nothing raises
// an entry out of its place in the list.
class groupPart : public widget
{
public:
    explicit groupPart(SYSTEM::winBase* window) : widget(window) { widgetClass = WC_WIDGETGROUP; }
    const std::type_info& holdingClass() const override { return typeid(groupPart); }
};

void place(widget* w, layout::HORIZONTAL_ALIGNMENT h, float hOffset, layout::VERTICAL_ALIGNMENT v, float vOffset)
{
    w->layout.place(h, hOffset, v, vOffset);
}

void sizeBy(widget* w, layout::WIDTH_SIZE_LAYOUT ws, float wOffset, layout::HEIGHT_SIZE_LAYOUT hs, float hOffset)
{
    w->layout.sizeBy(ws, wOffset, hs, hOffset);
}

} // namespace

widgetgroup::widgetgroup(SYSTEM::winBase* window) : panel(window), widgetSpace(5.0f), expandLastWidget(false)
{
    widgetClass = WC_WIDGETGROUP;
    setjustColor(WCC_MENU);
    size = MATH::point3<float>(120.0f, 78.0f, 1.0f);
    shadow = WS_NO_SHADOW;
}

widget* widgetgroup::makePart(guiController& gui, widget* parent)
{
    widget* part = gui.addWidget(new groupPart(window));
    if (!part)
        return nullptr;
    part->setFlag(WFLAGS_PRIVATE, true);
    part->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    part->connect(parent, true);
    part->setRedirect(this);
    sizeBy(part, layout::WSL_FILL, 0.0f, layout::HSL_FILL, 0.0f);
    place(part, layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
    return part;
}

bool widgetgroup::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setShadow(shadow);
    viewPanel = hold(makePart(*gui, this));
    slavePanel = viewPanel ? hold(makePart(*gui, viewPanel)) : nullptr;
    if (!slavePanel)
        return false;
    listOwner = slavePanel;

    scrollBarWidget = hold(gui->add(WC_SCROLLBAR));
    if (!scrollBarWidget)
        scrollBarWidget = hold(gui->add(WC_WIDGET));
    if (!scrollBarWidget)
        return false;
    scrollBarWidget->setFlag(WFLAGS_PRIVATE, true);
    scrollBarWidget->connect(this, true);
    scrollBarWidget->value.setValue(1.0f);
    scrollBarWidget->valueMin.setValue(0.0f);
    scrollBarWidget->valueMax.setValue(1.0f);
    linkToScrollBar();

    for (button** arrow : {&arrowButton0, &arrowButton1})
    {
        *arrow = hold(gui->addButton());
        if (!*arrow)
            return false;
        (*arrow)->setFlag(WFLAGS_PRIVATE, true);
        (*arrow)->setIcon(arrow == &arrowButton0 ? GUI_ARROW_LEFT_ICON : GUI_ARROW_RIGHT_ICON);
        (*arrow)->setSizeIcon(static_cast<int>(arrowSize));
        (*arrow)->setButtonStyle(button::BS_ICON_ONLY);
        (*arrow)->setSize(arrowSize + 4.0f, arrowSize + 4.0f);
        (*arrow)->connect(this, true);
    }
    registerOwnHandler<&widgetgroup::onMouseLeftButtonClickArrow0>(arrowButton0, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&widgetgroup::onMouseLeftButtonClickArrow1>(arrowButton1, EVENT_MOUSE_LEFT_CLICK, this);

    orientation = VERTICAL;
    setFlag(WFLAGS_ORIENTATION_DIRTY, true);
    setEnabledScrollbar(true);
    sizePositionChanged();
    refreshWindow();
    return true;
}

void widgetgroup::forgetReferencesTo(widget* gone)
{
    panel::forgetReferencesTo(gone);
    forgetListOwner(gone);
    forgetAmong(gone, scrollBarWidget, arrowButton0, arrowButton1, viewPanel, slavePanel);
}

bool widgetgroup::openAttrib(IO::XML::xmlElement& e)
{
    panel::openAttrib(e);
    openGroupAttrib(e);
    return true;
}

bool widgetgroup::saveAttrib(IO::XML::xmlElement* e) const
{
    panel::saveAttrib(e);
    saveGroupAttrib(e);
    return true;
}

void widgetgroup::attachDescriptorChild(widget* child, bool nested)
{
    if (!addWidget(child->getId()))
        widget::attachDescriptorChild(child, nested);
}

bool widgetgroup::saveChilds(IO::XML::xmlNode* parent) const
{
    return listwidget::saveChilds(parent);
}

void widgetgroup::openGroupAttrib(IO::XML::xmlElement& e)
{
    int v = 0;
    if (e.queryIntValue("WIDGET_SPACE", v))
        widgetSpace.setValue(static_cast<float>(v));
    if (e.queryIntValue("AUTO_RESIZE_WIDGET", v))
        setAutoResizeWidget(v != 0);
    if (e.queryIntValue("ENABLED_SCROLLBAR", v))
        setEnabledScrollbar(v != 0);
}

void widgetgroup::saveGroupAttrib(IO::XML::xmlElement* e) const
{
    e->setAttribute("WIDGET_SPACE", static_cast<int>(widgetSpace.cV()));
    e->setAttribute("AUTO_RESIZE_WIDGET", autoResizeWidget ? 1 : 0);
    e->setAttribute("ENABLED_SCROLLBAR", enabledScrollbar ? 1 : 0);
}

void widgetgroup::linkToScrollBar()
{
    value.connect(&scrollBarWidget->value, true);
}

// Entries ------------------------------------------------------------------------------------------

std::vector<widget*> widgetgroup::entries()
{
    std::vector<widget*> out;
    for (int i = 0; i < getWidgetsCount(); ++i)
        out.push_back(getWidget(i));
    return out;
}

bool widgetgroup::addWidget(widget* w)
{
    if (!w || !slavePanel)
        return false;
    w->connect(slavePanel, true);
    if (item* it = asItem(w))
        it->setItemOf(this);
    computeAutoSize();
    return true;
}

bool widgetgroup::addWidget(const std::string& name)
{
    guiController* gui = getGuiController();
    widget* w = gui ? gui->getWidget(name) : nullptr;
    if (!w || !slavePanel)
        return false;
    w->connect(slavePanel, true);
    computeAutoSize();
    return true;
}

bool widgetgroup::addSeparator()
{
    guiController* gui = getGuiController();
    return gui && addSeparator(gui->getUniqueId());
}

bool widgetgroup::addSeparator(const std::string& name)
{
    guiController* gui = getGuiController();
    separator* s = gui && slavePanel ? gui->addSeparator(name) : nullptr;
    if (!s)
        return false;
    s->connect(slavePanel, true);
    computeAutoSize();
    return true;
}

void widgetgroup::computeAutoSize()
{
    setOrientation(orientation);
    vChange();
    refreshWindow();
}

bool widgetgroup::isScrollbarOrArrowsVisible() const
{
    for (const widget* part : {static_cast<const widget*>(scrollBarWidget), static_cast<const widget*>(arrowButton0),
                               static_cast<const widget*>(arrowButton1)})
        if (part && part->visible.cV())
            return true;
    return false;
}

bool widgetgroup::isFirstVisible(const widget* w)
{
    for (widget* e : entries())
        if (e->visible.cV())
            return e == w;
    return false;
}

bool widgetgroup::isLastVisible(const widget* w)
{
    if (!w || !w->visible.cV() || getWidgetIndex(w) < 0)
        return false;
    const std::vector<widget*> list = entries();
    for (size_t i = static_cast<size_t>(getWidgetIndex(w)) + 1; i < list.size(); ++i)
        if (list[i]->visible.cV())
            return false;
    return true;
}

void widgetgroup::collapseSeparator()
{
    const std::vector<widget*> list = entries();
    for (widget* e : list)
        if (e->getClass() == WC_SEPARATOR)
            e->visible.setValue(true);
    int shownEntries = 0;
    bool previousKept = false;
    for (widget* e : list)
    {
        if (!e->visible.cV())
            continue;
        if (e->getClass() != WC_SEPARATOR)
        {
            ++shownEntries;
            previousKept = false;
        }
        else if (shownEntries == 0 || previousKept)
            e->visible.setValue(false);
        else
            previousKept = true;
    }
    for (widget* e : list)
        if (e->getClass() == WC_SEPARATOR && isLastVisible(e))
            e->visible.setValue(false);
    computeAutoSize();
}

// Measures -----------------------------------------------------------------------------------------

namespace
{

// A collapsed toolbox takes the room of its caption part only.
toolbox* collapsedToolbox(widget* e)
{
    toolbox* t = e->getClass() == WC_TOOLBOX ? dynamic_cast<toolbox*>(e) : nullptr;
    return t && !t->isOpen() ? t : nullptr;
}

} // namespace

float widgetgroup::lockedExtent(widget* child, bool height)
{
    const bool before = child->layout.locked.cV();
    child->layout.locked.setValue(true);
    const float extent = height ? child->getHeight() : child->getWidth();
    child->layout.locked.setValue(before);
    return extent;
}

float widgetgroup::computeSlavesHeight()
{
    const float s = widgetSpace.cV();
    float sum = s;
    for (widget* e : entries())
        if (e->visible.cV())
        {
            toolbox* t = collapsedToolbox(e);
            sum += s + (t ? t->getRealHeight() : lockedExtent(e, true));
        }
    return sum;
}

float widgetgroup::computeSlavesWidth()
{
    const float s = widgetSpace.cV();
    float sum = s;
    for (widget* e : entries())
        if (e->visible.cV())
            sum += s + lockedExtent(e, false);
    return sum;
}

float widgetgroup::computeSlavesMaxWidth()
{
    float most = 0.0f;
    for (widget* e : entries())
        if (e->visible.cV())
            most = std::max(most, lockedExtent(e, false));
    return most;
}

float widgetgroup::computeSlavesMaxHeight()
{
    float most = 0.0f;
    for (widget* e : entries())
        if (e->visible.cV())
            most = std::max(most, lockedExtent(e, true));
    return most;
}

float widgetgroup::autosize()
{
    float extent;
    if (isVertical())
    {
        extent = computeSlavesHeight() + margin.z + margin.w;
        setHeight(extent);
    }
    else
    {
        extent = computeSlavesWidth() + margin.x + margin.y;
        setWidth(extent);
    }
    refresh();
    return extent;
}

// Layout -------------------------------------------------------------------------------------------

void widgetgroup::doRefresh()
{
    panel::doRefresh();
    setEnabledScrollbar(enabledScrollbar);
}

void widgetgroup::sizePositionChanged()
{
    panel::sizePositionChanged();
    setOrientation(orientation);
}

void widgetgroup::onValueChange()
{
    vChange();
}

void widgetgroup::onValueMinChange()
{
    vChange();
}

void widgetgroup::onValueMaxChange()
{
    vChange();
}

void widgetgroup::onValueTypeChange()
{
    vChange();
}

void widgetgroup::vChange()
{
    panel::onValueChange();
}

void widgetgroup::setAutoResizeWidget(bool on)
{
    autoResizeWidget = on;
    setEnabledScrollbar(getEnabledScrollbar());
}

void widgetgroup::setEnabledScrollbar(bool on)
{
    const bool changed = enabledScrollbar != on;
    enabledScrollbar = on;
    if (!scrollBarWidget || !arrowButton0 || !arrowButton1)
        return;
    if (on)
    {
        arrowButton0->visible.setValue(false);
        arrowButton1->visible.setValue(false);
        if (changed)
        {
            scrollBarWidget->value.setValue(isVertical() ? 1.0f : 0.0f);
            scrollBarWidget->valueMin.setValue(0.0f);
            scrollBarWidget->valueMax.setValue(1.0f);
            linkToScrollBar();
        }
    }
    else
    {
        scrollBarWidget->visible.setValue(false);
        if (changed)
        {
            value.disconnect(&scrollBarWidget->value);
            value.setValue(0.0f);
            valueMax.setValue(std::numeric_limits<float>::max());
            valueMin.setValue(0.0f);
        }
    }
    setOrientation(orientation);
    vChange();
}

void widgetgroup::setScrollValue(float v)
{
    if (!scrollBarWidget)
        return;
    scrollBarWidget->value.setValue(v);
    computeVChange();
}

void widgetgroup::computeOrientation()
{
    panel::computeOrientation();
    if (!scrollBarWidget || !arrowButton0 || !arrowButton1 || !slavePanel)
        return;
    const float s = widgetSpace.cV();
    const std::vector<widget*> list = entries();
    for (button* arrow : {arrowButton0, arrowButton1})
    {
        arrow->setSizeIcon(static_cast<int>(arrowSize));
        arrow->setButtonStyle(button::BS_ICON_ONLY);
        arrow->setSize(arrowSize + 4.0f, arrowSize + 4.0f);
    }
    float sum = 0.0f;
    if (isVertical())
    {
        arrowButton0->setIcon(GUI_ARROW_UP_ICON);
        place(arrowButton0, layout::HA_CENTER, 0.0f, layout::VA_TOP, 0.0f);
        arrowButton1->setIcon(GUI_ARROW_DOWN_ICON);
        place(arrowButton1, layout::HA_CENTER, 0.0f, layout::VA_BOTTOM, 0.0f);
        scrollBarWidget->setOrientation(VERTICAL);
        scrollBarWidget->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
        scrollBarWidget->setWidth(arrowSize);
        scrollBarWidget->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
        place(scrollBarWidget, layout::HA_RIGHT, 0.0f, layout::VA_CENTER, 0.0f);
        for (size_t k = 0; k < list.size(); ++k)
        {
            widget* e = list[k];
            if (e->getClass() == WC_SEPARATOR)
            {
                e->setOrientation(HORIZONTAL);
                e->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
            }
            else
                e->layout.setWidthSizeLayout(autoResizeWidget ? layout::WSL_FILL : layout::WSL_FIXED, 0.0f, false);
            e->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
            e->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
            if (expandLastWidget.cV() && k + 1 == list.size())
                e->setHeight(getHeight() - sum - 4.0f * s);
            if (!e->visible.cV())
                continue;
            sum += s;
            e->layout.setVerticalAlignment(layout::VA_TOP, -sum, false);
            toolbox* t = collapsedToolbox(e);
            sum += t ? t->getRealHeight() : e->getHeight();
        }
    }
    else
    {
        arrowButton0->setIcon(GUI_ARROW_LEFT_ICON);
        place(arrowButton0, layout::HA_LEFT, 0.0f, layout::VA_CENTER, 0.0f);
        arrowButton1->setIcon(GUI_ARROW_RIGHT_ICON);
        place(arrowButton1, layout::HA_RIGHT, 0.0f, layout::VA_CENTER, 0.0f);
        scrollBarWidget->setOrientation(HORIZONTAL);
        sizeBy(scrollBarWidget, layout::WSL_FILL, 0.0f, layout::HSL_FIXED, 0.0f);
        place(scrollBarWidget, layout::HA_CENTER, 0.0f, layout::VA_BOTTOM, 0.0f);
        scrollBarWidget->setHeight(arrowSize);
        for (size_t k = 0; k < list.size(); ++k)
        {
            widget* e = list[k];
            if (e->getClass() == WC_SEPARATOR)
            {
                e->setOrientation(VERTICAL);
                e->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
            }
            else
            {
                e->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
                e->layout.setHeightSizeLayout(autoResizeWidget ? layout::HSL_FILL : layout::HSL_FIXED, 0.0f, false);
            }
            if (!e->visible.cV())
                continue;
            sum += s;
            place(e, layout::HA_LEFT, sum, layout::VA_CENTER, 0.0f);
            if (expandLastWidget.cV() && k + 1 == list.size())
                e->setWidth(getWidth() - (s + sum + 3.0f * s));
            sum += e->getWidth();
        }
        setSize(getWidth(), getHeight());
    }
    adjustScroll();
    scrollBarWidget->invalidate();
    vChange();
}

void widgetgroup::adjustScroll()
{
    if (!slavePanel || !viewPanel)
        return;
    if (isVertical())
    {
        const float h = computeSlavesHeight();
        slavePanel->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
        slavePanel->setHeight(h);
        slavePanel->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
        place(slavePanel, layout::HA_CENTER, 0.0f, layout::VA_TOP, 0.0f);
        sizeBy(viewPanel, layout::WSL_FILL, 0.0f, layout::HSL_FILL, 0.0f);
        place(viewPanel, layout::HA_CENTER, 0.0f, layout::VA_TOP, 0.0f);
    }
    else
    {
        const float w = computeSlavesWidth();
        slavePanel->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
        slavePanel->setWidth(w);
        slavePanel->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
        place(slavePanel, layout::HA_LEFT, 0.0f, layout::VA_CENTER, 0.0f);
        sizeBy(viewPanel, layout::WSL_FILL, 0.0f, layout::HSL_FILL, 0.0f);
        place(viewPanel, layout::HA_LEFT, 0.0f, layout::VA_CENTER, 0.0f);
    }
    if (enabledScrollbar)
    {
        adjustScroll_scrollbar();
        computeVChange_scrollbar();
    }
    else
    {
        adjustScroll_arrow();
        computeVChange_arrow();
    }
}

namespace
{

bool overflows(widget* view, widget* slave, bool vertical)
{
    return vertical ? slave->getHeight() > view->getHeight() : slave->getWidth() > view->getWidth();
}

} // namespace

void widgetgroup::adjustScroll_scrollbar()
{
    scrollBarWidget->visible.setValue(false);
    if (!overflows(viewPanel, slavePanel, isVertical()))
        return;
    scrollBarWidget->visible.setValue(true);
    if (isVertical())
    {
        place(viewPanel, layout::HA_LEFT, 0.0f, layout::VA_CENTER, 0.0f);
        sizeBy(viewPanel, layout::WSL_FILL, -(arrowSize + 5.0f), layout::HSL_FILL, 0.0f);
    }
    else
    {
        place(viewPanel, layout::HA_LEFT, 0.0f, layout::VA_TOP, 0.0f);
        sizeBy(viewPanel, layout::WSL_FILL, 0.0f, layout::HSL_FILL, -(arrowSize + 5.0f));
    }
}

void widgetgroup::adjustScroll_arrow()
{
    arrowButton0->visible.setValue(false);
    arrowButton1->visible.setValue(false);
    if (!overflows(viewPanel, slavePanel, isVertical()))
        return;
    arrowButton0->visible.setValue(true);
    arrowButton1->visible.setValue(true);
    place(viewPanel, layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
    const float room = -(2.0f * arrowSize + 10.0f);
    if (isVertical())
        sizeBy(viewPanel, layout::WSL_FILL, 0.0f, layout::HSL_FILL, room);
    else
        sizeBy(viewPanel, layout::WSL_FILL, room, layout::HSL_FILL, 0.0f);
}

// Scrolling ----------------------------------------------------------------------------------------

void widgetgroup::computeVChange()
{
    setFlag(WFLAGS_VALUE_DIRTY, false);
    if (!slavePanel || !viewPanel || !scrollBarWidget || !arrowButton0 || !arrowButton1)
        return;
    if (enabledScrollbar)
        computeVChange_scrollbar();
    else
        computeVChange_arrow();
}

void widgetgroup::computeVChange_scrollbar()
{
    const float v = value.cV();
    if (isVertical())
    {
        const float d = viewPanel->getHeight() - slavePanel->getHeight();
        if (d >= 0.0f)
            return;
        scrollBarWidget->setOrientation(VERTICAL);
        slavePanel->layout.setVerticalAlignment(layout::VA_TOP, (1.0f - v) * -d, false);
    }
    else
    {
        const float d = viewPanel->getWidth() - slavePanel->getWidth();
        scrollBarWidget->setOrientation(HORIZONTAL);
        if (d >= 0.0f)
            return;
        slavePanel->layout.setHorizontalAlignment(layout::HA_LEFT, d * v, false);
    }
}

void widgetgroup::computeVChange_arrow()
{
    const bool vertical = isVertical();
    const float room = vertical ? viewPanel->getHeight() - slavePanel->getHeight()
                                : viewPanel->getWidth() - slavePanel->getWidth();
    if (room >= 0.0f)
    {
        value.setNotificationEnabled(false);
        value.setValue(0.0f);
        value.setNotificationEnabled(true);
        return;
    }
    const std::vector<widget*> list = entries();
    // Only entries that exist are scrolled past, whatever value was set from outside.
    const float bounded = std::min(std::max(value.cV(), 0.0f), static_cast<float>(list.size()));
    const int n = static_cast<int>(bounded);
    arrowButton0->enabled.setValue(n + 1 < static_cast<int>(list.size()));
    arrowButton1->enabled.setValue(n - 1 >= 0 && n - 1 < static_cast<int>(list.size()));
    const float s = widgetSpace.cV();
    float passed = 0.0f;
    for (int i = 0; i < n; ++i)
        passed += s + (vertical ? list[i]->getHeight() : list[i]->getWidth());
    if (vertical)
        slavePanel->layout.setVerticalAlignment(layout::VA_TOP, passed, false);
    else
        slavePanel->layout.setHorizontalAlignment(layout::HA_LEFT, -passed, false);
}

void widgetgroup::onMouseLeftButtonClickArrow0(const inputEvent*)
{
    if (!arrowButton0 || !arrowButton0->enabled.V())
        return;
    value.setValue(value.cV() + 1.0f);
}

void widgetgroup::onMouseLeftButtonClickArrow1(const inputEvent*)
{
    if (!arrowButton1 || !arrowButton1->enabled.V())
        return;
    value.setValue(std::max(value.cV() - 1.0f, 0.0f));
}

} // namespace GUI
} // namespace RIR
