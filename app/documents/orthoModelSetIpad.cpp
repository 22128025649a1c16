// The arches of the tablet-viewer file: reduced copies written, the file's models read back.
#include "app/documents/orthoModelSet.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

namespace
{

void report(RIR::SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->setValue(percent);
}

// Every vertex of a mesh whose vertices all carry live faces, and its live faces as fans.
void copyToModel(const RIR::MESH::editMesh& mesh, orthoIpadFile::model& out)
{
    mesh.checkMeshState();
    out.positions.clear();
    out.positions.reserve(mesh.vn());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        out.positions.push_back(mesh.vPos(v));
    out.triangles.clear();
    out.triangles.reserve(mesh.countNumTriangles());
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        for (unsigned j = 1; j + 1 < mesh.F2VNUM(f); ++j)
            out.triangles.push_back({mesh.F2V(f, 0), mesh.F2V(f, j), mesh.F2V(f, j + 1)});
    }
}

} // namespace

bool orthoModelSet::writeModelsIpad(orthoIpadFile::record& content, unsigned faceLimit, callBack* progress)
{
    getMesh(0, true);
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        report(progress, 1);
        editMeshNode copy;
        copy.clone(meshes[arch]);
        copy.removeUnReferenceVertex();
        report(progress, 10);
        if (copy.getEditMesh().countNumTriangles() > faceLimit)
            copy.decimate(faceLimit, progress);
        report(progress, 90);
        copyToModel(copy.getEditMesh(), content.models[arch]);
    }
    report(progress, 100);
    return true;
}

bool orthoModelSet::readModelsIpad(const orthoIpadFile::record& content, callBack* progress)
{
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        report(progress, 1);
        const orthoIpadFile::model& model = content.models[arch];
        editMeshNode* mesh = meshes[arch];
        mesh->clear();
        mesh->vertexReserve(unsigned(model.positions.size()));
        for (const orthoIpadFile::P3& p : model.positions)
            mesh->addVertex(p);
        report(progress, 60);
        mesh->facesReserve(unsigned(model.triangles.size()));
        for (const orthoIpadFile::triangle& t : model.triangles)
            mesh->addTriFace(t[0], t[1], t[2]);
        report(progress, 90);
        mesh->computeVertexFaceNormalizedNormals(true);
        mesh->invalidateRenderData();
    }
    flags.setFlag(MODELS_LOADED);
    report(progress, 100);
    return true;
}
