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

carve::poly::Polyhedron* editMeshToPolyhedron(const editMesh* mesh, const carve::math::Matrix& transform)
{
    if (!mesh)
        return nullptr;
    const unsigned vn = mesh->vn(), fn = mesh->fn();
    const unsigned average = fn && mesh->fvn() ? std::max(3u, mesh->fvn() / fn) : 3u;
    carve::input::PolyhedronData data;
    data.reserveVertices(vn);
    data.reserveFaces(fn, average);
    for (unsigned v = 0; v < vn; ++v)
    {
        const MATH::point3<float>& p = mesh->vPos(v);
        data.addVertex(transform.apply({double(p.x), double(p.y), double(p.z)}));
    }
    std::vector<int> corners;
    for (unsigned f = 0; f < fn; ++f)
    {
        if (mesh->isFaceDeleted(f))
            continue;
        const unsigned n = mesh->F2VNUM(f);
        if (n == 3)
            data.addFace(int(mesh->F2V(f, 0)), int(mesh->F2V(f, 1)), int(mesh->F2V(f, 2)));
        else if (n == 4)
            data.addFace(int(mesh->F2V(f, 0)), int(mesh->F2V(f, 1)), int(mesh->F2V(f, 2)), int(mesh->F2V(f, 3)));
        else
        {
            corners.clear();
            for (unsigned k = 0; k < n; ++k)
                corners.push_back(int(mesh->F2V(f, k)));
            data.addFace(corners.begin(), corners.end());
        }
    }
    return data.create();
}

bool polyhedronToEditMesh(editMesh* mesh, const carve::poly::Polyhedron* p)
{
    if (!mesh || !p)
        return false;
    // Corners are numbered after the vertices the mesh already holds.
    const unsigned base = mesh->vn();
    mesh->allocateVertexArray(base + unsigned(p->vertices.size()));
    for (const carve::geom3d::Vector& v : p->vertices)
        mesh->addVertex(float(v.x), float(v.y), float(v.z));
    std::size_t corners = 0;
    for (const carve::poly::Face& f : p->faces)
        corners += f.vertices.size();
    mesh->allocateFaceArray(mesh->fn() + unsigned(p->faces.size()));
    mesh->allocateFVArray(mesh->fvn() + unsigned(corners));
    std::vector<unsigned> ids;
    ids.reserve(512);
    for (const carve::poly::Face& f : p->faces)
    {
        if (f.vertices.empty())
            continue;
        ids.clear();
        for (unsigned v : f.vertices)
            ids.push_back(base + v);
        mesh->addFace(ids.data(), unsigned(ids.size()), false);
    }
    mesh->checkMeshState();
    return true;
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
    catch (carve::exception e)
    {
        std::cerr << "CSG failed, exception: " << e.str() << std::endl;
        return false;
    }
}

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
