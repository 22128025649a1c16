// Turning a parallel view as a person turns a model: drags on its camera's virtual ball.
//
// The program's map gives the ball each trackball drew (its centre, radius and the axis of the sheet round
// it), in the space its line's matrix maps. A drag turns the ball point under the press onto the ball point
// under the release, in the screen's frame: the same drag turns alike however the view has turned before.
// Along a line through the ball's centre every point of a drag shows a point of one great circle of the
// ball, so such a drag turns about one axis in the screen's plane by the arc between the ball points at its
// ends; a point of the screen s from the centre shows the ball point asin(s / r) off the ball's front. The
// ball holds only within 45 degrees of its sheet's axis (beyond, a flatter sheet that turns otherwise takes
// over): drags stay within 30 degrees of the front and are checked to lie on the ball. The wanted
// direction's ball point lies towards where the direction leans on the screen: a drag along that line by the
// wanted turn brings it to the front, and any part of the line within reach serves, so the drag starts clear
// of the points placed.
#include "tests/e2e/mainRoadSteps.h"

#include "engine/renderer/trackball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace roveze_test
{
namespace road
{

namespace
{

const float DEGREE = 3.14159265f / 180.0f;
// The farthest a drag goes from the ball's front.
const float REACH = 30.0f * DEGREE;
// How far a drag starts from a point placed: a press on its marker would take it along.
const float CLEARANCE = 20.0f;
const int MOST_DRAGS = 8;
// How far before a drag's start it is pressed: a sixth of its length.
const int PRESS_LEAD = 6;

// How a parallel view shows its space: the directions towards its eye and to the screen's right and up, and
// the pixels a unit of the space spans along the right and along the up.
struct viewFrame
{
    V eye, right, up;
    float perRight = 0.0f, perUp = 0.0f;
};

// False for a perspective view.
bool frameOf(const drawnView& v, viewFrame& f)
{
    if (v.m[3] != 0.0f || v.m[7] != 0.0f || v.m[11] != 0.0f || v.m[15] == 0.0f)
        return false;
    const V c0{v.m[0], v.m[4], v.m[8]}, c1{v.m[1], v.m[5], v.m[9]}, c2{v.m[2], v.m[6], v.m[10]};
    f.eye = unit(cross(c0, c1));
    // Depth grows away from the eye.
    if (dot(f.eye, c2) > 0.0f)
        f.eye = V{-f.eye[0], -f.eye[1], -f.eye[2]};
    f.right = unit(c0);
    f.up = unit(c1);
    f.perRight = std::sqrt(dot(c0, c0)) / std::fabs(v.m[15]) * float(v.width) * 0.5f;
    f.perUp = std::sqrt(dot(c1, c1)) / std::fabs(v.m[15]) * float(v.height) * 0.5f;
    return true;
}

// The program begins a drag where the first move after the press lands, and the turn counts from there: the
// press goes a step before the turn's start, so that the drag begins on it.
struct ballDrag
{
    int pressLeft = 0, pressTop = 0, fromLeft = 0, fromTop = 0, toLeft = 0, toTop = 0;
    // Where its ends lie along its line, as dragged (the pixels rounded).
    float from = 0.0f, to = 0.0f;
};

// Whether the whole way of a drag, from its press to the pixel past its end, lies on the view itself: within
// its viewport and under no widget drawn over it (a drag that comes over the step's bar across the view turns
// nothing).
bool onViewAlong(const drawnView& view, int middleTop, const std::vector<shownWidget>& shown,
                 const ballDrag& drag)
{
    const int top = middleTop - (view.height - 1 - view.height / 2), bottom = middleTop + view.height / 2;
    const float length = std::hypot(float(drag.toLeft - drag.pressLeft), float(drag.toTop - drag.pressTop));
    const int samples = 2 + int(length / 4.0f);
    for (int k = 0; k <= samples; ++k)
    {
        const float t = float(k) / float(samples) * (1.0f + 1.0f / std::max(length, 1.0f));
        const int left = int(std::lround(float(drag.pressLeft) + t * float(drag.toLeft - drag.pressLeft)));
        const int row = int(std::lround(float(drag.pressTop) + t * float(drag.toTop - drag.pressTop)));
        if (left < view.x + 2 || left > view.x + view.width - 3 || row < top + 2 || row > bottom - 2 ||
            coverAt(shown, left, row))
            return false;
    }
    return true;
}

// A trackball's ball as the screen shows it: its centre's pixel, its frame, and whether a pixel shows a point
// of the ball itself rather than of the sheet round it.
struct shownBall
{
    drawnView drawn;
    viewFrame frame;
    float centreLeft = 0.0f, centreTop = 0.0f;

    RIR::MATH::point3<float> centre() const
    {
        return {drawn.ballCentre[0], drawn.ballCentre[1], drawn.ballCentre[2]};
    }
    bool onBall(float left, float top) const
    {
        RIR::CAM::trackball model;
        model.sphere = RIR::MATH::sphere3<float>(centre(), drawn.ballRadius);
        const float across = (left - centreLeft) / frame.perRight, upwards = (centreTop - top) / frame.perUp;
        const RIR::MATH::point3<float> eye(frame.eye[0], frame.eye[1], frame.eye[2]);
        const RIR::MATH::point3<float> onScreen =
            centre() + RIR::MATH::point3<float>(frame.right[0], frame.right[1], frame.right[2]) * across +
            RIR::MATH::point3<float>(frame.up[0], frame.up[1], frame.up[2]) * upwards;
        const RIR::MATH::ray3<float> ray(onScreen + eye * (10.0f * drawn.ballRadius), eye * -1.0f);
        const RIR::MATH::point3<float> axis(drawn.ballAxisPoint[0], drawn.ballAxisPoint[1], drawn.ballAxisPoint[2]);
        const float fromCentre = (model.projectOnSphere(ray, axis) - centre()).length();
        return std::fabs(fromCentre - drawn.ballRadius) < 1e-3f * drawn.ballRadius;
    }
};

// The ball of the trackball drawn in the view's viewport, from the same map as the view; false when the map
// shows none or no longer shows the view.
bool ballOf(programDriver& d, const std::function<bool(const drawnView&)>& inView, drawnView& view, shownBall& ball)
{
    bool seen = false, found = false;
    const std::vector<drawnView> all = d.views();
    for (const drawnView& v : all)
        if (!seen && v.visible && v.ballRadius == 0.0f && inView(v))
        {
            view = v;
            seen = true;
        }
    for (const drawnView& v : all)
        if (seen && v.ballRadius > 0.0f && v.x == view.x && v.y == view.y && v.width == view.width &&
            v.height == view.height && frameOf(v, ball.frame))
        {
            ball.drawn = v;
            found = d.pixelOf(v, v.ballCentre[0], v.ballCentre[1], v.ballCentre[2], ball.centreLeft, ball.centreTop);
        }
    return found;
}

// The drag by turn along the line through the ball's centre towards (a, b) (of the screen's right and up, a
// unit), its ends that many degrees (beta) to either side of the ball's front, pressed clear of the pixels
// placed and all its way on the view, both ends on the ball; false when no part of the line within reach
// serves.
bool planDrag(programDriver& d, const drawnView& view, const shownBall& ball, float a, float b, float turn,
              const std::vector<std::array<int, 2>>& placed, const std::vector<shownWidget>& shown, ballDrag& out)
{
    int middleLeft = 0, middleTop = 0;
    d.middleOf(view, middleLeft, middleTop);
    const viewFrame& f = ball.frame;
    const auto pixelAt = [&](float s, int& left, int& top, float& along)
    {
        left = int(std::lround(ball.centreLeft + s * a * f.perRight));
        top = int(std::lround(ball.centreTop - s * b * f.perUp));
        along = (float(left) - ball.centreLeft) / f.perRight * a - (float(top) - ball.centreTop) / f.perUp * b;
    };
    const float radius = ball.drawn.ballRadius;
    const float room = std::max(0.0f, REACH - 0.5f * turn);
    const int shifts = 12;
    for (int step = 0; step <= 2 * shifts; ++step)
    {
        // 0, then farther to either side by turns.
        const float beta = room * float((step + 1) / 2) / float(shifts) * (step % 2 == 1 ? 1.0f : -1.0f);
        ballDrag drag;
        pixelAt(radius * std::sin(beta + 0.5f * turn), drag.fromLeft, drag.fromTop, drag.from);
        pixelAt(radius * std::sin(beta - 0.5f * turn), drag.toLeft, drag.toTop, drag.to);
        drag.pressLeft = drag.fromLeft - (drag.toLeft - drag.fromLeft) / PRESS_LEAD;
        drag.pressTop = drag.fromTop - (drag.toTop - drag.fromTop) / PRESS_LEAD;
        const bool clear = std::all_of(
            placed.begin(), placed.end(),
            [&](const std::array<int, 2>& p)
            { return std::hypot(float(p[0] - drag.pressLeft), float(p[1] - drag.pressTop)) >= CLEARANCE; });
        if (clear && drag.from > drag.to && onViewAlong(view, middleTop, shown, drag) &&
            ball.onBall(float(drag.fromLeft), float(drag.fromTop)) && ball.onBall(float(drag.toLeft), float(drag.toTop)))
        {
            out = drag;
            return true;
        }
    }
    return false;
}

std::string wholeDegrees(float angle)
{
    return std::to_string(int(std::lround(angle / DEGREE)));
}

} // namespace

bool faceFrom(programDriver& d, const std::function<bool(const drawnView&)>& inView, const V& wanted,
              std::string& why, float degrees, const std::vector<V>& placed)
{
    bool dragged = false;
    ballDrag last;
    V eyeBefore{0.0f, 0.0f, 0.0f};
    float planned = 0.0f;
    std::string turned = "degrees off, drag by drag:";
    for (int count = 0;; ++count)
    {
        drawnView view;
        viewFrame f;
        shownBall ball;
        // A view still moving (a step that has just come framing its model) would add its own turn.
        if (!d.awaitAimedView(inView, view))
        {
            why = "the view did not come to rest; " + turned;
            return false;
        }
        if (!ballOf(d, inView, view, ball) || !frameOf(view, f))
        {
            why = "no parallel view with its trackball's ball to turn; " + turned;
            return false;
        }
        const float off = std::acos(std::clamp(dot(wanted, f.eye), -1.0f, 1.0f));
        if (dragged)
        {
            const float seen = std::acos(std::clamp(dot(eyeBefore, f.eye), -1.0f, 1.0f));
            turned += " turned " + wholeDegrees(seen) + " of " + wholeDegrees(planned) + ",";
            if (seen < 0.5f * DEGREE)
            {
                why = "a drag did not turn the view; " + turned;
                return false;
            }
        }
        turned += " " + wholeDegrees(off);
        if (off < degrees * DEGREE)
            return true;
        if (count == MOST_DRAGS)
            break;
        // Where the wanted direction leans on the screen; straight behind, any way serves.
        float a = dot(wanted, f.right), b = dot(wanted, f.up);
        const float lean = std::hypot(a, b);
        a = lean > 1e-6f ? a / lean : 1.0f;
        b = lean > 1e-6f ? b / lean : 0.0f;
        std::vector<std::array<int, 2>> pixels;
        for (const V& p : placed)
        {
            int left = 0, top = 0;
            if (d.onScreen(view, p[0], p[1], p[2], left, top))
                pixels.push_back({left, top});
        }
        const std::vector<shownWidget> shown = d.widgets();
        // The turn in as few equal drags as reach allows, in more when no drag of that size starts clear.
        const int fewest = int(std::ceil(off / (2.0f * REACH)));
        bool found = false;
        for (int pieces = fewest; pieces <= fewest + 3 && !found; ++pieces)
        {
            planned = off / float(pieces);
            found = planDrag(d, view, ball, a, b, planned, pixels, shown, last);
        }
        if (!found)
        {
            why = "no drag on the view's ball keeps on the view, on the ball and clear of the points placed; " +
                  turned;
            return false;
        }
        turned += " (ball " + std::to_string(int(std::lround(ball.drawn.ballRadius * ball.frame.perUp))) +
                  " px at " + std::to_string(int(std::lround(ball.centreLeft))) + "," +
                  std::to_string(int(std::lround(ball.centreTop))) + ", drag " + std::to_string(last.fromLeft) +
                  "," + std::to_string(last.fromTop) + " to " + std::to_string(last.toLeft) + "," +
                  std::to_string(last.toTop) + ")";
        // The ball turns from the turn's start to its end in one step, the same turn as in many along the
        // line: each step turns it about the one axis of the line's great circle. A pixel on past the end
        // takes the turn up to the end.
        const auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
        const std::vector<std::array<int, 2>> way{
            {last.pressLeft, last.pressTop},
            {last.fromLeft, last.fromTop},
            {last.toLeft, last.toTop},
            {last.toLeft + sign(last.toLeft - last.fromLeft), last.toTop + sign(last.toTop - last.fromTop)}};
        if (!d.dragAlong(way, why))
            return false;
        dragged = true;
        eyeBefore = f.eye;
    }
    why = "the view did not come round to the wanted direction; " + turned;
    return false;
}

} // namespace road
} // namespace roveze_test
