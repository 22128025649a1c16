#include "kits/carve/carve.h"
#include "kits/carve/carveCorefinement.h"
#include "kits/carve/carveCrop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace carve
{

namespace
{
std::atomic<double> tolerance{1.4901161193847656e-08};
std::atomic<double> toleranceSquared{2.220446049250313e-16};

unsigned findRoot(std::vector<unsigned>& parent, unsigned f)
{
    while (parent[f] != f)
    {
        parent[f] = parent[parent[f]];
        f = parent[f];
    }
    return f;
}

// Faces joined through shared edges get one number, counted in the order of their first face.
unsigned numberManifolds(std::vector<poly::Face>& faces)
{
    std::vector<unsigned> parent(faces.size());
    std::iota(parent.begin(), parent.end(), 0u);
    std::unordered_map<unsigned long long, unsigned> edgeFace;
    for (unsigned f = 0; f < faces.size(); ++f)
    {
        const std::vector<unsigned>& loop = faces[f].vertices;
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const unsigned a = loop[k], b = loop[(k + 1) % loop.size()];
            const unsigned long long key = (static_cast<unsigned long long>(std::min(a, b)) << 32) | std::max(a, b);
            const auto found = edgeFace.emplace(key, f);
            if (!found.second)
                parent[findRoot(parent, f)] = findRoot(parent, found.first->second);
        }
    }
    std::vector<unsigned> number(faces.size(), ~0u);
    unsigned count = 0;
    for (unsigned f = 0; f < faces.size(); ++f)
    {
        const unsigned root = findRoot(parent, f);
        if (number[root] == ~0u)
            number[root] = count++;
        faces[f].manifold = number[root];
    }
    return count;
}

bool selected(const std::vector<bool>& selection, unsigned manifold)
{
    return manifold < selection.size() && selection[manifold];
}
} // namespace

double epsilon()
{
    return tolerance.load();
}

double epsilon2()
{
    return toleranceSquared.load();
}

void setEpsilon(double e)
{
    tolerance.store(e);
    toleranceSquared.store(e * e);
}

geom3d::Vector math::Matrix::apply(const geom3d::Vector& p) const
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

poly::Polyhedron::Polyhedron(std::vector<geom3d::Vector> vertexList,
                             const std::vector<std::vector<unsigned>>& faceList)
    : vertices(std::move(vertexList))
{
    faces.reserve(faceList.size());
    for (const std::vector<unsigned>& loop : faceList)
    {
        if (loop.size() < 3)
            throw exception("a face has fewer than three corners");
        for (unsigned v : loop)
            if (v >= vertices.size())
                throw exception("a face names vertex " + std::to_string(v) + " of " +
                                std::to_string(vertices.size()));
        faces.push_back({loop, 0});
    }
    manifoldCount = numberManifolds(faces);
}

void poly::Polyhedron::transform(const math::Matrix& m)
{
    for (geom3d::Vector& v : vertices)
        v = m.apply(v);
    recalc();
}

void poly::Polyhedron::invertManifolds(const std::vector<bool>& selection)
{
    for (Face& f : faces)
        if (selection.empty() || selected(selection, f.manifold))
            std::reverse(f.vertices.begin(), f.vertices.end());
}

poly::Polyhedron* poly::Polyhedron::selectManifolds(const std::vector<bool>& selection) const
{
    std::vector<std::vector<unsigned>> kept;
    for (const Face& f : faces)
        if (selected(selection, f.manifold))
            kept.push_back(f.vertices);
    return new Polyhedron(vertices, kept);
}

void poly::Polyhedron::canonicalize()
{
    for (Face& f : faces)
        std::rotate(f.vertices.begin(), std::min_element(f.vertices.begin(), f.vertices.end()), f.vertices.end());
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.vertices < b.vertices; });
    manifoldCount = numberManifolds(faces);
}

void input::PolyhedronData::addFace(int a, int b, int c)
{
    faceIndices.insert(faceIndices.end(), {3, a, b, c});
    ++faceCount;
}

void input::PolyhedronData::addFace(int a, int b, int c, int d)
{
    faceIndices.insert(faceIndices.end(), {4, a, b, c, d});
    ++faceCount;
}

poly::Polyhedron* input::PolyhedronData::create() const
{
    std::vector<std::vector<unsigned>> faces;
    faces.reserve(faceCount);
    visitFaces([&](const int* corners, int count) { faces.emplace_back(corners, corners + count); });
    return new poly::Polyhedron(points, faces);
}

void csg::CSG::Hooks::registerHook(Hook* hook, unsigned mask)
{
    (mask & PROCESS_OUTPUT_FACE_BIT ? outputFace : other).emplace_back(hook);
}

namespace
{
input::PolyhedronData recordOf(const poly::Polyhedron& p)
{
    input::PolyhedronData record;
    record.points = p.vertices;
    for (const poly::Face& f : p.faces)
        record.addFace(f.vertices.begin(), f.vertices.end());
    return record;
}
} // namespace

void csg::CSG::compute(const input::PolyhedronData& a, const input::PolyhedronData& b, OP op,
                       input::PolyhedronData& result)
{
    if (op < UNION || op > SYMMETRIC_DIFFERENCE)
        throw exception("unknown operation " + std::to_string(int(op)));
    corefine(a, b, op, result);
}

bool csg::CSG::intersectNear(const input::PolyhedronData& a, const input::PolyhedronData& b,
                             input::PolyhedronData& result)
{
    intersectionCrop crop;
    if (cropForIntersection(a, b, crop))
        try
        {
            corefine(crop.firstWhole ? a : crop.first, crop.secondWhole ? b : crop.second, INTERSECTION, result);
            return true;
        }
        catch (const exception&)
        {
            // A cap crosses the kept faces, or a kept part is faulty: the operands themselves decide.
        }
    corefine(a, b, INTERSECTION, result);
    return false;
}

poly::Polyhedron* csg::CSG::compute(const poly::Polyhedron* a, const poly::Polyhedron* b, OP op, void*,
                                    CLASSIFY_TYPE)
{
    if (!a || !b)
        throw exception("an operand is missing");
    input::PolyhedronData result;
    compute(recordOf(*a), recordOf(*b), op, result);
    std::vector<poly::Face> faces;
    faces.reserve(result.faceCount);
    result.visitFaces([&](const int* corners, int count) { faces.push_back({{corners, corners + count}, 0}); });
    for (const std::unique_ptr<Hook>& hook : hooks.outputFace)
        hook->processOutputFaces(faces, result.points);
    std::vector<std::vector<unsigned>> triangles;
    triangles.reserve(faces.size());
    for (poly::Face& f : faces)
        triangles.push_back(std::move(f.vertices));
    return new poly::Polyhedron(std::move(result.points), triangles);
}

namespace
{
double length(const geom3d::Vector& a, const geom3d::Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
} // namespace

void csg::detail::CarveTriangulator::processOutputFaces(std::vector<poly::Face>& faces,
                                                        const std::vector<geom3d::Vector>& vertices)
{
    std::vector<poly::Face> out;
    out.reserve(faces.size());
    for (poly::Face& f : faces)
    {
        const std::vector<unsigned>& loop = f.vertices;
        if (loop.size() <= 3)
        {
            out.push_back(std::move(f));
            continue;
        }
        // A fan from the corner whose diagonals are shortest in total when improving, else corner 0.
        std::size_t apex = 0;
        if (improve)
        {
            double best = -1;
            for (std::size_t s = 0; s < loop.size(); ++s)
            {
                double total = 0;
                for (std::size_t k = 2; k + 1 < loop.size(); ++k)
                    total += length(vertices[loop[s]], vertices[loop[(s + k) % loop.size()]]);
                if (best < 0 || total < best)
                    best = total, apex = s;
            }
        }
        for (std::size_t k = 1; k + 1 < loop.size(); ++k)
            out.push_back({{loop[apex], loop[(apex + k) % loop.size()], loop[(apex + k + 1) % loop.size()]},
                           f.manifold});
    }
    faces.swap(out);
}

} // namespace carve
