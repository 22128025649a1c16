#include "plugins/ile/laplacianSurfaceEngine.h"

#include "engine/mesh/meshInterface.h"

#include <Eigen/Geometry>
#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace THIRD_PARTY
{
namespace ILE
{

namespace
{

using sparseMatrix = Eigen::SparseMatrix<double>;
// Row-major: the three coordinates of a vertex lie side by side, so one pass over the factor serves all three.
using positionRows = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using triplet = Eigen::Triplet<double>;

const std::uint32_t NO_INDEX = 0xFFFFFFFFu;
// A triangle whose doubled area is below this share of its longest side squared has no usable angles.
const double DEGENERATE_SHARE = 1e-12;

Eigen::Vector3d positionOf(const MESH::meshInterface& mesh, unsigned v)
{
    float x = 0, y = 0, z = 0;
    mesh.getvPos(v, x, y, z);
    return Eigen::Vector3d(x, y, z);
}

// Connected pieces of the vertices (union-find with path halving).
class pieces
{
public:
    explicit pieces(unsigned n) : parent(n)
    {
        for (unsigned v = 0; v < n; ++v)
            parent[v] = v;
    }
    std::uint32_t find(std::uint32_t v)
    {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    }
    void join(std::uint32_t a, std::uint32_t b) { parent[find(a)] = find(b); }

private:
    std::vector<std::uint32_t> parent;
};

// A triangle side with its share of the cotangent weight: half the cotangent of the angle facing it.
struct side
{
    std::uint32_t a;
    std::uint32_t b;
    double weight;
};

// The three sides of the triangle a, b, c unless it is degenerate; its corners joined.
void addTriangle(const MESH::meshInterface& mesh, const std::uint32_t (&corner)[3], std::vector<side>& sides,
                 pieces& joined)
{
    const Eigen::Vector3d p[3] = {positionOf(mesh, corner[0]), positionOf(mesh, corner[1]),
                                  positionOf(mesh, corner[2])};
    // |u x w| is twice the area whichever corner u and w leave from.
    const double doubledArea = (p[1] - p[0]).cross(p[2] - p[0]).norm();
    const double longest =
        std::max({(p[1] - p[0]).squaredNorm(), (p[2] - p[1]).squaredNorm(), (p[0] - p[2]).squaredNorm()});
    if (!std::isfinite(doubledArea) || !(doubledArea > DEGENERATE_SHARE * longest))
        return;
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const double cotangent = (p[j] - p[i]).dot(p[k] - p[i]) / doubledArea;
        sides.push_back({corner[j], corner[k], 0.5 * cotangent});
    }
    joined.join(corner[0], corner[1]);
    joined.join(corner[0], corner[2]);
}

// The sides of every live face, polygons fanned from their first corner.
void collectSides(const MESH::meshInterface& mesh, std::vector<side>& sides, pieces& joined)
{
    const unsigned n = mesh.vn();
    sides.reserve(std::size_t(mesh.fn()) * 3);
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        for (unsigned k = 1; k + 1 < mesh.f2vNum(f); ++k)
        {
            const std::uint32_t corner[3] = {mesh.fV(f, 0), mesh.fV(f, k), mesh.fV(f, k + 1)};
            if (corner[0] >= n || corner[1] >= n || corner[2] >= n || corner[0] == corner[1] ||
                corner[1] == corner[2] || corner[0] == corner[2])
                continue;
            addTriangle(mesh, corner, sides, joined);
        }
    }
}

} // namespace

struct laplacianSurfaceEngine::solve
{
    unsigned vertexCount = 0;
    std::vector<std::uint32_t> freeVertices;
    std::vector<std::uint32_t> constrainedVertices;
    positionRows freeRest;
    positionRows constrainedRest;
    sparseMatrix freeByConstrained;
    Eigen::SimplicialLDLT<sparseMatrix> factor;

    // The free displacements for the load, in place: the factor's two triangular passes each take the
    // three coordinates at once (Eigen's own solve walks the factor once per coordinate).
    void solveInPlace(positionRows& x) const;

    // Null when an index lies beyond the mesh or the free block cannot be factorised.
    static std::unique_ptr<solve> build(const MESH::meshInterface& mesh, const vertexList& handles,
                                        const vertexList& fixed);

private:
    // Constrained: listed, or pinned for lack of a constraint in its piece.
    bool markConstrained(const MESH::meshInterface& mesh, const vertexList& handles, const vertexList& fixed,
                         std::vector<side>& sides, std::vector<char>& constrained);
    bool factorise(const std::vector<side>& sides, const std::vector<std::uint32_t>& freeIndex,
                   const std::vector<std::uint32_t>& constrainedIndex);
};

bool laplacianSurfaceEngine::solve::markConstrained(const MESH::meshInterface& mesh, const vertexList& handles,
                                                    const vertexList& fixed, std::vector<side>& sides,
                                                    std::vector<char>& constrained)
{
    constrained.assign(vertexCount, 0);
    for (const vertexList* list : {&handles, &fixed})
        for (std::uint32_t v : *list)
        {
            if (v >= vertexCount)
                return false;
            constrained[v] = 1;
        }
    pieces joined(vertexCount);
    collectSides(mesh, sides, joined);
    std::vector<char> inTriangle(vertexCount, 0), pieceHeld(vertexCount, 0);
    for (const side& s : sides)
        inTriangle[s.a] = inTriangle[s.b] = 1;
    for (unsigned v = 0; v < vertexCount; ++v)
        if (constrained[v])
            pieceHeld[joined.find(v)] = 1;
    for (unsigned v = 0; v < vertexCount; ++v)
        if (!inTriangle[v] || !pieceHeld[joined.find(v)])
            constrained[v] = 1;
    return true;
}

bool laplacianSurfaceEngine::solve::factorise(const std::vector<side>& sides,
                                              const std::vector<std::uint32_t>& freeIndex,
                                              const std::vector<std::uint32_t>& constrainedIndex)
{
    std::vector<triplet> freeEntries, constrainedEntries;
    freeEntries.reserve(sides.size() * 4);
    constrainedEntries.reserve(sides.size());
    for (const side& s : sides)
        for (const auto& end : {std::make_pair(s.a, s.b), std::make_pair(s.b, s.a)})
        {
            const std::uint32_t row = freeIndex[end.first];
            if (row == NO_INDEX)
                continue;
            freeEntries.emplace_back(row, row, s.weight);
            if (freeIndex[end.second] != NO_INDEX)
                freeEntries.emplace_back(row, freeIndex[end.second], -s.weight);
            else
                constrainedEntries.emplace_back(row, constrainedIndex[end.second], -s.weight);
        }
    const Eigen::Index freeCount = Eigen::Index(freeVertices.size());
    freeByConstrained.resize(freeCount, Eigen::Index(constrainedVertices.size()));
    freeByConstrained.setFromTriplets(constrainedEntries.begin(), constrainedEntries.end());
    if (freeCount == 0)
        return true;
    sparseMatrix freeBlock(freeCount, freeCount);
    freeBlock.setFromTriplets(freeEntries.begin(), freeEntries.end());
    factor.compute(freeBlock);
    return factor.info() == Eigen::Success;
}

std::unique_ptr<laplacianSurfaceEngine::solve> laplacianSurfaceEngine::solve::build(const MESH::meshInterface& mesh,
                                                                                   const vertexList& handles,
                                                                                   const vertexList& fixed)
{
    std::unique_ptr<solve> made(new solve());
    made->vertexCount = mesh.vn();
    std::vector<side> sides;
    std::vector<char> constrained;
    if (!made->markConstrained(mesh, handles, fixed, sides, constrained))
        return nullptr;
    std::vector<std::uint32_t> freeIndex(made->vertexCount, NO_INDEX), constrainedIndex(made->vertexCount, NO_INDEX);
    for (unsigned v = 0; v < made->vertexCount; ++v)
    {
        std::vector<std::uint32_t>& list = constrained[v] ? made->constrainedVertices : made->freeVertices;
        (constrained[v] ? constrainedIndex : freeIndex)[v] = std::uint32_t(list.size());
        list.push_back(v);
    }
    if (!made->factorise(sides, freeIndex, constrainedIndex))
        return nullptr;
    made->freeRest.resize(Eigen::Index(made->freeVertices.size()), 3);
    for (std::size_t k = 0; k < made->freeVertices.size(); ++k)
        made->freeRest.row(Eigen::Index(k)) = positionOf(mesh, made->freeVertices[k]).transpose();
    made->constrainedRest.resize(Eigen::Index(made->constrainedVertices.size()), 3);
    for (std::size_t k = 0; k < made->constrainedVertices.size(); ++k)
        made->constrainedRest.row(Eigen::Index(k)) = positionOf(mesh, made->constrainedVertices[k]).transpose();
    return made;
}

void laplacianSurfaceEngine::solve::solveInPlace(positionRows& x) const
{
    // P A P^T = L D L^T, L unit lower triangular with its diagonal left out.
    positionRows y = factor.permutationP() * x;
    const sparseMatrix& lower = factor.matrixL().nestedExpression();
    const Eigen::Index n = lower.outerSize();
    const int* first = lower.outerIndexPtr();
    const int* counts = lower.innerNonZeroPtr();
    const int* rowOf = lower.innerIndexPtr();
    const double* value = lower.valuePtr();
    auto end = [&](Eigen::Index j) { return counts ? first[j] + counts[j] : first[j + 1]; };
    double* row = y.data();
    // Raw arrays: the passes are bound by reading the factor, and Eigen's row expressions cost a third more.
    for (Eigen::Index j = 0; j < n; ++j)
    {
        const double a = row[3 * j], b = row[3 * j + 1], c = row[3 * j + 2];
        for (int p = first[j], last = end(j); p < last; ++p)
        {
            double* target = row + 3 * rowOf[p];
            const double v = value[p];
            target[0] -= v * a;
            target[1] -= v * b;
            target[2] -= v * c;
        }
    }
    const Eigen::VectorXd& diagonal = factor.vectorD();
    for (Eigen::Index j = 0; j < n; ++j)
        y.row(j) /= diagonal(j);
    for (Eigen::Index j = n - 1; j >= 0; --j)
    {
        double a = 0, b = 0, c = 0;
        for (int p = first[j], last = end(j); p < last; ++p)
        {
            const double* source = row + 3 * rowOf[p];
            const double v = value[p];
            a += v * source[0];
            b += v * source[1];
            c += v * source[2];
        }
        row[3 * j] -= a;
        row[3 * j + 1] -= b;
        row[3 * j + 2] -= c;
    }
    x = factor.permutationPinv() * y;
}

laplacianSurfaceEngine::laplacianSurfaceEngine() = default;

laplacianSurfaceEngine::~laplacianSurfaceEngine() = default;

void laplacianSurfaceEngine::initialise()
{
    setMesh(nullptr);
}

bool laplacianSurfaceEngine::setMesh(MESH::meshInterface* target)
{
    mesh = target;
    prepared.reset();
    return mesh != nullptr;
}

bool laplacianSurfaceEngine::run(const vertexList& handles, const vertexList& fixed)
{
    prepared.reset();
    if (!mesh)
        return false;
    // Nothing is thrown out of the plug-in: a failed allocation is a failed run.
    try
    {
        prepared = solve::build(*mesh, handles, fixed);
    }
    catch (...)
    {
        prepared.reset();
    }
    return prepared != nullptr;
}

int laplacianSurfaceEngine::update(int mode)
{
    if (mode != 0 || !prepared || !mesh || mesh->vn() != prepared->vertexCount)
        return -1;
    const solve& s = *prepared;
    if (s.freeVertices.empty())
        return 0;
    try
    {
        positionRows moved(Eigen::Index(s.constrainedVertices.size()), 3);
        for (std::size_t k = 0; k < s.constrainedVertices.size(); ++k)
            moved.row(Eigen::Index(k)) =
                positionOf(*mesh, s.constrainedVertices[k]).transpose() - s.constrainedRest.row(Eigen::Index(k));
        positionRows displacement = -(s.freeByConstrained * moved);
        s.solveInPlace(displacement);
        for (std::size_t k = 0; k < s.freeVertices.size(); ++k)
        {
            const Eigen::RowVector3d p = s.freeRest.row(Eigen::Index(k)) + displacement.row(Eigen::Index(k));
            mesh->setvPos(s.freeVertices[k], float(p(0)), float(p(1)), float(p(2)));
        }
    }
    catch (...)
    {
        return -1;
    }
    return int(s.freeVertices.size());
}

unsigned laplacianSurfaceEngine::freeVertexCount() const
{
    return prepared ? unsigned(prepared->freeVertices.size()) : 0;
}

} // namespace ILE
} // namespace THIRD_PARTY
} // namespace RIR
