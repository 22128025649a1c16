// The boolean-operation modifier: a manipulator without state of its own, the object through which the
// boolean library offers its operations to the engine. Its constructor and destructor touch no window,
// so worker threads make and destroy such objects.
#pragma once

#include "engine/editing/manipulators/manipulator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
namespace MODIFIER
{

class Velkar : public MANIPULATOR::manipulator
{
public:
    Velkar();
    Velkar(const Velkar& other);
    ~Velkar() override;

    // Union, intersection, a minus b and symmetric difference of two closed meshes in one coordinate
    // frame, appended to out's mesh. True when the CSG kit ran (an empty result included); false, with a
    // line on the error stream and out unchanged, when an input is not a closed surface bounding a volume
    // or the kit fails otherwise. Calls on shared inputs may run on several threads at once.
    [[nodiscard]] bool or_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const;
    [[nodiscard]] bool and_(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const;
    [[nodiscard]] bool diff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const;
    [[nodiscard]] bool symmetricDiff(const editMeshNode& a, const editMeshNode& b, editMeshNode& out) const;

    // The engine's solid-intersection test intersects from now on (the engine has no booleans of its
    // own) as and_ does, through the crop of carveLib::intersectNear; any thread, before the test runs.
    static void installSolidIntersectionBoolean();
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
