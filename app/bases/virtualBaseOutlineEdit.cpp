// The outline edits of the shape modifiers: a moved corner or handle turned into new dimensions of
// the arch's parameter set, accepted only when both bases stay acceptable.
#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"
#include "engine/editing/modifiers/planarGeometry.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

// The dimensions of a parameter set, param0 to param3; which of them a corner sets.
struct outlineValues
{
    float value[4] = {0, 0, 0, 0};
    bool set[4] = {false, false, false, false};
    void put(int i, float v)
    {
        value[i] = v;
        set[i] = true;
    }
};

SYSTEM::field<float>& dimension(baseParameterSet& s, int i)
{
    SYSTEM::field<float>* all[4] = {&s.param0, &s.param1, &s.param2, &s.param3};
    return *all[i];
}

void writeValues(const outlineValues& v, baseParameterSet& s)
{
    for (int i = 0; i < 4; ++i)
        if (v.set[i])
            dimension(s, i).V() = v.value[i];
}

// Where the line through a along (dx, dy) meets the line y = level; false when they run parallel.
bool meetLevel(const P3& a, float dx, float dy, float level, P3& out)
{
    if (std::fabs(dy) < 1e-12f)
        return false;
    const float t = (level - a.y) / dy;
    out = P3(a.x + t * dx, level, 0);
    return true;
}

// Where the line through a along (1, 0) turned by angle degrees meets y = level.
bool meetLevelAt(const P3& a, float dirX, float angle, float level, P3& out)
{
    float dx = 0, dy = 0;
    MESH::EDITING::UTILS::get2DRotatedVector(dirX, 0, angle, dx, dy);
    return meetLevel(a, dx, dy, level, out);
}

// The apex moved: every profile corner goes along its outward bisector by the apex's forward step.
bool valuesFromApex(const std::vector<P3>& c, const std::vector<P3>& profile, outlineValues& v)
{
    const size_t n = profile.size();
    if (n < 7)
        return false;
    const float d = c[0].y - profile[0].y;
    std::vector<P3> moved(profile);
    for (size_t i = 0; i < n; ++i)
    {
        P3 toPrev = profile[(i + n - 1) % n] - profile[i];
        P3 toNext = profile[(i + 1) % n] - profile[i];
        toPrev.normalize();
        toNext.normalize();
        P3 b = toPrev + toNext;
        b.normalize();
        moved[i] = profile[i] - b * d;
    }
    v.put(0, std::fabs(moved[2].y - moved[1].y));
    v.put(1, std::fabs(moved[3].y - moved[2].y));
    v.put(2, moved[3].y);
    v.put(3, 2 * std::fabs(moved[3].x));
    return true;
}

// The k table: the dimensions corner k's position gives, the corners c in the base frame.
bool valuesFromCorner(unsigned k, const std::vector<P3>& c, const baseDescriptor& d, outlineValues& v)
{
    P3 g1, g;
    switch (k)
    {
    case 0:
        return valuesFromApex(c, d.profile, v);
    case 1:
        v.put(0, std::fabs(c[2].y - c[1].y));
        if (!meetLevelAt(c[1], -1, -d.sideAngle, c[2].y, g1) || !meetLevelAt(g1, 1, -d.heelAngle, c[3].y, g))
            return false;
        v.put(3, 2 * std::fabs(g.x));
        return true;
    case 2:
        v.put(1, std::fabs(c[3].y - c[2].y));
        v.put(0, std::fabs(c[2].y - c[1].y));
        if (!meetLevelAt(c[2], 1, -d.heelAngle, c[3].y, g))
            return false;
        v.put(3, 2 * std::fabs(g.x));
        return true;
    case 3:
    case 4:
        v.put(3, 2 * std::fabs(c[k].x));
        v.put(2, c[k].y);
        return true;
    case 5:
        v.put(1, std::fabs(c[4].y - c[5].y));
        v.put(0, std::fabs(c[5].y - c[6].y));
        if (!meetLevelAt(c[5], -1, d.heelAngle, c[4].y, g))
            return false;
        v.put(3, 2 * std::fabs(g.x));
        return true;
    case 6:
        v.put(0, std::fabs(c[5].y - c[6].y));
        if (!meetLevelAt(c[6], 1, d.sideAngle, c[5].y, g1) || !meetLevelAt(g1, 1, d.heelAngle, c[4].y, g))
            return false;
        v.put(3, 2 * std::fabs(g.x));
        return true;
    default:
        return false;
    }
}

// The start dimensions an edit is checked from, with the given angles.
void startDimensions(const baseDescriptor& angles, baseDescriptor& out)
{
    out.backWidth = 100;
    out.backY = -20;
    out.heelLength = 20;
    out.sideLength = 60;
    out.planeOffset = 0;
    out.baseOffset = 35;
    out.profile.clear();
    out.frontAngle = angles.frontAngle;
    out.sideAngle = angles.sideAngle;
    out.heelAngle = angles.heelAngle;
}

// The corner a handle governs; -1 for an unknown handle.
int cornerOfHandle(int h)
{
    if (h >= 0 && h <= 5)
        return h + 1;
    if (h == 6)
        return 3;
    if (h == 7)
        return 4;
    return -1;
}

bool isFixedCorner(const virtualBaseShapeModifier& shape, unsigned k)
{
    return std::find(shape.fixedCorners.begin(), shape.fixedCorners.end(), int(k)) != shape.fixedCorners.end();
}
} // namespace

void virtualBaseComputation::onUpperOutlineDrag() { onOutlineDrag(true); }
void virtualBaseComputation::onLowerOutlineDrag() { onOutlineDrag(false); }
void virtualBaseComputation::onUpperOutlineArrowDrag() { onOutlineArrowDrag(true); }
void virtualBaseComputation::onLowerOutlineArrowDrag() { onOutlineArrowDrag(false); }
bool virtualBaseComputation::tryUpperOutlineEdit(bool cornerFit) { return tryOutlineEdit(true, cornerFit); }
bool virtualBaseComputation::tryLowerOutlineEdit(bool cornerFit) { return tryOutlineEdit(false, cornerFit); }

bool virtualBaseComputation::fitUpperOutlinePoint(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                                  polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                                  editMeshNode& work, baseParameterSet& set,
                                                  virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    return fitOutlinePoint(true, hull, descriptor, outline, border, work, set, shape, dryRun, adjustProfile);
}

bool virtualBaseComputation::fitLowerOutlinePoint(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                                  polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                                  editMeshNode& work, baseParameterSet& set,
                                                  virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    return fitOutlinePoint(false, hull, descriptor, outline, border, work, set, shape, dryRun, adjustProfile);
}

bool virtualBaseComputation::fitUpperOutlineArrow(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                                  polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                                  editMeshNode& work, baseParameterSet& set,
                                                  virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    return fitOutlineArrow(true, hull, descriptor, outline, border, work, set, shape, dryRun, adjustProfile);
}

bool virtualBaseComputation::fitLowerOutlineArrow(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                                  polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                                  editMeshNode& work, baseParameterSet& set,
                                                  virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    return fitOutlineArrow(false, hull, descriptor, outline, border, work, set, shape, dryRun, adjustProfile);
}

bool virtualBaseComputation::validateUpperBase(baseParameterSet& set, baseDescriptor& descriptor)
{
    return validateBase(true, set, descriptor);
}

bool virtualBaseComputation::validateLowerBase(baseParameterSet& set, baseDescriptor& descriptor)
{
    return validateBase(false, set, descriptor);
}

bool virtualBaseComputation::validateBase(bool upper, baseParameterSet& set, baseDescriptor& descriptor)
{
    editMeshNode scratch;
    if (upper)
    {
        copyUpperParameters(set, descriptor);
        buildUpperOutlineNode(*this, descriptor, &scratch);
    }
    else
    {
        copyLowerParameters(set, descriptor);
        buildLowerOutlineNode(*this, descriptor, &scratch);
    }
    // Each outline is tested against both arches' hull points.
    std::vector<P3> points(upperHull);
    points.insert(points.end(), lowerHull.begin(), lowerHull.end());
    return upper ? isUpperOutlineAcceptable(descriptor, points) : isLowerOutlineAcceptable(descriptor, points);
}

bool virtualBaseComputation::fitOutlinePoint(bool upper, const std::vector<P3>& hull, baseDescriptor& descriptor,
                                             polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                             editMeshNode& work, baseParameterSet& set,
                                             virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    const unsigned k = shape.shape.currentControlPoint.cV();
    if (k >= unsigned(virtualBaseShapeModifier::CORNER_COUNT) ||
        shape.shape.controlPoints.size() < size_t(virtualBaseShapeModifier::CORNER_COUNT))
        return false;
    // The modifier's frame is a pure rotation: its transpose takes the corners back into the base frame.
    const MATH::matrix4<float> toBase = shape.baseFrame.getTranspose();
    std::vector<P3> corners;
    for (const auto& cp : shape.shape.controlPoints)
        corners.push_back(cp.position * toBase);
    outlineValues values;
    if (!valuesFromCorner(k, corners, descriptor, values))
        return false;

    baseParameterSet trialSet;
    copyParameterValues(set, trialSet);
    writeValues(values, trialSet);
    upBaseDescriptor trialUp;
    downBaseDescriptor trialDown;
    baseDescriptor& trial = upper ? static_cast<baseDescriptor&>(trialUp) : trialDown;
    trial = descriptor;
    if (!validateBase(upper, trialSet, trial))
    {
        if (!dryRun)
            shape.setFromDescriptorProfile(descriptor, k);
        return false;
    }
    writeValues(values, set);
    if (adjustProfile && (k == 3 || k == 4) && descriptor.profile.size() > 3)
        descriptor.profile[3].y = values.value[2];
    if (adjustProfile && k == 0 && !descriptor.profile.empty())
        descriptor.profile[0].x = descriptor.profile[0].z = 0;
    if (dryRun)
        return true;
    if (k == 0)
        shape.shape.controlPoints[0].position.x = shape.shape.controlPoints[0].position.z = 0;
    if (upper)
        buildUpperProfile(hull, descriptor, outline, border, work, true, true);
    else
        buildLowerProfile(hull, descriptor, outline, border, work, true, true);
    shape.setFromDescriptor(descriptor, k);
    return true;
}

bool virtualBaseComputation::fitOutlineArrow(bool upper, const std::vector<P3>& hull, baseDescriptor& descriptor,
                                             polylineDescriptor& outline, virtualBaseBorderModifier& border,
                                             editMeshNode& work, baseParameterSet& set,
                                             virtualBaseShapeModifier& shape, bool dryRun, bool adjustProfile)
{
    const int h = shape.currentHandle.cV();
    const int corner = cornerOfHandle(h);
    if (corner < 0 || !shape.handles[h] ||
        shape.shape.controlPoints.size() < size_t(virtualBaseShapeModifier::CORNER_COUNT))
        return false;
    const unsigned kept = shape.shape.currentControlPoint.cV();
    const P3 keptPosition = shape.shape.controlPoints[size_t(corner)].position;
    shape.shape.currentControlPoint.V() = unsigned(corner);
    shape.shape.controlPoints[size_t(corner)].position = shape.handles[h]->getOrigin();
    const bool fitted = fitOutlinePoint(upper, hull, descriptor, outline, border, work, set, shape, dryRun,
                                        adjustProfile);
    if (dryRun)
    {
        shape.shape.controlPoints[size_t(corner)].position = keptPosition;
        shape.shape.currentControlPoint.V() = kept;
    }
    return fitted;
}

bool virtualBaseComputation::tryOutlineEdit(bool upper, bool cornerFit)
{
    baseDescriptor* edited = upper ? currentUpperDescriptor : currentLowerDescriptor;
    baseDescriptor* other = upper ? currentLowerDescriptor : currentUpperDescriptor;
    virtualBaseShapeModifier* shape = upper ? currentUpperShape : currentLowerShape;
    polylineDescriptor* outline = upper ? currentUpperOutline : currentLowerOutline;
    virtualBaseBorderModifier* border = upper ? currentUpperBorder : currentLowerBorder;
    editMeshNode* work = upper ? currentUpperWork : currentLowerWork;
    if (!edited || !other || !shape || !outline || !border || !work)
        return false;
    baseParameterSet& editedSet = upper ? upperParameters : lowerParameters;
    baseParameterSet& otherSet = upper ? lowerParameters : upperParameters;

    upBaseDescriptor trialUp, checkUp, otherUp;
    downBaseDescriptor trialDown, checkDown, otherDown;
    baseDescriptor& trial = upper ? static_cast<baseDescriptor&>(trialUp) : trialDown;
    trial = *edited;
    baseParameterSet trialSet;
    copyParameterValues(editedSet, trialSet);
    const std::vector<P3>& hull = upper ? upperHull : lowerHull;
    const bool fitted = cornerFit ? fitOutlinePoint(upper, hull, trial, *outline, *border, *work, trialSet, *shape,
                                                    true, true)
                                  : fitOutlineArrow(upper, hull, trial, *outline, *border, *work, trialSet, *shape,
                                                    true, true);
    if (!fitted)
        return false;
    baseDescriptor& check = upper ? static_cast<baseDescriptor&>(checkUp) : checkDown;
    startDimensions(trial, check);
    if (!validateBase(upper, trialSet, check))
        return false;

    baseParameterSet otherTrial;
    copyParameterValues(trialSet, otherTrial);
    otherTrial.aboFlag.V() = false;
    otherTrial.param4.V() = -trialSet.param4.cV();
    if (!symmetrical.cV())
        otherTrial.param0.V() = otherSet.param0.cV();
    baseDescriptor& otherCheck = upper ? static_cast<baseDescriptor&>(otherDown) : otherUp;
    startDimensions(*other, otherCheck);
    return validateBase(!upper, otherTrial, otherCheck);
}

void virtualBaseComputation::carryOutlineEdit(bool fromUpper)
{
    const baseParameterSet& from = fromUpper ? upperParameters : lowerParameters;
    baseParameterSet& to = fromUpper ? lowerParameters : upperParameters;
    to.param3.V() = from.param3.cV();
    to.param1.V() = from.param1.cV();
    if (symmetrical.cV())
        to.param0.V() = from.param0.cV();
    to.param2.V() = from.param2.cV();
    if (fromUpper)
    {
        buildLowerProfile(lowerHull, *currentLowerDescriptor, *currentLowerOutline, *currentLowerBorder,
                          *currentLowerWork, true, true);
        loadShapeModifier(*currentLowerShape, *currentLowerDescriptor);
    }
    else
    {
        buildUpperProfile(upperHull, *currentUpperDescriptor, *currentUpperOutline, *currentUpperBorder,
                          *currentUpperWork, true, true);
        loadShapeModifier(*currentUpperShape, *currentUpperDescriptor);
    }
}

bool virtualBaseComputation::outlineEditReady() const
{
    return currentUpperDescriptor && currentLowerDescriptor && currentUpperOutline && currentLowerOutline &&
           currentUpperBorder && currentLowerBorder && currentUpperWork && currentLowerWork && currentUpperShape &&
           currentLowerShape;
}

void virtualBaseComputation::onOutlineDrag(bool upper)
{
    virtualBaseShapeModifier* shape = upper ? currentUpperShape : currentLowerShape;
    if (!outlineEditReady())
        return;
    const unsigned k = shape->shape.currentControlPoint.cV();
    if (isFixedCorner(*shape, k) || shape->dragStepCount.cV() <= 0)
        return;
    if (!tryOutlineEdit(upper, true))
    {
        shape->restoreCorner(int(k));
        return;
    }
    if (upper)
        fitOutlinePoint(true, upperHull, *currentUpperDescriptor, *currentUpperOutline, *currentUpperBorder,
                        *currentUpperWork, upperParameters, *shape, false, true);
    else
        fitOutlinePoint(false, lowerHull, *currentLowerDescriptor, *currentLowerOutline, *currentLowerBorder,
                        *currentLowerWork, lowerParameters, *shape, false, true);
    carryOutlineEdit(upper);
}

void virtualBaseComputation::onOutlineArrowDrag(bool upper)
{
    virtualBaseShapeModifier* shape = upper ? currentUpperShape : currentLowerShape;
    if (!outlineEditReady())
        return;
    const int h = shape->currentHandle.cV();
    if (h == -1)
        return;
    if (!tryOutlineEdit(upper, false))
    {
        shape->restoreHandle(h);
        return;
    }
    if (upper)
        fitOutlineArrow(true, upperHull, *currentUpperDescriptor, *currentUpperOutline, *currentUpperBorder,
                        *currentUpperWork, upperParameters, *shape, false, true);
    else
        fitOutlineArrow(false, lowerHull, *currentLowerDescriptor, *currentLowerOutline, *currentLowerBorder,
                        *currentLowerWork, lowerParameters, *shape, false, true);
    carryOutlineEdit(upper);
}

} // namespace ORTHOENGINE
} // namespace RIR
