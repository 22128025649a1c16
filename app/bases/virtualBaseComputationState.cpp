// The step's side of the base object: its reset, the snapshot its undo stack keeps, the drags of the
// border modifiers' arrows and the open-mouth transforms of the finished bases.
#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/meshEditingUtils.h"

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
using MESH::EDITING::MANIPULATOR::arrowManipulator;
using MESH::EDITING::MODIFIER::polylineDescriptor;

// The distance a border point keeps from the overall height's half.
const float HEIGHT_MARGIN = 5.0f;

void copyOutline(const polylineDescriptor* outline, std::vector<P3>& points, std::vector<unsigned int>& faces)
{
    points.clear();
    faces.clear();
    if (!outline)
        return;
    for (const auto& cp : outline->controlPoints)
    {
        points.push_back(cp.position);
        faces.push_back(cp.face);
    }
}
} // namespace

void virtualBaseComputation::reset()
{
    upperArch = nullptr;
    lowerArch = nullptr;
    upperBase.clear();
    lowerBase.clear();
    upperShapeModifier->clear();
    lowerShapeModifier->clear();
    upperBorderModifier->clear();
    lowerBorderModifier->clear();
    upperBorderModifier->borderDirection = P3(0, -1, 0);
    lowerBorderModifier->borderDirection = P3(0, 1, 0);
    baseFrame = defaultBaseFrame();
    overallHeight.V() = 70.0f;
    upperHeightArrow->enabled = true;
    lowerHeightArrow->enabled = true;
    baseInitialised = false;
    baseLimits.resetOutlineRanges();
}

void virtualBaseComputation::getCurrentState(virtualBaseComputationCurrentState& state) const
{
    state.type = currentType;
    state.upperHull = upperHull;
    state.lowerHull = lowerHull;
    copyOutline(currentUpperOutline, state.upperOutlinePoints, state.upperOutlineIndices);
    copyOutline(currentLowerOutline, state.lowerOutlinePoints, state.lowerOutlineIndices);
    state.overallHeight = overallHeight.cV();
    state.param2 = upperParameters.param2.cV();
    state.param3 = upperParameters.param3.cV();
    state.param1 = upperParameters.param1.cV();
    state.upperParam0 = upperParameters.param0.cV();
    state.lowerParam0 = lowerParameters.param0.cV();
}

void virtualBaseComputation::onUpperArrowDrag()
{
    onArrowDrag({*upperBorderModifier, upperOutline, upperBase, 1.0f},
                {*lowerBorderModifier, lowerOutline, lowerBase, -1.0f});
}

void virtualBaseComputation::onLowerArrowDrag()
{
    onArrowDrag({*lowerBorderModifier, lowerOutline, lowerBase, -1.0f},
                {*upperBorderModifier, upperOutline, upperBase, 1.0f});
}

bool virtualBaseComputation::staysWithinHeight(const arrowSide& side, const P3& offset) const
{
    const float limit = overallHeight.cV() * 0.5f - HEIGHT_MARGIN;
    for (const auto& cp : side.outline.controlPoints)
        if (side.sign * (cp.position + offset).y > limit)
            return false;
    return true;
}

void virtualBaseComputation::onArrowDrag(const arrowSide& dragged, const arrowSide& other)
{
    const int index = dragged.border.currentArrow.cV();
    if (index < 0 || index >= virtualBaseBorderModifier::ARROW_COUNT)
        return;
    arrowManipulator& arrow = *dragged.border.arrows[index];
    const P3 d = arrow.lastTranslation.cV();
    const bool both = symmetrical.cV();
    if (!staysWithinHeight(dragged, d) || (both && !staysWithinHeight(other, -d)))
    {
        // The arrow has already taken the step: take it back.
        arrow.init(arrow.getOrigin() - d, arrow.getNormalizedDirection(), arrow.getLength());
        return;
    }
    if (both)
        shiftSide(other, -d, -1);
    shiftSide(dragged, d, index);
}

void virtualBaseComputation::shiftSide(const arrowSide& side, const P3& offset, int skipped)
{
    side.base.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(side.base, loop);
    for (unsigned v : loop)
        side.base.vPos(v) += P3(0, 0, offset.y);
    side.base.deselectAllFaces();
    side.base.invalidateRenderData();

    side.border.clear();
    for (auto& cp : side.outline.controlPoints)
        cp.position += offset;
    side.border.set(&side.outline);
    for (int i = 0; i < virtualBaseBorderModifier::ARROW_COUNT; ++i)
    {
        arrowManipulator& a = *side.border.arrows[i];
        if (i != skipped)
            a.init(a.getOrigin() + offset, a.getNormalizedDirection(), a.getLength());
    }
}

void virtualBaseComputation::computeBaseMatrices(float a, float b, float d, M4& upper, M4& lower)
{
    upper = M4().setTranslate(0, -b, -a) * M4().setRotateDeg(180.0f, 0.0f, 0.0f, 1.0f) *
            M4().setRotateDeg(180.0f, 0.0f, 1.0f, 0.0f) * M4().setTranslate(0, 0, -10);
    lower = M4().setTranslate(0, -d, -a) * M4().setTranslate(0, 0, 10);
}

} // namespace ORTHOENGINE
} // namespace RIR
