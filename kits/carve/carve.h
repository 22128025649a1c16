// The CSG kit: closed polyhedra, their boolean combination, manifold selection and their files.
// Booleans are exact (CGAL's corefinement behind kits/carve/carveCorefinement.cpp); every failure,
// a bad input included, arrives as carve::exception with a message.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace carve
{

class exception
{
public:
    explicit exception(std::string message) : text(std::move(message)) {}
    const std::string& str() const { return text; }

private:
    std::string text;
};

// The process-wide tolerance of the geometric tests (2^-26 at start) and its square.
double epsilon();
double epsilon2();
void setEpsilon(double e);

namespace geom3d
{
struct Vector
{
    double x = 0, y = 0, z = 0;
};
} // namespace geom3d

namespace math
{
// Points are row vectors: p' = p * m, translation in row 3.
struct Matrix
{
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix IDENT() { return Matrix(); }
    geom3d::Vector apply(const geom3d::Vector& p) const;
};
} // namespace math

namespace poly
{
struct Face
{
    std::vector<unsigned> vertices;
    unsigned manifold = 0;
};

// Vertices in a fixed order, faces as ordered vertex loops, manifolds numbered from 0 by connected
// components (faces joined through shared edges) in the order of their first face.
class Polyhedron
{
public:
    Polyhedron() = default;
    // Throws when a face has fewer than three corners or names a vertex that does not exist.
    Polyhedron(std::vector<geom3d::Vector> vertexList, const std::vector<std::vector<unsigned>>& faceList);

    std::vector<geom3d::Vector> vertices;
    std::vector<Face> faces;
    unsigned manifoldCount = 0;

    void transform(const math::Matrix& m);
    // Every face (empty selection) or the faces of the selected manifolds turn round.
    void invertManifolds(const std::vector<bool>& selection);
    Polyhedron* selectManifolds(const std::vector<bool>& selection) const;
    // Faces start at their smallest vertex and are sorted by their corners (for comparing output).
    void canonicalize();
    void recalc() {}
};
} // namespace poly

namespace input
{
// The record a polyhedron is built from: each face is its corner count followed by its corners.
struct PolyhedronData
{
    std::vector<geom3d::Vector> points;
    std::size_t faceCount = 0;
    std::vector<int> faceIndices;

    void reserveVertices(std::size_t n) { points.reserve(n); }
    void reserveFaces(std::size_t n, std::size_t averageCorners) { faceIndices.reserve(n * (averageCorners + 1)); }
    void addVertex(const geom3d::Vector& v) { points.push_back(v); }
    void addFace(int a, int b, int c);
    void addFace(int a, int b, int c, int d);
    template <typename It>
    void addFace(It begin, It end)
    {
        faceIndices.push_back(int(end - begin));
        faceIndices.insert(faceIndices.end(), begin, end);
        ++faceCount;
    }
    // visit(corners, count) for each face in order; throws carve::exception when the record is malformed
    // (the list ends inside a face, a negative corner).
    template <typename Visit>
    void visitFaces(Visit&& visit) const
    {
        std::size_t at = 0;
        for (std::size_t f = 0; f < faceCount; ++f)
        {
            if (at >= faceIndices.size() || faceIndices[at] < 0 ||
                std::size_t(faceIndices[at]) > faceIndices.size() - at - 1)
                throw exception("the face list ends inside face " + std::to_string(f));
            const int* corners = faceIndices.data() + at + 1;
            const int count = faceIndices[at];
            for (int k = 0; k < count; ++k)
                if (corners[k] < 0)
                    throw exception("a face names a negative vertex");
            visit(corners, count);
            at += std::size_t(count) + 1;
        }
    }
    // Throws carve::exception when the record is malformed.
    poly::Polyhedron* create() const;
};
} // namespace input

namespace csg
{
class CSG
{
public:
    enum OP
    {
        UNION = 0,
        INTERSECTION = 1,
        A_MINUS_B = 2,
        B_MINUS_A = 3,
        SYMMETRIC_DIFFERENCE = 4
    };
    enum CLASSIFY_TYPE
    {
        CLASSIFY_NORMAL = 0,
        CLASSIFY_EDGE = 1
    };

    // Hooks see the output faces before the result is built; CSG owns the registered ones.
    class Hook
    {
    public:
        virtual ~Hook() = default;
        virtual void processOutputFaces(std::vector<poly::Face>& faces, const std::vector<geom3d::Vector>& vertices) = 0;
    };
    struct Hooks
    {
        enum
        {
            RESULT_FACE_BIT = 1,
            PROCESS_OUTPUT_FACE_BIT = 2
        };
        void registerHook(Hook* hook, unsigned mask);
        std::vector<std::unique_ptr<Hook>> outputFace;
        std::vector<std::unique_ptr<Hook>> other;
    };
    Hooks hooks;

    // A new polyhedron the caller owns; the operands are only read. Both classifiers give the exact
    // result of the corefinement. Output faces are triangles.
    poly::Polyhedron* compute(const poly::Polyhedron* a, const poly::Polyhedron* b, OP op, void* shared = nullptr,
                              CLASSIFY_TYPE classify = CLASSIFY_NORMAL);
    // The same on records, for callers whose meshes are records already: the result's vertices and
    // triangles are appended to result and no hook runs.
    static void compute(const input::PolyhedronData& a, const input::PolyhedronData& b, OP op,
                        input::PolyhedronData& result);
    // The intersection as compute gives it, each operand first cropped to the faces that can meet the
    // other (carveCrop.h) when a sound crop exists and the kit takes both cropped operands, else of the
    // operands themselves; true when the cropped operands gave it. The kit checks the operands it
    // intersects: a fault of an operand outside the other's slab does not fail a cropped intersection.
    static bool intersectNear(const input::PolyhedronData& a, const input::PolyhedronData& b,
                              input::PolyhedronData& result);
};

// Splits every face of more than three corners into a fan of triangles (already the case for
// corefinement output); improve flips inner edges of a face's fan to shorten them.
namespace detail
{
class CarveTriangulator : public CSG::Hook
{
public:
    explicit CarveTriangulator(bool improveEdges = false) : improve(improveEdges) {}
    void processOutputFaces(std::vector<poly::Face>& faces, const std::vector<geom3d::Vector>& vertices) override;

private:
    bool improve;
};
} // namespace detail

// Output faces are simple loops without holes, so the resolver keeps them as they are.
class CarveHoleResolver : public CSG::Hook
{
public:
    void processOutputFaces(std::vector<poly::Face>&, const std::vector<geom3d::Vector>&) override {}
};
} // namespace csg

// Files: PLY (ASCII and both binary byte orders read; ASCII or binary little-endian written), Wavefront OBJ and legacy ASCII VTK
// polydata.
// The readers give null when the file gives no polyhedron.
poly::Polyhedron* readPLY(const std::string& fileName, const math::Matrix& transform);
poly::Polyhedron* readOBJ(const std::string& fileName, const math::Matrix& transform);
poly::Polyhedron* readVTK(const std::string& fileName, const math::Matrix& transform);
void writePLY(std::ostream& out, const poly::Polyhedron* p, bool ascii);
void writeOBJ(std::ostream& out, const poly::Polyhedron* p);
void writeVTK(std::ostream& out, const poly::Polyhedron* p);

} // namespace carve
