// Connected pieces of the scan triangle mesh (through its face-face adjacency), their selection
// and removal, face selection by shape or screen rectangle through the face tree, and erasing.
#include "engine/postprocessing/triMesh.h"

#include "engine/algo/components.h"
#include "engine/geometry/capsule3.h"
#include "engine/geometry/sphere3.h"
#include "engine/spatial/aabbtreeTriMesh.h"
#include "engine/spatial/spatialFunctors.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

unsigned markFaces(const std::vector<unsigned>& faces, std::vector<bool>& mask)
{
    unsigned added = 0;
    for (unsigned f : faces)
        if (!mask[f])
        {
            mask[f] = true;
            ++added;
        }
    return added;
}

} // namespace

// ---------------------------------------------------------------- pieces

unsigned triMesh::getIsolatePieces(unsigned maxFaces, std::vector<bool>& mask, unsigned& markedFaces)
{
    std::vector<std::vector<unsigned>> pieces;
    if (ALGO::computeConnectedComponents(*this, pieces) == 0)
        return 0;
    mask.assign(fn(), false);
    markedFaces = 0;
    unsigned small = 0;
    for (const std::vector<unsigned>& faces : pieces)
        if (faces.size() <= maxFaces)
        {
            ++small;
            markedFaces += markFaces(faces, mask);
        }
    return small;
}

unsigned triMesh::selectIsolatePieces(unsigned maxFaces)
{
    std::vector<bool> mask;
    unsigned marked = 0;
    const unsigned pieces = getIsolatePieces(maxFaces, mask, marked);
    if (pieces == 0)
        return 0;
    if (!hasFaceFlags())
        computeFaceFlags();
    for (unsigned f = 0; f < fn(); ++f)
        if (mask[f])
            selectFace(f);
    return pieces;
}

unsigned triMesh::removeIsolatePieces(unsigned maxFaces)
{
    std::vector<bool> mask;
    unsigned marked = 0;
    const unsigned pieces = getIsolatePieces(maxFaces, mask, marked);
    if (pieces == 0)
        return 0;
    removeFace(mask, marked);
    return pieces;
}

unsigned triMesh::removeMinorIsolatePieces()
{
    std::vector<std::vector<unsigned>> pieces;
    if (ALGO::computeConnectedComponents(*this, pieces) == 0)
        return 0;
    std::vector<bool> mask(fn(), false);
    std::size_t largest = 0;
    unsigned marked = 0;
    for (std::size_t p = 1; p < pieces.size(); ++p)
        if (pieces[p].size() > pieces[largest].size())
        {
            marked += markFaces(pieces[largest], mask);
            largest = p;
        }
        else
            marked += markFaces(pieces[p], mask);
    removeFace(mask, marked);
    return unsigned(pieces.size());
}

// ---------------------------------------------------------------- selection

MATH::SPATIAL::screenProjection triMesh::projectionOf(const RENDERING::RENDERSTATE::viewportstate& viewport,
                                                      const RENDERING::cameraState& camera,
                                                      const RENDERING::transformState& transform)
{
    const MATH::point4<float> rect(float(viewport.pixelX.cV()), float(viewport.pixelY.cV()),
                                   float(viewport.pixelWidth.cV()), float(viewport.pixelHeight.cV()));
    return MATH::SPATIAL::screenProjection(camera.proj().cV(), camera.view().cV(), transform.world().cV(),
                                           rect);
}

template <class Query> unsigned triMesh::selectFoundFaces(bool frontOnly, Query&& query)
{
    if (fn() == 0)
        return 0;
    if (!hasFaceFlags())
        computeFaceFlags();
    if (!faceTree)
        computeFABBTree(fn() / 16);
    std::vector<unsigned> found;
    found.reserve(fn());
    query(*static_cast<MATH::SPATIAL::aabbtreeTriMeshFaceWrap<float>*>(faceTree), found);
    if (found.empty())
        return 0;
    if (!frontOnly)
    {
        for (unsigned f : found)
            selectFace(f);
        return unsigned(found.size());
    }
    const MATH::SPATIAL::screenProjection projection =
        projectionOf(viewportSnapshot, cameraSnapshot, transformSnapshot);
    unsigned selected = 0;
    for (unsigned f : found)
        if (!isABackFace(f, projection))
        {
            selectFace(f);
            ++selected;
        }
    return selected;
}

unsigned triMesh::selectFacesWithAxisAlignedBox(const MATH::axisAlignedBox3<float>& box, bool frontOnly)
{
    return selectFoundFaces(frontOnly, [&](auto& tree, std::vector<unsigned>& found)
                            { tree.getElementsInBox(box, found); });
}

unsigned triMesh::selectFacesWithCapsule(const MATH::capsule3<float>& capsule, bool frontOnly)
{
    return selectFoundFaces(frontOnly, [&](auto& tree, std::vector<unsigned>& found)
                            { tree.getElementsInCapsule(capsule, found); });
}

unsigned triMesh::selectFacesWithSphere(const MATH::sphere3<float>& sphere, bool frontOnly)
{
    return selectFoundFaces(frontOnly, [&](auto& tree, std::vector<unsigned>& found)
                            { tree.getElementsInSphere(sphere, found); });
}

unsigned triMesh::selectFacesWithRect(float x0, float y0, float x1, float y1, bool frontOnly)
{
    // The viewport's corner as applied, its size as requested.
    const MATH::point4<float> viewport(
        float(viewportSnapshot.pixelX.cV()), float(viewportSnapshot.pixelY.cV()),
        float(viewportSnapshot.rectWidth.cV()), float(viewportSnapshot.rectHeight.cV()));
    return selectFoundFaces(frontOnly,
                            [&](auto& tree, std::vector<unsigned>& found)
                            {
                                tree.getElementsInRect(x0, y0, x1 - x0, y1 - y0, cameraSnapshot.proj().cV(),
                                                       cameraSnapshot.view().cV(),
                                                       transformSnapshot.world().cV(), viewport, found);
                            });
}

void triMesh::selectAllFaces()
{
    if (!hasFaceFlags())
        faceFlags.assign(fn(), SYSTEM::flags<char>());
    for (SYSTEM::flags<char>& f : faceFlags)
        f.setFlag(0x01);
}

unsigned triMesh::eraseSelectedFaces()
{
    if (!hasFaceFlags())
        return 0;
    std::vector<bool> mask(fn(), false);
    unsigned selected = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (isFaceSelected(f))
        {
            mask[f] = true;
            ++selected;
        }
    if (selected == 0)
        return 0;
    removeFace(mask, selected);
    removeUnReferenceVertex();
    return selected;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
