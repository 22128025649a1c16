#include "csg/carveDriver.h"

#include "csg/carveOptions.h"
#include "csg/csgExpression.h"
#include "engine/meshnode/editMeshNode.h"

#include <iostream>
#include <memory>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{
namespace carveLib
{

namespace
{
// Appends the vertices and then each face that faces(visit) hands to visit(corners, count).
template <typename Corner, typename Faces>
void appendToEditMesh(editMesh& mesh, const std::vector<carve::geom3d::Vector>& points, std::size_t faceCount,
                      std::size_t cornerCount, Faces&& faces)
{
    // Corners are numbered after the vertices the mesh already holds.
    const unsigned base = mesh.vn();
    mesh.allocateVertexArray(base + unsigned(points.size()));
    for (const carve::geom3d::Vector& v : points)
        mesh.addVertex(float(v.x), float(v.y), float(v.z));
    mesh.allocateFaceArray(mesh.fn() + unsigned(faceCount));
    mesh.allocateFVArray(mesh.fvn() + unsigned(cornerCount));
    std::vector<unsigned> ids;
    ids.reserve(512);
    faces([&](const Corner* corners, std::size_t count) {
        if (count == 0)
            return;
        ids.clear();
        for (std::size_t k = 0; k < count; ++k)
            ids.push_back(base + unsigned(corners[k]));
        mesh.addFace(ids.data(), unsigned(ids.size()), false);
    });
    mesh.checkMeshState();
}

void reportFailure(const carve::exception& e)
{
    std::cerr << "CSG failed, exception: " << e.str() << std::endl;
}
} // namespace

void editMeshToRecord(const editMesh& mesh, const carve::math::Matrix& transform, carve::input::PolyhedronData& data)
{
    const unsigned vn = mesh.vn(), fn = mesh.fn();
    const unsigned average = fn && mesh.fvn() ? std::max(3u, mesh.fvn() / fn) : 3u;
    data.reserveVertices(vn);
    data.reserveFaces(fn, average);
    for (unsigned v = 0; v < vn; ++v)
    {
        const MATH::point3<float>& p = mesh.vPos(v);
        data.addVertex(transform.apply({double(p.x), double(p.y), double(p.z)}));
    }
    std::vector<int> corners;
    for (unsigned f = 0; f < fn; ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        const unsigned n = mesh.F2VNUM(f);
        if (n == 3)
            data.addFace(int(mesh.F2V(f, 0)), int(mesh.F2V(f, 1)), int(mesh.F2V(f, 2)));
        else if (n == 4)
            data.addFace(int(mesh.F2V(f, 0)), int(mesh.F2V(f, 1)), int(mesh.F2V(f, 2)), int(mesh.F2V(f, 3)));
        else
        {
            corners.clear();
            for (unsigned k = 0; k < n; ++k)
                corners.push_back(int(mesh.F2V(f, k)));
            data.addFace(corners.begin(), corners.end());
        }
    }
}

carve::poly::Polyhedron* editMeshToPolyhedron(const editMesh* mesh, const carve::math::Matrix& transform)
{
    if (!mesh)
        return nullptr;
    carve::input::PolyhedronData data;
    editMeshToRecord(*mesh, transform, data);
    return data.create();
}

bool polyhedronToEditMesh(editMesh* mesh, const carve::poly::Polyhedron* p)
{
    if (!mesh || !p)
        return false;
    std::size_t corners = 0;
    for (const carve::poly::Face& f : p->faces)
        corners += f.vertices.size();
    appendToEditMesh<unsigned>(*mesh, p->vertices, p->faces.size(), corners, [&](auto&& visit) {
        for (const carve::poly::Face& f : p->faces)
            visit(f.vertices.data(), f.vertices.size());
    });
    return true;
}

namespace
{
// The records of left's and right's meshes through run(a, b, result), the result appended to out;
// false, with the kit's line on the error stream and out unchanged, when run throws.
template <typename Run>
bool runOnRecords(const editMeshNode& left, const editMeshNode& right, editMeshNode& out, Run&& run)
{
    carve::input::PolyhedronData a, b, result;
    try
    {
        editMeshToRecord(left.getEditMesh(), carve::math::Matrix::IDENT(), a);
        editMeshToRecord(right.getEditMesh(), carve::math::Matrix::IDENT(), b);
        run(a, b, result);
    }
    catch (const carve::exception& e)
    {
        reportFailure(e);
        return false;
    }
    appendToEditMesh<int>(out.getEditMesh(), result.points, result.faceCount,
                          result.faceIndices.size() - result.faceCount,
                          [&](auto&& visit) { result.visitFaces(visit); });
    return true;
}
} // namespace

bool combine(carve::csg::CSG::OP op, const editMeshNode& left, const editMeshNode& right, editMeshNode& out)
{
    return runOnRecords(left, right, out, [op](const carve::input::PolyhedronData& a,
                                               const carve::input::PolyhedronData& b,
                                               carve::input::PolyhedronData& result) {
        carve::csg::CSG::compute(a, b, op, result);
    });
}

intersectionPath intersectNear(const editMeshNode& left, const editMeshNode& right, editMeshNode& out)
{
    bool cropped = false;
    const bool ran = runOnRecords(left, right, out, [&](const carve::input::PolyhedronData& a,
                                                        const carve::input::PolyhedronData& b,
                                                        carve::input::PolyhedronData& result) {
        cropped = carve::csg::CSG::intersectNear(a, b, result);
    });
    return !ran ? intersectionPath::failed : cropped ? intersectionPath::cropped : intersectionPath::whole;
}

bool runExpression(const std::vector<std::string>& arguments, const editMeshNode& left, const editMeshNode& right,
                   editMeshNode& out, std::ostream& output)
{
    Options options(&left.getEditMesh(), &right.getEditMesh());
    tokenStream in;
    if (!options.parse("intersect", arguments) || !tokenize(options.expression, in.tokens))
        return false;
    in.tokens.push_back("$");
    try
    {
        const nodePtr tree = parseWholeExpression(in, options);
        if (!tree)
        {
            std::cerr << "syntax error at [" << in.current() << "]" << std::endl;
            return false;
        }
        std::unique_ptr<carve::poly::Polyhedron> result;
        {
            carve::csg::CSG csg;
            if (options.triangulate)
                csg.hooks.registerHook(new carve::csg::detail::CarveTriangulator(options.improve),
                                       carve::csg::CSG::Hooks::PROCESS_OUTPUT_FACE_BIT);
            else if (options.noHoles)
                csg.hooks.registerHook(new carve::csg::CarveHoleResolver(),
                                       carve::csg::CSG::Hooks::PROCESS_OUTPUT_FACE_BIT);
            result.reset(tree->evaluate(csg));
        }
        if (options.canonicalize)
            result->canonicalize();
        if (options.obj)
            carve::writeOBJ(output, result.get());
        else if (options.vtk)
            carve::writeVTK(output, result.get());
        else if (options.em)
            polyhedronToEditMesh(&out.getEditMesh(), result.get());
        else
            carve::writePLY(output, result.get(), options.ascii);
        return true;
    }
    catch (const carve::exception& e)
    {
        reportFailure(e);
        return false;
    }
}

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
