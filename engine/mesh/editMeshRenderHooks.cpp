// The render-side members that mesh edits call, for meshes without a render cache yet. No
// member here creates render chunks, so the chunk lists stay empty and there is nothing to
// mark or free; the render cache takes these members over together with the chunks.
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

void editMesh::invalidateAllRenderFlags()
{
    if (lockRenderFlags.cV())
        return;
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = false;
}

void editMesh::invalidateSelectedFaceFlags()
{
    if (!lockRenderFlags.cV())
        selectedFaceRenderStateValid = false;
}

void editMesh::invalidateEdgeFlags()
{
    if (!lockRenderFlags.cV())
        edgeRenderStateValid = false;
}

void editMesh::invalidateVertFlags()
{
    if (!lockRenderFlags.cV())
        vertexRenderStateValid = false;
}

void editMesh::setSmoothShadingDrawing(bool on)
{
    if (on && !smoothShadingDrawing)
        smoothFaceRenderStateValid = false;
    else if (!on && smoothShadingDrawing)
        flatFaceRenderStateValid = false;
    smoothShadingDrawing = on;
}

void editMesh::setWireframeDrawing(bool on)
{
    if (on && !wireframeDrawing)
        edgeRenderStateValid = false;
    wireframeDrawing = on;
}

void editMesh::invalidateSurfaceRenderFlags(bool, bool, bool) {}

void editMesh::updateFaces(const std::vector<unsigned>&, bool, bool, bool) {}

void editMesh::updateFaces(const std::vector<unsigned char>&, bool, bool, bool) {}

// Settings and holds come across; chunks, slot maps and valid flags do not, so the copy
// builds its own cache.
void editMesh::copyRenderSettingsFrom(const editMesh& o)
{
    lockRenderChunks.setValue(o.lockRenderChunks.cV());
    lockRenderFlags.setValue(o.lockRenderFlags.cV());
    renderEnabled = o.renderEnabled;
    useEdgeColors = o.useEdgeColors;
    chunkVertexLimit = o.chunkVertexLimit;
    smoothShadingDrawing = o.smoothShadingDrawing;
    wireframeDrawing = o.wireframeDrawing;
    surfaceDrawing = o.surfaceDrawing;
    unselectedFacesHidden = o.unselectedFacesHidden;
    selectedFacesHidden = o.selectedFacesHidden;
    selectedFacesDrawing = o.selectedFacesDrawing;
    pointDrawing = o.pointDrawing;
    faceSelectionAlwaysOnTop = o.faceSelectionAlwaysOnTop;
    currentEdgeColor = o.currentEdgeColor;
    colorDisplayState = o.colorDisplayState;
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = selectedFaceRenderStateValid = false;
}

void editMesh::releaseRenderCache()
{
    surfaceChunks.clear();
    edgeChunks.clear();
    selectedChunks.clear();
    vertexChunks.clear();
    vertexChunkOfVertex.clear();
    vertexSlotOfVertex.clear();
    edgeChunkOfEdge.clear();
    edgeSlotOfEdge.clear();
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = selectedFaceRenderStateValid = false;
}

} // namespace MESH
} // namespace RIR
