// A titled, collapsible, movable container: a caption bar across the top with optional minimise and
// close buttons, and below it the content that holds the entries. The minimise button collapses the
// toolbox to its caption bar and opens it again (raising event 45 each time); the close button hides
// the whole toolbox; dragging the caption bar moves it inside its canvas unless it is fixed.
// The content is a widget group: its entries are the toolbox's list entries.
#pragma once

#include "engine/gui/listwidget.h"
#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class button;
class widgetgroup;

class toolbox : public listwidget, public widget
{
public:
    // Class 13, caption "Toolbox", 200 x 200, no margins, movable.
    explicit toolbox(SYSTEM::winBase* window);

    // Entries go to the content, after the ones there; false for a null or unknown widget.
    virtual bool addWidget(widget* w);
    virtual bool addWidget(const std::string& name);
    virtual bool addSeparator(const std::string& name);
    virtual bool isOpen() const;
    // The minimise button's click when it would change the state; otherwise nothing.
    virtual void open();
    virtual void setToolboxMinimized();
    virtual void setToolboxRestore();
    // The own height while open, the caption bar's while collapsed.
    virtual float getRealHeight();
    // Height to the content's entries plus the caption bar; answers it.
    virtual float autosize();
    virtual void setFixed(bool on) { fixed = on; }
    virtual bool isFixed() const { return fixed; }
    virtual void showButtonClose(bool on);
    virtual bool isButtonClose() const;
    virtual void showCaptionBar(bool on);
    virtual void showButtonMinimized(bool on);
    virtual bool isButtonMinimized() const;
    virtual void setAutoResizeWidget(bool on);
    virtual bool getAutoResizeWidget() const;
    void setEnabledScrollbar(bool on);
    bool getEnabledScrollbar() const;

    void setShadow(WIDGET_SHADOW s) override;
    void render(RENDERING::renderingContext* ctx) override;
    // Collapses an open toolbox; only the close button hides it.
    void close() override;
    // Collapsed, only the caption bar takes the pointer: what lies in the rest of its rectangle is reached.
    bool isInRect(float x, float y) override;
    bool hitsWholeRectangle() const override { return false; }
    void doRefresh() override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    bool openAttrib(IO::XML::xmlElement& element) override;
    // The entries are the content's children: saved as the toolbox's own, read back into the content.
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    void attachDescriptorChild(widget* child, bool nested) override;
    bool config() override;
    // Places the parts; the toolbox's size bounds follow the caption bar.
    void computeOrientation() override;

    button* getCaptionBar() const { return captionBar; }
    button* getCloseButton() const { return closeButton; }
    button* getMinimizeButton() const { return minimizeButton; }
    widgetgroup* getContent() const { return contentGroup; }

private:
    const std::type_info& holdingClass() const override { return typeid(toolbox); }
    void forgetReferencesTo(widget* gone) override;
    void onMouseDrag(const SYSTEM::INPUT::inputEvent* e);
    void onMouseLeftClick(const SYSTEM::INPUT::inputEvent* e);
    void onToolboxCaption(const SYSTEM::INPUT::inputEvent* e);
    // The caption bar shows the toolbox's font, alignments, caption and text colours.
    void dressCaptionBar(bool notifyFont);
    void toggle();
    void showPart(widget* part, bool on);

    widgetgroup* contentGroup = nullptr;
    button* captionBar = nullptr;
    button* closeButton = nullptr;
    button* minimizeButton = nullptr;
    bool fixed = false;
};

} // namespace GUI
} // namespace RIR
