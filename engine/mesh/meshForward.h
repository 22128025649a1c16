// The classes the mesh headers name by pointer or reference only.
#pragma once

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING
namespace MATH
{
template <class T> class matrix4;
template <class T> class plane3;
template <class T> class ray3;
template <class T> class sphere3;
namespace SPATIAL
{
template <class T> class spatialIndexingInterface;
template <class ElemWrap> class bbtree;
struct editMeshVertWrap;
struct editMeshFaceWrap;
template <class T> class aabbtreeEditMeshVertWrap;
template <class T> class aabbtreeEditMeshFaceWrap;
} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
