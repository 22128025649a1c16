// The GUI of one engine window: the name table that owns every widget, the factories, lookups by name
// and class code, the hit tests, the desktop canvas and the other canvases, the GUI mutex, the update
// and drawing passes, the tooltip timer and the deferred work (bring to front, erase) of the next frame.
//
// guiController.cpp: life, passes, mutex and tooltips; guiControllerTable.cpp: factories, name table,
// lookups, hit tests and the sweep of a destroyed widget's references; guiControllerLook.cpp: the skin,
// the colour table and the factories and lookups of the panel family, labels and picture boxes.
#pragma once

#include "engine/gui/eventSchedule.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/widget.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/textureInstance.h"
#include "platform/winTypes.h"
#include "engine/system/mutex.h"
#include "engine/system/storage.h"
#include "engine/system/thread.h"

#include <atomic>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlDocument;
class xmlElement;
} // namespace XML
} // namespace IO
namespace SYSTEM
{
class winMain;
namespace INPUT
{
class inputContext;
}
} // namespace SYSTEM

namespace GUI
{

class button;
class canvas;
class checkbox;
class fullscreentitlebar;
class item;
class widgetgroup;
class combobox;
class buttongroup;
class label;
class panel;
class picturebox;
class radiobutton;
class separator;
class toolbox;
class tab;
class treeview;
class progressbar;
class textedit;
class scrollbar;
class slider;
class richtextbox;
class menu;
class window;
class videobox;

class guiController : public guiControllerInterface
{
public:
    explicit guiController(SYSTEM::winMain* window);
    ~guiController() override;

    // Holding the GUI mutex: the desktop canvas, following the window's viewport, as the only canvas.
    void init() override;
    // Holding the GUI mutex: a tooltip the timer made due, the queued events (see eventSchedule), then
    // the update walk of every visible canvas.
    void update() override;
    // Holding the GUI mutex: the bring-to-front requests, the drawing walk of every visible canvas with
    // the GUI's alpha and blend states, then the oldest deferred erase.
    void render() override;
    // Erases every widget, the reserved ones first; always true.
    bool discard() override;

    // The re-entrant GUI mutex: the owning thread may take it again and releases it as often.
    PLATFORM::HANDLE getGuiMutexHandle() const;
    unsigned long waitGuiMutex(unsigned long timeoutMs) override;
    bool releaseGuiMutex() override;

    widget* getFocusedWidget() override { return inputSchedule.focusedWidget; }
    widget* getWidgetBelowMouse(float x, float y) override;
    widget* getDesktopWidget() override;
    void invokeDropFileEventDelegate(widget* target,
                                     SYSTEM::sharedPointer<SYSTEM::INPUT::dropFileEvent>& event) override;
    // The window background's lists are the desktop widget's; it receives the events addressed to no
    // other widget.
    void registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d) override;
    void unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                      SYSTEM::INPUT::inputEventDelegate& d) override;
    void registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) override;
    void unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) override;
    const std::list<SYSTEM::INPUT::inputEventDelegate>& getInputEventCallBacks(SYSTEM::INPUT::EVENT_TYPE type) const;
    // Shows (slides in) or hides the full-screen title bar; false before init.
    bool setFullScreenTitleBar(bool shown) override;
    fullscreentitlebar* getFullScreenTitleBar() const { return fullScreenTitleBar; }
    button* getToolTipWidget() const { return toolTipWidget; }
    bool refreshWidget(const std::string& name) override;
    // Binds the skin's picture to the skin texture state the GUI pass draws with; values outside the
    // known skins unbind and disable it (widgets draw untextured; getSkin then gives 0).
    void setSkin(GUI_SKIN skin) override;
    GUI_SKIN getSkin() const override;

    // Factories. A name that is empty or taken gives null and changes nothing registered; a failing
    // config gives null with the name free again. The forms without a name take getUniqueId. With a
    // parent window the widget is made for that window (its GUI and rendering context) and attached to
    // its client area; a null window means the desktop. A canvas is never attached.
    canvas* addCanvas(const std::string& name, window* parent = nullptr);
    canvas* addCanvas(window* parent = nullptr);
    // Takes ownership of a widget the caller made for this window, also when it answers null.
    widget* addWidget(const std::string& name, widget* adopted, window* parent = nullptr);
    widget* addWidget(widget* adopted, window* parent = nullptr);
    // The button family.
    button* addButton(const std::string& name, window* parent = nullptr);
    button* addButton(window* parent = nullptr);
    checkbox* addCheckbox(const std::string& name, window* parent = nullptr);
    checkbox* addCheckbox(window* parent = nullptr);
    radiobutton* addRadiobutton(const std::string& name, window* parent = nullptr);
    radiobutton* addRadiobutton(window* parent = nullptr);
    button* getButton(const std::string& name);
    checkbox* getCheckbox(const std::string& name);
    radiobutton* getRadiobutton(const std::string& name);
    // By class code: the classes built so far (widget, canvas, button, check box, radio button,
    // toolbox, tab); every other code gives null.
    widget* add(WIDGET_CLASS code, const std::string& name, window* parent = nullptr);
    widget* add(WIDGET_CLASS code, window* parent = nullptr);

    // Descriptors (guiControllerXml.cpp): the "WIDGET" trees of a "RIR_GUI_PROJECT" document,
    // created under prefix + their ids and attached under parent (the desktop when null). False when
    // the text does not parse, has no such root, or the file or resource cannot be read; elements
    // whose class or name is missing, unknown or taken are passed over with their subtree. The colour
    // table element is read into the controller's table unless skipColorTable.
    bool openFromString(const std::string& text, widget* parent, const std::string& prefix, bool skipColorTable);
    bool openFromFile(const std::string& path, widget* parent, const std::string& prefix, bool skipColorTable);
    bool openFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module, widget* parent,
                          const std::string& prefix, bool skipColorTable);
    bool openFromResource(const std::string& name, const std::string& type, widget* parent,
                          const std::string& prefix, bool skipColorTable);
    // Every child of the desktop (those whose userFlags share a bit with mask); the result of the write.
    bool saveToFile(const std::string& path) const;
    bool saveToFile(const std::string& path, int mask) const;
    // The widget of a "WIDGET" element, named prefix + "WIDGET_ID", attached to the desktop; null when
    // the class or the name is missing, the class unknown or the name taken.
    widget* addFromDescriptor(const IO::XML::xmlElement& element, const std::string& prefix);
    // The two comments and the declaration of a descriptor in doc; answers its new root element.
    static IO::XML::xmlElement* startDescriptor(IO::XML::xmlDocument& doc);

    // Lookups: null for an empty or unknown name, an index out of range or another class code.
    widget* getWidget(const std::string& name);
    const widget* getWidget(const std::string& name) const;
    widget* getWidget(int index);
    const widget* getWidget(int index) const;
    // Exact class match only: a derived class's code is its own.
    widget* getWidgetOfClass(const std::string& name, WIDGET_CLASS code);
    canvas* getCanvas(const std::string& name);
    virtual int getWidgetsCount() const;
    bool isValid(const std::string& name) const;
    // "RESOURCE<n>", skipping registered names; valid until the next generated name.
    const std::string& getUniqueId();
    bool erase(const std::string& name);
    // Erased by a later render, one name per render, oldest first; always true.
    bool eraseAfter(const std::string& name);
    bool renameWidget(const std::string& oldName, const std::string& newName);

    // The desktop's own hit test, then its getChildAt, then the desktop as a mouse target.
    widget* getWidgetAt(float x, float y);
    // The desktop's pop-up menu: opened by a right click on the bare window background.
    bool setPopUpMenu(const std::string& menuName);
    void removePopUpMenu();
    void setEnable(bool on);
    bool getEnable() const;
    void refresh();
    bool thereIsTexteditWithFocusEnter() const { return texteditFocused; }
    SYSTEM::INPUT::EVENT_TYPE getLastEvaluateEventype() const { return inputSchedule.getLastEvaluateEventype(); }
    SYSTEM::INPUT::EVENT_TYPE getSecondLastEvaluateEventype() const
    {
        return inputSchedule.getSecondLastEvaluateEventype();
    }
    // Queues a made-up event (type 0 to 46) at the end of the window's input queue; the next update
    // hands it out. Other types are refused.
    bool simulateInputEvent(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent> event);

    // Tooltips: the owner's tooltip is shown by the first update after the timer's delay (its first
    // tick comes at once, later ones after 900 ms). The timer thread only marks it due.
    void startToolTip(widget* owner);
    void hideToolTip();
    widget* getToolTipOwner() const { return toolTipOwner; }
    bool isToolTipDue() const { return toolTipDue; }

    // The colour table: 19 colour classes by 4 states (normal, highlighted, disabled, down).
    enum GUI_COLOR_SCHEMA : int
    {
        GUI_DEFAULT_COLOR_SCHEMA = 0,
    };
    static const int COLOR_CLASS_COUNT = 19;
    static const int COLOR_STATE_COUNT = 4;
    // Schema 0 writes the built-in table; other values are only stored.
    void setColorSchema(GUI_COLOR_SCHEMA schema);
    GUI_COLOR_SCHEMA getColorSchema() const { return colorSchema; }
    // One entry; every widget using schema colours takes its row again. A class or state out of range
    // changes nothing.
    void setColor(WIDGET_CLASS_COLOR cls, const CORE::color& c, int state);
    // One entry; opaque black for a class or state out of range.
    const CORE::color& getColor(WIDGET_CLASS_COLOR cls, int state) const;
    // Children named "<class>_<state>" with "Red", "Green", "Blue", "Alpha"; others are skipped and a
    // channel missing or not an integer keeps the entry's own value. Always true.
    bool openColorTableFromXmlElement(const IO::XML::xmlElement& element);
    bool saveColorTableToXmlElement(IO::XML::xmlElement& element) const;
    bool saveColorTableToFile(const std::string& path) const;
    // A document with the root "RIR_GUI_PROJECT": each of its "COLOR_CLASS" children read, then every
    // widget takes its class row again. False when it does not parse or has no such root.
    bool openColorTableFromString(const std::string& xmlText);
    bool openColorTableFromFile(const std::string& path);
    bool openColorTableFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module);
    // The resource of the running program of that name and type.
    bool openColorTableFromResource(const std::string& name, const std::string& type);
    const RENDERING::INSTANCING::textureInstance& getSkinTextureState() const { return skinTextureState; }

    // Factories and typed lookups of the panel family, labels and picture boxes (as add and getWidget).
    panel* addPanel(const std::string& name, window* parent = nullptr);
    panel* addPanel(window* parent = nullptr);
    label* addLabel(const std::string& name, window* parent = nullptr);
    label* addLabel(window* parent = nullptr);
    separator* addSeparator(const std::string& name, window* parent = nullptr);
    separator* addSeparator(window* parent = nullptr);
    picturebox* addPicturebox(const std::string& name, window* parent = nullptr);
    picturebox* addPicturebox(window* parent = nullptr);
    panel* getPanel(const std::string& name);
    label* getLabel(const std::string& name);
    separator* getSeparator(const std::string& name);
    picturebox* getPicturebox(const std::string& name);
    // Factories and typed lookups of the container classes (guiControllerContainers.cpp).
    toolbox* addToolbox(const std::string& name, window* parent = nullptr);
    toolbox* addToolbox(window* parent = nullptr);
    toolbox* getToolbox(const std::string& name);
    tab* addTab(const std::string& name, window* parent = nullptr);
    tab* addTab(window* parent = nullptr);
    tab* getTab(const std::string& name);
    treeview* addTreeview(const std::string& name, window* parent = nullptr);
    treeview* addTreeview(window* parent = nullptr);
    treeview* getTreeview(const std::string& name);
    // Factories and typed lookups of the input controls (guiControllerInputs.cpp), as above.
    progressbar* addProgressbar(const std::string& name, window* parent = nullptr);
    progressbar* addProgressbar(window* parent = nullptr);
    progressbar* getProgressbar(const std::string& name);
    textedit* addTextedit(const std::string& name, window* parent = nullptr);
    textedit* addTextedit(window* parent = nullptr);
    textedit* getTextedit(const std::string& name);
    scrollbar* addScrollbar(const std::string& name, window* parent = nullptr);
    scrollbar* addScrollbar(window* parent = nullptr);
    scrollbar* getScrollbar(const std::string& name);
    slider* addSlider(const std::string& name, window* parent = nullptr);
    slider* addSlider(window* parent = nullptr);
    slider* getSlider(const std::string& name);
    richtextbox* addRichtextbox(const std::string& name, window* parent = nullptr);
    richtextbox* addRichtextbox(window* parent = nullptr);
    richtextbox* getRichtextbox(const std::string& name);
    // A window widget with its own rendering context, and the video box
    // (guiControllerWindow.cpp).
    window* addWindow(const std::string& name, window* parent = nullptr);
    window* addWindow(window* parent = nullptr);
    window* getWindow(const std::string& name);
    videobox* addVideobox(const std::string& name, window* parent = nullptr);
    videobox* addVideobox(window* parent = nullptr);
    videobox* getVideobox(const std::string& name);
    // While a descriptor is read: the entry's sub-menu named menuName (no prefix) is linked once the
    // whole document is read (openFromString), when a widget of that name exists then; a widget read
    // on its own through openFromXML drops the request.
    void deferSubMenu(widget* entry, const std::string& menuName);
    // Set by a text edit while it edits (thereIsTexteditWithFocusEnter).
    void setTexteditFocused(bool on) { texteditFocused = on; }

    // Factories and typed lookups of the list family (guiControllerList.cpp).
    item* addItem(const std::string& name, window* parent = nullptr);
    item* addItem(window* parent = nullptr);
    item* getItem(const std::string& name);
    // A widget group.
    widgetgroup* addWidgetgroup(const std::string& name, window* parent = nullptr);
    widgetgroup* addWidgetgroup(window* parent = nullptr);
    widgetgroup* getWidgetgroup(const std::string& name);
    // A combo box; its drop-down list sits at the top of the desktop.
    combobox* addCombobox(const std::string& name, window* parent = nullptr);
    combobox* addCombobox(window* parent = nullptr);
    combobox* getCombobox(const std::string& name);
    // A button group; its drop-down list sits at the top of the desktop.
    buttongroup* addButtongroup(const std::string& name, window* parent = nullptr);
    buttongroup* addButtongroup(window* parent = nullptr);
    buttongroup* getButtongroup(const std::string& name);
    // A menu, shown until it is closed.
    menu* addMenu(const std::string& name, window* parent = nullptr);
    menu* addMenu(window* parent = nullptr);
    menu* getMenu(const std::string& name);

    canvas* getDesktop() const { return desktop; }
    const std::list<canvas*>& getCanvasList() const { return canvasList; }
    const std::list<widget*>& getRaiseList() const { return raiseList; }
    const std::list<std::string>& getPendingErase() const { return pendingErase; }
    SYSTEM::winMain* getEngineWindow() const { return engineWindow; }
    eventSchedule& getInputSchedule() { return inputSchedule; }

private:
    friend class widget;
    friend class canvas;
    friend class window;

    // The name table; each entry is the only share of its widget.
    class widgetStorage : public CORE::storage<SYSTEM::sharedPointer<widget>>
    {
    public:
        const std::string& firstName() const { return entries.empty() ? nullName : entries.begin()->first; }
        template <class F> void forEachWidget(F f) const
        {
            for (const auto& e : entries)
                if (e.second)
                    f(e.second.get());
        }
    };

    // The names of the widgets in the table, each tree from its root down, a widget before its children.
    std::vector<std::string> namesParentsFirst() const;
    // Registers w under name and runs its config; null (w destroyed, name free) on refusal.
    template <class W> W* registerAndConfigure(const std::string& name, W* w);
    bool saveToFile(const std::string& path, const int* mask) const;
    widget* getWidgetBelowMouse(canvas* c, float x, float y);
    // The timer thread's tick: marks the tooltip due, asks for an update and pauses the timer.
    void onToolTipTimer();
    // The tooltip of the current owner, on the main thread.
    void showToolTip();
    // Every reference to a widget being destroyed leaves the controller, its canvases, its schedule,
    // the input context and the other widgets, at once.
    void forgetWidget(widget* gone);
    // A widget just registered: one whose class does not take its pointers through hold hears of every
    // destruction.
    void enrol(widget* w);
    void forgetCanvas(canvas* gone);
    void forgetOpenPopup(widget* closed);
    // A window widget adopted by the name table: its GUI and its own rendering context on the renderer of
    // this window (guiControllerWindow.cpp).
    void wireWindow(widget* adopted, window* parent);
    // A window widget being destroyed: the widgets made for it live on in its own host.
    void rehost(SYSTEM::winBase* gone, SYSTEM::winBase* host);
    // The end of a load: each deferred entry of a list becomes a sub-menu entry when its menu exists.
    void resolvePendingSubMenus(const widget::pendingSubMenuList& pending);
    // Events made up for a window widget go to its client area.
    static widget* clientAreaOf(widget* target);
    void raiseNextRender(widget* w)
    {
        raiseList.push_back(w);
        ++raiseListed[w];
    }

    RENDERING::RENDERSTATE::alphastate alphaState;
    RENDERING::RENDERSTATE::blendstate blendState;
    SYSTEM::mutex guiMutex;
    widgetStorage widgetTable;
    canvas* desktop = nullptr;
    fullscreentitlebar* fullScreenTitleBar = nullptr;
    // Shows the text of the widget the mouse rests on.
    button* toolTipWidget = nullptr;
    std::list<canvas*> canvasList;
    SYSTEM::winMain* engineWindow;
    // Before the timer: its thread may still tick while the timer is being destroyed.
    std::atomic<bool> toolTipDue{false};
    SYSTEM::threadTimer toolTipTimer;
    std::list<std::string> pendingErase;
    RENDERING::renderingContext* renderCtx = nullptr;
    SYSTEM::updateContext* updateCtx = nullptr;
    SYSTEM::INPUT::inputContext* inputCtx = nullptr;
    widget* toolTipOwner = nullptr;
    std::list<widget*> raiseList;
    // How often each widget stands in raiseList, so that a destroyed widget not in it costs no scan.
    std::unordered_map<widget*, unsigned> raiseListed;
    eventSchedule inputSchedule;
    bool texteditFocused = false;
    // The deferred sub-menus of the descriptor being read; null outside a load.
    widget::pendingSubMenuList* loadingSubMenus = nullptr;
    GUI_SKIN currentSkin = GUI_XP_SKIN;
    std::unordered_set<widget*> toldOfEveryDestruction;

    // The look (guiControllerLook.cpp).
    // A widget made by a class factory for the parent window (the desktop when null), attached to it.
    template <class W> W* addInto(const std::string& name, window* parent);
    // The engine window a widget made for parent lives in, and the widget it is attached to
    // (guiControllerWindow.cpp).
    SYSTEM::winBase* hostOf(window* parent) const;
    widget* attachPointOf(window* parent) const;
    // Every widget takes its class row again (only those using schema colours when schemaOnly).
    void recolorWidgets(bool schemaOnly);
    CORE::color colorTable[COLOR_CLASS_COUNT][COLOR_STATE_COUNT];
    GUI_COLOR_SCHEMA colorSchema = GUI_DEFAULT_COLOR_SCHEMA;
    RENDERING::INSTANCING::textureInstance skinTextureState;
};

template <class W> W* guiController::registerAndConfigure(const std::string& given, W* w)
{
    // A copy: a generated name's text changes with the names the widget's configuration generates.
    const std::string name = given;
    w->id = name;
    // Refused, the table takes no share and the temporary one destroys the widget.
    if (!widgetTable.addEntry(name, SYSTEM::sharedPointer<widget>(w)))
        return nullptr;
    enrol(w);
    if (!w->config())
    {
        erase(name);
        return nullptr;
    }
    return w;
}

template <class W> W* guiController::addInto(const std::string& name, window* parent)
{
    W* w = registerAndConfigure(name, new W(hostOf(parent)));
    if (w)
        w->connect(attachPointOf(parent), true);
    return w;
}

} // namespace GUI
} // namespace RIR
