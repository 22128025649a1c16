// The transform gizmo: a manipulator that manages a box (the shape, a cube mesh whose eight vertices are
// the current corners in world coordinates, numbered as in globalManipulatorState) and moves, turns and
// stretches it through handles built round it: a sphere on every corner (free scaling), two arrows along
// every edge at every corner (scaling along one axis), an arrow on every face (translation), three rings
// (rotation), a centre sphere, three translucent discs and up to six screen labels.
//
// The handles read their colours, sizes and materials from the gizmo's fields linked by value, so one
// gizmo field restyles a whole family. The manipulator's transform field holds the matrix carrying the
// reference box onto the current box; the member function transform hides it, so the field is always
// named manipulator::transform.
//
// globalManipulator.cpp: construction and switches; globalManipulatorSizing.cpp: handle sizing,
// drawing and labels; globalManipulatorDrag.cpp: picking and dragging; globalManipulatorPlacement.cpp:
// transforms and the state exchange.
#pragma once

#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/sphere3.h"

#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class label;
}
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

struct axisLabel
{
    std::string labelName;
    // Owned by the GUI controller of the window given to addLabels.
    GUI::label* labelWidget = nullptr;
    // Given a caption by setAxisCaption: its visible follows the gizmo's from then on.
    bool captioned = false;
};

// The gizmo owns its handle widgets and its shape: the destructor disconnects and deletes them.
class globalManipulator : public manipulator
{
public:
    globalManipulator();
    globalManipulator(const globalManipulator&) = delete;
    globalManipulator& operator=(const globalManipulator&) = delete;
    ~globalManipulator() override;

    // Takes the picking snapshot (also while hidden), then draws the handles whose switches are on.
    void render(RENDERING::renderingContext* context) override;
    using manipulator::onMouseMove;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDrag(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;

    // Moves of the box that keep the reference (the transform field then describes the move).
    void rotate(const MATH::quaternion<float>& q) override;
    void rotate(const MATH::matrix4<float>& m) override;
    void translate(const MATH::point3<float>& v) override;
    void scale(const MATH::point3<float>& s) override;

    virtual void getState(globalManipulatorState& s) const;
    // False, box unchanged, for a state without eight points per list.
    virtual bool setState(const globalManipulatorState& s);
    virtual void transform(const MATH::matrix4<float>& m);
    // Moves of the gizmo itself: the moved box becomes the reference.
    virtual void rotateManip(const MATH::matrix4<float>& m);
    virtual void rotateManip(const MATH::quaternion<float>& q);
    virtual void translateManip(const MATH::point3<float>& v);
    virtual void scaleManip(const MATH::point3<float>& s);
    virtual void transformManip(const MATH::matrix4<float>& m);
    // The unit cube at the origin, its own reference.
    virtual void reset();

    // pickable of a handle group.
    virtual void enableXScaling(bool on);
    virtual void enableYScaling(bool on);
    virtual void enableZScaling(bool on);
    virtual void enableFreeScaling(bool on);
    virtual void enableXRotation(bool on);
    virtual void enableYRotation(bool on);
    virtual void enableZRotation(bool on);
    virtual void enableXTranslation(bool on);
    virtual void enableYTranslation(bool on);
    virtual void enableZTranslation(bool on);
    // visible of a handle group.
    virtual void displayXScaling(bool on);
    virtual void displayYScaling(bool on);
    virtual void displayZScaling(bool on);
    virtual void displayFreeScaling(bool on);
    virtual void displayXRotation(bool on);
    virtual void displayYRotation(bool on);
    virtual void displayZRotation(bool on);
    virtual void displayXTranslation(bool positive, bool negative);
    virtual void displayXTranslation(bool on);
    virtual void displayYTranslation(bool on);
    virtual void displayZTranslation(bool on);

    // Label i belongs to the translation arrow of face i; an index beyond the labels does nothing. A
    // captioned label shows while the gizmo is visible and hides with it.
    virtual void setAxisCaption(size_t index, const std::wstring& text, const CORE::color& colour);
    // Centres the visible labels on their arrows' projected anchors.
    virtual void updateLabels(RENDERING::renderingContext* context);
    // Six hidden labels of the window's GUI controller; nothing for a window without one.
    virtual void addLabels(SYSTEM::winBase* window);

    std::vector<axisLabel> labels;
    manipulatorCube* shape = nullptr;
    manipulatorSphere* centerSphere = nullptr;
    float cornerBaseSize = 1.0f;
    float scaleArrowBaseSize = 1.0f;
    float translationArrowBaseSize = 1.0f;
    float circleBaseSize = 1.0f;
    float cornerSphereSize = 0.0f;
    // Head length, head radius, body length, body radius.
    float scaleArrowSizes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float translationArrowSizes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float circleRadius = 0.0f;
    float circleThickness = 0.0f;
    SYSTEM::field<float> scaleArrowSizeFields[4];
    SYSTEM::field<float> translationArrowSizeFields[4];
    CORE::color shapeColor{255, 255, 255, 30};
    bool dragging = false;
    bool cornerPicked = false;
    bool scaleArrowPicked = false;
    bool circlePicked = false;
    bool translationArrowPicked = false;
    MATH::point3<float> scaleDragPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> rotationDragPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> translationDragPoint{0.0f, 0.0f, 0.0f};
    std::vector<manipulatorSphere*> cornerSpheres;
    std::vector<globalManipulatorArrow*> scaleArrows;
    std::vector<unsigned> scaleArrowNeighbors;
    std::vector<manipulatorArc*> rotationCircles;
    std::vector<globalManipulatorArrow*> translationArrows;
    std::vector<MATH::point3<float>> referenceCorners;
    std::vector<MATH::point3<float>> savedCorners;
    SYSTEM::field<bool> unlimitedScaling{false};
    unsigned pickedCorner = 0;
    unsigned pickedScaleArrow = 0;
    unsigned pickedCircle = 0;
    unsigned pickedTranslationArrow = 0;
    std::vector<unsigned> oppositeFaces;
    std::vector<unsigned> scaleArrowsOutX, scaleArrowsOutY, scaleArrowsOutZ;
    std::vector<unsigned> scaleArrowsInX, scaleArrowsInY, scaleArrowsInZ;
    std::vector<unsigned> translationArrowsPosX, translationArrowsPosY, translationArrowsPosZ;
    std::vector<unsigned> translationArrowsNegX, translationArrowsNegY, translationArrowsNegZ;
    MATH::point3<float> viewPoint{0.0f, 0.0f, 0.0f};
    editMeshNode circlePlanes;
    SYSTEM::field<bool> symmetricScaling{false};
    SYSTEM::field<float> shapeDisplayScaleFactor{1.0f};
    SYSTEM::field<float> minScale{0.01f};
    SYSTEM::field<float> maxScale{2.0f};
    SYSTEM::field<bool> proportionalDisplay{true};
    SYSTEM::field<float> cornerDisplayScaleFactor{0.3f};
    SYSTEM::field<float> scaleArrowDisplayScaleFactor{0.3f};
    SYSTEM::field<float> translationArrowDisplayScaleFactor{0.4f};
    SYSTEM::field<float> circleDisplayScaleFactor{1.0f};
    SYSTEM::field<float> cornerSphereSizeFactor{0.2f};
    SYSTEM::field<float> scaleArrowSizeFactors[4] = {{0.3f}, {0.15f}, {0.4f}, {0.05f}};
    SYSTEM::field<float> translationArrowSizeFactors[4] = {{0.3f}, {0.15f}, {0.4f}, {0.05f}};
    SYSTEM::field<float> circleRadiusFactor{1.44f};
    SYSTEM::field<float> circleThicknessFactor{0.02f};
    SYSTEM::field<CORE::color> circlePlanesColor{CORE::color(255, 255, 255, 50)};
    SYSTEM::field<bool> displayCenterSphere{true};
    SYSTEM::field<bool> displayCorners{true};
    SYSTEM::field<bool> displayScaleArrows{true};
    SYSTEM::field<bool> scaleArrowDisplayed[48];
    SYSTEM::field<bool> displayTranslationArrows{true};
    SYSTEM::field<bool> translationArrowDisplayed[6];
    SYSTEM::field<bool> displayRotationCircles{true};
    SYSTEM::field<bool> displayShape{true};
    SYSTEM::field<bool> displayCirclePlanes{true};
    SYSTEM::field<CORE::color> circleMaterialAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> circleMaterialEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> circleMaterialSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> circleMaterialShininess{0.0f};
    SYSTEM::field<CORE::color> circleColors[3];
    SYSTEM::field<CORE::color> circlePickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> circleHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> circleDisabledColor{CORE::color(176, 176, 176, 255)};
    SYSTEM::field<CORE::color> translationArrowMaterialAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> translationArrowMaterialEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> translationArrowMaterialSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> translationArrowMaterialShininess{0.0f};
    SYSTEM::field<CORE::color> translationArrowHeadColors[6];
    SYSTEM::field<CORE::color> translationArrowBodyColors[6];
    SYSTEM::field<CORE::color> translationArrowHeadPickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> translationArrowBodyPickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> translationArrowHeadHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> translationArrowHeadDisabledColor{CORE::color(176, 176, 176, 255)};
    SYSTEM::field<CORE::color> translationArrowBodyHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> translationArrowBodyDisabledColor{CORE::color(176, 176, 176, 255)};
    SYSTEM::field<CORE::color> cornerMaterialAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> cornerMaterialEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> cornerMaterialSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> cornerMaterialShininess{0.0f};
    SYSTEM::field<CORE::color> cornerColor{CORE::color(128, 128, 255, 255)};
    SYSTEM::field<CORE::color> cornerPickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> cornerHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> cornerDisabledColor{CORE::color(176, 176, 176, 255)};
    SYSTEM::field<CORE::color> scaleArrowMaterialAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> scaleArrowMaterialEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> scaleArrowMaterialSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> scaleArrowMaterialShininess{0.0f};
    SYSTEM::field<CORE::color> scaleArrowHeadColor{CORE::color(128, 128, 255, 255)};
    SYSTEM::field<CORE::color> scaleArrowBodyColor{CORE::color(128, 128, 255, 255)};
    SYSTEM::field<CORE::color> scaleArrowHeadPickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> scaleArrowHeadDisabledColor{CORE::color(176, 176, 176, 255)};
    SYSTEM::field<CORE::color> scaleArrowBodyPickedColor{CORE::color(0, 255, 255, 255)};
    SYSTEM::field<CORE::color> scaleArrowHeadHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> scaleArrowBodyHighlightColor{CORE::color(255, 255, 0, 255)};
    SYSTEM::field<CORE::color> scaleArrowBodyDisabledColor{CORE::color(176, 176, 176, 255)};

protected:
    void getShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z) const;
    void getNormalizedShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z) const;
    float getShapeMaxDim() const;
    void onProportionalDisplayScaleFactorValueChangeScale();
    void updateVisualElementsSize();
    void updateCirclePlanes();
    void makeCirclePlanes(editMeshNode& node, float radius, MATH::point3<float>& centre,
                          MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z);
    void reshapeRotationCircle(manipulatorArc& ring, const MATH::point3<float>& centre,
                               const MATH::point3<float>& u, const MATH::point3<float>& v,
                               const MATH::point3<float>& normal, float ringRadius, float tubeRadius);
    void buildRotationCircle(manipulatorArc& ring, const MATH::point3<float>& centre,
                             const MATH::point3<float>& u, const MATH::point3<float>& v,
                             const MATH::point3<float>& normal, float ringRadius, float tubeRadius,
                             const CORE::color& colour, const CORE::color& auxColour);

    void globalManipulatorMouseDown(int x, int y, const MATH::ray3<float>& ray);
    void globalManipulatorMouseMotion(int x, int y, const MATH::ray3<float>& ray);
    void globalManipulatorMouseUp(int x, int y, const MATH::ray3<float>& ray);
    void globalManipulatorMouseMove(int x, int y, const MATH::ray3<float>& ray);
    bool startPicking(const MATH::ray3<float>& ray);
    void moveControlPoint(int x, int y);
    void moveScaleControlArrow(const MATH::ray3<float>& ray);
    void moveRotationControlCircle(const MATH::ray3<float>& ray);
    void moveTranslationControlArrow(const MATH::ray3<float>& ray);
    void performScale(unsigned corner, const MATH::point3<float>& delta);
    bool rayIntersectPlane(const MATH::ray3<float>& ray, const MATH::plane3<float>& plane,
                           MATH::point3<float>& out) const;
    bool rayIntersectSphere(const MATH::ray3<float>& ray, const MATH::sphere3<float>& sphere,
                            MATH::point3<float>& far, MATH::point3<float>& near) const;

    void saveCurrShapePosition();
    void restoreShapePosition();
    void postTransform();
    void postTransformManip();
    void onShapeDisplayScaleFactorValueChange();
    MATH::matrix4<float> getShapeTransform(MATH::point3<float>& scale) const;
    MATH::matrix4<float> getShapeTransform() const;
    MATH::matrix4<float> getShapeRotation() const;

private:
    // The current corners (the shape's vertices), and the mesh they live in.
    std::vector<MATH::point3<float>> corners() const;
    editMesh& box() const { return *shape->shapeMesh; }
    MATH::point3<float> boxCentre() const;
    void setCorners(const std::vector<MATH::point3<float>>& points);
    // Normals, face tree and box of the box mesh after its corners moved.
    void refreshBox();
    // The first counting hit of the handles, null without one.
    manipulatorWidget* firstHit(const MATH::ray3<float>& ray, hitPoint& hit);
    void setFlag(const std::vector<unsigned>& indices, const std::vector<globalManipulatorArrow*>& arrows,
                 bool pickableFlag, bool on);
    // Both meshes of a sphere re-centred on p, with their box and face tree.
    static void recentre(manipulatorSphere& sphere, const MATH::point3<float>& p);
    // Origin and direction of every scale arrow from its corner and neighbour.
    void replaceScaleArrows(bool notify);
    // The label, while its window and its entry in the GUI controller exist.
    GUI::label* liveLabel(std::size_t index) const;

    std::vector<std::unique_ptr<manipulatorWidget>> ownedWidgets;
    // circlePlanes holds the three discs as makeCirclePlanes builds them.
    bool circlePlanesBuilt = false;
    SYSTEM::winBase* labelWindow = nullptr;
    std::weak_ptr<const void> labelWindowLifetime;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
