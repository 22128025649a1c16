// The polyline builders of the edit-mesh node: markers on the control points and segments between
// them. They live beside the polyline descriptor, which the node's folder may not include.
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{

void editMeshNode::makeMeshFromPolyline(const MODIFIER::polylineDescriptor& polyline, bool closed,
                                        bool dashed, const CORE::color& markerColor,
                                        const CORE::color& segmentColor, editMeshNode& target,
                                        float markerSize, float thickness)
{
    const auto& points = polyline.controlPoints;
    const std::size_t n = points.size();
    std::vector<editMeshNode> parts;
    parts.reserve(2 * n);
    std::size_t considered = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        parts.emplace_back();
        parts.back().makeMarker(points[i].position, markerSize, markerColor);
        const std::size_t j = (i + 1) % n;
        if ((!closed && i + 1 >= n) || j == i)
            continue;
        if (!dashed || considered % 2 == 0)
        {
            parts.emplace_back();
            parts.back().makeSegment(points[i].position, points[j].position, thickness, segmentColor);
        }
        ++considered;
    }
    mergeParts(parts, target);
}

bool editMeshNode::makeMeshFromPolyline(const MODIFIER::polylineDescriptor& polyline, bool closed,
                                        bool dashed, const CORE::color& markerColor,
                                        const CORE::color& segmentColor, const std::string& path,
                                        float markerSize, float thickness)
{
    editMeshNode merged;
    makeMeshFromPolyline(polyline, closed, dashed, markerColor, segmentColor, merged, markerSize, thickness);
    return merged.writeDisplayPly(path);
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
