// The vertex and face trees of the editable mesh.
#pragma once

#include "engine/spatial/aabbtreeElemWrap.h"
#include "engine/spatial/editMeshWrap.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Built with construct.
template <class T>
class aabbtreeEditMeshVertWrap : public aabbtreeVertElemWrap<T, editMeshVertWrap, editMeshFaceWrap>
{
public:
    explicit aabbtreeEditMeshVertWrap(MESH::editMesh* mesh);
    ~aabbtreeEditMeshVertWrap() override;
};

// Built with constructUsingBBox; holds the deleted faces too (its closest-point query passes over them).
template <class T>
class aabbtreeEditMeshFaceWrap : public aabbtreeFaceElemWrap<T, editMeshVertWrap, editMeshFaceWrap>
{
public:
    explicit aabbtreeEditMeshFaceWrap(MESH::editMesh* mesh);
    ~aabbtreeEditMeshFaceWrap() override;
};

extern template class bbtree<editMeshVertWrap>;
extern template class bbtree<editMeshFaceWrap>;
extern template class aabbtreeElemWrap<
    float, editMeshVertWrap, editMeshFaceWrap, editMeshVertWrap, vertRayIntersectionFunctor<editMeshVertWrap>,
    vertCapsuleIntersectionFunctor<editMeshVertWrap>, vertBoxIntersectionFunctor<editMeshVertWrap>,
    vertSphereIntersectionFunctor<editMeshVertWrap>, vertPlaneIntersectionFunctor<editMeshVertWrap>,
    vertRectIntersectionFunctor<editMeshVertWrap>, vertCircleIntersectionFunctor<editMeshVertWrap>,
    vertMinDistanceFunctor<editMeshVertWrap>>;
extern template class aabbtreeElemWrap<
    float, editMeshVertWrap, editMeshFaceWrap, editMeshFaceWrap, faceRayIntersectionFunctor<editMeshFaceWrap>,
    faceCapsuleIntersectionFunctor<editMeshFaceWrap>, faceBoxIntersectionFunctor<editMeshFaceWrap>,
    faceSphereIntersectionFunctor<editMeshFaceWrap>, facePlaneIntersectionFunctor<editMeshFaceWrap>,
    faceRectIntersectionFunctor<editMeshFaceWrap>, faceCircleIntersectionFunctor<editMeshFaceWrap>,
    faceMinDistanceFunctor<editMeshFaceWrap>>;
extern template class aabbtreeEditMeshVertWrap<float>;
extern template class aabbtreeEditMeshFaceWrap<float>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
