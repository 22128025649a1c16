// The decimation driver: a scan mesh copied into the work model, reduced and copied out; and the
// scan mesh's own decimation members.
#include "engine/io/ioProgress.h"
#include "engine/postprocessing/decimationSlim.h"
#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/triMesh.h"

#include <memory>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

void loadModel(const triMesh& input, DECI::MxStdModel& model)
{
    for (unsigned v = 0; v < input.vn(); ++v)
    {
        const MATH::point3<float>& p = input.vPos(v);
        model.vertexAppended(model.appendVertex(p.x, p.y, p.z));
    }
    for (unsigned f = 0; f < input.fn(); ++f)
        model.faceAppended(model.appendFace(input.fV0(f), input.fV1(f), input.fV2(f)));
}

// Faces first (their corners name vertices not yet added), then the vertices.
void writeResult(DECI::MxStdModel& model, unsigned faces, unsigned vertices, triMesh& output)
{
    for (unsigned v = 0; v < model.vertexCount(); ++v)
        if (model.isVertexValid(v) && model.facesOf(v).empty())
            model.vertexStatus(v).flags &= std::uint8_t(~DECI::elementStatus::VALID);
    model.packVertices();
    output.clear();
    output.facesReserve(faces);
    output.vertexReserve(vertices);
    for (unsigned f = 0; f < model.faceCount(); ++f)
        if (model.isFaceValid(f))
        {
            const DECI::MxBlockModel::triangle& t = model.face(f);
            output.addTriFace(t[0], t[1], t[2]);
        }
    for (unsigned v = 0; v < model.vertexCount(); ++v)
        output.addVertex(model.vertex(v).x, model.vertex(v).y, model.vertex(v).z);
}

// Every corner names a vertex of the mesh.
bool cornersInRange(const triMesh& input)
{
    for (unsigned i : input.getFaceIndexVector())
        if (i >= input.vn())
            return false;
    return true;
}

} // namespace

bool editing::decimate(const triMesh& input, unsigned targetFaces, triMesh& output, SYSTEM::callBack* progress)
{
    IO::detail::setProgress(progress, 1.0f);
    if (!cornersInRange(input))
    {
        IO::detail::setProgress(progress, 100.0f);
        return false;
    }
    auto model = std::make_unique<DECI::MxStdModel>(100, 100);
    loadModel(input, *model);
    auto slim = std::make_unique<DECI::MxEdgeQSlim>(*model);
    slim->placementMode = 3;
    slim->weightingMode = 0;
    slim->boundaryPenalty = 1000.0;
    slim->compactnessLimit = 0.0;
    slim->shapePenalty = 1.0;
    slim->joinOnly = false;
    slim->prepare();
    const bool reached = slim->reduceTo(targetFaces, progress);
    if (reached)
        writeResult(*model, slim->liveFaceCount, slim->liveVertexCount, output);
    slim.reset();
    model.reset();
    IO::detail::setProgress(progress, 100.0f);
    return reached;
}

bool triMesh::decimate(unsigned targetFaces, SYSTEM::callBack* progress)
{
    triMesh result;
    if (!editing::decimate(*this, targetFaces, result, progress))
        return false;
    return buildFrom(std::vector<triMesh*>{&result}, nullptr);
}

bool triMesh::decimate(unsigned targetFaces, triMesh& output, SYSTEM::callBack* progress) const
{
    return editing::decimate(*this, targetFaces, output, progress);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
