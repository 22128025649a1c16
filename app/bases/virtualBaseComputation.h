// The object behind the virtual base step: the two arch models and their border outlines, the base
// descriptors of the current style, the per-arch parameter sets the user shapes, the interactive
// editors (a shape and a border modifier per arch, two height arrows), the base shapes and the
// limits every accepted outline keeps. It is one manipulator with six widgets, in this order, which
// is also the order a drag visits them in:
//   0 upperShapeModifier  1 lowerShapeModifier  2 upperHeightArrow  3 lowerHeightArrow
//   4 upperBorderModifier 5 lowerBorderModifier
// The base geometry lives in the base frame (baseFrame, a pure rotation that is its own transpose's
// inverse); arch models, base nodes and border polylines in model coordinates.
// virtualBaseComputationState.cpp holds the reset, the snapshot, the border-arrow drags and the base
// matrices.
#pragma once

#include "app/bases/baseDescriptor.h"
#include "app/bases/baseLimits.h"
#include "app/bases/baseOutlineFit.h"
#include "app/bases/baseParameterSet.h"
#include "app/bases/virtualBaseBorderModifier.h"
#include "app/bases/virtualBaseShapeModifier.h"
#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
namespace SYSTEM
{
class callBack;
}
namespace ORTHOENGINE
{

class virtualBaseComputation : public MESH::EDITING::MANIPULATOR::manipulator
{
public:
    // The index of the pressed style button.
    enum baseType : int
    {
        PARALLEL = 0,
        ABO = 1,
        TWEED = 2,
        RICKETTS = 3,
        ABO2013 = 4,
    };

    // What the step's undo stack keeps of one base position.
    struct virtualBaseComputationCurrentState
    {
        int type = PARALLEL;
        std::vector<MATH::point3<float>> upperHull;
        std::vector<MATH::point3<float>> upperOutlinePoints;
        std::vector<MATH::point3<float>> lowerHull;
        std::vector<MATH::point3<float>> lowerOutlinePoints;
        std::vector<unsigned int> upperOutlineIndices;
        std::vector<unsigned int> lowerOutlineIndices;
        float overallHeight = 0;
        float param2 = 0;
        float param3 = 0;
        float param1 = 0;
        float upperParam0 = 0;
        float lowerParam0 = 0;
        // Field by field; the floats as floats, the points as the points compare.
        bool operator==(const virtualBaseComputationCurrentState& other) const;
    };

    virtualBaseComputation();
    ~virtualBaseComputation() override;
    virtualBaseComputation(const virtualBaseComputation&) = delete;
    virtualBaseComputation& operator=(const virtualBaseComputation&) = delete;

    std::string getManipType() const override { return "virtualBaseComputation"; }

    // A null node does nothing. Otherwise the node becomes the arch, the listed vertices give the arch
    // box (model coordinates), the mapped points (base frame) and their convex hull in walking order.
    void setUpperArch(MESH::EDITING::editMeshNode* arch, const std::vector<unsigned int>& outline);
    void setLowerArch(MESH::EDITING::editMeshNode* arch, const std::vector<unsigned int>& outline);
    void setArches(MESH::EDITING::editMeshNode* upper, const std::vector<unsigned int>& upperOutline,
                   MESH::EDITING::editMeshNode* lower, const std::vector<unsigned int>& lowerOutline);
    // The same with the boundary loop of the node's faces as the outline.
    void setUpperArchFromBorder(MESH::EDITING::editMeshNode* arch);
    void setLowerArchFromBorder(MESH::EDITING::editMeshNode* arch);
    // One control point per point: position points[i], face indices[i]; the lists must be as long.
    static void setOutlinePoints(const std::vector<MATH::point3<float>>& points, const std::vector<unsigned int>& indices,
                                 MESH::EDITING::MODIFIER::polylineDescriptor& outline);

    // The step's reset: forgets the arches, clears the base nodes and the modifiers, gives back the
    // start values and widens the outline limits.
    void reset();
    void getCurrentState(virtualBaseComputationCurrentState& state) const;
    // The drag handlers of the border modifiers' arrows: the dragged arch's base moves up or down by
    // the arrow's step (its boundary loop, its border points and its other arrows), the other arch
    // the opposite way while symmetrical is on; a step that would take a border point beyond half the
    // overall height less 5 moves nothing and puts the arrow back.
    void onUpperArrowDrag();
    void onLowerArrowDrag();
    // The open-mouth transforms of the two finished bases from the shared depth and the upper and the
    // lower height.
    static void computeBaseMatrices(float depth, float upperHeight, float lowerHeight, MATH::matrix4<float>& upper,
                                    MATH::matrix4<float>& lower);

    // The set's four dimensions and the plane height (half the overall height, or the descriptor's
    // baseOffset in ABO mode; above the origin for the upper base, below for the lower) into the
    // descriptor, through V(). virtualBaseComputationFit.cpp holds these and the outline sizing.
    void copyUpperParameters(baseParameterSet& set, baseDescriptor& descriptor);
    void copyLowerParameters(baseParameterSet& set, baseDescriptor& descriptor);
    // The outline sizing of baseOutlineFit.h on this step's limits, containment switch and hulls:
    // the style fits and their tests and offsets work on the rounded outline, the edited upper
    // outline on the pointed one.
    void offsetUpperOutline(const baseDescriptor& descriptor, float distance,
                            std::vector<MATH::point3<float>>& out) const;
    void offsetLowerOutline(const baseDescriptor& descriptor, float distance,
                            std::vector<MATH::point3<float>>& out) const;
    void offsetTweedOutline(const baseDescriptor& descriptor, float distance,
                            std::vector<MATH::point3<float>>& out) const;
    void offsetRickettsOutline(const baseDescriptor& descriptor, float distance,
                               std::vector<MATH::point3<float>>& out) const;
    void offsetABOOutline(const baseDescriptor& descriptor, float distance,
                          std::vector<MATH::point3<float>>& out) const;
    void offsetParallelOutline(const baseDescriptor& descriptor, float distance,
                               std::vector<MATH::point3<float>>& out) const;
    bool isUpperOutlineAcceptable(const baseDescriptor& descriptor,
                                  const std::vector<MATH::point3<float>>& points) const;
    bool isLowerOutlineAcceptable(const baseDescriptor& descriptor,
                                  const std::vector<MATH::point3<float>>& points) const;
    bool isTweedOutlineAcceptable(const baseDescriptor& descriptor,
                                  const std::vector<MATH::point3<float>>& points) const;
    bool isRickettsOutlineAcceptable(const baseDescriptor& descriptor,
                                     const std::vector<MATH::point3<float>>& points) const;
    bool isABOOutlineAcceptable(const baseDescriptor& descriptor,
                                const std::vector<MATH::point3<float>>& points) const;
    bool isParallelOutlineAcceptable(const baseDescriptor& descriptor,
                                     const std::vector<MATH::point3<float>>& points) const;
    bool fitTweedOutline(baseDescriptor& working, baseParameterSet& upper, baseParameterSet& lower) const;
    bool fitRickettsOutline(baseDescriptor& working, baseParameterSet& upper, baseParameterSet& lower) const;
    bool fitABOOutline(baseDescriptor& working, baseParameterSet& upper, baseParameterSet& lower) const;
    bool fitParallelOutline(baseDescriptor& working, baseParameterSet& upper, baseParameterSet& lower) const;

    // The arch profile builder of archProfileBuilder.h as the step's operation; name is not used.
    // virtualBaseComputationProfile.cpp holds this, the profile builders and the height profiles.
    void buildArchProfile(MESH::EDITING::editMeshNode& node, std::vector<MATH::point3<float>> points,
                          std::vector<unsigned> faces, MATH::point3<float> direction,
                          std::vector<MATH::point3<float>>& rimPoints, std::vector<unsigned>& rimFaces,
                          std::string name, std::vector<unsigned>& rimLoop, std::vector<unsigned>& pointMap);
    // Makes the arch's work node (the outline node just built, base frame) meet the arch: the rim
    // at the fixed height 13 on the base's side for a flat border or without hull points, else
    // following the border polyline (fitted: a rebuild, the polyline carried over from the old base
    // node when refit is set) or the border the hull's outward rays find on the walls (first fit).
    // The rim then loads the border polyline and modifier, the border flags follow the modifier and
    // the modifier's arrows stand on the work node's rim corners (upper vertices 7 to 13, lower 20
    // to 25). The base node keeps the outline node as built, in model coordinates.
    void buildUpperProfile(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                           MESH::EDITING::MODIFIER::polylineDescriptor& border,
                           virtualBaseBorderModifier& modifier, MESH::EDITING::editMeshNode& work, bool fitted,
                           bool refit);
    void buildLowerProfile(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                           MESH::EDITING::MODIFIER::polylineDescriptor& border,
                           virtualBaseBorderModifier& modifier, MESH::EDITING::editMeshNode& work, bool fitted,
                           bool refit);
    // The rim and border part of the profile builders, with the base node and the base's vertical
    // away from the outline plane ((0, 0, -1) upper, (0, 0, 1) lower).
    void fitUpperProfile(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                         MESH::EDITING::MODIFIER::polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                         MESH::EDITING::editMeshNode& work, MESH::EDITING::editMeshNode& base,
                         const MATH::point3<float>& direction, bool fitted, bool refit);
    void fitLowerProfile(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                         MESH::EDITING::MODIFIER::polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                         MESH::EDITING::editMeshNode& work, MESH::EDITING::editMeshNode& base,
                         const MATH::point3<float>& direction, bool fitted, bool refit);
    // The height profiles of baseHeightProfiles.h at the current overall height, on a 14-vertex
    // upper and a 26-vertex lower shape; other shapes stay as they are.
    void applyUpperBaseProfile(MESH::EDITING::editMeshNode& node);
    void applyLowerBaseProfile(MESH::EDITING::editMeshNode& node);

    // A style button: the builder of type (none outside PARALLEL .. ABO2013) with containment checks
    // as asked, then the shape modifiers adapted to type. The builder's result, 0 when none ran.
    // virtualBaseComputationBuild.cpp holds the builds, virtualBaseComputationInput.cpp the mouse
    // sharing, the value-change bindings and the modifiers' adaptation.
    int buildBase(baseType type, bool checkContainment, bool flatBorder);
    // The current style again with a flat border.
    void rebuildBase();
    // The current style from its automatic start values; baseInitialised stays as it was.
    void rebuildBasePreview();
    // Both border polylines loaded from the base shapes' boundaries under their height profiles,
    // then the current style built again.
    void computeBase();
    // The snapshot's dimensions, height, hulls and outlines put back and its style built from them
    // as they are. Always true.
    bool restoreState(const virtualBaseComputationCurrentState& state);
    // A style builder: both arches of the style with flatBorder = flat while they build. Nothing
    // without both arch models. Always 0.
    int buildStyle(baseType type, bool flat);
    int buildParallelBase(bool flat) { return buildStyle(PARALLEL, flat); }
    int buildABOBase(bool flat) { return buildStyle(ABO, flat); }
    int buildTweedBase(bool flat) { return buildStyle(TWEED, flat); }
    int buildRickettsBase(bool flat) { return buildStyle(RICKETTS, flat); }
    int buildABO2013Base(bool flat) { return buildStyle(ABO2013, flat); }
    // One arch of a style: its descriptor reset to the style's class, the parameters copied in, the
    // base shape, the profile and the shape modifier rebuilt.
    void buildArch(baseType style, bool upper);
    // Both parameter sets' dimensions from the extent of both hulls.
    void initBaseParameters();
    // result's backWidth, backY, heelLength and sideLength from the x-y extent of points.
    static void estimateBaseParameters(const std::vector<MATH::point3<float>>& points, baseDescriptor& result);
    // h kept within [max(height reference, minimum, 2a + 5), maximum], a the largest |y| of the
    // current outlines' points.
    void fitHeight(float& h) const;
    void fitOverallHeight();
    // Each height arrow not moved by the user at half the overall height along the base's vertical.
    void refreshHeightArrows();
    void loadShapeModifier(virtualBaseShapeModifier& modifier, const baseDescriptor& descriptor);
    // The arch profile builder on a copy of the inputs, along (0, 0, -1) for the upper arch and
    // (0, 0, 1) for the lower; the Kept forms hand its outputs back, the others drop them.
    void buildUpperArchProfileKept(MESH::EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& points,
                                   const std::vector<unsigned>& faces, std::vector<MATH::point3<float>>& rimPoints,
                                   std::vector<unsigned>& rimFaces, std::vector<unsigned>& rimLoop,
                                   std::vector<unsigned>& pointMap);
    void buildLowerArchProfileKept(MESH::EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& points,
                                   const std::vector<unsigned>& faces, std::vector<MATH::point3<float>>& rimPoints,
                                   std::vector<unsigned>& rimFaces, std::vector<unsigned>& rimLoop,
                                   std::vector<unsigned>& pointMap);
    void buildUpperArchProfile(MESH::EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& points,
                               const std::vector<unsigned>& faces);
    void buildLowerArchProfile(MESH::EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& points,
                               const std::vector<unsigned>& faces);

    // The six widgets share the mouse: a drag goes to the first shape modifier or arrow the ray
    // hits, else to a border modifier whose arrow it grabs, else to every widget.
    using manipulator::onMouseMove;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDoubleClick;
    void onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray) override;
    // The manipulator's own, then the value-change bindings of the widgets and the overall height.
    void registerCallbacks(SYSTEM::winBase* window) override;
    // ABO styles fix corners 2 and 5 and hide handles 1 and 4 of both shape modifiers; the others
    // fix and hide nothing more.
    void checkBaseModifierGUI(baseType bt);
    void onUpperArrowMoved();
    void onLowerArrowMoved();
    void onOverallHeightChanged();
    // Both border modifiers locked while a shape modifier is picked or its handle dragged.
    void lockBordersWhileShaping();
    // The border refits (virtualBaseBorderRefit.cpp), run at every change of a border modifier's
    // picking counter, point count or edit state: the arch's base shape rebuilt from its parameter
    // set, its rim reshaped along the border polyline, the polyline reloaded from the rim while a
    // picked point is dragged past its first step or once a wall drag has ended, and the modifier's
    // arrows put on the shape's rim corners.
    virtual void onUpperBorderRefit();
    virtual void onLowerBorderRefit();
    // The handler the outline edits fill in; it does nothing here.
    virtual void onBorderEditStateChanged() {}
    // The outline edits (virtualBaseOutlineEdit.cpp): a corner drag step or a handle change of a
    // shape modifier becomes new dimensions of its arch only when both bases stay acceptable with
    // them; then the dimensions go over to the other arch, both profiles are rebuilt and the shape
    // modifiers reloaded. A refused step puts the corner or the handle back.
    virtual void onUpperOutlineDrag();
    virtual void onUpperOutlineArrowDrag();
    virtual void onLowerOutlineDrag();
    virtual void onLowerOutlineArrowDrag();
    // The edit run on copies of the arch's descriptor and parameter set, then both arches checked
    // from the start dimensions with the copied set (the other arch keeps its side length unless
    // symmetrical). cornerFit: a corner drag, else a handle drag.
    bool tryUpperOutlineEdit(bool cornerFit);
    bool tryLowerOutlineEdit(bool cornerFit);
    // The set's dimensions derived from the shape modifier's current corner, mapped into the base
    // frame; when acceptable they are written into set and, unless dryRun, the profile is rebuilt
    // and the shape modifier reloaded. A refused fit reloads the shape modifier from the stored
    // profile unless dryRun. adjustProfile keeps the stored profile's back edge and apex in step.
    bool fitUpperOutlinePoint(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                              MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                              MESH::EDITING::editMeshNode& work, baseParameterSet& set,
                              virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile);
    bool fitLowerOutlinePoint(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                              MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                              MESH::EDITING::editMeshNode& work, baseParameterSet& set,
                              virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile);
    // The corner the dragged handle governs (handles 0 to 5 corners 1 to 6, 6 corner 3, 7 corner 4)
    // moved to the handle's origin and fitted; a dry run puts the corner and the current corner back.
    bool fitUpperOutlineArrow(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                              MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                              MESH::EDITING::editMeshNode& work, baseParameterSet& set,
                              virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile);
    bool fitLowerOutlineArrow(const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                              MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                              MESH::EDITING::editMeshNode& work, baseParameterSet& set,
                              virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile);
    // The descriptor filled from set and its outline built into a scratch node, then tested against
    // both hulls.
    bool validateUpperBase(baseParameterSet& set, baseDescriptor& descriptor);
    bool validateLowerBase(baseParameterSet& set, baseDescriptor& descriptor);

    // Base shape variants no step calls (virtualBaseShapeVariants.cpp). The shape of a copy of the
    // descriptor with the plane at height (upper) or at -height (lower) built into node; the
    // outline's validity. The descriptor stays as it is.
    bool buildUpperShapeAtHeight(const baseDescriptor& descriptor, MESH::EDITING::editMeshNode& node,
                                 float height);
    bool buildLowerShapeAtHeight(const baseDescriptor& descriptor, MESH::EDITING::editMeshNode& node,
                                 float height);
    // The arch's parameter set copied into the descriptor and its shape built into node; 0 when
    // either is missing (nothing touched), else the outline's validity as 0 or 1.
    int rebuildUpperShapeChecked(baseDescriptor* descriptor, MESH::EDITING::editMeshNode* node);
    int rebuildLowerShapeChecked(baseDescriptor* descriptor, MESH::EDITING::editMeshNode* node);
    // The descriptor sized to the loop's x-y extent; then the rim of the upper shape at half the
    // overall height, refined five times, is cast along its vertex normals onto the loop's
    // vertical wall, and each hit takes the height of the loop edge it lies on. out becomes the hits
    // only when every rim ray hits the wall; otherwise it stays as it was. A loop of fewer than three
    // points touches nothing.
    void drapeOutlineOnLoop(const std::vector<MATH::point3<float>>& loop, baseDescriptor& descriptor,
                            std::vector<MATH::point3<float>>& out);
    // The welded base meshes of the accepted step (virtualBaseComputationMesh.cpp): each output
    // becomes its arch, the base solid of its shape and the ring bridging the two, relaxed and closed.
    // The lower shape is first built once more with 32 front-arc points into a scratch node, under
    // gui's mutex (none without a GUI) since that build moves the drawn height arrows. An output that
    // could not be built keeps what it held; the caller judges by the face counts. The lower arch is
    // welded on a thread of its own beside the upper; progress gets the upper arch's values first, then
    // the lower's, as when one is built after the other, and the trace both shapes' lines before either
    // arch's weld lines.
    void makeBaseMeshes(MESH::EDITING::editMeshNode* upperOutput, MESH::EDITING::editMeshNode* lowerOutput,
                        SYSTEM::callBack* progress, GUI::guiControllerInterface* gui);
    // One arch: the shape copied through its OBJ text, its base solid, the arch placed by baseFrame
    // with its cut border as a loop, then joined. The arch and shape nodes are only read.
    void makeArchBaseMesh(MESH::EDITING::editMeshNode* arch, MESH::EDITING::editMeshNode* shape,
                          MESH::EDITING::editMeshNode* output, SYSTEM::callBack* progress, bool lowerArch);
    // The placed arch (border loop archBorder), the base solid and the ring between them welded into
    // output through frame. 1 when it ran to the end (also with nothing to join: a solid without a
    // rim leaves output as it was), 0 when a node is missing or the ring cannot be built.
    static int joinArchAndBase(MESH::EDITING::editMeshNode* placedArch, MESH::EDITING::editMeshNode* solid,
                               const std::vector<unsigned>& archBorder, MESH::EDITING::editMeshNode* output,
                               SYSTEM::callBack* progress, bool lowerArch, const MATH::matrix4<float>& frame);

    // The limits, without checks.
    float getOverallHeightMinimum() const { return baseLimits.overallHeightMinimum; }
    void setOverallHeightMinimum(float v) { baseLimits.overallHeightMinimum = v; }
    float getOverallHeightMaximum() const { return baseLimits.overallHeightMaximum; }
    void setOverallHeightMaximum(float v) { baseLimits.overallHeightMaximum = v; }
    float getBackWidthMinimum() const { return baseLimits.backWidthMinimum; }
    void setBackWidthMinimum(float v) { baseLimits.backWidthMinimum = v; }
    float getBackWidthMaximum() const { return baseLimits.backWidthMaximum; }
    void setBackWidthMaximum(float v) { baseLimits.backWidthMaximum = v; }
    float getHeelLengthMinimum() const { return baseLimits.heelLengthMinimum; }
    void setHeelLengthMinimum(float v) { baseLimits.heelLengthMinimum = v; }
    float getHeelLengthMaximum() const { return baseLimits.heelLengthMaximum; }
    void setHeelLengthMaximum(float v) { baseLimits.heelLengthMaximum = v; }
    float getSideLengthMinimum() const { return baseLimits.sideLengthMinimum; }
    void setSideLengthMinimum(float v) { baseLimits.sideLengthMinimum = v; }
    float getSideLengthMaximum() const { return baseLimits.sideLengthMaximum; }
    void setSideLengthMaximum(float v) { baseLimits.sideLengthMaximum = v; }

    // The rotation by -90 degrees about x times the rotation by -180 degrees about y.
    static MATH::matrix4<float> defaultBaseFrame();

    bool flatBorder = false;
    baseParameterSet upperParameters;
    baseParameterSet lowerParameters;
    std::unique_ptr<virtualBaseShapeModifier> upperShapeModifier;
    std::unique_ptr<virtualBaseShapeModifier> lowerShapeModifier;
    MESH::EDITING::MODIFIER::polylineDescriptor upperOutline;
    MESH::EDITING::MODIFIER::polylineDescriptor lowerOutline;
    MESH::EDITING::MODIFIER::polylineDescriptor* currentUpperOutline = nullptr;
    MESH::EDITING::MODIFIER::polylineDescriptor* currentLowerOutline = nullptr;
    std::unique_ptr<virtualBaseBorderModifier> upperBorderModifier;
    std::unique_ptr<virtualBaseBorderModifier> lowerBorderModifier;
    virtualBaseBorderModifier* currentUpperBorder = nullptr;
    virtualBaseBorderModifier* currentLowerBorder = nullptr;
    MESH::EDITING::editMeshNode* currentUpperWork = nullptr;
    MESH::EDITING::editMeshNode* currentLowerWork = nullptr;
    bool upperArrowMoved = false;
    bool lowerArrowMoved = false;
    bool aboStyle = false;
    bool autoOutline = true;
    bool autoProfile = true;
    std::vector<MATH::point3<float>> upperHull;
    std::vector<MATH::point3<float>> lowerHull;
    MESH::EDITING::editMeshNode upperBase;
    MESH::EDITING::editMeshNode lowerBase;
    MESH::EDITING::editMeshNode upperWork;
    MESH::EDITING::editMeshNode lowerWork;
    ::baseLimits baseLimits;
    MATH::axisAlignedBox3<float> upperArchBox;
    MATH::axisAlignedBox3<float> lowerArchBox;
    int curveResolution = 7;
    bool baseInitialised = false;
    // The widget that took the present drag and its index; null and 666 when none.
    MESH::EDITING::MANIPULATOR::manipulatorWidget* currManip = nullptr;
    unsigned currManipID = 666;
    upBaseDescriptor upperDescriptor;
    downBaseDescriptor lowerDescriptor;
    // Not owned.
    MESH::EDITING::editMeshNode* upperArch = nullptr;
    MESH::EDITING::editMeshNode* lowerArch = nullptr;
    MESH::EDITING::editMeshNode* const upperWorkPtr = &upperWork;
    MESH::EDITING::editMeshNode* const lowerWorkPtr = &lowerWork;
    std::vector<int> upperBorderFlags;
    std::vector<int> lowerBorderFlags;
    MATH::matrix4<float> baseFrame;
    std::vector<MATH::point3<float>> upperArchPoints;
    std::vector<MATH::point3<float>> lowerArchPoints;
    virtualBaseShapeModifier* currentUpperShape = nullptr;
    virtualBaseShapeModifier* currentLowerShape = nullptr;
    baseDescriptor* currentUpperDescriptor = nullptr;
    baseDescriptor* currentLowerDescriptor = nullptr;
    std::unique_ptr<MESH::EDITING::MANIPULATOR::arrowManipulator> upperHeightArrow;
    std::unique_ptr<MESH::EDITING::MANIPULATOR::arrowManipulator> lowerHeightArrow;
    SYSTEM::field<bool> symmetrical{false};
    // The distance of the two height arrows; each stands at half of it from the base frame's origin.
    SYSTEM::field<float> overallHeight{70.0f};
    baseType currentType = PARALLEL;
    bool checkContainment = false;

private:
    baseFitInput fitInput() const { return {baseLimits, checkContainment, upperHull, lowerHull}; }
    void setArch(MESH::EDITING::editMeshNode* arch, const std::vector<unsigned int>& outline,
                 MESH::EDITING::editMeshNode*& kept, std::vector<MATH::point3<float>>& points,
                 MATH::axisAlignedBox3<float>& box, std::vector<MATH::point3<float>>& hull);
    void setArchFromBorder(MESH::EDITING::editMeshNode* arch, bool upper);
    // The widgets in the order a drag visits them.
    std::array<MESH::EDITING::MANIPULATOR::manipulator*, 6> widgetsInOrder() const;
    // A moved height arrow's overall height, fitted and told; false for a zero displacement.
    bool takeHeightFrom(const MESH::EDITING::MANIPULATOR::arrowManipulator& arrow);
    // The value-change bindings, registered once and removed before the widgets go.
    std::vector<std::pair<SYSTEM::fieldBase*, SYSTEM::sharedPointer<SYSTEM::delegate>>> fieldBindings;
    void removeFieldBindings();
    // The boundary walks need the edges; a node built face by face has none yet.
    static void ensureEdges(MESH::EDITING::editMeshNode& node);
    // The two halves of makeArchBaseMesh: the base solid of a shape copied through its OBJ text (solid
    // left as it is without a shape), then the arch placed by baseFrame and welded to it, the trace
    // lines written to trace.
    static void buildShapeSolid(MESH::EDITING::editMeshNode* shape, MESH::EDITING::editMeshNode& solid);
    void weldArch(MESH::EDITING::editMeshNode* arch, MESH::EDITING::editMeshNode& solid,
                  MESH::EDITING::editMeshNode* output, SYSTEM::callBack* progress, std::ostream& trace,
                  bool lowerArch) const;
    // One side of a border-arrow drag: its modifier, outline, base node and the sign its bound takes.
    struct arrowSide
    {
        virtualBaseBorderModifier& border;
        MESH::EDITING::MODIFIER::polylineDescriptor& outline;
        MESH::EDITING::editMeshNode& base;
        float sign;
    };
    void onArrowDrag(const arrowSide& dragged, const arrowSide& other);
    void refitBorder(bool upper);
    // The twin outline edits' one form; they run only with both arches' current members set.
    bool outlineEditReady() const;
    void onOutlineDrag(bool upper);
    void onOutlineArrowDrag(bool upper);
    bool tryOutlineEdit(bool upper, bool cornerFit);
    bool fitOutlinePoint(bool upper, const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                         MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                         MESH::EDITING::editMeshNode& work, baseParameterSet& set, virtualBaseShapeModifier& shape,
                         bool dryRun, bool adjustProfile);
    bool fitOutlineArrow(bool upper, const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                         MESH::EDITING::MODIFIER::polylineDescriptor& outline, virtualBaseBorderModifier& border,
                         MESH::EDITING::editMeshNode& work, baseParameterSet& set, virtualBaseShapeModifier& shape,
                         bool dryRun, bool adjustProfile);
    bool validateBase(bool upper, baseParameterSet& set, baseDescriptor& descriptor);
    // The edited arch's dimensions into the other arch's set, then that arch rebuilt and reloaded.
    void carryOutlineEdit(bool fromUpper);
    // One int per control point of the modifier: 1 where its point is height-only.
    static void readBorderFlags(const virtualBaseBorderModifier& modifier, std::vector<int>& flags);
    bool staysWithinHeight(const arrowSide& side, const MATH::point3<float>& offset) const;
    // Moves the side's boundary loop by (0, 0, offset.y) and its border points by offset; the side's
    // arrows but skipped go by offset too.
    static void shiftSide(const arrowSide& side, const MATH::point3<float>& offset, int skipped);
    // The profile builders' one routine; the arch's table row (direction, rim height, base node,
    // parameter set, outline builders, flags, shape points) is defined beside it.
    struct profileArch;
    const profileArch& profileArchOf(bool upper);
    void buildProfile(const profileArch& arch, const std::vector<MATH::point3<float>>& hull,
                      baseDescriptor& descriptor, MESH::EDITING::MODIFIER::polylineDescriptor& border,
                      virtualBaseBorderModifier& modifier, MESH::EDITING::editMeshNode& work, bool fitted,
                      bool refit);
    void fitProfile(const profileArch& arch, const std::vector<MATH::point3<float>>& hull, baseDescriptor& descriptor,
                    MESH::EDITING::MODIFIER::polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                    MESH::EDITING::editMeshNode& work, MESH::EDITING::editMeshNode& base,
                    const MATH::point3<float>& direction, bool fitted, bool refit);
    // An arch's last automatic fit: the outline's vertex positions (base frame) and the frame it was
    // built in, the reshaped node, the rim, faces and corners it loaded and the border that load left.
    // A rebuild onto the same outline with that border untouched loads the same rim again: refitting a
    // border to itself would take it out of the model frame and back and merge its points anew.
    struct fittedBorder
    {
        bool valid = false;
        std::vector<MATH::point3<float>> outline;
        MATH::matrix4<float> frame;
        MESH::editMesh reshaped;
        std::vector<MATH::point3<float>> rim;
        std::vector<unsigned> rimFaces, corners;
        std::vector<MATH::point3<float>> borderPoints;
        std::vector<unsigned> borderFaces;
    };
    fittedBorder upperFitted, lowerFitted;
};

} // namespace ORTHOENGINE
} // namespace RIR
