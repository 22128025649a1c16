// The records of the scan merge (surface reconstruction from the scans' oriented points) and the
// copy of a reconstructed surface into a scan mesh. The merge itself runs in the static doMerge of
// merge<1>, merge<2> and merge<3> (engine/postprocessing/mergeReconstruction.cpp).
#pragma once

#include "engine/math/point3.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace MESH
{
namespace POSTPROCESSING
{

class triMesh;

class mergeParam
{
public:
    mergeParam() = default;
    mergeParam(const mergeParam&) = default;
    mergeParam& operator=(const mergeParam&) = default;
    virtual ~mergeParam() = default;

    // The merge fails at once when maxDepth is below kernelDepth.
    std::int32_t maxDepth = 7;
    std::int32_t solverDepth = 7;
    // Non-zero selects the extraction with this subdivision.
    std::int32_t extractionSubdivision = 7;
    std::int32_t refinement = 3;
    std::int32_t kernelDepth = 5;
    float samplesPerNode = 1.0f;
    float scale = 1.25f;
    std::int64_t outOfCoreMemory = 8388608;
    std::int64_t outOfCoreValueA = 20;
    std::int64_t outOfCoreValueB = 64;
    // Non-zero solves out of core.
    std::int64_t outOfCore = 0;
    // Empty each input mesh once its points are in.
    bool releaseInputs = true;
    std::vector<triMesh*> meshes;
};

// Settings of the moving-least-squares projection; nothing reads them.
struct mlsProjection
{
    float first = 2.0f;
    std::int32_t second = 15;
    float third = 0.0001f;
    float fourth = 1.0f;
    bool fifth = true;
    float sixth = -2.0f;
    float seventh = 2.0f;
    float eighth = 800.0f;
};

// The degree names the basis of the reconstruction; the reconstruction used here has none, so the three
// merges are the same.
template <int Degree> class merge
{
public:
    virtual ~merge() = default;

    // Merges the vertices of param.meshes, with their vertex normals, into one closed surface in out:
    // the points inside the cube of side scale * the largest extent of the meshes' joint box, centred on
    // it, reconstructed in core (the depth, solver and out-of-core settings are accepted but not used).
    // Progress 0, 10, 20, 90, 100 (progress may be null). False, with progress 0 then 100 and out
    // untouched, when maxDepth is below kernelDepth, a mesh is null, has vertices without normals, no
    // point lies in the cube or the reconstruction fails; the inputs stay as they were then. After a
    // success the inputs are emptied (clear) when releaseInputs is set.
    static bool doMerge(const mergeParam& param, triMesh& out, SYSTEM::callBack* progress);
};

// What a reconstruction hands over: in-core points, further points read one by one, and triangles
// read one at a time whose flag bits 0, 1, 2 mark the indices that refer to in-core points.
class reconstructionResult
{
public:
    virtual ~reconstructionResult() = default;
    virtual const std::vector<MATH::point3<float>>& inCorePoints() const = 0;
    virtual unsigned furtherPointCount() const = 0;
    virtual bool nextFurtherPoint(MATH::point3<float>& p) = 0;
    virtual unsigned triangleCount() const = 0;
    virtual bool nextTriangle(unsigned indices[3], unsigned& inCoreFlags) = 0;
    virtual void resetReaders() = 0;
};

// out becomes every point as scale * q + centre (in-core points first) and every triangle, with
// the in-core count added to each index whose flag bit is clear. Always true.
bool copyReconstructionToTriMesh(reconstructionResult& result, const MATH::point3<float>& centre, float scale,
                                 triMesh& out);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
