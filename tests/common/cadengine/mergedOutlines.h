// The merge record of outlines drawn round bumps of a sheet.
#pragma once

#include "common/cadengine/outlineCycles.h"

#include "bumpyArch.h"

namespace roveze_test
{

// Outlines of radius 1.2 round each of the given bumps of sheet, merged within distance into pieces and edges.
inline RIR::CADENGINE::mergeMutiplePolylineDescriptor mergeRecord(
    bumpyArch& sheet, const std::vector<unsigned>& bumps, float distance,
    std::vector<RIR::MESH::EDITING::MODIFIER::polylineDescriptor>& pieces, std::vector<RIR::CADENGINE::edge>& edges)
{
    RIR::CADENGINE::mergeMutiplePolylineDescriptor d;
    for (unsigned b : bumps)
        d.polylines.push_back(sheet.outline(b, 1.2f, 32));
    d.mergeDistance = distance;
    d.mesh = &sheet.node;
    d.outPolylines = &pieces;
    d.outEdges = &edges;
    return d;
}

} // namespace roveze_test
