// The vertex and face trees of the scan triangle mesh.
#pragma once

#include "engine/spatial/aabbtreeElemWrap.h"
#include "engine/spatial/triMeshWrap.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Over any mesh type with the scan mesh's element accessors.
template <class T, class Mesh>
class aabbtreeTriMeshVertWrapOf
    : public aabbtreeVertElemWrap<T, triMeshVertWrapOf<Mesh>, triMeshFaceWrapOf<Mesh>>
{
public:
    explicit aabbtreeTriMeshVertWrapOf(Mesh* mesh)
        : aabbtreeVertElemWrap<T, triMeshVertWrapOf<Mesh>, triMeshFaceWrapOf<Mesh>>(
              triMeshVertWrapOf<Mesh>(mesh), triMeshFaceWrapOf<Mesh>(mesh))
    {
    }
};
template <class T, class Mesh>
class aabbtreeTriMeshFaceWrapOf
    : public aabbtreeFaceElemWrap<T, triMeshVertWrapOf<Mesh>, triMeshFaceWrapOf<Mesh>>
{
public:
    explicit aabbtreeTriMeshFaceWrapOf(Mesh* mesh)
        : aabbtreeFaceElemWrap<T, triMeshVertWrapOf<Mesh>, triMeshFaceWrapOf<Mesh>>(
              triMeshVertWrapOf<Mesh>(mesh), triMeshFaceWrapOf<Mesh>(mesh))
    {
    }
};

// The trees the scan mesh builds (vertices with construct, faces with constructUsingBBox).
template <class T>
class aabbtreeTriMeshVertWrap : public aabbtreeTriMeshVertWrapOf<T, MESH::POSTPROCESSING::triMesh>
{
public:
    using aabbtreeTriMeshVertWrapOf<T, MESH::POSTPROCESSING::triMesh>::aabbtreeTriMeshVertWrapOf;
};
template <class T>
class aabbtreeTriMeshFaceWrap : public aabbtreeTriMeshFaceWrapOf<T, MESH::POSTPROCESSING::triMesh>
{
public:
    using aabbtreeTriMeshFaceWrapOf<T, MESH::POSTPROCESSING::triMesh>::aabbtreeTriMeshFaceWrapOf;
};

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
