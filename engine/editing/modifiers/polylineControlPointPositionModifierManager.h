// Several polylines on one set of meshes, each with its own descriptor and editor: mouse events go
// to the polyline nearest to the mouse, new polylines start away from the existing ones, emptied
// polylines are dropped, and edges join an end of one polyline to an end of another.
#pragma once

#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"

#include <string>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

class polylineControlPointPositionModifierManager : public polylineControlPointPositionModifier
{
public:
    struct polylineScheme
    {
        polylineDescriptor* descriptor = nullptr;
        polylineControlPointPositionModifier* modifier = nullptr;
    };

    // Joins end From (0 first point, 1 last point) of polyline FromName to end To of polyline ToName.
    struct edge
    {
        edge() = default;
        edge(unsigned fromName, unsigned from, unsigned toName, unsigned to)
            : FromName(fromName), From(from), ToName(toName), To(to)
        {
        }
        virtual ~edge() = default;
        edge(const edge&) = default;
        edge& operator=(const edge&) = default;
        virtual bool saveToXML(IO::XML::xmlNode* parent, const std::string& name) const;
        // False at the first attribute that is missing or not an unsigned number.
        virtual bool openFromXML(const IO::XML::xmlElement& element);

        unsigned FromName = 0, From = 0, ToName = 0, To = 0;
        // The two joined end points, rebuilt at every draw.
        polylineDescriptor connector;
    };

    polylineControlPointPositionModifierManager();
    ~polylineControlPointPositionModifierManager() override;
    // The other's polylines and edges with this manager's settings and meshes.
    polylineControlPointPositionModifierManager& operator=(const polylineControlPointPositionModifierManager& other);
    // What the assignment from other gives, other's polylines and edges then cleared (other is told): its
    // descriptors and edges are moved here, not copied, and each editor is built anew with this manager's
    // settings once other's was let go.
    void take(polylineControlPointPositionModifierManager& other);
    // Exchanges the polylines and edges with other's as they stand, editors and markers included; neither
    // keeps an active polyline or a drawn edge.
    void swapPolylines(polylineControlPointPositionModifierManager& other);

    using polylineControlPointPositionModifier::onMouseClick;
    using polylineControlPointPositionModifier::onMouseDoubleClick;
    using polylineControlPointPositionModifier::onMouseDrag;
    using polylineControlPointPositionModifier::onMouseDragEnter;
    using polylineControlPointPositionModifier::onMouseDragLeave;
    using polylineControlPointPositionModifier::onMouseMove;
    using polylineControlPointPositionModifier::render;
    void render(RENDERING::renderingContext* context) override;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    void onMouseClick(int x, int y, MATH::ray3<float>& ray) override;
    void onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray) override;
    void clear() override;

    virtual bool saveToXML(IO::XML::xmlNode* parent) const;
    virtual bool saveToXML(const std::string& path) const;
    virtual bool openFromXML(const IO::XML::xmlElement& element);
    virtual bool openFromXML(const std::string& path);

    bool addPolyline(const polylineDescriptor& d) { return addNewScheme(d); }
    bool addNewScheme();
    // False, adding nothing, when d has more points than maxControlPoints.
    bool addNewScheme(const polylineDescriptor& d);
    void deletePolyline(std::size_t i);
    void deleteUnusedPointer();
    bool isPolylineVisible(std::size_t i) const;
    // The polylines with a segment near the mesh point under the ray, nearest first, with the
    // squared distance in their view plane.
    bool findPolyline(int x, int y, const MATH::ray3<float>& ray, std::vector<std::pair<unsigned, float>>& out) const;
    // The edge editor lets go of the connector it drew, which the list may move.
    void addEdge(const edge& e)
    {
        edgeModifier.set(nullptr);
        edges.push_back(e);
    }
    const edge* getEdge(std::size_t i) const { return &edges[i]; }
    // The two end points edge i joins, read from its polylines (a connector is only rebuilt when drawn);
    // fewer than two when an end names no polyline of two points or more.
    polylineDescriptor connectorOf(std::size_t i) const;
    const std::vector<edge>& getEdgeVector() const { return edges; }
    std::size_t polylineCount() const { return schemes.size(); }
    const polylineScheme& getScheme(std::size_t i) const { return schemes[i]; }
    const polylineControlPointPositionModifier& getEdgeModifier() const { return edgeModifier; }
    unsigned getActivePolyline() const { return activePolyline; }

    SYSTEM::field<bool> allowNewPolylines{false};
    std::vector<meshInterface*> meshes;
    // Raised when polylines were deleted.
    SYSTEM::sharedPointer<SYSTEM::delegate> onPolylinesChanged;

private:
    void configure(polylineControlPointPositionModifier& m) const;
    // A new scheme of d (owned from here on) with this manager's meshes and an editor of its settings.
    void adoptScheme(polylineDescriptor* d);
    void tellFarPoint(std::size_t i) const;
    void polylinesChanged() const;
    // Draws edge e when both of its ends exist and are shown.
    void drawEdge(RENDERING::renderingContext* context, edge& e);

    std::vector<polylineScheme> schemes;
    polylineControlPointPositionModifier edgeModifier;
    std::vector<edge> edges;
    unsigned activePolyline = NONE;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
