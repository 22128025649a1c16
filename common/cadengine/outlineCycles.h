// Merged tooth outlines: the merge record, the cycle of pieces and edges round one tooth, and the
// closed outline a cycle stands for.
#pragma once

#include "common/cadengine/cadEngine.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"
#include "engine/math/xmlForward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace CADENGINE
{

struct mergeMutiplePolylineDescriptor
{
    // The pieces and the edges that bound one tooth, as indices into the merge output.
    struct cycle
    {
        // Writes a "PolylineIndex" and an "EdgeIndex" child under parent (attributes index0, index1, ...).
        bool saveToXML(IO::XML::xmlNode* parent) const;
        // Reads both lists from the children of element, each up to its first missing or bad
        // attribute; false when a child is missing.
        bool openFromXML(const IO::XML::xmlElement& element);

        std::vector<std::uint32_t> polylineIndex;
        std::vector<std::uint32_t> edgeIndex;
    };

    std::vector<MESH::EDITING::MODIFIER::polylineDescriptor> polylines;
    float mergeDistance = 0;
    MESH::EDITING::editMeshNode* mesh = nullptr;
    float simplifyTolerance = 0;
    std::vector<MESH::EDITING::MODIFIER::polylineDescriptor>* outPolylines = nullptr;
    std::vector<bool> outPolylineIsShared;
    std::vector<edge>* outEdges = nullptr;
    std::vector<cycle> cycles;
    std::vector<std::vector<std::uint32_t>> chains;
    SYSTEM::callBack* progress = nullptr;
};

using editorEdge = MESH::EDITING::MODIFIER::polylineControlPointPositionModifierManager::edge;

// One closed polyline per cycle: the spline exports of its pieces, walked from edge to edge. Each
// visited piece gets mesh added to its mesh list. An index naming no piece or edge is passed
// over; the outline ends where the walk cannot go on.
void computePolylineFromCycle(MESH::EDITING::editMeshNode* mesh,
                              const std::vector<mergeMutiplePolylineDescriptor::cycle>& cycles,
                              const std::vector<MESH::EDITING::MODIFIER::polylineDescriptor*>& pieces,
                              const std::vector<editorEdge>& edges,
                              std::vector<MESH::EDITING::MODIFIER::polylineDescriptor>& out, float spacing);

// Joins consecutive outlines where they run within mergeDistance into shared curves, and gives the
// free pieces, the edges between their ends, the runs of merged inputs and one cycle per input.
void mergeMutiplePolyline(mergeMutiplePolylineDescriptor& descriptor);

// Developer dump: path + "_" + i + ".ply" with cycle i's pieces and edges.
void debugOutCycle(const std::vector<mergeMutiplePolylineDescriptor::cycle>& cycles,
                   const std::vector<MESH::EDITING::MODIFIER::polylineDescriptor*>& pieces,
                   const std::vector<editorEdge>& edges, const std::string& path);
// Developer dump: one PLY mesh at path with every merge piece as a tube of its own colour and every
// edge as a white segment between its two end points (edges naming no point are left out).
void debugOutMergeMutiplePolyline(const std::vector<MESH::EDITING::MODIFIER::polylineDescriptor>& pieces,
                                  const std::vector<edge>& edges, const std::string& path);

} // namespace CADENGINE
} // namespace RIR
