// The 3-D work area of a tool step: a GUI window with its own scene graph (render target and viewport
// over the window, the custom logo, a head light, fixed render states, the camera, a pick ray, the world
// transform and the step's own node), a desktop that follows the background settings, the axis gizmo
// in the top-right corner and the keyboard every step shares. Concrete steps replace the hooks.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/system/field.h"

#include <memory>

class gAxis;

namespace RIR
{
namespace SG
{
class pickRayNode;
}
} // namespace RIR

// The render target "RENDER_TARGET" and the viewport "viewport" of a window's scene graph, both
// following the drawing area of context (unlinked without one) and not yet connected; the target
// clears depth, and colour when clearColour is set.
void addWindowTarget(RIR::SG::sgController& graph, RIR::RENDERING::renderingContext* context,
                     bool clearColour);

// What the step keys need of the main window's view toolbar: which items are enabled and the
// application-wide handlers behind them.
class mainViewControls
{
public:
    virtual ~mainViewControls() = default;
    virtual bool getTrackballResetIsEnabled() const = 0;
    virtual bool getMagnifyInIsEnabled() const = 0;
    virtual bool getMagnifyOutIsEnabled() const = 0;
    virtual bool getParallelProjIsEnabled() const = 0;
    virtual bool getPerspProjIsEnabled() const = 0;
    virtual void onChangeMeshShadingToFlat(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
    virtual void onChangeMeshShadingToSmooth(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
    virtual void onChangeRenderFlagsToShowEdge(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
    virtual void onChangeRenderFlagsToShowPoints(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
    virtual void onChangeProjectionToParallel(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
    virtual void onChangeProjectionToPersp(const RIR::SYSTEM::INPUT::inputEvent* event) = 0;
};

class gwAppWindowInterface : public gWinInterface
{
public:
    enum CAM_MODE : std::int32_t
    {
        CAM_MODE_TRACKBALL = 0,
        CAM_MODE_FIXED = 1,
    };

    // A null trackball lets init make the camera by mode; a given one is shared, not owned.
    gwAppWindowInterface(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, CAM_MODE mode);
    ~gwAppWindowInterface() override;

    // Builds the scene graph and the camera, follows the settings, runs widgetsInit, then sets the
    // trackball up, binds the keys and calls onNew; false (nothing after widgetsInit) when it fails.
    bool init() override;
    // Updates the scene graph and the gizmo.
    bool update() override;
    // The scene graph, then the gizmo on top.
    void draw() override;
    // Gives the trackball this window's rendering context, shows the window and applies its geometry.
    void show() override;
    using winInterface::show;

    virtual void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onNext(const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onCancel(const RIR::SYSTEM::INPUT::inputEvent*) {}

    RIR::SYSTEM::field<bool> colorBackgroundEnabled{true};
    RIR::SYSTEM::field<bool> backgroundImgEnabled{true};
    RIR::SG::pickRayNode* pickRay = nullptr;
    gAxis* axisGizmo = nullptr;
    CAM_MODE camMode;

protected:
    // With a trackball: the axis gizmo 128 x 128 in the top-right corner.
    bool widgetsInit() override;
    // Ctrl+Y redo, Ctrl+Z undo.
    virtual void onKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event);
    // With no other key held: magnify, projection and reset of this camera gated by the main window's
    // toolbar, and the main window's shading and render-flag handlers.
    virtual void onAbsKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) {}
    // The main window as the step keys see it; null when it offers no view toolbar.
    virtual mainViewControls* viewControls();

    void onUpdateColorBackground();
    void onUpdateBackgroundImg();

private:
    void buildCamera();
    void setUpTrackball();
    void onSceneNodeRender(RIR::RENDERING::renderingContext* context);
    void onKeyUpEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onAbsKeyUpEvent(const RIR::SYSTEM::INPUT::inputEvent* event);

    std::unique_ptr<gAxis> ownedGizmo;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> colorListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> imageListener;
    RIR::SYSTEM::INPUT::inputEventDelegate keyUp;
    RIR::SYSTEM::INPUT::inputEventDelegate absKeyUp;
};
