#include "app/setup/iprModifier.h"

#include "app/segmentation/toothRoots.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "common/cadengine/cadEngine.h"
#include "engine/system/pathUtilities.h"

#include <list>
#include <string>
#include <vector>

using RIR::MATH::matrix4;
using RIR::MATH::plane3;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

const std::size_t NOT_LISTED = iprModifier::NOT_LISTED;

std::size_t positionOf(const toothSegmentationDescriptor& segmentation, unsigned tooth)
{
    return iprModifier::toothPosition(segmentation, tooth);
}

unsigned liveFaces(const editMesh& mesh)
{
    unsigned live = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        live += mesh.isFaceDeleted(f) ? 0 : 1;
    return live;
}

bool hasFaces(const editMeshNode* node)
{
    return node && liveFaces(node->getEditMesh()) > 0;
}

// The crown a cut starts from: the layer's reduced crown at the position when it has faces (a tooth
// reduced before is reduced again from its reduced shape), else the segmented crown.
const editMeshNode* cutSource(const toothSegmentationDescriptor& segmentation, const vsLayerDescriptor& layer,
                              std::size_t position)
{
    const unsigned p = unsigned(position);
    const editMeshNode* reduced = p < layer.ipr.teeth.modelCount() ? layer.ipr.teeth.getModel(p) : nullptr;
    return hasFaces(reduced) ? reduced : segmentation.teeth.getModel(p);
}

plane3<float> shifted(const plane3<float>& plane, float offset)
{
    return plane3<float>(plane.normal, plane.d + offset);
}

plane3<float> negated(const plane3<float>& plane)
{
    return plane3<float>(plane.normal * -1.0f, -plane.d);
}

} // namespace

std::size_t iprModifier::toothPosition(const toothSegmentationDescriptor& segmentation, unsigned tooth)
{
    std::size_t found = NOT_LISTED;
    for (std::size_t k = 0; k < segmentation.toothIds.size(); ++k)
        if (segmentation.toothIds[k] == int(tooth))
            found = k;
    return found;
}

unsigned markPlaneCrossingEdges(const plane3<float>& plane, editMeshNode& node, const RIR::CORE::color& colour,
                                const std::string& debugFolder, const std::string& debugName)
{
    editMesh& mesh = node.getEditMesh();
    const bool debug = !debugFolder.empty();
    if (debug)
        node.setVertexColor(RIR::CORE::color(200, 200, 200, 255));
    mesh.checkMeshState();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    mesh.deselectAllFaces();
    mesh.deselectAllVertices();
    std::vector<unsigned char> marked(mesh.vn(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v) && plane.distanceTo(mesh.vPos(v)) <= 0.0f)
        {
            marked[v] = 1;
            mesh.selectVert(v);
        }
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f); ++k)
            if (marked[mesh.F2V(f, k)])
            {
                faces.push_back(f);
                break;
            }
    for (unsigned f : faces)
    {
        mesh.selectFace(f);
        for (unsigned k = 0; debug && k < mesh.F2VNUM(f); ++k)
            mesh.vCol(mesh.F2V(f, k)) = colour;
    }
    if (debug)
        static_cast<void>(node.writeEm2ToFile(RIR::SYSTEM::joinPath(debugFolder, debugName), nullptr));
    return unsigned(faces.size());
}

bool iprModifier::cutTooth(const editMeshNode& source, const matrix4& placement, const plane3<float>& cut,
                           editMeshNode& reduced) const
{
    editMeshNode placed;
    placed.clone(&source);
    placed.transform(placement);
    const unsigned marked =
        markPlaneCrossingEdges(cut, placed, RIR::CORE::color(255, 0, 0, 255), work.debugPrefix, "ipr.em2");
    if (marked == 0 || marked == liveFaces(placed.getEditMesh()))
        return false;
    editMeshNode result;
    if (!RIR::CADENGINE::cadEngine::computeIPR(placed, negated(cut), result, work.debugPrefix))
        return false;
    result.transform(placement.getInverse());
    reduced.clone(&result);
    return true;
}

bool iprModifier::computeIpr(const point3& up, toothSegmentationDescriptor& segmentation, vsLayerDescriptor& layer,
                             virtualSetupDescriptor&, std::uint64_t, unsigned a, unsigned b, float t)
{
    const std::size_t pA = positionOf(segmentation, a), pB = positionOf(segmentation, b);
    if (!application || pA == NOT_LISTED || pB == NOT_LISTED || !(work.plane.normal.length() > 0.0f))
        return false;
    const editMeshNode* sourceA = cutSource(segmentation, layer, pA);
    const editMeshNode* sourceB = cutSource(segmentation, layer, pB);
    if (!sourceA || !sourceB)
        return false;
    // Tooth A lies on the side the normal points to: it keeps what lies beyond the plane moved t / 2
    // towards it; tooth B keeps what lies t / 2 behind the plane.
    editMeshNode reducedA, reducedB;
    if (!cutTooth(*sourceA, work.matrixA, shifted(work.plane, t / 2.0f), reducedA) ||
        !cutTooth(*sourceB, work.matrixB, shifted(negated(work.plane), t / 2.0f), reducedB) ||
        !hasFaces(&reducedA) || !hasFaces(&reducedB))
        return false;
    storeToothPairValue(*application, segmentation, layer.ipr, up, a, reducedA, b, reducedB, t);
    return true;
}

void iprModifier::reapplyLayerReductions(const point3& up, virtualSetupDescriptor& setup,
                                         toothSegmentationDescriptor& segmentation, const vsLayerDescriptor& source,
                                         vsLayerDescriptor& target, std::uint64_t index)
{
    std::vector<std::string> dropped;
    source.ipr.teeth.copyTo(target.ipr.teeth, dropped);
    source.ipr.rootedTeeth.copyTo(target.ipr.rootedTeeth, dropped);
    const std::list<iprRecord> records = target.ipr.records;
    target.ipr.records.clear();
    for (const iprRecord& record : records)
    {
        const std::size_t pA = positionOf(segmentation, record.toothAbsIndex0);
        const std::size_t pB = positionOf(segmentation, record.toothAbsIndex1);
        if (pA == NOT_LISTED || pB == NOT_LISTED || pA >= vsLayerDescriptor::TOOTH_COUNT ||
            pB >= vsLayerDescriptor::TOOTH_COUNT || record.toothAbsIndex0 >= segmentation.cutPolylines.size() ||
            record.toothAbsIndex1 >= segmentation.cutPolylines.size())
            continue;
        work.thickness = record.thickness;
        work.outlineA = segmentation.cutPolylines[record.toothAbsIndex0];
        work.outlineB = segmentation.cutPolylines[record.toothAbsIndex1];
        work.matrixA = source.getToothMatrix(unsigned(pA));
        work.matrixB = source.getToothMatrix(unsigned(pB));
        work.debugPrefix.clear();
        computeToothPairPlane(work);
        static_cast<void>(computeIpr(up, segmentation, target, setup, index, record.toothAbsIndex0,
                                     record.toothAbsIndex1, record.thickness));
    }
}

void iprModifier::reapplyAllLayerReductions(const point3& up, virtualSetupDescriptor& setup,
                                            toothSegmentationDescriptor& segmentation)
{
    // Without a whole segmentation the arch shows its scan and has no layers to cut.
    const std::size_t count = segmentation.isComputed() ? setup.layers.size() : 0;
    const vsLayerDescriptor empty;
    auto layer = setup.layers.begin();
    const vsLayerDescriptor* previous = &empty;
    for (std::size_t i = 1; i <= count; ++i, ++layer)
    {
        reapplyLayerReductions(up, setup, segmentation, *previous, *layer, i);
        previous = &*layer;
    }
}
