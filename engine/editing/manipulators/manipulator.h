// The base of every interactive 3-D tool: a widget bound to engine windows that filters their mouse
// events through a trigger mask of button and modifier combinations, turns window points into pick rays
// through the camera, viewport and transform captured at its last draw, hands them to per-event virtual
// operations and reports drag steps and drag ends through two delegates.
#pragma once

#include "engine/editing/manipulators/manipulatorWidget.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/delegate.h"
#include "engine/system/flags.h"
#include "engine/system/inputEvent.h"
#include "engine/system/sharedPointer.h"

#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

// Bits of the trigger mask. A bit whose condition is a modifier down does not care about the others.
enum MANIPULATOR_INPUT_EVENT : int
{
    MANIP_LEFT = 1,
    MANIP_MIDDLE = 2,
    // Drag begin with any modifiers; click and double click only with Shift, Ctrl and Alt all up.
    MANIP_RIGHT = 4,
    MANIP_ALT_LEFT = 8,
    MANIP_ALT_MIDDLE = 16,
    MANIP_ALT_RIGHT = 32,
    MANIP_SHIFT_LEFT = 64,
    MANIP_SHIFT_MIDDLE = 128,
    MANIP_SHIFT_RIGHT = 256,
    MANIP_CTRL_LEFT = 512,
    MANIP_CTRL_MIDDLE = 1024,
    MANIP_CTRL_RIGHT = 2048,
};

// Input passes the gate while enabled and visible both read true; a drag end always passes, so a drag
// that began always ends. One button drags at a time. The constructor and the destructor of a
// manipulator that was never registered touch no window and no process-wide state, so worker threads
// may make and destroy them.
class manipulator : public manipulatorWidget
{
public:
    // The flag has no effect.
    explicit manipulator(bool flag = true);
    // A copy of the state and settings, registered with no window: its handlers are bound to itself and
    // its key fields are not linked.
    manipulator(const manipulator& other);
    manipulator& operator=(const manipulator&) = delete;
    // Unregisters from every window of windows that still exists.
    ~manipulator() override;

    // Captures the camera, transform and viewport states in force (visible or not), then draws the
    // children while visible, all inside the local transform.
    void render(RENDERING::renderingContext* context) override;
    using editableObject::onMouseMove;
    void onMouseMove(int, int, MATH::ray3<float>&) override {}
    // Nothing while the gate is closed; otherwise the widget hit test of the ray in manipulator space.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;

    virtual MATH::ray3<float> getManipSpaceRay(const MATH::ray3<float>& ray) const { return ray; }
    // Links the widget as a child (by value); null is ignored. The widget stays its creator's.
    virtual void addManipulatorWidget(manipulatorWidget* widget);
    virtual std::string getManipType() const { return "MANIPULATOR_BASE_CLASS"; }

    // The event handlers the window calls; subclasses override the (x, y, ray) forms. Those of a
    // drag go to the right-button drag handlers of the editable object, whichever button drags.
    virtual void onMouseDragEnter(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) { onRightMouseButtonDragEnter(x, y, ray); }
    virtual void onMouseDrag(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseDrag(int x, int y, MATH::ray3<float>& ray) { onRightMouseButtonDrag(x, y, ray); }
    virtual void onMouseDragLeave(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) { onRightMouseButtonDragLeave(x, y, ray); }
    virtual void onMouseMove(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseClick(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseClick(int, int, MATH::ray3<float>&) {}
    virtual void onMouseDoubleClick(const SYSTEM::INPUT::inputEvent* event);
    virtual void onMouseDoubleClick(int, int, MATH::ray3<float>&) {}

    // Appends the window to windows and registers the sixteen input delegates with it; the first
    // window also gives the Alt, Ctrl and Shift fields its key states. Null is ignored.
    virtual void registerCallbacks(SYSTEM::winBase* window);
    // Unregisters the sixteen delegates; windows and the key links stay as they are.
    virtual void unRegisterCallbacks(SYSTEM::winBase* window);
    virtual void init() {}

    void manipWith(MANIPULATOR_INPUT_EVENT e) { triggerMask.setFlag(e); }
    void clearManipWith() { triggerMask.clearAllFlags(); }

    const RENDERING::cameraState& getCurrentManipCameraState() const { return currentCameraState; }
    const RENDERING::transformState& getCurrentManipTransformState() const { return currentTransformState; }
    const RENDERING::RENDERSTATE::viewportstate& getCurrentViewportState() const
    {
        return currentViewportState;
    }

    SYSTEM::flags<int> triggerMask{MANIP_RIGHT};
    SYSTEM::field<bool> altKey{false};
    SYSTEM::field<bool> ctrlKey{false};
    SYSTEM::field<bool> shiftKey{false};
    bool leftDragging = false;
    bool middleDragging = false;
    bool rightDragging = false;
    RENDERING::RENDERSTATE::viewportstate currentViewportState;
    RENDERING::cameraState currentCameraState;
    RENDERING::transformState currentTransformState;
    // Not owned; in call order, duplicates kept.
    std::vector<SYSTEM::winBase*> windows;
    std::string manipulatorName;
    SYSTEM::field<MATH::point3<float>> position{MATH::point3<float>(0.0f, 0.0f, 0.0f)};
    bool active = false;
    MATH::ray3<float> pickRay;
    MATH::point3<float> eyePoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> dragStartPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> dragPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> previousHitPoint{0.0f, 0.0f, 0.0f};
    SYSTEM::field<bool> enabled{false};
    SYSTEM::field<MATH::matrix4<float>> transform;
    SYSTEM::sharedPointer<SYSTEM::delegate> onManipulationEnd;
    SYSTEM::sharedPointer<SYSTEM::delegate> onManipulationStep;

protected:
    // The world ray under window point (x, y) (y from the bottom, the viewport origin not subtracted):
    // from depth 0 towards depth 1, unit direction. Both outputs stay as they are for an empty viewport.
    void manipPickRay(int x, int y, const RENDERING::RENDERSTATE::viewportstate& viewport,
                      const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                      MATH::point3<float>& origin, MATH::point3<float>& direction) const;
    // The world point of a window point with depth; a homogeneous w of exactly 0 is not divided by. Out
    // stays as it is for an empty viewport.
    MATH::point3<float>& manipUnproject(const RENDERING::transformState& transform,
                                        const RENDERING::cameraState& camera,
                                        const RENDERING::RENDERSTATE::viewportstate& viewport,
                                        const MATH::point3<float>& window, MATH::point3<float>& out) const;
    // Through the three captured states.
    void projectPoint(const MATH::point3<float>& world, MATH::point3<float>& window) const;
    void unProjectPoint(const MATH::point3<float>& window, MATH::point3<float>& world) const;
    // Copies the renderer's current camera, transform and viewport into the three captured states.
    void captureViewStates(const RENDERING::renderingContext* context);
    // The captured states as a drawn view (engine/renderer/drawnViews.h).
    void recordView() const;
    // Keeps a widget this manipulator created; it is destroyed with the manipulator.
    template <class W> W* own(std::unique_ptr<W> widget)
    {
        W* kept = widget.get();
        ownedWidgets.push_back(std::move(widget));
        return kept;
    }
    // Subclasses call it first in their destructors, so that their widgets go before their fields.
    void destroyOwnedWidgets() { ownedWidgets.clear(); }
    // Whether the window is one of windows and still exists.
    bool isRegisteredWindowAlive(const SYSTEM::winBase* window) const;

    // Enabled and visible: events and hit tests pass.
    bool gateOpen() const;

private:
    void bindHandlers();
    // The event's point as whole pixels and the pick ray through it.
    MATH::ray3<float> eventRay(const SYSTEM::INPUT::inputEvent& event, int& x, int& y) const;
    // Whether the mask lets a drag begin (click false) or a click of button b (0 left, 1 middle, 2
    // right) through with the modifiers now down.
    bool accepts(int button, bool click) const;
    static void invoke(const SYSTEM::sharedPointer<SYSTEM::delegate>& d);
    // The click and double-click dispatch, with the event type of each button.
    void dispatchClick(const SYSTEM::INPUT::inputEvent* event, const SYSTEM::INPUT::EVENT_TYPE (&types)[3],
                       bool doubleClick);

    static constexpr int handlerCount = 16;
    SYSTEM::INPUT::inputEventDelegate handlers[handlerCount];
    // One per entry of windows.
    std::vector<std::weak_ptr<const void>> windowLifetimes;
    std::vector<std::unique_ptr<manipulatorWidget>> ownedWidgets;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
