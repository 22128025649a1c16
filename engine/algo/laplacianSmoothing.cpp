// Laplacian smoothing over the mesh interface and over an editable mesh, one body for both.
#include "engine/algo/laplacianSmoothing.h"

#include "engine/io/ioProgress.h"
#include "engine/mesh/editMesh.h"
#include "engine/mesh/meshInterface.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace SMOOTHING
{

namespace
{

using IO::detail::setProgress;
using IO::detail::stepProgress;

// The few accessors the smoothing reads, over either mesh kind.
struct interfaceView
{
    meshInterface& m;
    unsigned vn() const { return m.vn(); }
    unsigned fn() const { return m.fn(); }
    bool isFaceDeleted(unsigned f) const { return m.isFaceDeleted(f); }
    unsigned corners(unsigned f) const { return m.f2vNum(f); }
    unsigned corner(unsigned f, unsigned k) const { return m.fV(f, k); }
    MATH::point3<float>& position(unsigned v) { return m.vPos(v); }
};

struct editMeshView
{
    editMesh& m;
    unsigned vn() const { return m.vn(); }
    unsigned fn() const { return m.fn(); }
    bool isFaceDeleted(unsigned f) const { return m.isFaceDeleted(f); }
    unsigned corners(unsigned f) const { return m.F2VNUM(f); }
    unsigned corner(unsigned f, unsigned k) const { return m.F2V(f, k); }
    MATH::point3<float>& position(unsigned v) { return m.vPos(v); }
};

template <class View> void gather(View mesh, laplacianDescriptor& d, SYSTEM::callBack* progress)
{
    d.clear();
    d.resize(mesh.vn());
    const unsigned fn = mesh.fn();
    for (unsigned f = 0; f < fn; ++f)
    {
        if (progress)
            stepProgress(progress, std::uint64_t(f) * 100 / fn);
        if (mesh.isFaceDeleted(f))
            continue;
        const unsigned n = mesh.corners(f);
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned a = mesh.corner(f, k), b = mesh.corner(f, (k + 1) % n);
            d.neighbourSum[a] += mesh.position(b);
            d.neighbourSum[b] += mesh.position(a);
            ++d.neighbourCount[a];
            ++d.neighbourCount[b];
        }
    }
}

// Per vertex the vertices gather adds to its sum, in the order it adds them (faces in order, sides in
// corner order), so that a pass sums exactly as gather does.
struct neighbourLists
{
    std::vector<unsigned> start, list;
};

template <class View> neighbourLists listNeighbours(View mesh)
{
    neighbourLists out;
    const unsigned vn = mesh.vn(), fn = mesh.fn();
    out.start.assign(std::size_t(vn) + 1, 0);
    const auto eachSide = [&](auto&& side) {
        for (unsigned f = 0; f < fn; ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            const unsigned n = mesh.corners(f);
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned a = mesh.corner(f, k), b = mesh.corner(f, (k + 1) % n);
                if (a < vn && b < vn)
                    side(a, b);
            }
        }
    };
    eachSide([&](unsigned a, unsigned b) {
        ++out.start[a + 1];
        ++out.start[b + 1];
    });
    for (unsigned v = 0; v < vn; ++v)
        out.start[v + 1] += out.start[v];
    out.list.resize(out.start[vn]);
    std::vector<unsigned> fill(out.start.begin(), out.start.end() - 1);
    eachSide([&](unsigned a, unsigned b) {
        out.list[fill[a]++] = b;
        out.list[fill[b]++] = a;
    });
    return out;
}

// iterations passes over the vertices that are not fixed, each from the positions the previous one
// left: the sums of gather, in its order, over the positions kept aside; the mesh gets the last.
template <class View>
void iterate(View mesh, unsigned iterations, const std::vector<bool>& fixed, SYSTEM::callBack* progress)
{
    if (iterations == 0)
        return;
    const neighbourLists around = listNeighbours(mesh);
    const unsigned vn = mesh.vn(), fn = mesh.fn();
    std::vector<MATH::point3<float>> now(vn), next(vn);
    for (unsigned v = 0; v < vn; ++v)
        now[v] = mesh.position(v);
    for (unsigned it = 0; it < iterations; ++it)
    {
        setProgress(progress, 1.0f);
        if (progress)
            for (unsigned f = 0; f < fn; ++f)
                stepProgress(progress, std::uint64_t(f) * 100 / fn);
        setProgress(progress, 100.0f);
        setProgress(progress, 1.0f);
        for (unsigned v = 0; v < vn; ++v)
        {
            if (progress)
                stepProgress(progress, std::uint64_t(v) * 100 / vn);
            if (v < fixed.size() && fixed[v])
            {
                next[v] = now[v];
                continue;
            }
            MATH::point3<float> sum(0, 0, 0);
            for (unsigned k = around.start[v]; k < around.start[v + 1]; ++k)
                sum += now[around.list[k]];
            next[v] = (sum + now[v]) / float(around.start[v + 1] - around.start[v] + 1);
        }
        now.swap(next);
    }
    for (unsigned v = 0; v < vn; ++v)
        if (v >= fixed.size() || !fixed[v])
            mesh.position(v) = now[v];
}

} // namespace

void laplacianDescriptor::resize(unsigned n)
{
    neighbourSum.resize(n, MATH::point3<float>(0, 0, 0));
    neighbourCount.resize(n, 1);
}

void laplacianDescriptor::clear()
{
    std::vector<MATH::point3<float>>().swap(neighbourSum);
    std::vector<unsigned>().swap(neighbourCount);
}

void computeLaplacianSmooth(meshInterface& mesh, laplacianDescriptor& descriptor, SYSTEM::callBack* progress)
{
    setProgress(progress, 1.0f);
    if (!mesh.hasFaceFlags())
        mesh.computeFaceFlags();
    gather(interfaceView{mesh}, descriptor, progress);
    setProgress(progress, 100.0f);
}

void computeLaplacianSmooth(meshInterface& mesh, unsigned iterations, bool moveBorder, SYSTEM::callBack* progress)
{
    std::vector<bool> fixed;
    if (!moveBorder)
        mesh.markBorderVertex(fixed);
    if (iterations > 0 && !mesh.hasFaceFlags())
        mesh.computeFaceFlags();
    iterate(interfaceView{mesh}, iterations, fixed, progress);
    mesh.clearAxisAlignedBoundingBoxRef();
    mesh.clearAxisAlignedBoundingBoxVert();
    mesh.clearFaceNormal();
    mesh.clearVertexNormal();
    mesh.clearSpatialIndexing();
    setProgress(progress, 100.0f);
}

void computeLaplacianSmooth(editMesh& mesh, unsigned iterations, bool moveBorder)
{
    std::vector<bool> fixed;
    if (!moveBorder)
    {
        if (mesh.getNeedUpdateEVEF() || (mesh.en() == 0 && mesh.fn() > 0))
            mesh.computeEVEF();
        fixed.assign(mesh.vn(), false);
        for (unsigned e = 0; e < mesh.en(); ++e)
            if (mesh.E2FNUM(e) == 1)
                fixed[mesh.E2V(e, 0)] = fixed[mesh.E2V(e, 1)] = true;
    }
    iterate(editMeshView{mesh}, iterations, fixed, nullptr);
}

} // namespace SMOOTHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
