// The builds of the two bases: the style table, the style and arch builders, the start dimensions,
// the height fit and arrows, and the driver the step's buttons and undo records call.
#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/meshEditingUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

template <class D> void resetTo(baseDescriptor& d)
{
    d = D();
}

using outlineFit = bool (virtualBaseComputation::*)(baseDescriptor&, baseParameterSet&, baseParameterSet&) const;

// One row per baseType value.
struct styleRow
{
    bool abo;                            // height arrows hidden, overall height 70
    bool pinHeel;                        // heel length limits at 11.78 during the outline fit
    void (*resetWorking)(baseDescriptor&); // the outline fit's working descriptor
    outlineFit fit;
    void (*resetUpper)(baseDescriptor&);
    void (*resetLower)(baseDescriptor&);
    bool lowerTakesUpper; // the lower arch is built from the upper parameters, param4 negated
};

const styleRow styleRows[] = {
    {false, false, resetTo<ParallelDownDescriptor>, &virtualBaseComputation::fitParallelOutline,
     resetTo<ParallelUpDescriptor>, resetTo<ParallelDownDescriptor>, true},
    {true, false, resetTo<ABODownDescriptor>, &virtualBaseComputation::fitABOOutline, resetTo<ABOUpDescriptor>,
     resetTo<ABODownDescriptor>, false},
    {false, false, resetTo<TweedDownDescriptor>, &virtualBaseComputation::fitTweedOutline,
     resetTo<TweedUpDescriptor>, resetTo<TweedDownDescriptor>, true},
    {false, false, resetTo<RickettsDownDescriptor>, &virtualBaseComputation::fitRickettsOutline,
     resetTo<RickettsUpDescriptor>, resetTo<RickettsDownDescriptor>, true},
    {true, true, resetTo<ABODownDescriptor>, &virtualBaseComputation::fitABOOutline, resetTo<ABO2013UpDescriptor>,
     resetTo<ABO2013DownDescriptor>, false},
};

const float ABO_OVERALL_HEIGHT = 70.0f;
const float ABO2013_HEEL_LENGTH = 11.78f;
const float HEIGHT_ARROW_LENGTH = 30.0f;
// The corner a freshly loaded shape modifier takes as current: none of its seven.
const unsigned NO_CURRENT_CORNER = 8;

bool isStyle(int type)
{
    return type >= virtualBaseComputation::PARALLEL && type <= virtualBaseComputation::ABO2013;
}

void copyParameters(baseParameterSet& from, baseParameterSet& to)
{
    to.aboFlag.V() = false;
    to.param0.V() = from.param0.V();
    to.param1.V() = from.param1.V();
    to.param2.V() = from.param2.V();
    to.param3.V() = from.param3.V();
    to.param4.V() = -from.param4.V();
}

// The boundary loop of all of node's faces: per loop vertex its position and the face of its first
// border edge.
void boundaryOf(editMeshNode& node, std::vector<P3>& points, std::vector<unsigned>& faces)
{
    points.clear();
    faces.clear();
    MESH::editMesh& mesh = node.getEditMesh();
    if (mesh.fn() == 0)
        return;
    if (mesh.en() == 0)
    {
        mesh.computeEdges(false);
        mesh.computeVE(true);
    }
    node.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(node, loop);
    node.deselectAllFaces();
    for (unsigned v : loop)
    {
        points.push_back(mesh.vPos(v));
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            if (mesh.isEdgeBorder(e))
            {
                faces.push_back(mesh.E2F(e, 0).faceId());
                break;
            }
        }
    }
}
} // namespace

int virtualBaseComputation::buildStyle(baseType type, bool flat)
{
    if (!upperArch || !lowerArch || !isStyle(type))
        return 0;
    const styleRow& row = styleRows[type];
    aboStyle = row.abo;
    upperParameters.aboFlag.V() = aboStyle;
    lowerParameters.aboFlag.V() = aboStyle;
    for (auto* arrow : {upperHeightArrow.get(), lowerHeightArrow.get()})
    {
        arrow->visible.V() = !row.abo;
        arrow->enabled.V() = !row.abo;
    }
    const float heelMinimum = baseLimits.heelLengthMinimum, heelMaximum = baseLimits.heelLengthMaximum;
    if (row.abo)
        overallHeight.V() = ABO_OVERALL_HEIGHT;
    if (row.pinHeel)
        baseLimits.heelLengthMinimum = baseLimits.heelLengthMaximum = ABO2013_HEEL_LENGTH;
    if (!baseInitialised)
    {
        initBaseParameters();
        baseLimits.referenceLevel = lowerParameters.param2.V();
        baseLimits.heightReference = std::max(std::fabs(upperArchBox.min.y), std::fabs(lowerArchBox.max.y));
        fitOverallHeight();
    }
    if (autoOutline)
    {
        baseDescriptor working;
        row.resetWorking(working);
        (this->*row.fit)(working, upperParameters, lowerParameters);
    }
    const bool keptFlat = flatBorder;
    flatBorder = flat;
    buildArch(type, true);
    buildArch(type, false);
    flatBorder = keptFlat;
    if (row.abo)
    {
        baseLimits.heelLengthMinimum = heelMinimum;
        baseLimits.heelLengthMaximum = heelMaximum;
    }
    baseInitialised = true;
    currentType = type;
    return 0;
}

void virtualBaseComputation::buildArch(baseType style, bool upper)
{
    using profileBuilder = void (virtualBaseComputation::*)(const std::vector<P3>&, baseDescriptor&,
                                                            polylineDescriptor&, virtualBaseBorderModifier&,
                                                            editMeshNode&, bool, bool);
    // What one arch builds with, and the current pointers it sets.
    struct archSlots
    {
        baseDescriptor& descriptor;
        virtualBaseShapeModifier* shape;
        polylineDescriptor* outline;
        virtualBaseBorderModifier* border;
        editMeshNode* work;
        baseParameterSet& parameters;
        const std::vector<P3>& hull;
        virtualBaseShapeModifier*& currentShape;
        polylineDescriptor*& currentOutline;
        baseDescriptor*& currentDescriptor;
        virtualBaseBorderModifier*& currentBorder;
        editMeshNode*& currentWork;
        void (virtualBaseComputation::*copy)(baseParameterSet&, baseDescriptor&);
        bool (*outlineNode)(virtualBaseComputation&, baseDescriptor&, editMeshNode*);
        profileBuilder profile;
        void (*reset)(baseDescriptor&);
    };
    const styleRow& row = styleRows[style];
    const archSlots a = upper ? archSlots{upperDescriptor, upperShapeModifier.get(), &upperOutline,
                                          upperBorderModifier.get(), upperWorkPtr, upperParameters, upperHull,
                                          currentUpperShape, currentUpperOutline, currentUpperDescriptor,
                                          currentUpperBorder, currentUpperWork,
                                          &virtualBaseComputation::copyUpperParameters, buildUpperOutlineNode,
                                          &virtualBaseComputation::buildUpperProfile, row.resetUpper}
                              : archSlots{lowerDescriptor, lowerShapeModifier.get(), &lowerOutline,
                                          lowerBorderModifier.get(), lowerWorkPtr, lowerParameters, lowerHull,
                                          currentLowerShape, currentLowerOutline, currentLowerDescriptor,
                                          currentLowerBorder, currentLowerWork,
                                          &virtualBaseComputation::copyLowerParameters, buildLowerOutlineNode,
                                          &virtualBaseComputation::buildLowerProfile, row.resetLower};
    a.reset(a.descriptor);
    a.currentShape = a.shape;
    a.currentOutline = a.outline;
    a.currentDescriptor = &a.descriptor;
    a.currentBorder = a.border;
    a.currentWork = a.work;
    if (!upper && row.lowerTakesUpper)
        copyParameters(upperParameters, lowerParameters);
    (this->*a.copy)(a.parameters, a.descriptor);
    a.outlineNode(*this, a.descriptor, a.work);
    (this->*a.profile)(a.hull, a.descriptor, *a.outline, *a.border, *a.work, baseInitialised,
                       baseInitialised && autoProfile);
    loadShapeModifier(*a.shape, a.descriptor);
}

void virtualBaseComputation::initBaseParameters()
{
    std::vector<P3> points = upperHull;
    points.insert(points.end(), lowerHull.begin(), lowerHull.end());
    baseDescriptor start;
    estimateBaseParameters(points, start);
    for (baseParameterSet* set : {&upperParameters, &lowerParameters})
    {
        set->param3.V() = start.backWidth;
        set->param1.V() = start.heelLength;
        set->param0.V() = start.sideLength;
        set->param2.V() = start.backY;
    }
}

void virtualBaseComputation::estimateBaseParameters(const std::vector<P3>& points, baseDescriptor& result)
{
    float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
    for (const P3& p : points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    result.backWidth = maxX - minX;
    result.backY = minY - 2.0f;
    result.heelLength = 0.25f * (maxY - minY);
    result.sideLength = 0.75f * (maxY - minY);
}

void virtualBaseComputation::fitHeight(float& h) const
{
    float a = -FLT_MAX;
    for (const polylineDescriptor* outline : {currentUpperOutline, currentLowerOutline})
        if (outline)
            for (const auto& cp : outline->controlPoints)
                a = std::max(a, std::fabs(cp.position.y));
    float lowerBound = std::max(baseLimits.heightReference, baseLimits.overallHeightMinimum);
    if (a > -FLT_MAX)
        lowerBound = std::max(lowerBound, 2.0f * a + 5.0f);
    h = std::min(std::max(h, lowerBound), baseLimits.overallHeightMaximum);
}

void virtualBaseComputation::fitOverallHeight()
{
    float h = overallHeight.V();
    fitHeight(h);
    if (h != overallHeight.V() || std::isnan(h) || std::isnan(overallHeight.V()))
        overallHeight.V() = h;
}

void virtualBaseComputation::refreshHeightArrows()
{
    const float half = 0.5f * overallHeight.cV();
    const M4 m = baseFrame.getTranspose();
    if (!upperArrowMoved)
    {
        P3 direction = m * P3(0, 0, 1);
        direction.normalize();
        upperHeightArrow->init(m * P3(0, 0, half), direction, HEIGHT_ARROW_LENGTH);
    }
    if (!lowerArrowMoved)
    {
        P3 direction = m * P3(0, 0, -1);
        direction.normalize();
        lowerHeightArrow->init(m * P3(0, 0, -half), direction, HEIGHT_ARROW_LENGTH);
    }
    upperArrowMoved = lowerArrowMoved = false;
}

void virtualBaseComputation::loadShapeModifier(virtualBaseShapeModifier& modifier, const baseDescriptor& descriptor)
{
    modifier.baseFrame = baseFrame;
    modifier.markerRadius.V() = 2.0f;
    modifier.setFromDescriptor(descriptor, NO_CURRENT_CORNER);
    modifier.visible = true;
    modifier.enabled = true;
}

int virtualBaseComputation::buildBase(baseType type, bool containment, bool flat)
{
    checkContainment = containment;
    const int result = isStyle(type) ? buildStyle(type, flat) : 0;
    checkContainment = false;
    checkBaseModifierGUI(type);
    return result;
}

void virtualBaseComputation::rebuildBase()
{
    buildBase(currentType, false, true);
}

void virtualBaseComputation::rebuildBasePreview()
{
    const bool initialised = baseInitialised;
    baseInitialised = false;
    buildBase(currentType, false, false);
    baseInitialised = initialised;
}

void virtualBaseComputation::computeBase()
{
    std::vector<P3> points;
    std::vector<unsigned> faces;
    upperWork.clone(&upperBase);
    lowerWork.clone(&lowerBase);
    applyUpperBaseProfile(upperWork);
    boundaryOf(upperWork, points, faces);
    loadBorder(*this, points, std::vector<unsigned>(points.size(), 0u), faces,
               currentUpperOutline ? *currentUpperOutline : upperOutline, upperBase,
               currentUpperBorder ? *currentUpperBorder : *upperBorderModifier, 0);
    applyLowerBaseProfile(lowerWork);
    boundaryOf(lowerWork, points, faces);
    loadBorder(*this, points, std::vector<unsigned>(points.size(), 0u), faces,
               currentLowerOutline ? *currentLowerOutline : lowerOutline, lowerBase,
               currentLowerBorder ? *currentLowerBorder : *lowerBorderModifier, 0);
    checkContainment = false;
    buildStyle(currentType, false);
    checkContainment = false;
    checkBaseModifierGUI(currentType);
}

bool virtualBaseComputation::restoreState(const virtualBaseComputationCurrentState& state)
{
    upperParameters.param3.V() = state.param3;
    upperParameters.param1.V() = state.param1;
    upperParameters.param0.V() = state.upperParam0;
    upperParameters.param2.V() = state.param2;
    lowerParameters.param3.V() = state.param3;
    lowerParameters.param1.V() = state.param1;
    lowerParameters.param0.V() = state.lowerParam0;
    lowerParameters.param2.V() = state.param2;
    overallHeight.V() = state.overallHeight;
    upperHull = state.upperHull;
    lowerHull = state.lowerHull;
    if (currentUpperOutline)
        setOutlinePoints(state.upperOutlinePoints, state.upperOutlineIndices, *currentUpperOutline);
    if (currentLowerOutline)
        setOutlinePoints(state.lowerOutlinePoints, state.lowerOutlineIndices, *currentLowerOutline);
    const bool outline = autoOutline, profile = autoProfile;
    autoOutline = autoProfile = false;
    buildBase(baseType(state.type), false, false);
    autoOutline = outline;
    autoProfile = profile;
    return true;
}

void virtualBaseComputation::buildUpperArchProfileKept(editMeshNode& node, const std::vector<P3>& points,
                                                       const std::vector<unsigned>& faces, std::vector<P3>& rimPoints,
                                                       std::vector<unsigned>& rimFaces, std::vector<unsigned>& rimLoop,
                                                       std::vector<unsigned>& pointMap)
{
    buildArchProfile(node, points, faces, P3(0, 0, -1), rimPoints, rimFaces, "up", rimLoop, pointMap);
}

void virtualBaseComputation::buildLowerArchProfileKept(editMeshNode& node, const std::vector<P3>& points,
                                                       const std::vector<unsigned>& faces, std::vector<P3>& rimPoints,
                                                       std::vector<unsigned>& rimFaces, std::vector<unsigned>& rimLoop,
                                                       std::vector<unsigned>& pointMap)
{
    buildArchProfile(node, points, faces, P3(0, 0, 1), rimPoints, rimFaces, "down", rimLoop, pointMap);
}

void virtualBaseComputation::buildUpperArchProfile(editMeshNode& node, const std::vector<P3>& points,
                                                   const std::vector<unsigned>& faces)
{
    std::vector<P3> rimPoints;
    std::vector<unsigned> rimFaces, rimLoop, pointMap;
    buildUpperArchProfileKept(node, points, faces, rimPoints, rimFaces, rimLoop, pointMap);
}

void virtualBaseComputation::buildLowerArchProfile(editMeshNode& node, const std::vector<P3>& points,
                                                   const std::vector<unsigned>& faces)
{
    std::vector<P3> rimPoints;
    std::vector<unsigned> rimFaces, rimLoop, pointMap;
    buildLowerArchProfileKept(node, points, faces, rimPoints, rimFaces, rimLoop, pointMap);
}

} // namespace ORTHOENGINE
} // namespace RIR
