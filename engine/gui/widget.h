// The base of every element of the GUI: identity (class code, colour class, name, user data), the flag
// word, the tree on top of the link graph (first master = parent, slaves = children in drawing order),
// the top-most layer, the hit tests, the geometry the hit tests and the drawing walk need, and the
// per-event delegate lists. The window's GUI controller owns every widget through its name table; tree
// links, redirects and followers are plain references that a destroyed widget takes out of everything.
//
// widget.cpp: construction, destruction, identity and delegates; widgetTree.cpp: tree, top-most layer
// and hit tests; widgetGeometry.cpp: geometry and the update and drawing walks.
#pragma once

#include "engine/core/color.h"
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
class renderingContext;
}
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
    virtual void setRedirect(widget* target) { redirect = target; }
    virtual widget* getRedirect() const { return redirect; }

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
    // The skin cell (texel origin in the 256 x 256 skin) the widget's body shows.
    virtual bool adjustUV(float u, float v);
    float getUVOriginU() const { return uvOrigin[0]; }
    float getUVOriginV() const { return uvOrigin[1]; }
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
    virtual void invalidate();
    virtual void doRefresh() { setFlag(WFLAGS_REFRESH, false); }
    virtual void sizePositionChanged();
    virtual void computeSizePositionChanged();
    MATH::point4<float>& getMargin() { return margin; }
    const MATH::point4<float>& getMargin() const { return margin; }
    const std::wstring& getToolTip() const { return toolTip; }
    void setToolTip(const std::wstring& text) { toolTip = text; }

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
    virtual void onEnabledChange();
    virtual void onCheckedChange();
    virtual void onValueChange();
    virtual void onValueMinChange() { setFlag(WFLAGS_VALUE_DIRTY, true); }
    virtual void onValueMaxChange() { setFlag(WFLAGS_VALUE_DIRTY, true); }
    virtual void onGradientChange() { onEnabledChange(); }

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

    // Members only: no window, no defaults, no hooks.
    widget();
    // The controller's last look at a widget it is destroying: every reference to it leaves the
    // controller, its canvases, its schedule, the input context and the other widgets.
    void forgetReferencesTo(widget* gone);
    // Runs the top-most bookkeeping after the widget moved from the canvas before.
    void moveTopMost(widget* canvasBefore);
    // As gotoInFirstPlane for one widget: to the end of its parent's children when allowed.
    bool raiseInParent();
    widget* desktop() const;
    // The children listed now; a walk over it survives children that attach or detach meanwhile.
    std::vector<widget*> getChildrenNow();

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

private:
    void registerChangeHooks();
    // A new event of that number to this widget and along the redirect chain.
    void raiseNotification(SYSTEM::INPUT::EVENT_TYPE type);
    // turn(current, next) for each step of the redirect chain; ends at a widget already visited or
    // when next is destroyed by its turn.
    void forEachRedirect(const std::function<void(widget*, widget*)>& turn);
    void startColorTransition(const CORE::color& to, const CORE::color& textTo);
    std::shared_ptr<char> aliveToken = std::make_shared<char>(0);
    // The four state colours, then the four text colours.
    std::array<CORE::color*, 8> colorMembers();
    // The link itself, after the checks common to the connect forms; null when refused.
    template <class Link> widget* connectWith(widget* parent, Link link);
    widget* connectBeside(widget* parent, widget* sibling, bool linkValue, bool after);
    // Leaves the parent(s) as leave does, then back under the desktop when left without one.
    template <class Leave> void leaveParent(Leave leave);
};

// Registers member M of obj on w's list of that event type.
template <auto M, class T> void registerOwnHandler(widget* w, SYSTEM::INPUT::EVENT_TYPE type, T* obj)
{
    SYSTEM::INPUT::inputEventDelegate d = SYSTEM::INPUT::inputEventDelegate::create<M>(obj, nullptr);
    w->registerInputEventCallBack(type, d);
}

} // namespace GUI
} // namespace RIR
