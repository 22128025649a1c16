// The interactive editor of one base outline: the seven corners of a base descriptor as the control
// points of a polyline lying on a flat work plane, and eight arrow handles at the corners. It computes
// no geometry of the base: the base step listens to its fields, rebuilds the descriptor from the moved
// corners or handles and takes a refused step back with restoreCorner or restoreHandle.
//
// Handles (c0 .. c6 the corners, every handle 10 long):
//   0 at c1 along c1 - c2     3 at c4 along c4 - c3     6 at c3 and 7 at c4, both from c0 towards
//   1 at c2 along c2 - c3     4 at c5 along c5 - c4       the middle of the back edge
//   2 at c3 along c3 - c4     5 at c6 along c6 - c5
#pragma once

#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/meshnode/editMeshNode.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

struct baseDescriptor;

class virtualBaseShapeModifier : public MESH::EDITING::MODIFIER::polylineControlPointPositionModifier
{
public:
    static constexpr int HANDLE_COUNT = 8;
    static constexpr int CORNER_COUNT = 7;

    explicit virtualBaseShapeModifier(bool flag);
    ~virtualBaseShapeModifier() override;

    std::string getManipType() const override { return "virtualBaseShapeModifier"; }

    void render(RENDERING::renderingContext* context) override;
    using polylineControlPointPositionModifier::onMouseMove;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    // Snaps every corner onto the plane at its own position, then the current corner once more.
    void updateGeom() override;
    // The corner markers first, then the handles in index order while nothing was hit.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<MESH::EDITING::MANIPULATOR::hitPoint>& hits) override;
    using polylineControlPointPositionModifier::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    // The base's clear, then every handle hidden and disabled.
    void clear() override;
    using polylineControlPointPositionModifier::set;
    // Loads the descriptor's outline through makeDefaultProfile (seven corners always).
    virtual void setFromDescriptor(const baseDescriptor& descriptor, unsigned currentCorner);
    // The same with the descriptor's stored profile, as many corners as it holds.
    virtual void setFromDescriptorProfile(const baseDescriptor& descriptor, unsigned currentCorner);

    // One quad of 2048 x 2048 in the plane z = 0 of its own transform.
    void resetWorkPlane();
    // Puts handle index back to the displacement recorded before the latest handle drag step and
    // places all handles again; nothing for an unknown index or without a record.
    void restoreHandle(int index);
    // Puts corner index back where the latest drag step found it; nothing for an unknown index or
    // without a record.
    void restoreCorner(int index);
    // The listed handles invisible and disabled.
    void hideHandles(const std::vector<int>& list);
    // Every handle at its corner, along the direction of the table above; nothing without seven corners.
    void placeHandles();

    MESH::EDITING::editMeshNode workPlane;
    // From the base frame to the world.
    MATH::matrix4<float> baseFrame;
    // Its one mesh is the work plane, so every corner snaps onto the plane. Corner k is control point k.
    MESH::EDITING::MODIFIER::polylineDescriptor shape;
    // Kept with own(): they go with the modifier.
    MESH::EDITING::MANIPULATOR::arrowManipulator* handles[HANDLE_COUNT] = {};
    // The handle being dragged, -1 for none; told after every handle drag step.
    SYSTEM::field<int> currentHandle{-1};
    std::vector<int> hiddenHandles;
    std::vector<int> fixedCorners;
    // The present drag belongs to a handle (no corner was picked).
    bool handleDrag = false;
    std::vector<MATH::point3<float>> handleDisplacements;
    std::vector<MATH::point3<float>> cornerBackup;

private:
    void load(const std::vector<MATH::point3<float>>& outline, float planeOffset, unsigned currentCorner);
    void backUpCorners();
    bool isFixed(unsigned corner) const;
    unsigned currentCorner() const { return shape.currentControlPoint.cV(); }
};

} // namespace ORTHOENGINE
} // namespace RIR
