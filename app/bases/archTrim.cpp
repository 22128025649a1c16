#include "app/bases/archTrim.h"

#include "common/cadengine/cadEngine.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

#include <iostream>

namespace RIR
{
namespace ORTHOENGINE
{

using CADENGINE::cadEngine;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

void report(SYSTEM::callBack* progress, float value)
{
    if (progress)
        progress->setValue(value);
}

// Is more than one piece of the source holding a control point? Points without a face take no part.
bool pointsOnSeveralPieces(const polylineDescriptor& polyline, const std::vector<std::uint32_t>& labels,
                           std::uint32_t pieces)
{
    std::vector<unsigned> perPiece(pieces, 0);
    for (const polylineDescriptor::polylineControlPoint& point : polyline.controlPoints)
        if (point.face != NONE && point.face < labels.size() && labels[point.face] < pieces)
            ++perPiece[labels[point.face]];
    unsigned held = 0;
    for (unsigned count : perPiece)
        held += count > 0 ? 1 : 0;
    return held > 1;
}

// Leaves selected exactly the faces reached from seed without crossing the cut or a border.
void selectSeedRegion(const cadEngine& engine, editMeshNode& output, std::uint32_t seed)
{
    editMesh& mesh = output.getEditMesh();
    // Faces the source had selected would otherwise go with the region; the cut's edges stay selected.
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (mesh.isFaceSelected(f))
            mesh.deselectFace(f);
    std::vector<std::uint32_t> region;
    engine.constrainedFloodFill(&output, seed, region);
    for (std::uint32_t f : region)
        if (f < mesh.fn() && !mesh.isFaceDeleted(f))
            mesh.selectFace(f);
}

// Per edge: a live edge with fewer than two faces.
std::vector<bool> borderEdges(const editMesh& mesh)
{
    std::vector<bool> border(mesh.en(), false);
    for (unsigned e = 0; e < mesh.en(); ++e)
        border[e] = !mesh.isEdgeDeleted(e) && mesh.isEdgeBorder(e);
    return border;
}

// Deletes the selected faces; the edges keep their remaining faces.
void deleteSelectedFaces(editMesh& mesh)
{
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f) && mesh.isFaceSelected(f))
            mesh.deleteFaceUpdatingEdges(f);
}

// The edges the deletion opened: live, bordered by one face now, by two before.
std::vector<std::uint32_t> openedEdges(const editMesh& mesh, const std::vector<bool>& wasBorder)
{
    std::vector<std::uint32_t> opened;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && !wasBorder[e] && mesh.isEdgeBorder(e) && !mesh.isAWireEdge(e))
            opened.push_back(e);
    return opened;
}

// The new border as one vertex loop, walked along the cut and else along the opened edges.
bool orderBorder(const cadEngine& engine, editMeshNode& output, const std::vector<std::uint32_t>& cutEdges,
                 const std::vector<std::uint32_t>& opened, std::vector<std::uint32_t>& loop)
{
    loop.clear();
    if (engine.getVertLoopBoundary(&output, cutEdges, loop))
        return true;
    loop.clear();
    return engine.getVertLoopBoundary(&output, opened, loop);
}

// Drops the wire edges and the vertices no face uses, carrying loop into the new numbering.
void compactOutput(editMesh& mesh, std::vector<std::uint32_t>& loop)
{
    mesh.deleteWireEdges();
    std::vector<unsigned> oldToNew;
    mesh.removeUnreferencedVertices(false, oldToNew);
    for (std::uint32_t& v : loop)
        if (v < oldToNew.size())
            v = oldToNew[v];
    mesh.invalidateAllRenderFlags();
}

} // namespace

std::uint32_t trimModelAlongPolyline(const cadEngine& engine, editMeshNode* source,
                                     const polylineDescriptor& polyline, std::uint32_t seedFace, bool invert,
                                     editMeshNode* output, std::vector<std::uint32_t>& loop,
                                     SYSTEM::callBack* progress)
{
    return trimModelAlongPolyline(engine, source, polyline, seedFace, invert, output, loop, progress, std::cout);
}

std::uint32_t trimModelAlongPolyline(const cadEngine& engine, editMeshNode* source,
                                     const polylineDescriptor& polyline, std::uint32_t seedFace, bool invert,
                                     editMeshNode* output, std::vector<std::uint32_t>& loop,
                                     SYSTEM::callBack* progress, std::ostream& trace)
{
    if (!source || !output || polyline.controlPoints.empty() || seedFace >= source->getEditMesh().fn())
        return TRIM_BAD_INPUT;
    report(progress, 1);

    std::vector<std::uint32_t> labels;
    const std::uint32_t pieces = engine.computeConnectedComponents(source, labels);
    trace << "computeConnectedComponents " << pieces << std::endl;
    report(progress, 6);
    if (pieces >= 2 && pieces != NONE && pointsOnSeveralPieces(polyline, labels, pieces))
        return TRIM_SEVERAL_PIECES;

    report(progress, 15);
    std::vector<std::vector<std::uint32_t>> segments;
    std::vector<std::uint32_t> cutEdges;
    if (!engine.splitMeshAlongPolyline(source, polyline, output, segments, cutEdges, progress))
        return TRIM_FAILED;

    selectSeedRegion(engine, *output, seedFace);
    report(progress, 88);
    editMesh& mesh = output->getEditMesh();
    const std::vector<bool> wasBorder = borderEdges(mesh);
    if (invert)
        mesh.invertFaceSelection();
    deleteSelectedFaces(mesh);

    const std::vector<std::uint32_t> opened = openedEdges(mesh, wasBorder);
    if (opened.empty())
        return TRIM_FAILED;
    std::vector<std::uint32_t> border;
    if (!orderBorder(engine, *output, cutEdges, opened, border))
        return TRIM_FAILED;

    report(progress, 96);
    compactOutput(mesh, border);
    loop.swap(border);
    report(progress, 100);
    return TRIM_DONE;
}

} // namespace ORTHOENGINE
} // namespace RIR
