// Rigid registration of scan meshes: moves meshes onto each other by changing only their world
// matrices. The registration works on private copies (one scan record per mesh): pairwise ICP
// aligns each mesh onto the one before it, the global pass reconciles all stored pair results, and
// the static drivers run a whole registration or a best-fit search from candidate start poses.
// Files: align.cpp (parameters, scan set, scene), alignIcp.cpp (pairwise ICP),
// alignDrivers.cpp (doBestAlign, bestFit, global).
#pragma once

#include "engine/postprocessing/globalReg.h"
#include "engine/postprocessing/icpPair.h"
#include "engine/postprocessing/registrationScan.h"

#include <memory>
#include <string>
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

// Names with digit runs compared by value: rm2 before rm10, abc before ABD, ABC before abc (a tie
// broken by case). Negative, zero or positive.
int naturalCompare(const char* p, const char* q);

// What one registration is asked to do. Other names of the members: icpSampleNumber,
// icpIterationNumber, icpRejectPercent, icpMaxError, globalIterationNumber, globalPairNumber.
class alignParam
{
public:
    alignParam() = default;
    alignParam(const alignParam&) = default;
    alignParam& operator=(const alignParam&) = default;
    virtual ~alignParam() = default;

    // icpSamplingVertexNumber = largest vertex count (all meshes; meshes i and j; a and b) times
    // factor, truncated. Indices out of range leave the value unchanged.
    void computeIcpSamplingDensityVertexNumberFromRangemap(float factor);
    void computeIcpSamplingDensityVertexNumberFromRangemap(float factor, std::size_t i, std::size_t j);
    void computeIcpSamplingDensityVertexNumberFromVN(float factor, std::size_t a, std::size_t b);

    // ICP samples per scan; 0 means 10000.
    int icpSamplingVertexNumber = 20000;
    int icpIterations = 8;
    // Percentage of the farthest pairs dropped in every iteration.
    int rejectPercent = 3;
    // Start of the best error and of the pairing radius, mesh units.
    float errorThreshold = 0.15f;
    // Pairs x 100 / samples of both scans must reach this for a pass to count.
    int minOverlapPercent = 10;
    // Global passes; 0 disables them and the storing of pair results.
    int globalRuns = 8;
    // Pairs kept per stored result; 0 keeps all.
    int globalPairPoints = 256;
    // Not owned; mesh i + 1 is aligned onto mesh i.
    std::vector<triMesh*> meshes;
};

// A display record of a scan, named.
class DisplayableMesh
{
public:
    virtual ~DisplayableMesh() = default;
    virtual void setName(const char* text) { name = text ? text : ""; }
    std::string name;
};

class DisplayableRealMesh : public DisplayableMesh
{
public:
    // Takes the scan's own name when none is given.
    DisplayableRealMesh(GenericScan* shown, const char* text);
    GenericScan* scan = nullptr;
};

// The registration scene: display records sorted by name, their world box and the pair store.
class world
{
public:
    world() = default;
    world(const world&) = delete;
    world& operator=(const world&) = delete;
    virtual ~world() = default;

    // Adds the scan's display record in name order and refreshes the bounds.
    void addScan(GenericScan* scan);
    // Before the first record whose name is not smaller.
    void insertSorted(std::unique_ptr<DisplayableRealMesh> record);
    // The box of every scan's bounds through its pose.
    void updateBounds();

    scanBounds bounds;
    std::vector<std::unique_ptr<DisplayableRealMesh>> displays;
    GlobalReg globalReg;
};

class align
{
public:
    align() = default;
    // It owns its scans and scene; nothing copies one.
    align(const align&) = delete;
    align& operator=(const align&) = delete;
    virtual ~align() { clear(); }

    // Deletes every scan, the list and the scene.
    void clear();
    // clear, then an empty scan list with room for 64 scans and a new scene.
    void init();
    // The scene exists and global passes are asked for.
    bool needGlobal(const alignParam& param) const;

    // One scan per mesh of param with pose matrices[i]; false, nothing changed, with fewer than two
    // meshes, a null mesh, a short matrix list or no init. Scans held before are deleted first.
    [[nodiscard]] bool addMesh(const alignParam& param, const std::vector<MATH::matrix4<float>>& matrices);
    // The same with every mesh's own world matrix.
    [[nodiscard]] bool addMesh(const alignParam& param);
    // Appends one scan, colours included; false only for a null mesh or no init.
    [[nodiscard]] bool addMesh(triMesh* mesh, const MATH::matrix4<float>& pose);
    // Copies scan index's mesh into out (releasing the scan's copy when asked); false, out untouched,
    // for an index out of range or a released scan.
    [[nodiscard]] bool getMesh(triMesh& out, unsigned index, bool release);
    // Identity (and 0) for an index out of range; setMeshMatrix then changes nothing and is false.
    MATH::matrix4<float> getMeshMatrix(unsigned index) const;
    [[nodiscard]] bool setMeshMatrix(unsigned index, const MATH::matrix4<float>& matrix);
    unsigned getMeshVN(unsigned index) const;
    std::size_t scanCount() const { return scans ? scans->size() : 0; }
    GenericScan* scan(unsigned index) const { return index < scanCount() ? (*scans)[index].get() : nullptr; }

    // Aligns scan movingIndex onto scan fixedIndex; error receives the best RMS error, or
    // errorThreshold when no pass was accepted (then both poses are restored and the result is false).
    [[nodiscard]] bool bestIcp(const alignParam& param, unsigned movingIndex, unsigned fixedIndex, float& error);
    // globalRuns global passes, then every scan's pose in order.
    void global(const alignParam& param, std::vector<MATH::matrix4<float>>& poses);
    // The same, then every mesh of param moved by its pose (its world matrix stays).
    void global(const alignParam& param);

    // Registers the meshes in sequence and writes the final poses into their world matrices. The
    // result table: no mesh false (error untouched); one mesh true, 0; a failed pair false, -1, the
    // earlier pair errors then -1, matrices untouched; success the mean pair error. Progress 1, 1,
    // 96 (i + 1) / (n - 1) before each pair, 98, 100.
    static bool doBestAlign(const alignParam& param, SYSTEM::callBack* cb);
    static bool doBestAlign(const alignParam& param, float& error, SYSTEM::callBack* cb);
    static bool doBestAlign(const alignParam& param, float& error, std::vector<float>& pairErrors,
                            SYSTEM::callBack* cb);
    // The worker: poses holds the start poses and receives the final ones.
    static bool doBestAlign(const alignParam& param, std::vector<MATH::matrix4<float>>& poses, float& error,
                            std::vector<float>& pairErrors, SYSTEM::callBack* cb);

    // ICP of moving onto fixed from every candidate pose in turn; stops at the first error within
    // maxError (0 tries all). pose receives the best result; returns its error, 3.4028235e38 when
    // no candidate was accepted (pose untouched for an empty list).
    static float bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                         const std::vector<MATH::matrix4<float>>& candidates, float sampleFactor, int iterations,
                         int minOverlapPercent, int rejectPercent, SYSTEM::callBack* cb);
    static float bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                         const std::vector<float3>& points, float sampleFactor, int iterations,
                         int minOverlapPercent, int rejectPercent, unsigned n, const float3& p1, const float3& p2,
                         SYSTEM::callBack* cb);
    static float bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                         const std::vector<float3>& axes, float sampleFactor, int iterations, int minOverlapPercent,
                         int rejectPercent, unsigned n, bool offsets, SYSTEM::callBack* cb);
    // Candidates about the six axes x, y, z, x+y, y+z, x+z; every candidate is tried.
    static float bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float sampleFactor,
                         int iterations, int minOverlapPercent, int rejectPercent, unsigned n, bool offsets,
                         SYSTEM::callBack* cb);
    // From the moving mesh's world matrix, which receives the result.
    static float bestFit(triMesh& moving, triMesh& fixed, float sampleFactor, int iterations, int minOverlapPercent,
                         int rejectPercent, unsigned n, bool offsets, SYSTEM::callBack* cb);

    // (Also known as scanList.)
    std::unique_ptr<std::vector<std::unique_ptr<GenericScan>>> scans;
    // (Also known as scene.)
    std::unique_ptr<world> scanWorld;

private:
    std::unique_ptr<GenericScan> copyScan(triMesh& source, const MATH::matrix4<float>& pose, bool withColours,
                                          unsigned index) const;
};

// One ICP pass over the pair: samples both scans once (by normal space or at random), then up to
// iterations rounds of pairing within maxDistance, rejection and a motion step; the moving scan's
// pose receives the result. Returns the RMS pair distance after the last step (0 when none ran).
float icpPairAlign(icpPair& pair, int sampleCount, bool normalSpaceSampling, int iterations, int rejectPercent,
                   float maxDistance, bool pointToPoint);
// 48 buckets by dominant axis and the two other components, each shuffled.
void bucketNormals(const std::vector<float3>& normals, std::vector<std::vector<int>>& buckets);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
