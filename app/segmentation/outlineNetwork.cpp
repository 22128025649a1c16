#include "app/segmentation/outlineNetwork.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/cadengine/outlineCycles.h"

#include <algorithm>

using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

void mergeDrawnOutlines(toothSegmentationDescriptor& w, float mergeDistance, float simplifyTolerance,
                        RIR::SYSTEM::callBack* progress)
{
    std::vector<polylineDescriptor> pieces;
    std::vector<RIR::CADENGINE::edge> edges;
    RIR::CADENGINE::mergeMutiplePolylineDescriptor merge;
    for (const polylineDescriptor& outline : w.userPolylines)
        if (!outline.controlPoints.empty())
            merge.polylines.push_back(outline);
    merge.mesh = w.gingiva.getModel(0);
    merge.mergeDistance = mergeDistance;
    merge.simplifyTolerance = simplifyTolerance;
    merge.progress = progress;
    merge.outPolylines = &pieces;
    merge.outEdges = &edges;
    RIR::CADENGINE::mergeMutiplePolyline(merge);
    w.cycles.swap(merge.cycles);

    auto& manager = w.trimLineManager;
    manager.set(nullptr);
    manager.clear();
    manager.meshes.assign(1, merge.mesh);
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (!manager.addPolyline(pieces[i]) || manager.polylineCount() == 0)
            continue;
        bool closed = false;
        for (const toothSegmentationDescriptor::cycle& c : w.cycles)
            if (std::find(c.polylineIndex.begin(), c.polylineIndex.end(), std::uint32_t(i)) != c.polylineIndex.end())
            {
                closed = c.polylineIndex.size() == 1;
                break;
            }
        if (auto* editor = manager.getScheme(manager.polylineCount() - 1).modifier)
            editor->closed.setValue(closed);
    }
    for (const RIR::CADENGINE::edge& e : edges)
        manager.addEdge(RIR::CADENGINE::editorEdge(e.polylineA, e.pointA != 0, e.polylineB, e.pointB != 0));
}
