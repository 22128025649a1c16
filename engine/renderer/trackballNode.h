// The camera of a 3-D work area: mouse drags on its window rotate the scene about a pivot (a virtual
// trackball) or pan it in the view plane, the wheel zooms uniformly about the pivot. Everything below the
// node is updated and drawn through a copy of its camera whose view carries the rotation, zoom and pan.
// Optionally it draws three great circles of the ball around the pivot.
//
// trackballNode.cpp: construction, input and settings; trackballNodeRender.cpp: update, render and the
// circles.
#pragma once

#include "engine/renderer/cameraState.h"
#include "engine/core/color.h"
#include "engine/renderer/trackball.h"
#include "engine/renderer/viewportStates.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/system/delegate.h"
#include "engine/system/inputEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winBase;
namespace INPUT
{
class inputContext;
}
} // namespace SYSTEM
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING

namespace CAM
{

// The button and modifier that start a drag: button b (0 left, 1 middle, 2 right) alone, b + 3 with
// Alt, b + 6 with Shift, b + 9 with Control.
enum TRACKBALL_INPUT_EVENT : std::int32_t
{
    MOUSE_LEFT = 0,
    MOUSE_MIDDLE = 1,
    MOUSE_RIGHT = 2,
    MOUSE_LEFT_ALT = 3,
    MOUSE_MIDDLE_ALT = 4,
    MOUSE_RIGHT_ALT = 5,
    MOUSE_LEFT_SHIFT = 6,
    MOUSE_MIDDLE_SHIFT = 7,
    MOUSE_RIGHT_SHIFT = 8,
    MOUSE_LEFT_CTRL = 9,
    MOUSE_MIDDLE_CTRL = 10,
    MOUSE_RIGHT_CTRL = 11,
};

enum TRACKBALL_ROTATION_TYPE : std::int32_t
{
    ROTATION_FREE = 0,
    ROTATION_AXIS = 1,
    ROTATION_NONE = 2,
};

class trackballNode : public RENDERING::cameraState
{
public:
    // Listens to the window's input (the events that reach the window background) and reads the
    // modifier keys of input; the camera belongs to context. The window and the input context must
    // outlive the node; a null window registers nothing.
    trackballNode(SYSTEM::winBase* window, SYSTEM::INPUT::inputContext* input,
                  RENDERING::renderingContext* context);
    // Unregisters every handler from every window it was registered with, and hands the circle buffer
    // to the renderer's discard list.
    ~trackballNode() override;
    // Registered with its windows by address.
    trackballNode(const trackballNode&) = delete;
    trackballNode& operator=(const trackballNode&) = delete;

    // Registers the eight input handlers (wheel, move, the three drag begins and drags) with w as well;
    // nothing for null. Each registration is undone by the destructor.
    void registerEventToWinBase(SYSTEM::winBase* w);

    // Publishes the rotation, pan and scale matrices, composes the camera for the children and updates
    // them under it.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Draws under the composed camera: the circles when shown, then the children; between them it
    // records the mouse rays that the next drag steps work with.
    void render(RENDERING::renderingContext* context) override;

    // Rotation, pan and zoom back to neutral; the constraint returns to free (the rotation type is kept,
    // so callers that keep an axis or the locked mode set the type again).
    virtual void reset();
    // Resets other, then gives it this camera position, zoom, limits, circle settings, ball size, pivot,
    // bindings, rotation type and this ball's motion.
    void clone(trackballNode* other) const;
    // Zooms as that many wheel steps would, refused in the same cases.
    void magnify(float amount);
    // Zoom (s, s, s) within the limits.
    void setScaleFactor(float s);
    const MATH::point3<float>& getScaleFactor() const { return scaleFactor; }
    void rotateWith(TRACKBALL_INPUT_EVENT e) { rotateEvent = e; }
    void panWith(TRACKBALL_INPUT_EVENT e) { panEvent = e; }
    // Axis: rotation only about a (normalised); none: pan and zoom only. Other values are only stored.
    void setRotationType(TRACKBALL_ROTATION_TYPE type, const MATH::point3<float>& a);
    TRACKBALL_ROTATION_TYPE getRotationType() const { return rotationType; }
    MATH::point3<float>& getRotationAxis() { return ball->axis; }
    void resetTranslationVector();
    // The trackball object (never null once constructed).
    trackball* getTrackball() { return ball.get(); }
    const trackball* getTrackball() const { return ball.get(); }
    const MATH::matrix4<float>& getZoomPanMatrix() const { return zoomPanMatrix; }
    const RENDERING::cameraState& getTrackedCamera() const { return trackedCamera; }

    SYSTEM::winBase* const window;
    // Radius of the ball and of the drawn circles, in scene units, at zoom 1.
    SYSTEM::field<float> radius;
    SYSTEM::field<MATH::point3<float>> rotationCenter;
    SYSTEM::field<MATH::matrix4<float>> rotationMatrix;
    SYSTEM::field<MATH::matrix4<float>> panMatrix;
    SYSTEM::field<MATH::matrix4<float>> scaleMatrix;
    SYSTEM::field<float> minScale;
    SYSTEM::field<float> maxScale;
    SYSTEM::field<bool> showManipulator;
    SYSTEM::field<CORE::color> manipulatorColor;
    // While false every mouse handler does nothing.
    SYSTEM::field<bool> enabled;
    // Follow the input context's Alt, Control and Shift keys.
    SYSTEM::field<bool> altKey;
    SYSTEM::field<bool> ctrlKey;
    SYSTEM::field<bool> shiftKey;
    // Last mouse position the handlers saw: window pixels, y from the bottom.
    float mouseX = 0.0f;
    float mouseY = 0.0f;

protected:
    void onMouseWheel(const SYSTEM::INPUT::inputEvent* event);
    void onMouseMove(const SYSTEM::INPUT::inputEvent* event);
    void onMouseLeftDragEnter(const SYSTEM::INPUT::inputEvent* event);
    void onMouseMiddleDragEnter(const SYSTEM::INPUT::inputEvent* event);
    void onMouseRightDragEnter(const SYSTEM::INPUT::inputEvent* event);
    void onMouseDrag(const SYSTEM::INPUT::inputEvent* event);
    void renderManipulator(RENDERING::renderingContext* context);

private:
    void init(SYSTEM::INPUT::inputContext* input);
    // Drag begin with button b: the mode the bindings and the held modifiers choose.
    void beginDrag(int button, const SYSTEM::INPUT::inputEvent* event);
    int dragModeFor(int button) const;
    // The same clamps and copy into the ball for the wheel and setScaleFactor.
    void clampScale();
    // Writes the ball's rays from the mouse position and the viewport of this frame.
    void updateBallRays(const RENDERING::renderer& r, const RENDERING::renderingContext* context);
    // The rays for the mouse position now, with the viewport and matrices of the last frame.
    void takeBallRays();
    // For a driver from outside: the ball as this frame draws it (while drawn views are recorded).
    void recordBall(const MATH::matrix4<float>& ballToClip, const RENDERING::RENDERSTATE::viewportstate& viewport) const;

    SYSTEM::INPUT::inputContext* inputContext = nullptr;
    std::unique_ptr<trackball> ball;
    RENDERING::cameraState trackedCamera;
    TRACKBALL_INPUT_EVENT panEvent = MOUSE_LEFT_SHIFT;
    TRACKBALL_INPUT_EVENT rotateEvent = MOUSE_LEFT;
    MATH::point3<float> scaleFactor{1.0f, 1.0f, 1.0f};
    MATH::matrix4<float> zoomPanMatrix;
    // The last frame's viewport and its window's drawing-area corner, for the rays between frames.
    RENDERING::RENDERSTATE::viewportstate lastViewport;
    int lastContextX = 0, lastContextY = 0;
    bool raysTaken = false;
    TRACKBALL_ROTATION_TYPE rotationType = ROTATION_FREE;
    RENDERING::vertexDeclaration circleDeclaration;
    RENDERING::vertexBuffer circleBuffer;

    SYSTEM::INPUT::inputEventDelegate wheelHandler;
    SYSTEM::INPUT::inputEventDelegate moveHandler;
    SYSTEM::INPUT::inputEventDelegate leftDragEnterHandler;
    SYSTEM::INPUT::inputEventDelegate middleDragEnterHandler;
    SYSTEM::INPUT::inputEventDelegate rightDragEnterHandler;
    SYSTEM::INPUT::inputEventDelegate dragHandler;
    // One entry per registerEventToWinBase with a window.
    std::vector<SYSTEM::winBase*> registeredWindows;
};

} // namespace CAM
} // namespace RIR
