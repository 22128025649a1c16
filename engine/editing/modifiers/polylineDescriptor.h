// A polyline drawn on mesh surfaces: its control points in polyline order, each attached to a face
// of one of the meshes the polyline is drawn on, and the current (selected) control point. Whether
// the polyline is closed is not stored: every operation to which it matters takes a closed flag
// from its caller.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/xmlForward.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SG
{
class node;
}
namespace MESH
{
class meshInterface;
namespace ALGO
{
namespace PARTITIONING
{
class dijkstra;
}
} // namespace ALGO
namespace EDITING
{
namespace MODIFIER
{

struct polylineDescriptor
{
    // No face, no control point.
    static constexpr unsigned NONE = 0xFFFFFFFFu;

    struct polylineControlPoint
    {
        // The face of a point attached to no face.
        static constexpr unsigned NO_FACE = NONE;
        // The flag of a spline control point.
        static constexpr int SPLINE_CONTROL_POINT = 1;

        polylineControlPoint() = default;
        polylineControlPoint(const MATH::point3<float>& p, unsigned f, unsigned mesh)
            : position(p), face(f), meshIndex(mesh)
        {
        }
        virtual ~polylineControlPoint() = default;
        polylineControlPoint(const polylineControlPoint&) = default;
        polylineControlPoint& operator=(const polylineControlPoint&) = default;

        // An element named name under parent, with the face, the mesh index and the position.
        virtual bool saveToXML(IO::XML::xmlNode* parent, const std::string& name) const;
        // True only when the face, the mesh index and all three coordinates were read; what was
        // not read keeps its value.
        virtual bool openFromXML(const IO::XML::xmlElement& element);

        // Equal mesh index, face, flags and position (bit for bit); the marker is not compared.
        bool operator==(const polylineControlPoint& other) const;
        bool operator!=(const polylineControlPoint& other) const { return !(*this == other); }
        bool isSplineControlPoint() const { return flags.isFlagSet(SPLINE_CONTROL_POINT); }

        // The scene node that shows the point while an editor shows it; not owned, not stored.
        SG::node* marker = nullptr;
        // The point on the surface.
        MATH::point3<float> position{0, 0, 0};
        // The face of the mesh that holds the point.
        unsigned face = NO_FACE;
        // Which of the polyline's meshes the face belongs to.
        unsigned meshIndex = 0;
        SYSTEM::flags<int> flags;
    };

    polylineDescriptor();
    virtual ~polylineDescriptor() = default;
    polylineDescriptor(const polylineDescriptor& other);
    // Sets the current control point through its field, so its listeners hear of it.
    polylineDescriptor& operator=(const polylineDescriptor& other);

    // A file with the declaration, the root "polylineDescriptor" and the element "POLYLINE".
    virtual bool saveToXML(const std::string& path) const;
    virtual bool saveToXML(IO::XML::xmlNode* parent, const std::string& name) const;
    // Clears first; false for an unreadable file, a missing root or element, a missing "CurrCP"
    // or an unreadable point. The points read stay.
    virtual bool openFromXML(const std::string& path);
    virtual bool openFromXML(const IO::XML::xmlElement& element);

    // The child elements of parent named name (any name when it is empty), in document order.
    static std::vector<const IO::XML::xmlElement*> childElements(const IO::XML::xmlNode& parent,
                                                                 const std::string& name);
    // The first of them, or null.
    static const IO::XML::xmlElement* childElement(const IO::XML::xmlNode& parent, const std::string& name);
    // "CP00" .. "CP09", then "CP10", "CP11" ...
    static std::string controlPointElementName(unsigned index);

    // Same meshes in the same order and pairwise equal points; the current point is not compared.
    bool operator==(const polylineDescriptor& other) const;
    bool operator!=(const polylineDescriptor& other) const { return !(*this == other); }

    void clear();
    // Inserts a point with index i + 1; nothing when i is not an existing index.
    void addControlPointAfter(const MATH::point3<float>& p, unsigned face, unsigned meshIndex, unsigned i);
    // Snaps every attached point onto the nearest point of its mesh's surface. A point whose mesh
    // or face is out of range, or whose mesh has no face tree, stays and is reported on stdout.
    void updateControlPoint();
    // The surface point of mesh nearest to p through its face tree, built on first use with leaf
    // size max(1, faces / 16). False without faces or tree; distance is what the query reported.
    static bool snapToSurface(meshInterface& mesh, const MATH::point3<float>& p, MATH::point3<float>& closest,
                              unsigned& face, float& distance);
    // p * m (row vectors, divided by w) for every position; faces stay.
    void transform(const MATH::matrix4<float>& m);

    MATH::axisAlignedBox3<float> computeAxisAlignedBox3f() const;
    // The mean of all positions but the last; zero for fewer than two points.
    MATH::point3<float> getBarycenter() const;
    // Mean, largest and smallest distance between consecutive points (no closing segment).
    void getInfo(float& mean, float& maximum, float& minimum) const;
    // The estimate the undo stack's byte cap counts.
    unsigned getNumBytes() const;
    static unsigned getNumBytes(std::size_t controlPointCount, std::size_t meshCount);
    // The smallest distance between a point of a and a point of b.
    static float distancePolylinePolyline(const polylineDescriptor& a, const polylineDescriptor& b);
    // The distance to the open polyline's segments (to its only point when there is one).
    float distanceFromPoint3(const MATH::point3<float>& p) const;
    // The same over the open or closed polyline, with the closest point and the ends of its segment.
    float distanceFromPoint3(bool closed, const MATH::point3<float>& p, MATH::point3<float>& closest,
                             unsigned ends[2]) const;

    // Whether the closed polyline through the points crosses itself, seen across the plane they lie
    // nearest (their least-squares plane); false for fewer than four points or points on one line.
    bool crossesItself() const;

    // Reduces the points within tolerance; keep forces points, map gives each old point's new
    // index. The survivors keep their faces and meshes. Returns the reduction's own count.
    int simplify(float tolerance, const std::vector<unsigned char>& keep, std::vector<unsigned>& map);
    int simplify(float tolerance);
    int simplify(float tolerance, std::vector<unsigned>& map);
    int simplify(float tolerance, const std::vector<unsigned char>& keep);

    // The interpolating spline through the points, snapped onto the meshes; false without points.
    bool exportToSpline(polylineDescriptor& out, bool closed) const;
    bool exportToSpline(polylineDescriptor& out, float tolerance, bool closed) const;

    // Shortest edge paths between consecutive points over the graph the caller built for mesh.
    // Paths run from start to end; an unreachable segment gives an empty path.
    bool computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph,
                              std::vector<std::vector<unsigned>>& paths, bool closed) const;
    // The paths joined into one line (out's points, or the vertices with where each segment starts
    // and the control point at each vertex); false, outputs emptied, also when a segment is
    // unreachable, since the joined line would jump over the gap.
    bool computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph, polylineDescriptor& out,
                              bool closed) const;
    bool computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph,
                              std::vector<unsigned>& vertices, std::vector<unsigned>& segmentStart,
                              std::vector<unsigned>& vertexToControlPoint, bool closed) const;

    // In polyline order.
    std::vector<polylineControlPoint> controlPoints;
    // Not owned.
    std::vector<meshInterface*> meshes;
    SYSTEM::field<unsigned int> currentControlPoint;

private:
    std::vector<MATH::point3<float>> positions() const;
    // The snapped vertex paths of the segments; false when there is nothing to search.
    bool segmentPaths(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph, bool closed,
                      std::vector<std::vector<unsigned>>& paths) const;
    // The same, false also when a segment has no path.
    bool segmentPathsWhole(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph, bool closed,
                           std::vector<std::vector<unsigned>>& paths) const;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
