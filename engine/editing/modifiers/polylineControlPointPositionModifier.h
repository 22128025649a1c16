// The interactive editor of one polyline on mesh surfaces: the user places points on a mesh,
// inserts points into the curve, selects, drags along its mesh and removes points. One marker
// sphere shows each control point; the curve is drawn straight or as a spline. The edited
// descriptor is not owned and no undo is recorded: the owner snapshots it from the delegates.
#pragma once

#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorWidget.h"
#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/editing/modifiers/polylineNode.h"
#include "engine/geometry/plane3.h"

#include <memory>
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

// The sphere that shows one control point: its editor's one sphere mesh (of unit size round the origin),
// drawn and hit placed at the marker's centre and scaled to its size, in the colour of its state (as a
// sphere widget draws its own mesh), so that a marker holds no mesh of its own. Hiding it lowers
// highlighted, with notification.
class polylineMarker : public editableObject
{
public:
    polylineMarker(editMeshNode& sphere, const MATH::point3<float>& centre, float size, unsigned index);
    polylineMarker(const polylineMarker&) = delete;
    polylineMarker& operator=(const polylineMarker&) = delete;
    void render(RENDERING::renderingContext* context) override;
    // Appends the nearest hit of the placed sphere; nothing while hidden or not pickable, else highlighted
    // and picked are lowered first, without notification.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits);
    void translate(const MATH::point3<float>& v);
    // By the largest of the factors.
    void scale(const MATH::point3<float>& s);
    void place(const MATH::point3<float>& centre, float size);
    // The sphere mesh's corners where the marker shows them.
    std::vector<MATH::point3<float>> placedCorners() const;

    SYSTEM::field<bool> highlighted{false};
    SYSTEM::field<bool> pickable{true};
    SYSTEM::field<bool> picked{false};
    SYSTEM::field<CORE::color> color{CORE::color(127, 127, 127, 255)};
    SYSTEM::field<CORE::color> pickedColor{CORE::color(0, 0, 0, 0)};
    SYSTEM::field<CORE::color> highlightColor{CORE::color(0, 0, 0, 0)};
    MATH::point3<float> center{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    unsigned controlPointIndex;

private:
    void onVisibleChange();

    editMeshNode* sphere;
};

class polylineControlPointPositionModifier : public MANIPULATOR::manipulator
{
public:
    enum SMART_INSERTION_RES : std::uint32_t
    {
        SMART_INSERTION_TOO_CLOSE = 0,
        SMART_INSERTION_TOO_FAR = 1,
        SMART_INSERTION_APPEND = 2,
        SMART_INSERTION_PREPEND = 4,
        SMART_INSERTION_BETWEEN = 5,
        SMART_INSERTION_MOVE = 6,
        SMART_INSERTION_MAX_POINTS = 7,
        SMART_INSERTION_NONE = 0x7FFFFFFF
    };
    static constexpr unsigned NONE = 0xFFFFFFFFu;
    // Bits of displayFlags.
    static constexpr int DRAW_CURVE = 1;
    static constexpr int DRAW_MARKERS = 2;

    explicit polylineControlPointPositionModifier(bool enabled = true);
    polylineControlPointPositionModifier(const polylineControlPointPositionModifier&) = delete;
    polylineControlPointPositionModifier& operator=(const polylineControlPointPositionModifier&) = delete;
    ~polylineControlPointPositionModifier() override;

    std::string getManipType() const override { return "polylineControlPointPositionModifier"; }

    void render(RENDERING::renderingContext* context) override;
    using manipulator::onMouseMove;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseClick;
    void onMouseClick(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDoubleClick;
    void onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray) override;

    virtual void render(RENDERING::renderingContext* context, const std::vector<unsigned char>& segmentMask);
    // Drops the markers; the descriptor stays bound with its points.
    virtual void clear();
    // Binds d (null unbinds) and builds one marker per control point.
    virtual void set(polylineDescriptor* d);
    virtual void addControlPoint(unsigned x, unsigned y, MATH::ray3<float>& ray, bool onCurve, bool freehand);
    // Inserts between the neighbours a and b (or after the last for the closing pair); no tests.
    virtual void addControlPointBetween(MATH::point3<float>& position, unsigned face, unsigned meshIndex, unsigned a,
                                        unsigned b);
    // Drags the selected point along its own mesh.
    virtual void moveControlPoint(int x, int y, const MATH::ray3<float>& ray);
    virtual void adjustFirstControlPointColor();
    virtual void testBackfacePoints();
    virtual void testControlPointOcclusion(RENDERING::renderingContext* context);
    // The markers' hits with those of the other widgets, nearest first; nothing while disabled or hidden.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits) override;

    polylineDescriptor* get() const { return descriptor; }
    bSplineCurveNode* getSplineNode() const { return splineNode.get(); }
    polylineNode* getCurveNode() const { return curveNode.get(); }

    // A marker for the point already at index i of the descriptor.
    void addControlPoint(unsigned i, polylineDescriptor::polylineControlPoint& p);
    // Snaps p onto point i's own mesh and moves the point there.
    void moveControlPoint(unsigned i, const MATH::point3<float>& p);
    void updateControlPoint(unsigned i, const MATH::point3<float>& p, unsigned face);
    void removeControlPoint(unsigned i);
    void removeControlPoint();
    void selectControlPoint(unsigned i);
    SMART_INSERTION_RES getLastResAddControlPoint() const { return lastInsertionResult; }
    bool isControlPointVisible(unsigned i) const { return markers[i]->visible.cV(); }
    bool isControlPointValid(unsigned i) const { return i < markers.size() && markers[i]; }
    MATH::point3<float>& getCPPos(unsigned i);
    unsigned& getCPF(unsigned i);
    meshInterface* getCPMesh(unsigned i) const;
    MATH::point3<float> getNewCPPos(int x, int y, const MATH::point3<float>& p) const;
    void updatePolyline(bool highlight);
    bool testLineIntersection(MATH::ray3<float> ray, float meshDistance, float x, float y, float radius,
                              std::vector<std::pair<unsigned, unsigned>>& out) const;
    unsigned getSelectedIndex() const { return selectedIndex; }
    // The plane through the origin facing along the pick ray through the viewport's centre of the
    // view snapshot.
    void updateViewPlane();
    unsigned markerCount() const { return unsigned(markers.size()); }
    polylineMarker* getMarker(unsigned i) const { return isControlPointValid(i) ? markers[i].get() : nullptr; }
    const std::vector<std::pair<unsigned, unsigned>>& getHoveredSegments() const { return hoveredSegments; }

    // Placement of a new point (mouse entry points of owners that route events themselves below).
    SMART_INSERTION_RES verifyPositionCondition(const MATH::point3<float>& p, const MATH::point3<float>& a,
                                                const MATH::point3<float>& b, float distances[2]) const;
    bool findNearSegment(const MATH::point3<float>& p, unsigned segment[2], unsigned& referenceEnd, bool& atEnd,
                         float endDistances[2], float& meanDistance, float& squaredDistance) const;
    bool insertBetween(MATH::point3<float>& p, unsigned& a, unsigned& b) const;
    SMART_INSERTION_RES smartInsertion(const MATH::point3<float>& p, unsigned& a, unsigned& b, bool freehand) const;

    void mouseDown(int x, int y, MATH::ray3<float>& ray);
    void mouseMotion(int x, int y, MATH::ray3<float>& ray);
    void mouseUp(int x, int y, MATH::ray3<float>& ray);
    bool startPicking(int x, int y, MATH::ray3<float>& ray);
    void stopPicking(int, int, MATH::ray3<float>&) {}

    SYSTEM::flags<int> displayFlags{DRAW_CURVE | DRAW_MARKERS};
    SYSTEM::field<int> dragStepCount{0};
    SYSTEM::field<float> markerRadius{1.0f};
    SYSTEM::field<float> markerMagnification{2.0f};
    SYSTEM::field<float> magnificationRange{200.0f};
    SYSTEM::field<float> curvePickTolerance{3.0f};
    SYSTEM::field<CORE::color> firstPointColor{CORE::color(255, 0, 0, 255)};
    SYSTEM::field<CORE::color> firstPointSelectedColor{CORE::color(128, 0, 128, 255)};
    SYSTEM::field<bool> maskHiddenPoints{true};
    SYSTEM::field<bool> closed{true};
    SYSTEM::field<bool> allowAdd{true};
    SYSTEM::field<bool> freehandDrawing{true};
    SYSTEM::field<bool> allowMove{true};
    SYSTEM::field<bool> extendAtStart{true};
    SYSTEM::field<bool> extendAtEnd{true};
    SYSTEM::field<bool> useSmartInsertion{true};
    SYSTEM::field<bool> removeOnDoubleClick{true};
    SYSTEM::field<float> minDistance{0.0f};
    SYSTEM::field<float> maxDistance;
    SYSTEM::field<bool> testOcclusion{true};
    // Told about a refused far point (a const point3<float>*).
    SYSTEM::sharedPointer<SYSTEM::delegate> onFarPoint;
    SYSTEM::field<unsigned int> maxControlPoints{NONE};
    SYSTEM::field<unsigned int> minControlPoints{0u};
    SYSTEM::field<bool> splineMode{false};
    SYSTEM::field<bool> insertOnlyBetween{false};
    SYSTEM::field<bool> insertOnCurve{true};
    SYSTEM::field<bool> addOnSingleClick{false};

protected:
    // The window depth (0 to 1) at pixel (x, y) of the frame buffer; false when it cannot be read.
    virtual bool readDepth(RENDERING::renderingContext* context, int x, int y, float& depth) const;
    // The view snapshot and the view plane of the last draw.
    void captureView(RENDERING::renderingContext* context);

    void toWindow(const MATH::point3<float>& world, MATH::point3<float>& window) const { projectPoint(world, window); }

private:
    polylineMarker* markerUnderRay(const MATH::ray3<float>& ray, float& meshDistance, bool forDoubleClick);
    bool pickMesh(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face, unsigned& mesh) const;
    std::unique_ptr<polylineMarker> makeMarker(const MATH::point3<float>& p, unsigned index);
    static std::unique_ptr<editMeshNode> makeMarkerSphere(const CORE::color& c);
    void linkColours(polylineMarker& m);
    // Puts the point and its marker at index, renumbering the markers, and selects it.
    void insertAt(unsigned index, const polylineDescriptor::polylineControlPoint& p,
                  std::unique_ptr<polylineMarker> marker);
    void renumber();
    void moveMarkerTo(unsigned i, const MATH::point3<float>& p);
    void setSelected(unsigned i);
    void setActive(bool on);
    // The placement of a click (not a freehand point) on a closed outline of three points or more, from
    // the decision its nearest segment (a, b) gave: when the click lies beyond an end of that segment, the
    // segment on the end's other side if the click lengthens that one less; never a segment whose new joins
    // cross the outline while another takes the click without a crossing. The decision stays when its own
    // segment (the closing one for a point put first or last) is kept; else between the chosen segment's ends.
    SMART_INSERTION_RES placeInRing(const MATH::point3<float>& p, SMART_INSERTION_RES decision, unsigned& a,
                                    unsigned& b) const;
    bool segmentCrossesCircle(const MATH::point3<float>& a, const MATH::point3<float>& b, float x, float y,
                              float radius, float& t) const;
    void drawMarkers(RENDERING::renderingContext* context);
    void appendMarkerHits(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits);

    std::vector<std::unique_ptr<polylineMarker>> markers;
    // The sphere every marker shows, made with the first marker.
    std::unique_ptr<editMeshNode> markerSphere;
    polylineDescriptor* descriptor = nullptr;
    std::unique_ptr<polylineNode> curveNode;
    std::unique_ptr<bSplineCurveNode> splineNode;
    unsigned selectedIndex = NONE;
    bool pointPicked = false;
    std::vector<std::pair<unsigned, unsigned>> hoveredSegments;
    MATH::plane3<float> viewPlane;
    SMART_INSERTION_RES lastInsertionResult = SMART_INSERTION_NONE;
    float mouseX = 0, mouseY = 0;
    bool mouseKnown = false;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
