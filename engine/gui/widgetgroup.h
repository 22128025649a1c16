// A panel that stacks its entries along its orientation (vertical: top to bottom, horizontal: left to
// right) with a gap before every visible entry and once after the last, stretches them across, and
// scrolls them when they do not fit: continuously by a scroll bar, or a whole entry at a time by two
// arrow buttons. The entries are the children of an inner slave panel inside a clipping view panel;
// the list interface addresses them. The scroll position is the group's value: linked to the scroll
// bar's (0 to 1; 1 shows the start of a vertical list, 0 of a horizontal one), or the index of the first
// shown entry in arrow mode.
#pragma once

#include "engine/gui/listwidget.h"
#include "engine/gui/panel.h"

namespace RIR
{
namespace GUI
{

class button;

class widgetgroup : public listwidget, public panel
{
public:
    static constexpr WIDGET_ORIENTATION VERTICAL = static_cast<WIDGET_ORIENTATION>(1);
    static constexpr WIDGET_ORIENTATION HORIZONTAL = static_cast<WIDGET_ORIENTATION>(0);

    // Class 15, colour class WCC_MENU, 120 x 78, no shadow.
    explicit widgetgroup(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(widgetgroup); }

    void doRefresh() override;
    bool config() override;
    void onValueChange() override;
    void onValueMinChange() override;
    void onValueMaxChange() override;
    void onValueTypeChange() override;
    void sizePositionChanged() override;
    void computeOrientation() override;
    void computeVChange() override;
    void forgetReferencesTo(widget* gone) override;
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    // The entries (the children of the slave panel).
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    // A descriptor child (nested or loaded under the group) becomes an entry of the group.
    void attachDescriptorChild(widget* child, bool nested) override;
    // The group's own descriptor keys; a toolbox reads and writes them for its content.
    void openGroupAttrib(IO::XML::xmlElement& element);
    void saveGroupAttrib(IO::XML::xmlElement* element) const;

    // The widget becomes the last entry (an item learns its group).
    virtual bool addWidget(widget* w);
    // The controller's widget of that name becomes the last entry; an item's owner is not set.
    virtual bool addWidget(const std::string& name);
    virtual bool addSeparator();
    virtual bool addSeparator(const std::string& name);
    virtual void setAutoResizeWidget(bool on);
    virtual bool getAutoResizeWidget() const { return autoResizeWidget; }
    // Scroll bar mode when true, arrow mode when false; the entries stay.
    virtual void setEnabledScrollbar(bool on);
    virtual bool getEnabledScrollbar() const { return enabledScrollbar; }
    virtual bool isScrollbarOrArrowsVisible() const;
    virtual void setScrollValue(float v);
    // Takes effect at the next re-layout.
    virtual void setArrowSize(float s) { arrowSize = s; }
    virtual float getArrowSize() const { return arrowSize; }
    // The group sized to its entries along the stacking axis; answers the new height or width.
    virtual float autosize();
    // The value's change handling of every widget: the value event (39).
    virtual void vChange();
    virtual void computeVChange_scrollbar();
    virtual void computeVChange_arrow();
    virtual void adjustScroll();
    virtual void adjustScroll_scrollbar();
    virtual void adjustScroll_arrow();

    bool isFirstVisible(const widget* w);
    bool isLastVisible(const widget* w);
    // Separators at the start, at the end and after another separator are hidden.
    void collapseSeparator();

    widget* getScrollBar() const { return scrollBarWidget; }
    button* getArrowButton0() const { return arrowButton0; }
    button* getArrowButton1() const { return arrowButton1; }
    widget* getSlavePanel() const { return slavePanel; }
    widget* getViewPanel() const { return viewPanel; }

    SYSTEM::field<float> widgetSpace;
    SYSTEM::field<bool> expandLastWidget;

    float computeSlavesHeight();
    float computeSlavesWidth();
    float computeSlavesMaxWidth();
    float computeSlavesMaxHeight();

protected:
    void computeAutoSize() override;
    void onMouseLeftButtonClickArrow0(const SYSTEM::INPUT::inputEvent* e);
    void onMouseLeftButtonClickArrow1(const SYSTEM::INPUT::inputEvent* e);
    // A visible child's extent along one axis, read with its layout locked.
    float lockedExtent(widget* child, bool height);
    std::vector<widget*> entries();
    bool isVertical() const { return orientation == VERTICAL; }
    void linkToScrollBar();
    widget* makePart(guiController& gui, widget* parent);

    // The scroll bar of the controller's class table; a plain widget carries the position while the
    // controller makes no scroll bar.
    widget* scrollBarWidget = nullptr;
    button* arrowButton0 = nullptr;
    button* arrowButton1 = nullptr;
    widget* slavePanel = nullptr;
    widget* viewPanel = nullptr;
    bool enabledScrollbar = true;
    bool autoResizeWidget = true;
    float arrowSize = 32.0f;
};

} // namespace GUI
} // namespace RIR
