// What every 3-D capable window of the application shares: one camera vocabulary over its trackball
// (six view presets, projection, magnify steps, trackball reset) with the handlers that buttons bind to,
// its scene graph, its application, the parent handles used by dialogs, the toolboxes shown with it and
// the background theme of the settings. The operating-system windows combine it with the engine
// window (winMainInterface), the windows drawn inside them with the GUI window (gWinInterface).
#pragma once

#include "engine/gui/window.h"
#include "engine/renderer/sgController.h"
#include "engine/system/delegate.h"
#include "engine/system/flags.h"
#include "platform/winTypes.h"

#include <vector>

class applicationInterface;

namespace RIR
{
namespace CAM
{
class trackballNode;
}
namespace RENDERING
{
class cameraState;
class transformState;
namespace RENDERSTATE
{
class viewportstate;
}
} // namespace RENDERING
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class winInterface
{
public:
    enum CAM_VIEW_MODE : int
    {
        CAM_VIEW_TOP = 0,
        CAM_VIEW_BOTTOM = 1,
        CAM_VIEW_RIGHT = 2,
        CAM_VIEW_LEFT = 3,
        CAM_VIEW_FRONT = 4,
        CAM_VIEW_REAR = 5,
    };
    enum CAM_PROJECTION_MODE : int
    {
        CAM_PROJECTION_PARALLEL = 0,
        CAM_PROJECTION_PERSPECTIVE = 1,
    };
    enum CAM_MAGNIFY_MODE : int
    {
        CAM_MAGNIFY_IN = 0,
        CAM_MAGNIFY_OUT = 1,
    };

    // The trackball may be null (every camera operation then does nothing); it is not owned.
    winInterface(RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball);
    virtual ~winInterface();
    winInterface(const winInterface&) = delete;
    winInterface& operator=(const winInterface&) = delete;

    // Follows the settings' background theme from now on and applies it once.
    virtual bool init();
    virtual void setGuiLanguage() {}
    virtual void resizeUpdate() {}
    // Updates the scene graph.
    virtual bool update();
    // Projection as getProjection reports it (so it follows resizes), then the scene graph.
    virtual void draw();
    // The arguments are not used.
    virtual void show(float, float, float, float, float, float);
    virtual void show() {}
    virtual bool deInit() { return true; }
    virtual void onNew() {}
    // Returns once the window's workers, if any, have returned (none by default).
    virtual void waitForWorker() {}
    virtual void setProjection(CAM_PROJECTION_MODE mode) = 0;
    virtual CAM_PROJECTION_MODE getProjection() const;
    // Resets the trackball, then the preset view at distance 3 (a value outside the six keeps the view
    // matrix), centre at the origin, scale 5; constrained: rotation about the axis towards the eye
    // (free for other values), else free rotation.
    virtual void setView(CAM_VIEW_MODE view, bool constrain);
    // In: a step of -0.1; every other value: +0.1.
    virtual void setMagnify(CAM_MAGNIFY_MODE mode);
    virtual void setMagnify(float amount);
    // Rotation, pan and scale back to the start, centre at the origin, an axis constraint kept; the
    // view matrix stays.
    virtual void setTrackBallReset();
    // The handlers read the event widget's value truncated to an integer and call the operation above.
    virtual void onChangeView(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeViewConstrain(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeProjection(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeMagnify(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onTrackBallReset(const RIR::SYSTEM::INPUT::inputEvent* event);

    const std::vector<RIR::GUI::widget*>& GetGuiToolbox() const { return guiToolbox; }
    void setParentHwnd(RIR::PLATFORM::HWND hwnd) { parentHwnd = hwnd; }
    RIR::PLATFORM::HWND getParentHwnd() const { return parentHwnd; }
    RIR::PLATFORM::HWND getHWndParent() const { return parentHwnd; }
    void setParentHinstance(RIR::PLATFORM::HINSTANCE instance) { parentHinstance = instance; }
    RIR::PLATFORM::HINSTANCE getParentHinstance() const { return parentHinstance; }
    RIR::PLATFORM::HINSTANCE getHInstanceParent() const { return parentHinstance; }
    // The preset's view matrix at that distance; nothing for a null camera or another value.
    static void setViewToCameraState(CAM_VIEW_MODE view, RIR::RENDERING::cameraState* camera, float distance);

    RIR::CAM::trackballNode* trackball = nullptr;
    RIR::RENDERING::RENDERSTATE::viewportstate* viewportState = nullptr;
    RIR::RENDERING::transformState* transformState = nullptr;
    applicationInterface* appInterface = nullptr;
    RIR::SG::sgController sceneController;
    RIR::SYSTEM::flags<int> windowFlags;
    RIR::PLATFORM::HWND parentHwnd = nullptr;
    RIR::PLATFORM::HINSTANCE parentHinstance = nullptr;
    RIR::SG::node sceneNode;
    std::vector<RIR::GUI::widget*> guiToolbox;

protected:
    winInterface();
    virtual bool widgetsInit() { return true; }
    virtual void onLastMileRender() {}
    // The theme picture of the settings into the main window's texture storage as
    // "RES_DESKTOP_BACKGROUND_IMG"; an empty name removes it; nothing without a main window.
    void onUpdateBackgroundTheme();
    // Perspective or parallel over the aspect ratio of that context's viewport.
    void initProjection(CAM_PROJECTION_MODE mode, RIR::RENDERING::renderingContext* context);
    // The event widget's value truncated to an integer; -1 without a widget or for a value out of range.
    static int eventValue(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    // The theme listener on the settings; made inert when the window goes, so a later theme change
    // never reaches a gone window.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> themeListener;
};

// A window drawn by the GUI toolkit inside another engine window; its scene graph draws into the GUI
// window itself.
class gWinInterface : public winInterface, public RIR::GUI::window
{
public:
    gWinInterface(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gWinInterface() override;

    // Applies the window's geometry again.
    void resizeUpdate() override;
    void setProjection(CAM_PROJECTION_MODE mode) override;

protected:
    // The scene graph's "RENDER_TARGET" node (the screen; depth cleared to 1, and colour to opaque black
    // when clearColour is set) and its "viewport" node, both following the window's own rendering
    // context; not yet connected.
    void addScreenTargetAndViewport(bool clearColour = false);
    // "viewport" over this window's drawing area, following its rendering context; not yet connected.
    RIR::RENDERING::RENDERSTATE::viewportstate* addViewportNode();
    // "texture" (off, unit 0, modulating, clamped), "z", "lighting" and "light0": light 0, directional, in
    // the settings' light colours, fixed to the camera; not yet connected.
    void addTextureAndHeadLightNodes();
};
