#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

using matrix4 = virtualSetupModifier::matrix4;
using point3 = virtualSetupModifier::point3;
using globalManipulatorState = virtualSetupModifier::globalManipulatorState;
using RIR::MESH::EDITING::editMeshNode;

// The crown of a tooth position when it has faces.
editMeshNode* crownWithFaces(const toothSegmentationDescriptor& segmentation, unsigned position)
{
    editMeshNode* crown = segmentation.teeth.getModel(position);
    return crown && crown->fn() > 0 ? crown : nullptr;
}

point3 crownCentre(editMeshNode& crown)
{
    return crown.computedBoundingBoxRef(false).getCenter();
}

// The states are single-precision cubes placed up to some 50 mm out, so a turn or move of exactly the
// limit reads a little over it: up to about 2e-4 degrees (the angles come from the corners of a unit
// cube) and 2e-5 mm. An excess that small is noise, not movement; both allowances stay far below
// the thousandth the measure keeps, so 0.3001 still counts as 0.301.
const float ROTATION_NOISE_IN_THOUSANDTHS = 0.5f;
const float TRANSLATION_NOISE_IN_THOUSANDTHS = 0.05f;

// Up to the next thousandth in single precision, so that a measured 0.3 stays 0.3.
void roundUpToThousandths(point3& p, float noiseInThousandths)
{
    for (int k = 0; k < 3; ++k)
        p[k] = std::ceil(p[k] * 1000.0f - noiseInThousandths) / 1000.0f;
}

// Each component at most its limit; a NaN does not compare and fails.
bool withinLimits(const point3& value, const point3& limit)
{
    return value.x <= limit.x && value.y <= limit.y && value.z <= limit.z;
}

} // namespace

void virtualSetupModifier::computeLayerMovement(std::uint64_t a, std::uint64_t b,
                                                const toothSegmentationDescriptor& segmentation,
                                                std::array<float, vsLayerDescriptor::TOOTH_COUNT>& distances,
                                                float& average, float& maximum) const
{
    average = 0.0f;
    maximum = 0.0f;
    distances.fill(0.0f);
    const vsLayerDescriptor* layerA = getLayer(a);
    const vsLayerDescriptor* layerB = getLayer(b);
    if (!layerA || !layerB)
        return;
    unsigned counted = 0;
    for (unsigned i = 0; i < vsLayerDescriptor::TOOTH_COUNT; ++i)
    {
        editMeshNode* crown = crownWithFaces(segmentation, i);
        if (!crown)
            continue;
        const point3 c = crownCentre(*crown);
        const float d = (c * layerB->getToothMatrix(i) - c * layerA->getToothMatrix(i)).length();
        distances[i] = d;
        average += d;
        maximum = std::max(maximum, d);
        ++counted;
    }
    if (counted)
        average /= float(counted);
}

void virtualSetupModifier::updateMaxToothStep(const globalManipulatorState& a,
                                              const globalManipulatorState& b, point3& maxRotation,
                                              point3& maxTranslation)
{
    using RIR::MESH::EDITING::MANIPULATOR::EULER_XYZ;
    point3 rotationA, translationA, rotationB, translationB;
    a.getCurrentEulerTransform(EULER_XYZ, rotationA, translationA, true, true);
    b.getCurrentEulerTransform(EULER_XYZ, rotationB, translationB, true, true);
    for (point3* p : {&rotationA, &translationA, &rotationB, &translationB})
        p->setComponentsToZeroIfLessThanEpsilon(FLT_EPSILON);
    for (int k = 0; k < 3; ++k)
    {
        maxRotation[k] = std::max(maxRotation[k], std::fabs(rotationB[k] - rotationA[k]));
        maxTranslation[k] = std::max(maxTranslation[k], std::fabs(translationB[k] - translationA[k]));
    }
}

matrix4 virtualSetupModifier::interpolatePlacement(const point3& c, const matrix4& a, const matrix4& b, float u)
{
    // A tooth that stays keeps its placement to the bit: through the rotation's round trip it would drift by
    // a rounding, and the gum and its neighbours, placed by the same matrix, would no longer meet it exactly.
    if (a == b)
        return a;
    const matrix4 R = matrix4::interpolateRotationMatricex(a, b, u).toMatrix4();
    const point3 K = point3::interpolate(c * a, c * b, u);
    matrix4 toCentre, fromCentre;
    toCentre.setTranslate(-c);
    fromCentre.setTranslate(K);
    return toCentre * R * fromCentre;
}

float virtualSetupModifier::stageFraction(std::uint64_t f, std::uint64_t n)
{
    return f == n ? 1.0f : (1.0f / float(n)) * float(f);
}

void virtualSetupModifier::computeLayerTransition(std::uint64_t from, std::uint64_t to, std::uint64_t n,
                                                  const toothSegmentationDescriptor& segmentation,
                                                  point3& maxRotation, point3& maxTranslation,
                                                  float& toothMaxMovement) const
{
    maxRotation = point3(0.0f, 0.0f, 0.0f);
    maxTranslation = point3(0.0f, 0.0f, 0.0f);
    toothMaxMovement = 0.0f;
    const vsLayerDescriptor* layerFrom = getLayer(from);
    const vsLayerDescriptor* layerTo = getLayer(to);
    if (!layerFrom || !layerTo || n == 0)
        return;
    std::array<float, vsLayerDescriptor::TOOTH_COUNT> distances;
    float average = 0.0f, largest = 0.0f;
    computeLayerMovement(from, to, segmentation, distances, average, largest);
    toothMaxMovement = largest / float(n);

    const std::size_t teeth = std::min<std::size_t>(segmentation.toothIds.size(), vsLayerDescriptor::TOOTH_COUNT);
    for (unsigned i = 0; i < teeth; ++i)
    {
        editMeshNode* crown = crownWithFaces(segmentation, i);
        const int t = segmentation.toothIds[i];
        if (!crown || t < 0 || unsigned(t) >= segmentation.localOrigoStates.size())
            continue;
        globalManipulatorState origin = segmentation.localOrigoStates[unsigned(t)];
        origin.referenceShape = origin.manipShape;
        globalManipulatorState A = layerFrom->toothManipulatorState[i];
        globalManipulatorState B = layerTo->toothManipulatorState[i];
        A.setNewLocalOrigoState(origin);
        B.setNewLocalOrigoState(origin);

        // Every state is read about the local origin, as A and B are: an intermediate state starts on
        // the origin's cube and takes the absolute placement between the two layers. Starting it on
        // the tooth as layer from placed it would mix two frames, and a tooth that layer from moved
        // and the pair turns would carry a jump into the last stage however many stages there are.
        const point3 c = crownCentre(*crown);
        const matrix4 Ma = layerFrom->getToothMatrix(i);
        const matrix4 Mb = layerTo->getToothMatrix(i);
        globalManipulatorState previous = A;
        for (std::uint64_t f = 1; f <= n; ++f)
        {
            const float u = stageFraction(f, n);
            globalManipulatorState next = B;
            if (u != 1.0f)
            {
                next.referenceShape = A.referenceShape;
                next.manipShape = A.referenceShape;
                next.transform(interpolatePlacement(c, Ma, Mb, u));
            }
            updateMaxToothStep(previous, next, maxRotation, maxTranslation);
            previous = next;
        }
    }
    roundUpToThousandths(maxRotation, ROTATION_NOISE_IN_THOUSANDTHS);
    roundUpToThousandths(maxTranslation, TRANSLATION_NOISE_IN_THOUSANDTHS);
}

bool virtualSetupModifier::getStageLimits(std::uint64_t layer, point3& rotationLimits, point3& translationLimits) const
{
    const vsLayerDescriptor* limits = getLayer(layer);
    if (!limits)
        return false;
    const auto& v = limits->stageToothMovement;
    rotationLimits = point3(v[0].cV(), v[1].cV(), v[2].cV());
    translationLimits = point3(v[3].cV(), v[4].cV(), v[5].cV());
    return true;
}

std::uint64_t virtualSetupModifier::findStageCount(std::uint64_t from, std::uint64_t to, const point3& rotationLimits,
                                                   const point3& translationLimits,
                                                   const toothSegmentationDescriptor& segmentation) const
{
    for (std::uint64_t n = 1; n < MAX_STAGE_COUNT; ++n)
    {
        point3 rotation, translation;
        float movement = 0.0f;
        computeLayerTransition(from, to, n, segmentation, rotation, translation, movement);
        if (withinLimits(rotation, rotationLimits) && withinLimits(translation, translationLimits))
            return n;
    }
    return MAX_STAGE_COUNT;
}

std::uint64_t virtualSetupModifier::findStageCount(std::uint64_t from, std::uint64_t to,
                                                   const toothSegmentationDescriptor& segmentation) const
{
    point3 rotationLimits, translationLimits;
    if (!getStageLimits(to, rotationLimits, translationLimits))
        return MAX_STAGE_COUNT;
    return findStageCount(from, to, rotationLimits, translationLimits, segmentation);
}

bool virtualSetupModifier::layerItemsDiffer(std::uint64_t from, std::uint64_t to,
                                            const toothSegmentationDescriptor& segmentation) const
{
    const vsLayerDescriptor* layerTo = getLayer(to);
    if (!descriptor || !layerTo)
        return false;
    const vsLayerDescriptor* layerFrom = from == 0 ? nullptr : getLayer(from);
    return !(descriptor->sameAttachments(segmentation, layerFrom, *layerTo) &&
             descriptor->sameBrackets(segmentation, layerFrom, *layerTo));
}

globalManipulatorState virtualSetupModifier::resetToothToPreviousLayer(unsigned p)
{
    vsLayerDescriptor* current = currentLayer == 0 ? nullptr : getLayer(currentLayer);
    const vsLayerDescriptor* previous = current ? getLayer(currentLayer - 1) : nullptr;
    if (!previous || p >= vsLayerDescriptor::TOOTH_COUNT)
        return globalManipulatorState();
    globalManipulatorState& state = current->toothManipulatorState[p];
    const globalManipulatorState before = state;
    state.referenceShape = previous->toothManipulatorState[p].referenceShape;
    state.manipShape = previous->toothManipulatorState[p].manipShape;
    return before;
}

void virtualSetupModifier::resetLayerToPreviousLayer()
{
    for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
        resetToothToPreviousLayer(p);
}
