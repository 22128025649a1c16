// A window drawn by the GUI inside an engine window (its host): eight border pieces, a caption bar with
// the close, restore and minimise buttons, and a content area in two levels whose inner level, the
// client area, carries the user's widgets and the window's own drawing. It is also an engine window:
// application windows derive from it and override init, update, draw and windowIsClosing as they do
// for native windows. The caption bar moves it, the border pieces resize it (never below the minimum
// size), the buttons maximise, minimise, restore and close it.
#pragma once

#include "engine/gui/widget.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/transformState.h"
#include "engine/system/winBase.h"

#include <memory>

namespace RIR
{
namespace GUI
{

class button;
class canvas;
class panel;
class picturebox;

class window : public widget, public SYSTEM::winBase
{
public:
    // Class 16 for the host, caption "Window", 120 x 100 (also the minimum), no margins.
    explicit window(SYSTEM::winBase* host);
    ~window() override;

    // The controller both bases reach (the widget's form answers the concrete class).
    using widget::getGuiController;

    // Whether the close button shows; a change runs showButtonClose.
    SYSTEM::field<bool> visibleButtonClose;

    // Builds the frame and ends with the hook init, whose result it answers; false when a part cannot
    // be made (the parts made so far stay registered).
    bool config() override;

    // Delegates registered on a window receive the events of its client area, with mouse positions
    // local to the client area.
    void registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d) override;
    void unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d) override;
    void registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) override;
    void unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d) override;
    // Types 0 to 46 on the controller's native engine window; others are ignored.
    void registerAbsoluteInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d) override;
    void unRegisterAbsoluteInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                              SYSTEM::INPUT::inputEventDelegate& d) override;
    // The widget's own refresh mark, then an update and a frame of the native engine window.
    void refresh() override;
    void render(RENDERING::renderingContext* ctx) override;
    void setOnFocusOnClick() override;
    // After the common attributes: the three buttons, resizable and only-client-area.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    // The children of the client area.
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    // Descriptor widgets go into the client area.
    void attachDescriptorChild(widget* child, bool nested) override;
    // The base's marks, then the show mode again: a maximised or minimised window keeps its forced
    // geometry and button states.
    void sizePositionChanged() override;
    // The base's step, then the client area's rectangle into the window's own rendering context.
    void computeSizePositionChanged() override;
    // The update time, then the hook update.
    void widgetUpdate() override;
    // A frame part or client area erased by name while the window lives is no longer reached.
    void forgetReferencesTo(widget* gone) override;

    // The client area's children by name: false for a name not registered.
    virtual bool addWidget(const std::string& name);
    virtual bool removeWidget(const std::string& name);
    // Erased by a later render; the controller's answer.
    virtual bool removeAndDeleteWidget(const std::string& name);
    // Hides (true) or shows the eight border pieces, the caption bar and the three buttons.
    virtual void showOnlyClientArea(bool on);
    virtual bool isOnlyClientArea() const;
    virtual const RENDERING::INSTANCING::textureInstance& getDesktopTextureState() const;
    // Level 0 is the outer content box, level 1 the client area; the plain forms set both. The two-colour
    // forms shade from the second colour at the bottom.
    virtual void setDesktopColorNormal(const CORE::color& c1, const CORE::color& c2);
    virtual void setDesktopColorNormal(const CORE::color& c);
    virtual void setDesktopColorNormalLevel0(const CORE::color& c1, const CORE::color& c2);
    virtual void setDesktopColorNormalLevel0(const CORE::color& c);
    virtual void setDesktopColorNormalLevel1(const CORE::color& c1, const CORE::color& c2);
    virtual void setDesktopColorNormalLevel1(const CORE::color& c);
    virtual const CORE::color& getDesktopColorNormal() const;
    virtual void setCaptionColorNormal(const CORE::color& c);
    virtual const CORE::color& getCaptionColorNormal() const;
    virtual void setCaptionColorDown(const CORE::color& c);
    virtual const CORE::color& getCaptionColorDown() const;
    virtual void setCaptionColorHighlighted(const CORE::color& c);
    virtual const CORE::color& getCaptionColorHighlighted() const;
    virtual void setCaptionColorDisabled(const CORE::color& c);
    virtual const CORE::color& getCaptionColorDisabled() const;
    // The widget base's geometry marks alone.
    virtual void _sizePositionChanged();
    virtual void onMouseDragEnter(const SYSTEM::INPUT::inputEvent* e);
    // Border pieces resize (refused below the minimum size), the caption bar moves inside the desktop.
    virtual void onMouseDrag(const SYSTEM::INPUT::inputEvent* e);
    // Ends the cursor, then pulls a window left partly outside the desktop back inside.
    virtual void onMouseDragLeave(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeftClick(const SYSTEM::INPUT::inputEvent* e);
    // The sizing cursor of the border piece under the mouse, while resizable and normal.
    virtual void onBorderMouseMoveEnter(const SYSTEM::INPUT::inputEvent* e);
    virtual void onBorderMouseMoveLeave(const SYSTEM::INPUT::inputEvent* e);
    // Run by the client area after it drew itself: the hook draw between the window's camera and
    // transform.
    virtual void windowDraw();

    // The engine-window operations.
    // Sets the close request and asks windowIsClosing; erased by a later render unless refused.
    void closeWindow() override;
    void showButtonClose(bool shown) override;
    bool isButtonClose() const override;
    void showButtonRestore(bool shown) override;
    bool isButtonRestore() const override;
    void showButtonMinimized(bool shown) override;
    bool isButtonMinimized() const override;
    void setWindowShowMode(SYSTEM::WINDOW_SHOW_MODE mode) override;
    void setResizable(bool resizable) override;
    // The centre in the native window's screen terms.
    MATH::point2<float> getAbsoluteBaricenter() override;
    // At the window's absolute position plus (x, y), through the native window.
    void setMousePosition(const MATH::point2<float>& p) override;
    void setMousePosition(float x, float y) override;
    // Forwarded to the host.
    void setMouseCursor(PLATFORM::HCURSOR cursor) override;
    void setPreviousMouseCursor() override;
    const PLATFORM::HCURSOR& getMouseCursor() const override;
    const PLATFORM::HCURSOR& getPreviousMouseCursor() const override;

    // Given by the controller's factory: the window's own rendering context and its GUI.
    void attachToGui(guiControllerInterface* controller, std::unique_ptr<RENDERING::renderingContext> context);

    enum BORDER_PIECE : int
    {
        BORDER_LEFT = 0,
        BORDER_RIGHT,
        BORDER_BOTTOM_RIGHT,
        BORDER_BOTTOM_LEFT,
        BORDER_BOTTOM,
        BORDER_TOP_RIGHT,
        BORDER_TOP_LEFT,
        BORDER_TOP,
        BORDER_COUNT,
    };
    panel* getBorder(BORDER_PIECE piece) const { return border[piece]; }
    button* getCaptionBar() const { return captionBar; }
    button* getButtonClose() const { return buttonClose; }
    button* getButtonRestore() const { return buttonRestore; }
    button* getButtonMinimized() const { return buttonMinimized; }
    picturebox* getDesktopLevel0() const { return desktopLevel0; }
    picturebox* getClientArea() const { return desktopLevel1; }
    const MATH::point3<float>& getSavedSize() const { return savedSize; }
    const MATH::point3<float>& getSavedPosition() const { return savedPosition; }

protected:
    window();
    const std::type_info& holdingClass() const override { return typeid(window); }

private:
    void visibleButtonCloseChange();
    void onWindowCaption(const SYSTEM::INPUT::inputEvent* e);
    void arrangeStyle();
    void setFocusBorder(bool on);
    // The first canvas parent, or the first parent with a canvas among its ancestors.
    canvas* findDesktop() const;
    // The border piece e comes from, or BORDER_COUNT.
    int borderOf(const SYSTEM::INPUT::inputEvent* e) const;
    // One resize step of a straight border piece; false when refused.
    void dragBorder(int piece, float dx, float dy);
    void showFrameButton(button* b, bool shown);
    void setBorderActive(bool on);
    float captionHeight();
    std::array<widget*, 12> frameParts() const;

    panel* border[BORDER_COUNT] = {};
    button* captionBar = nullptr;
    button* buttonClose = nullptr;
    button* buttonMinimized = nullptr;
    button* buttonRestore = nullptr;
    picturebox* desktopLevel0 = nullptr;
    picturebox* desktopLevel1 = nullptr;
    MATH::point3<float> savedSize;
    MATH::point3<float> savedPosition;
    RENDERING::cameraState windowCamera;
    RENDERING::transformState windowTransform;
    std::unique_ptr<RENDERING::renderingContext> ownContext;
    bool applyingShowMode = false;
};

} // namespace GUI
} // namespace RIR
