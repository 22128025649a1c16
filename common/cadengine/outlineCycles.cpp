#include "common/cadengine/outlineCycles.h"

#include "engine/io/xmlDocument.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace CADENGINE
{

using IO::XML::xmlElement;
using IO::XML::xmlNode;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

void saveIndices(xmlNode* parent, const char* name, const std::vector<std::uint32_t>& indices)
{
    xmlElement element(name);
    for (std::size_t k = 0; k < indices.size(); ++k)
        element.setAttribute("index" + std::to_string(k), unsigned(indices[k]));
    element.connect(parent, true);
}

bool openIndices(const xmlElement& parent, const char* name, std::vector<std::uint32_t>& indices)
{
    const xmlNode* node = parent.findNode(name);
    const xmlElement* element = node && node->getType() == IO::XML::XML_ELEMENT ? static_cast<const xmlElement*>(node)
                                                                               : nullptr;
    if (!element)
        return false;
    unsigned value = 0;
    while (element->queryUnsignedIntValue("index" + std::to_string(indices.size()), value))
        indices.push_back(value);
    return true;
}

// The piece at index, or null when the index names none.
polylineDescriptor* pieceAt(const std::vector<polylineDescriptor*>& pieces, unsigned index)
{
    return index < pieces.size() ? pieces[index] : nullptr;
}

// Appends the open spline of the piece to out, reversed when asked.
void appendPiece(MESH::meshInterface* mesh, polylineDescriptor& piece, bool reversed, float spacing,
                 polylineDescriptor& out)
{
    piece.meshes.push_back(mesh);
    polylineDescriptor spline;
    piece.exportToSpline(spline, spacing, false);
    if (reversed)
        out.controlPoints.insert(out.controlPoints.end(), spline.controlPoints.rbegin(), spline.controlPoints.rend());
    else
        out.controlPoints.insert(out.controlPoints.end(), spline.controlPoints.begin(), spline.controlPoints.end());
}

void walkCycle(MESH::meshInterface* mesh, const mergeMutiplePolylineDescriptor::cycle& cycle,
               const std::vector<polylineDescriptor*>& pieces, const std::vector<editorEdge>& edges, float spacing,
               polylineDescriptor& out)
{
    std::vector<bool> used(edges.size(), false);
    std::size_t first = 0;
    while (first < cycle.edgeIndex.size() && cycle.edgeIndex[first] >= edges.size())
        ++first;
    if (first == cycle.edgeIndex.size())
        return;
    used[cycle.edgeIndex[first]] = true;
    unsigned current = edges[cycle.edgeIndex[first]].ToName;
    bool reversed = edges[cycle.edgeIndex[first]].To != 0;
    while (polylineDescriptor* piece = pieceAt(pieces, current))
    {
        appendPiece(mesh, *piece, reversed, spacing, out);
        std::size_t next = edges.size();
        bool fromSecond = true;
        for (int pass = 0; pass < 2 && next == edges.size(); ++pass)
            for (std::uint32_t e : cycle.edgeIndex)
                if (e < edges.size() && !used[e] && (pass == 0 ? edges[e].ToName : edges[e].FromName) == current)
                {
                    next = e;
                    fromSecond = pass == 0;
                    break;
                }
        if (next == edges.size())
            return;
        used[next] = true;
        current = fromSecond ? edges[next].FromName : edges[next].ToName;
        reversed = (fromSecond ? edges[next].From : edges[next].To) != 0;
    }
}

// The tubes of a developer dump, written as one PLY mesh.
class dumpParts
{
public:
    explicit dumpParts(std::size_t count) { parts.reserve(count); }

    void add(const polylineDescriptor& polyline, const CORE::color& colour)
    {
        parts.emplace_back();
        editMeshNode::makeMeshFromPolyline(polyline, false, false, colour, colour, parts.back(), 0.05f, 0.02f);
    }

    void addSegment(const polylineDescriptor::polylineControlPoint& a, const polylineDescriptor::polylineControlPoint& b,
                    const CORE::color& colour)
    {
        polylineDescriptor link;
        link.controlPoints = {a, b};
        add(link, colour);
    }

    void write(const std::string& path) const
    {
        std::vector<const editMeshNode*> nodes;
        for (const editMeshNode& part : parts)
            nodes.push_back(&part);
        editMeshNode dump;
        dump.buildFrom(nodes);
        dump.writePlyToFile(path, true, true, nullptr);
    }

private:
    std::vector<editMeshNode> parts;
};

} // namespace

bool mergeMutiplePolylineDescriptor::cycle::saveToXML(xmlNode* parent) const
{
    saveIndices(parent, "PolylineIndex", polylineIndex);
    saveIndices(parent, "EdgeIndex", edgeIndex);
    return true;
}

bool mergeMutiplePolylineDescriptor::cycle::openFromXML(const xmlElement& element)
{
    polylineIndex.clear();
    edgeIndex.clear();
    polylineIndex.reserve(128);
    edgeIndex.reserve(128);
    return openIndices(element, "PolylineIndex", polylineIndex) && openIndices(element, "EdgeIndex", edgeIndex);
}

void computePolylineFromCycle(editMeshNode* mesh, const std::vector<mergeMutiplePolylineDescriptor::cycle>& cycles,
                              const std::vector<polylineDescriptor*>& pieces, const std::vector<editorEdge>& edges,
                              std::vector<polylineDescriptor>& out, float spacing)
{
    out.assign(cycles.size(), polylineDescriptor());
    MESH::meshInterface* surface = mesh;
    for (std::size_t c = 0; c < cycles.size(); ++c)
    {
        const mergeMutiplePolylineDescriptor::cycle& cycle = cycles[c];
        if (!cycle.edgeIndex.empty())
        {
            walkCycle(surface, cycle, pieces, edges, spacing, out[c]);
            continue;
        }
        const polylineDescriptor* piece = cycle.polylineIndex.empty() ? nullptr : pieceAt(pieces, cycle.polylineIndex[0]);
        if (!piece)
            continue;
        polylineDescriptor copy = *piece;
        copy.meshes.push_back(surface);
        polylineDescriptor spline;
        if (!copy.exportToSpline(spline, spacing, true))
            continue;
        spline.controlPoints.pop_back();
        out[c] = spline;
    }
}

void debugOutCycle(const std::vector<mergeMutiplePolylineDescriptor::cycle>& cycles,
                   const std::vector<polylineDescriptor*>& pieces, const std::vector<editorEdge>& edges,
                   const std::string& path)
{
    const CORE::color pieceColour(255, 255, 0, 255), edgeColour(255, 0, 0, 255);
    for (std::size_t i = 0; i < cycles.size(); ++i)
    {
        dumpParts parts(cycles[i].polylineIndex.size() + cycles[i].edgeIndex.size());
        for (std::uint32_t p : cycles[i].polylineIndex)
            if (const polylineDescriptor* piece = pieceAt(pieces, p))
                parts.add(*piece, pieceColour);
        for (std::uint32_t e : cycles[i].edgeIndex)
        {
            const polylineDescriptor* a = e < edges.size() ? pieceAt(pieces, edges[e].FromName) : nullptr;
            const polylineDescriptor* b = e < edges.size() ? pieceAt(pieces, edges[e].ToName) : nullptr;
            if (!a || !b || a->controlPoints.empty() || b->controlPoints.empty())
                continue;
            parts.addSegment(edges[e].From ? a->controlPoints.back() : a->controlPoints.front(),
                             edges[e].To ? b->controlPoints.back() : b->controlPoints.front(), edgeColour);
        }
        parts.write(path + "_" + std::to_string(i) + ".ply");
    }
}

void debugOutMergeMutiplePolyline(const std::vector<polylineDescriptor>& pieces, const std::vector<edge>& edges,
                                  const std::string& path)
{
    dumpParts parts(pieces.size() + edges.size());
    std::uint32_t seed = 2463534242u;
    for (const polylineDescriptor& piece : pieces)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        parts.add(piece, CORE::color((seed >> 16) & 255, (seed >> 8) & 255, seed & 255, 255));
    }
    const CORE::color white(255, 255, 255, 255);
    for (const edge& e : edges)
    {
        const bool known = e.polylineA < pieces.size() && e.polylineB < pieces.size() &&
                           e.pointA < pieces[e.polylineA].controlPoints.size() &&
                           e.pointB < pieces[e.polylineB].controlPoints.size();
        if (known)
            parts.addSegment(pieces[e.polylineA].controlPoints[e.pointA], pieces[e.polylineB].controlPoints[e.pointB],
                             white);
    }
    parts.write(path);
}

} // namespace CADENGINE
} // namespace RIR
