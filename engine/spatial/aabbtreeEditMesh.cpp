#include "engine/spatial/aabbtreeEditMesh.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

template <class T>
aabbtreeEditMeshVertWrap<T>::aabbtreeEditMeshVertWrap(MESH::editMesh* mesh)
    : aabbtreeVertElemWrap<T, editMeshVertWrap, editMeshFaceWrap>(editMeshVertWrap(mesh),
                                                                  editMeshFaceWrap(mesh))
{
}

template <class T> aabbtreeEditMeshVertWrap<T>::~aabbtreeEditMeshVertWrap() = default;

template <class T>
aabbtreeEditMeshFaceWrap<T>::aabbtreeEditMeshFaceWrap(MESH::editMesh* mesh)
    : aabbtreeFaceElemWrap<T, editMeshVertWrap, editMeshFaceWrap>(editMeshVertWrap(mesh),
                                                                  editMeshFaceWrap(mesh))
{
}

template <class T> aabbtreeEditMeshFaceWrap<T>::~aabbtreeEditMeshFaceWrap() = default;

template class bbtree<editMeshVertWrap>;
template class bbtree<editMeshFaceWrap>;
template class aabbtreeElemWrap<
    float, editMeshVertWrap, editMeshFaceWrap, editMeshVertWrap, vertRayIntersectionFunctor<editMeshVertWrap>,
    vertCapsuleIntersectionFunctor<editMeshVertWrap>, vertBoxIntersectionFunctor<editMeshVertWrap>,
    vertSphereIntersectionFunctor<editMeshVertWrap>, vertPlaneIntersectionFunctor<editMeshVertWrap>,
    vertRectIntersectionFunctor<editMeshVertWrap>, vertCircleIntersectionFunctor<editMeshVertWrap>,
    vertMinDistanceFunctor<editMeshVertWrap>>;
template class aabbtreeElemWrap<
    float, editMeshVertWrap, editMeshFaceWrap, editMeshFaceWrap, faceRayIntersectionFunctor<editMeshFaceWrap>,
    faceCapsuleIntersectionFunctor<editMeshFaceWrap>, faceBoxIntersectionFunctor<editMeshFaceWrap>,
    faceSphereIntersectionFunctor<editMeshFaceWrap>, facePlaneIntersectionFunctor<editMeshFaceWrap>,
    faceRectIntersectionFunctor<editMeshFaceWrap>, faceCircleIntersectionFunctor<editMeshFaceWrap>,
    faceMinDistanceFunctor<editMeshFaceWrap>>;
template class aabbtreeEditMeshVertWrap<float>;
template class aabbtreeEditMeshFaceWrap<float>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
