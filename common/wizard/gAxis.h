// The small orientation indicator in the top-right corner of a 3-D view: three grey arrows for the
// x, y and z axes with coloured labels, turning with the view's trackball. It keeps a scene graph of its
// own on the host window and draws it with its own camera into a 128 x 128 corner rectangle, on top of
// the host's scene.
#pragma once

#include "engine/math/point3.h"
#include "engine/renderer/sgController.h"
#include "engine/system/field.h"

#include <array>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}
namespace GUI
{
class widget;
class label;
} // namespace GUI
namespace CAM
{
class trackballNode;
}
namespace MESH
{
namespace POSTPROCESSING
{
class triMesh;
}
} // namespace MESH
} // namespace RIR

class applicationInterface;

class gAxis
{
public:
    static constexpr int SIZE = 128;

    // Input events over the labels go to redirect (the host's window), so that the host's trackball
    // gets them.
    gAxis(RIR::SYSTEM::winBase* host, RIR::GUI::widget* redirect, RIR::CAM::trackballNode* trackball);
    virtual ~gAxis();
    gAxis(const gAxis&) = delete;
    gAxis& operator=(const gAxis&) = delete;

    virtual bool init();
    virtual bool update();
    virtual void draw();
    virtual bool widgetsInit();

    // Keeps the gizmo SIZE x SIZE with its top-right corner at (right, top) of the host's drawing area.
    void alignTopRight(int right, int top);
    RIR::SG::sgController& getSgController() { return scene; }
    // Window position (y from the bottom) and depth of the anchor of axis 0, 1 or 2's label.
    RIR::MATH::point3<float> labelCentre(int axis) const;

    // A label's rectangle in window pixels, y from the bottom.
    struct labelRect
    {
        float x, y, width, height;
        bool overlaps(const labelRect& other) const;
    };
    // The labels stay inside this: the host's drawing area (the gizmo's rectangle without a host context).
    labelRect labelArea() const;
    // wanted moved as little as it takes to lie inside area and a few pixels clear of every taken
    // rectangle; inside area at the least when no place is free (an area too small for all the labels).
    static labelRect nearestFreePlace(const labelRect& wanted, const labelRect& area,
                                      const std::vector<labelRect>& taken);

    RIR::SYSTEM::field<bool> labelsVisible{true};
    RIR::CAM::trackballNode* axisTrackball;
    // Cone and cylinder of x, of y, of z; owned by the scene graph.
    std::array<RIR::MESH::POSTPROCESSING::triMesh*, 6> axisMeshes{};
    // Owned by the host's GUI controller; null without one.
    std::array<RIR::GUI::label*, 3> axisLabels{};
    applicationInterface* application = nullptr;

    // The gizmo's rectangle in host window pixels, y from the bottom.
    RIR::SYSTEM::field<int> rectX{0};
    RIR::SYSTEM::field<int> rectY{0};
    RIR::SYSTEM::field<int> rectWidth{SIZE};
    RIR::SYSTEM::field<int> rectHeight{SIZE};

private:
    void buildStates();
    void buildMeshes();
    void buildLabels();
    void followHostSize();
    // Each label centred on its anchor where that is free, else at the nearest free place; x, y, z in turn.
    void placeLabels();

    RIR::SYSTEM::winBase* host;
    RIR::GUI::widget* redirect;
    RIR::SG::sgController scene;
};
