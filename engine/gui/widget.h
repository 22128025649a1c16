// The base of every element of the GUI: identity (class code, colour class, name, user data), the flag
// word, the tree on top of the link graph (first master = parent, slaves = children in drawing order),
// the top-most layer, the hit tests, the geometry the hit tests and the drawing walk need, and the
// per-event delegate lists. The window's GUI controller owns every widget through its name table; tree
// links, redirects and followers are plain references that a destroyed widget takes out of everything.
//
// widget.cpp: construction, destruction, identity and delegates; widgetTree.cpp: tree, top-most layer
// and hit tests; widgetGeometry.cpp: geometry and the update and drawing walks; widgetLook.cpp: caption,
// font, colours, colour transitions and the quad.
#pragma once

#include "engine/core/color.h"
#include "engine/gui/layout.h"
#include "engine/renderer/font.h"
#include "engine/renderer/fontInstance.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"
#include "engine/system/inputEvent.h"
#include "engine/system/linker.h"
#include "engine/system/sharedPointer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
class xmlNode;
} // namespace XML
} // namespace IO
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING
namespace SYSTEM
{
class winBase;
class updateContext;
} // namespace SYSTEM

namespace GUI
{

class canvas;
class guiController;
class menu;

enum WIDGET_CLASS : std::int32_t
{
    WC_BUTTON = 0,
    WC_CHECKBOX = 1,
    WC_LABEL = 2,
    WC_MENU = 3,
    WC_PANEL = 4,
    WC_PICTUREBOX = 5,
    WC_PROGRESSBAR = 6,
    WC_RADIOBUTTON = 7,
    WC_SCROLLBAR = 8,
    WC_SEPARATOR = 9,
    WC_SLIDER = 10,
    WC_TEXTEDIT = 11,
    WC_COMBOBOX = 12,
    WC_TOOLBOX = 13,
    WC_WIDGET = 14,
    WC_WIDGETGROUP = 15,
    WC_WINDOW = 16,
    WC_CANVAS = 17,
    WC_RICHTEXTBOX = 18,
    WC_VIDEOBOX = 19,
    WC_TREEVIEW = 20,
    WC_BUTTONGROUP = 21,
    WC_ITEM = 22,
    WC_TAB = 23,
    WC_COUNT = 24,
};

enum WIDGET_CLASS_COLOR : std::int32_t
{
    WCC_BUTTON = 0,
    WCC_CHECK_RADIO,
    WCC_BUTTON_ARROW,
    WCC_INPUT_AREA,
    WCC_MENU,
    WCC_BAR,
    WCC_PANEL,
    WCC_CURSOR_SLIDER,
    WCC_BUTTON_RESTORE,
    WCC_BUTTON_CLOSE,
    WCC_ARROW,
    WCC_WINDOW_CLIENT_AREA,
    WCC_WINDOW_BORDER,
    WCC_TEXT,
    WCC_ITEM,
    WCC_SEPARATOR,
    WCC_ICON,
    WCC_TOOLTIP,
    WCC_CUSTOM_WIDGET,
};

// Kinds whose meaning the widget classes give; the base only stores them.
enum WIDGET_VALUE_TYPE : std::int32_t
{
    WVT_DEFAULT = 0,
};
enum WIDGET_SHADOW : std::int32_t
{
    WS_NO_SHADOW = 0,
};
enum WIDGET_ORIENTATION : std::int32_t
{
    WO_DEFAULT = 0,
};

// The bits of the flag word.
enum WIDGET_FLAGS : std::uint32_t
{
    WFLAGS_CLASS_DIRTY = 0x1,
    WFLAGS_TREEVIEWITEM_OPEN = 0x2,
    WFLAGS_ITEM_SELECTED = 0x4,
    WFLAGS_REFRESH = 0x10,
    WFLAGS_SKIP_POPUP = 0x20,
    WFLAGS_LOCAL_EVENT_COORDS = 0x40,
    WFLAGS_CUSTOM_COLOR = 0x80,
    WFLAGS_STATE_TO_CHILDREN = 0x100,
    WFLAGS_SKIP_DISABLED = 0x200,
    WFLAGS_POPUP_AT_WIDGET = 0x400,
    WFLAGS_TOPMOST = 0x800,
    WFLAGS_COLOR_DIRTY = 0x1000,
    WFLAGS_VERTEX_DIRTY = 0x2000,
    WFLAGS_UV_DIRTY = 0x4000,
    WFLAGS_SIZE_POSITION_DIRTY = 0x8000,
    WFLAGS_ORIENTATION_DIRTY = 0x10000,
    WFLAGS_VALUE_DIRTY = 0x20000,
    WFLAGS_CONFIG_PENDING = 0x40000,
    WFLAGS_COLOR_TRANSITION = 0x80000,
    WFLAGS_PRIVATE = 0x100000,
    WFLAGS_FOCUS_ON_CLICK = 0x200000,
    WFLAGS_FORCE_HIGHLIGHTED = 0x400000,
    WFLAGS_HIGHLIGHTABLE = 0x800000,
    WFLAGS_PRESSABLE = 0x1000000,
    WFLAGS_SHADOW_ENABLED = 0x2000000,
    WFLAGS_MOUSE_TARGET = 0x4000000,
    WFLAGS_RAISABLE = 0x8000000,
    WFLAGS_FIXED_WIDTH = 0x10000000,
    WFLAGS_FIXED_HEIGHT = 0x20000000,
    WFLAGS_MENU_ENTRY = 0x40000000,
    WFLAGS_SUBMENU = 0x80000000,
};

// The word of a fresh widget: everything computed at the first draw; shadow, mouse target, raisable.
const std::uint32_t WFLAGS_INITIAL = 0x0E03F000u;
// What invalidate marks.
const std::uint32_t WFLAGS_ALL_DIRTY = 0x3F010u;

class widget : public SYSTEM::linker
{
public:
    // Every class is built for the engine window whose GUI it joins; the controller names, registers,
    // configures and attaches it.
    explicit widget(SYSTEM::winBase* window);
    ~widget() override;
    widget(const widget&) = delete;
    widget& operator=(const widget&) = delete;

    // Identity and user data.
    const std::string& getId() const { return id; }
    WIDGET_CLASS getClass() const { return widgetClass; }
    WIDGET_CLASS_COLOR getClassColor() const { return classColor; }
    SYSTEM::flags<int>& getFlags() { return flags; }
    const SYSTEM::flags<int>& getFlags() const { return flags; }
    SYSTEM::winBase* getWindow() const { return window; }
    // The controller of the owning window; null when the window has none.
    guiController* getGuiController() const;
    bool isPrivate() const { return hasFlag(WFLAGS_PRIVATE); }
    bool isTopMost() const { return hasFlag(WFLAGS_TOPMOST); }
    bool isFlagSkipDisabled() const { return hasFlag(WFLAGS_SKIP_DISABLED); }
    void setFlagSkipDisabled(bool on) { setFlag(WFLAGS_SKIP_DISABLED, on); }
    virtual void setOnFocusOnClick() { setFlag(WFLAGS_FOCUS_ON_CLICK, true); }
    const std::wstring& getUserString() const { return userString; }
    const std::wstring& getUserString2() const { return userString2; }
    const std::wstring& getUserString3() const { return userString3; }
    void setUserString(const std::wstring& s) { userString = s; }
    void setUserString2(const std::wstring& s) { userString2 = s; }
    void setUserString3(const std::wstring& s) { userString3 = s; }
    bool hasFlag(std::uint32_t bits) const;
    void setFlag(std::uint32_t bits, bool on);

    // Tree. Every form answers this widget, or null when refused; a widget left without a parent
    // goes back on top of the desktop. A parent that is this widget or one of its descendants is
    // refused before anything changes, so the widget keeps its place.
    widget* getParent() const;
    virtual widget* connect(widget* parent, bool linkValue);
    virtual widget* connect(const std::string& parentName, bool linkValue);
    virtual widget* connectBefore(widget* parent, widget* sibling, bool linkValue);
    virtual widget* connectBefore(const std::string& parentName, const std::string& siblingName, bool linkValue);
    virtual widget* connectAfter(widget* parent, widget* sibling, bool linkValue);
    virtual widget* connectAfter(const std::string& parentName, const std::string& siblingName, bool linkValue);
    void disconnect() override;
    void disconnect(SYSTEM::linker* parent) override;
    void disconnectFromAllMaster() override;
    // The direct children of that class, in child order.
    void getChild(WIDGET_CLASS cls, std::vector<widget*>& out);
    // The nearest ancestor of that class (not the widget itself), or null.
    widget* isChildOfClassId(WIDGET_CLASS cls) const;
    // Hit tests in window pixels, y from the bottom; the widget itself is never answered.
    widget* getChildBelowMouse(float x, float y) const;
    widget* getChildAt(float x, float y);
    // Visible, enabled or WFLAGS_SKIP_DISABLED, and the point in its rectangle.
    bool isInFocus(float x, float y);
    // This widget's and every ancestor's own value.
    bool isEnabled() const;
    bool isVisible() const;
    void setTopMost(bool on);
    // Moves the widget and its ancestors to the end of their parents' children (not inside a widget
    // group or a menu); the NextRender form leaves it to the controller's next draw.
    void gotoInFirstPlane();
    void gotoInFirstPlaneNextRender();
    // Hides the widget; it stays in the tree and the name table.
    virtual void close();
    // Events and notifications are passed on to the target; null removes it.
    virtual void setRedirect(widget* target) { redirect = hold(target); }
    virtual widget* getRedirect() const { return redirect; }
    // Pop-up menu (widgetInput.cpp): opened at the mouse, or at the widget's upper right corner with
    // WFLAGS_POPUP_AT_WIDGET. The setters refuse a null or unknown menu and keep the binding then.
    virtual bool setPopUpMenu(menu* m, bool atWidget);
    virtual bool setPopUpMenu(const std::string& name, bool atWidget);
    // The bound menu's name, or popUpMenuName without one.
    virtual const std::string& getPopUpMenu() const;
    virtual menu* getPopUpMenuPointer() { return popUpMenu; }
    virtual const menu* getPopUpMenuPointer() const { return popUpMenu; }
    virtual void removePopUpMenu() { popUpMenu = nullptr; }
    // Shows the bound menu and answers it (null without one).
    menu* showPopUpMenu(float x, float y);
    // Shows m as this widget's pop-up: brought to the front, at (x, y), or at the widget's upper right
    // corner with WFLAGS_POPUP_AT_WIDGET; answers m.
    menu* showMenuFrom(menu* m, float x, float y);
    // Closes the pop-up menus of this widget and of all its descendants.
    void closePopUpMenu();
    // Closes the drop-down parts in the subtree: combo boxes, button groups and the sub-menus of menus.
    void searchPopToClose();

    // Delegates by event type (0 to 46), called in registration order.
    virtual void registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d);
    virtual void unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d);
    virtual void unRegisterAllInputEventCallBack();
    virtual void unRegisterAllInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type);
    virtual void registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d);
    virtual void unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d);
    virtual void unRegisterAllDropFileEventCallBack();
    // Delivery to this widget: nothing for a disabled widget unless the type is 40 (destroyed);
    // otherwise the event's type is set, its position made local with WFLAGS_LOCAL_EVENT_COORDS, and the
    // delegates of the type run. The Redirect form then walks the redirect chain (source := the widget
    // passing it on, target := the next one); a chain that comes back to a widget already visited ends.
    void invokeDelegate(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void invokeDelegateAndRedirect(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void invokeDropFileEventDelegate(SYSTEM::INPUT::dropFileEvent* event);
    // The delegates registered for a type (empty for types outside 0 to 46).
    const std::list<SYSTEM::INPUT::inputEventDelegate>& getInputEventCallBacks(SYSTEM::INPUT::EVENT_TYPE type) const;

    // Notifications the widget raises itself (widgetInput.cpp): a new event of that number, at the
    // window's mouse position, to this widget when enabled and to each widget of its redirect chain
    // whose own value and whose parent are enabled.
    virtual void onCaptionChange();
    virtual void onIdFontChange();
    void onItemSelect(const SYSTEM::INPUT::inputEvent* event);
    void onItemDeSelect(const SYSTEM::INPUT::inputEvent* event);
    void onBeforeMenuShow(const SYSTEM::INPUT::inputEvent* event);
    // The looks the event schedule asks for: colour transitions toward the normal, highlighted and
    // pressed colours, as the flags allow.
    virtual void doNormal();
    virtual void doHighlighted();
    virtual void doDown();
    const CORE::color& getColorTo() const { return colorTo; }
    // The shift of the body and content while pressed.
    void setContentOffset(float x, float y);
    const MATH::point3<float>& getContentOffset() const { return contentOffset; }
    const CORE::color& getTextColorTo() const { return textColorTo; }
    // Descriptor form (widgetXml.cpp). openFromXML reads a "WIDGET" element into this widget: the
    // attributes of its class, then position, size, colours and the nested widgets, each created under
    // prefix + its id, read completely, then attached by attachDescriptorChild; always true. The list
    // collects menu entries whose sub-menu is named before it exists. saveToXML appends this widget's
    // element (nothing for a private widget), or writes a descriptor of it alone.
    typedef std::list<std::pair<widget*, std::string>> pendingSubMenuList;
    bool openFromXML(IO::XML::xmlElement& element, pendingSubMenuList& pendingSubMenus, const std::string& prefix);
    bool openFromXML(IO::XML::xmlElement& element, const std::string& prefix);
    bool saveToXML(IO::XML::xmlNode* parent) const;
    bool saveToXML(const std::string& path) const;
    // A "FONT_ISTANCE" element into the text, then its font, caption and alignments through the setters.
    void readText(const IO::XML::xmlElement& element);
    // The attributes of the class; every override runs its base class's first.
    virtual bool openAttrib(IO::XML::xmlElement& element);
    virtual bool saveAttrib(IO::XML::xmlElement* element) const;
    virtual bool saveChilds(IO::XML::xmlNode* parent) const;
    // How this widget takes a widget of a descriptor: one nested in its element once read (nested), or
    // one at the top of a descriptor loaded under it, before it is read. The base connects it.
    virtual void attachDescriptorChild(widget* child, bool nested);
    // Expires when the widget is destroyed: a walk that calls delegates checks it before going on.
    std::weak_ptr<char> getAliveToken() const { return aliveToken; }

    // Geometry in window pixels, relative to the parent's lower-left corner, y upwards; sizes bounded
    // by minSize and maxSize.
    virtual void refresh();
    virtual void setRect2D(float x, float y, float width, float height);
    virtual void setPosition(float x, float y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();
    virtual void setSize(float width, float height);
    virtual void setWidth(float width);
    virtual float getWidth();
    virtual void setHeight(float height);
    virtual float getHeight();
    virtual MATH::point3<float> getAbsolutePos();
    // Inclusive edges, cut to the direct parent's rectangle.
    virtual bool isInRect(float x, float y);
    // The rectangle isInRect tests (left, bottom, right, top); false when the cut leaves nothing.
    bool hitRectangle(float& left, float& bottom, float& right, float& top);
    // False for a class whose isInRect answers for less than its hit rectangle.
    virtual bool hitsWholeRectangle() const { return true; }
    virtual void invalidate();
    // Clears the mark, then sets the orientation and the values again (announcing them).
    virtual void doRefresh();
    virtual void sizePositionChanged();
    virtual void computeSizePositionChanged();
    void setSizeBounds(const MATH::point3<float>& low, const MATH::point3<float>& high)
    {
        minSize = low;
        maxSize = high;
    }
    MATH::point4<float>& getMargin() { return margin; }
    const MATH::point4<float>& getMargin() const { return margin; }
    const std::wstring& getToolTip() const { return toolTip; }
    void setToolTip(const std::wstring& text) { toolTip = text; }

    // Look: caption, font, alignment, colours and the quad (widgetLook.cpp) -----------------------------
    // The built-in icons; each name is also the texture id of its picture.
    enum GUI_ICON : std::int32_t
    {
        GUI_AXIS_ICON = 0,
        GUI_BUNNY_ICON,
        GUI_COPY_ICON,
        GUI_CUT_ICON,
        GUI_PASTE_ICON,
        GUI_EXIT_ICON,
        GUI_FILE_NEW_ICON,
        GUI_FILE_OPEN_ICON,
        GUI_FILE_SAVE_ICON,
        GUI_FILE_SAVE_AS_ICON,
        GUI_FULLSCREEN_ICON,
        GUI_HELP_ICON,
        GUI_LIST_ADD_ICON,
        GUI_LIST_REMOVE_ICON,
        GUI_MOUSE_ICON,
        GUI_PRINT_ICON,
        GUI_REDO_ICON,
        GUI_UNDO_ICON,
        GUI_REFRESH_ICON,
        GUI_SEARCH_ICON,
        GUI_TOOLS_ICON,
        GUI_TRACKBALL_ICON,
        GUI_ARROW_LEFT_ICON,
        GUI_ARROW_RIGHT_ICON,
        GUI_ARROW_UP_ICON,
        GUI_ARROW_DOWN_ICON,
        GUI_NULL_ICON,
    };
    // The parent's width, height and 1; the desktop's size (depth 0) without a parent; zero without a
    // desktop.
    MATH::point3<float> getParentSize();
    // The absolute position less the own position (x and y).
    MATH::point3<float> getAbsoluteParentPos();
    virtual void setOrientation(WIDGET_ORIENTATION o);
    virtual WIDGET_ORIENTATION getOrientation() const { return orientation; }
    virtual void setShadow(WIDGET_SHADOW s);
    virtual WIDGET_SHADOW getShadow() const { return shadow; }
    // Stores the four values and announces each of value, minimum and maximum, changed or not.
    void setValues(WIDGET_VALUE_TYPE type, float v, float min, float max);
    // Captions: the caption widget mirrors every one; notify raises the caption event. The number forms
    // write decimal (floats with six significant digits); the separator form groups three digits.
    virtual bool setCaption(int number, wchar_t separator, bool notify);
    virtual bool setCaption(int number, bool notify);
    virtual bool setCaption(float number, bool notify);
    virtual bool setCaption(const std::wstring& caption, bool notify);
    // As setCaption, then sized to the caption's box in its font plus the margins.
    virtual void setCaptionAutosize(const std::wstring& caption, bool notify);
    virtual bool setCaptionAutosize(int number, wchar_t separator, bool notify);
    virtual bool setCaptionAutosize(int number, bool notify);
    virtual bool setCaptionAutosize(float number, bool notify);
    virtual const std::wstring& getCaption() const { return caption; }
    // The caption read as a number: 0 (or def) when it holds none; the other arguments are not used.
    virtual int getCaption2Int(int unused) const;
    virtual float getCaption2Float(float def, unsigned unused) const;
    virtual double getCaption2Double(double def, unsigned unused) const;
    // Connects the text to a font id of the window's font storage (followers and caption widget too).
    virtual void setIdFont(const std::string& id, bool notify);
    virtual const std::string& getIdFont() const;
    virtual void setTextHorizontalAlign(font::TEXT_ALIGNMENT_HORIZONTAL a);
    virtual font::TEXT_ALIGNMENT_HORIZONTAL getTextHorizontalAlign() const;
    virtual void setTextVerticalAlign(font::TEXT_ALIGNMENT_VERTICAL a);
    virtual font::TEXT_ALIGNMENT_VERTICAL getTextVerticalAlign() const;
    // State colours restart the transition toward the present state's colour; text colours also raise
    // the caption event and pass on to the caption widget and the text-colour followers.
    virtual void setColorNormal(const CORE::color& c);
    virtual void setColorHighlighted(const CORE::color& c);
    virtual void setColorDisabled(const CORE::color& c);
    virtual void setColorDown(const CORE::color& c);
    virtual void setTextColorNormal(const CORE::color& c);
    virtual void setTextColorHighlighted(const CORE::color& c);
    virtual void setTextColorDisabled(const CORE::color& c);
    virtual void setTextColorDown(const CORE::color& c);
    virtual const CORE::color& getColorNormal() const { return colorNormal; }
    virtual const CORE::color& getColorHighlighted() const { return colorHighlighted; }
    virtual const CORE::color& getColorDisabled() const { return colorDisabled; }
    virtual const CORE::color& getColorDown() const { return colorDown; }
    virtual const CORE::color& getTextColorNormal() const { return textColorNormal; }
    virtual const CORE::color& getTextColorHighlighted() const { return textColorHighlighted; }
    virtual const CORE::color& getTextColorDisabled() const { return textColorDisabled; }
    virtual const CORE::color& getTextColorDown() const { return textColorDown; }
    // Schema colours: the widget takes its class row of the controller's colour table again whenever
    // the table changes; false keeps its own colours.
    virtual void setUseSchemaColor(bool on) { setFlag(WFLAGS_CUSTOM_COLOR, !on); }
    virtual bool getUseSchemaColor() const { return !hasFlag(WFLAGS_CUSTOM_COLOR); }
    // The colour class cls: the four state colours of its row and the text colours of the text row.
    void setjustColor(WIDGET_CLASS_COLOR cls);
    // The icon's texture id (empty for values outside the icons); valid until the next call.
    const std::string& iconToIdTexture(GUI_ICON icon);
    // The colour the quad shows now and the text's colour field.
    const CORE::color& getCurrentColor() const { return currentColor; }
    const RENDERING::INSTANCING::fontInstance& getText() const { return text; }
    // Quad texture coordinates: the skin cell whose lower-left texel is (u, v), written at the next draw.
    virtual bool adjustUV(float u, float v);
    const float* getUvOrigin() const { return uvOrigin; }

    // Builds the class's sub-widgets once the widget is registered; false makes the controller drop it.
    virtual bool config() { return true; }

    // Update walk: preUpdate, updateWidget and postUpdate of each child, then widgetUpdate.
    virtual bool preUpdate(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update);
    virtual void updateWidget(RENDERING::renderingContext*, SYSTEM::updateContext*) {}
    virtual void postUpdate(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update);
    virtual void widgetUpdate() {}
    // Drawing walk: preRender (the visible value), render (brings marked values up to date; the base
    // draws nothing), postRender (the children in order, clipped to the inner rectangle).
    virtual bool preRender(RENDERING::renderingContext* ctx);
    virtual void render(RENDERING::renderingContext* ctx);
    virtual void postRender(RENDERING::renderingContext* ctx);

    // Change hooks of the value fields.
    // Starts the transition toward the disabled or the normal colours, then tells every child.
    virtual void onEnabledChange();
    virtual void onCheckedChange();
    virtual void onValueChange();
    virtual void onValueMinChange() { setFlag(WFLAGS_VALUE_DIRTY, true); }
    virtual void onValueMaxChange() { setFlag(WFLAGS_VALUE_DIRTY, true); }
    virtual void onGradientChange() { onEnabledChange(); }
    virtual void onValueTypeChange() { setFlag(WFLAGS_VALUE_DIRTY, true); }
    // Recomputation steps of the drawing walk (widgetLook.cpp).
    virtual void onCaptionAutosize(bool notify);
    virtual void computeOrientation();
    virtual void computeVChange() { setFlag(WFLAGS_VALUE_DIRTY, false); }
    virtual void adjustShadow() {}
    virtual void adjustVertex() { setFlag(WFLAGS_VERTEX_DIRTY, true); }
    virtual void _adjustVertex() { setFlag(WFLAGS_VERTEX_DIRTY, false); }
    virtual bool _adjustUV();
    virtual bool adjustColor(const CORE::color& c);
    virtual void renderText();

    // Placement inside the parent.
    GUI::layout layout;

    SYSTEM::field<bool> enabled;
    SYSTEM::field<bool> visible;
    SYSTEM::field<bool> checked;
    WIDGET_VALUE_TYPE valueType = WVT_DEFAULT;
    SYSTEM::field<float> value;
    SYSTEM::field<float> valueMin;
    SYSTEM::field<float> valueMax;
    SYSTEM::field<unsigned char> gradient;
    void* userPointer = nullptr;
    double userDouble = 0.0;
    SYSTEM::flags<int> userFlags;
    SYSTEM::sharedPointer<SYSTEM::delegate> postRenderDelegate;

protected:
    friend class guiController;
    friend class canvas;
    friend class layout;
    friend class menu;

    // Members only: no window, no defaults, no hooks.
    widget();
    // The controller's last look at a widget it is destroying: every reference to it leaves the
    // controller, its canvases, its schedule, the input context and the other widgets. Classes that
    // hold further references to other widgets drop them too.
    virtual void forgetReferencesTo(widget* gone);
    // Says that this widget keeps a plain pointer to target, so that target's destruction reaches this
    // widget's forgetReferencesTo; answers target (null passes through).
    template <class W> W* hold(W* target)
    {
        if (target)
            static_cast<widget*>(target)->noteHolder(this);
        return target;
    }
    // The class whose every pointer to another widget is taken through hold. A widget of exactly that
    // class hears only of the destruction of widgets it holds; one of any other class (derived without
    // saying so) hears of every destruction.
    virtual const std::type_info& holdingClass() const { return typeid(widget); }
    // Each of the pointers that points at gone becomes null (the pointed-to classes must be complete).
    template <class... P> static void forgetAmong(const widget* gone, P*&... refs)
    {
        ((refs = refs && static_cast<const widget*>(refs) == gone ? nullptr : refs), ...);
    }
    // The widgets alive now that hold this one.
    std::vector<widget*> holdersNow() const;
    // Runs the top-most bookkeeping after the widget moved from the canvas before.
    void moveTopMost(widget* canvasBefore);
    // As gotoInFirstPlane for one widget: to the end of its parent's children when allowed.
    bool raiseInParent();
    widget* desktop() const;
    // The children listed now; a walk over it survives children that attach or detach meanwhile.
    std::vector<widget*> getChildrenNow();
    // Calls visit(child) once for each child listed now that is still listed when its turn comes; children
    // that join meanwhile wait for the next walk. Walks the live list, and starts it over (past the
    // children done) only when a visit changed it; a walk inside another walk over the same children goes
    // over a copy of the list, so that the outer walk's marks stay.
    template <class Visit> void forEachChildListedNow(Visit visit);
    // Every addition to the children marks the child with a fresh walk number.
    bool addSlave(SYSTEM::linker* slave) override;
    bool addSlaveBefore(SYSTEM::linker* slave, SYSTEM::linker* reference) override;
    bool addSlaveAfter(SYSTEM::linker* slave, SYSTEM::linker* reference) override;

    MATH::point3<float> position;
    MATH::point3<float> size;
    std::string id;
    std::wstring toolTip;
    std::wstring userString;
    std::wstring userString2;
    std::wstring userString3;
    CORE::color currentColor;
    float transitionTime = 0.0f;
    WIDGET_CLASS widgetClass = WC_WIDGET;
    WIDGET_CLASS_COLOR classColor = WCC_CUSTOM_WIDGET;
    menu* popUpMenu = nullptr;
    WIDGET_SHADOW shadow = WS_NO_SHADOW;
    WIDGET_ORIENTATION orientation = WO_DEFAULT;
    MATH::point4<float> margin;
    CORE::color colorNormal, colorDisabled, colorHighlighted, colorDown;
    CORE::color textColorNormal, textColorDisabled, textColorHighlighted, textColorDown;
    SYSTEM::winBase* window = nullptr;
    widget* captionWidget = nullptr;
    std::list<widget*> textColorFollowers;
    std::list<widget*> fontFollowers;
    widget* redirect = nullptr;
    std::string iconTextureId;
    MATH::point3<float> absolutePosition;
    MATH::point3<float> contentOffset;
    CORE::color colorFrom, colorTo, textColorFrom, textColorTo;
    MATH::point3<float> minSize;
    MATH::point3<float> maxSize;
    std::list<SYSTEM::INPUT::inputEventDelegate> inputEventDelegates[SYSTEM::INPUT::EVENT_NONE];
    std::list<SYSTEM::INPUT::dropFileEventDelegate> dropFileEventDelegates;
    float uvOrigin[2] = {0.0f, 0.0f};
    SYSTEM::flags<int> flags;
    std::string popUpMenuName;
    RENDERING::RENDERSTATE::scissorstate scissor;
    MATH::point3<float> clipPosition;
    MATH::point3<float> clipSize;
    // How far children may be drawn outside the widget's rectangle: left, right, top, bottom.
    MATH::point4<float> clipOutset{0.0f, 0.0f, 0.0f, 0.0f};

    // The look (widgetLook.cpp): the 16-vertex quad, the text, its wide caption.
    RENDERING::vertexDeclaration vertexDeclaration;
    RENDERING::vertexBuffer vertexBuffer;
    RENDERING::indexBuffer indexBuffer;
    RENDERING::INSTANCING::fontInstance text;
    std::wstring caption;
    // The window's renderer; null without a window or context.
    RENDERING::renderer* getRenderer() const;
    void refreshWindow();
    // Starts a transition from the colours shown now toward c and its text colour t.
    void startColorTransition(const CORE::color& c, const CORE::color& t);
    // The pending refresh, then the pending geometry recomputation.
    void settle();
    // Hands the quad's GPU objects to the renderer's discard lists.
    void discardQuad();
    // A new event of that number, at the window's mouse position, to this widget and along its redirect
    // chain (to each member whose own value and parent are enabled; to all of them for 40).
    void notify(SYSTEM::INPUT::EVENT_TYPE type);
    // A colour setter's work; the text form passes the colour on through passOn.
    void setStateColor(CORE::color& member, const CORE::color& c);
    void setTextColor(CORE::color& member, const CORE::color& c, void (widget::*passOn)(const CORE::color&));

private:
    void registerChangeHooks();
    void noteHolder(widget* holder);
    // The widgets that hold this one, each with its alive token; expired ones are dropped now and then.
    std::vector<std::pair<widget*, std::weak_ptr<char>>> holders;
    std::size_t holdersAfterTidy = 0;
    // turn(current, next) for each step of the redirect chain; ends at a widget already visited or
    // when next is destroyed by its turn.
    void forEachRedirect(const std::function<void(widget*, widget*)>& turn);
    std::shared_ptr<char> aliveToken = std::make_shared<char>(0);
    // Walk numbers, from one counter for the whole process: of the last walk that visited this widget,
    // and of the moment it joined its parent's children.
    static std::uint64_t nextWalk();
    bool noteJoined(SYSTEM::linker* slave, bool added);
    std::uint64_t walkVisited = 0;
    std::uint64_t walkJoined = 0;
    // The walks over the live list of this widget's children under way.
    unsigned childWalksOpen = 0;
    // The four state colours, then the four text colours.
    std::array<CORE::color*, 8> colorMembers();
    // The link itself, after the checks common to the connect forms; null when refused.
    template <class Link> widget* connectWith(widget* parent, Link link);
    widget* connectBeside(widget* parent, widget* sibling, bool linkValue, bool after);
    // Leaves the parent(s) as leave does, then back under the desktop when left without one.
    template <class Leave> void leaveParent(Leave leave);
};

template <class Visit> void widget::forEachChildListedNow(Visit visit)
{
    if (childWalksOpen > 0)
    {
        forEachSlaveListedNow([&visit](SYSTEM::linker* l) {
            if (widget* child = dynamic_cast<widget*>(l))
                visit(child);
            return true;
        });
        return;
    }
    ++childWalksOpen;
    const std::uint64_t walk = nextWalk();
    unsigned changes = getSlaveListChanges();
    for (auto it = slaves.begin(); it != slaves.end();)
    {
        widget* child = dynamic_cast<widget*>(*it);
        if (!child || child->walkVisited == walk || child->walkJoined > walk)
        {
            ++it;
            continue;
        }
        child->walkVisited = walk;
        visit(child);
        if (getSlaveListChanges() == changes)
        {
            ++it;
            continue;
        }
        changes = getSlaveListChanges();
        it = slaves.begin();
    }
    --childWalksOpen;
}

// Registers member M of obj on w's list of that event type.
template <auto M, class T> void registerOwnHandler(widget* w, SYSTEM::INPUT::EVENT_TYPE type, T* obj)
{
    SYSTEM::INPUT::inputEventDelegate d = SYSTEM::INPUT::inputEventDelegate::create<M>(obj, nullptr);
    w->registerInputEventCallBack(type, d);
}

} // namespace GUI
} // namespace RIR
