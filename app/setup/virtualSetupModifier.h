// The run-time state of one arch in a set-up window (never stored): which layer is shown, the base
// layer (layer 0, the teeth's starting position), the gum work mesh and its editor. Layers 1 to n are
// those of the working virtual set-up the window gives it.
#pragma once

#include "app/setup/gIle.h"
#include "app/setup/vsLayerDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/field.h"

#include <array>
#include <cstdint>

class applicationInterface;
class toothSegmentationDescriptor;
class virtualSetupDescriptor;

class virtualSetupModifier
{
public:
    explicit virtualSetupModifier(std::int64_t arch);
    virtualSetupModifier(const virtualSetupModifier&) = delete;
    virtualSetupModifier& operator=(const virtualSetupModifier&) = delete;
    // Lets go of the gum and its editor first.
    virtual ~virtualSetupModifier();

    // 0: the base layer; n: layer n of the descriptor; null beyond its layers or without one.
    vsLayerDescriptor* getLayer(std::uint64_t n);
    const vsLayerDescriptor* getLayer(std::uint64_t n) const;
    // 1 while the arch's segmentation in the application's current model set is not complete (or
    // there is none), else the descriptor's layers plus the base layer.
    std::uint64_t getLayerCount() const;
    // Shows layer n: with a complete segmentation and at least one layer in the descriptor, each tooth
    // position's matrix in layer n goes to the gum editor (marking it).
    void setCurrentLayer(std::uint64_t n);
    // The arch's segmentation in the application's current model set, or null.
    const toothSegmentationDescriptor* currentSegmentation() const;

    // ---------------------------------------------------------------- movement between layers
    // (virtualSetupModifierStaging.cpp). Layers are numbered as getLayer numbers them; a layer that
    // does not exist measures nothing.
    using point3 = RIR::MATH::point3<float>;
    using globalManipulatorState = vsLayerDescriptor::globalManipulatorState;
    // The search never tests this count: a pair that needs more stages gets it, over its limits.
    static constexpr std::uint64_t MAX_STAGE_COUNT = 128;

    // Per tooth position whose crown has faces: how far the centre of the crown's box travels from
    // its placement in layer a to that in layer b (0 for the other positions); the largest distance,
    // and the mean over the teeth with faces (0 without any).
    void computeLayerMovement(std::uint64_t a, std::uint64_t b, const toothSegmentationDescriptor& segmentation,
                              std::array<float, vsLayerDescriptor::TOOTH_COUNT>& distances, float& average,
                              float& maximum) const;
    // Raises each axis of maxRotation (degrees) and maxTranslation to the step from a to b in their
    // Euler forms (XYZ about and along each state's own cube); components below FLT_EPSILON count as 0.
    static void accumulateStageStep(const globalManipulatorState& a, const globalManipulatorState& b,
                                    point3& maxRotation, point3& maxTranslation);
    // The largest per-stage rotation and translation of any tooth when the pair (from, to) is split
    // into n stages (n at least 1), read about each tooth's local origin and rounded up to three
    // decimals; toothMaxMovement is the largest crown travel divided by n.
    void computeLayerTransition(std::uint64_t from, std::uint64_t to, std::uint64_t n,
                                const toothSegmentationDescriptor& segmentation, point3& maxRotation,
                                point3& maxTranslation, float& toothMaxMovement) const;
    // A tooth's placement at u between two layer matrices: turned about its crown's box centre c by the
    // spherical blend of both rotations while that centre moves on the straight line between its two
    // placements.
    static RIR::MATH::matrix4<float> interpolatePlacement(const point3& c, const RIR::MATH::matrix4<float>& a,
                                                          const RIR::MATH::matrix4<float>& b, float u);
    // The fraction of the way stage f of n reaches, exactly 1 at the last.
    static float stageFraction(std::uint64_t f, std::uint64_t n);
    // The per-stage limits of a layer (degrees, then millimetres); false, both untouched, without it.
    bool getStageLimits(std::uint64_t layer, point3& rotationLimits, point3& translationLimits) const;
    // The fewest stages, 1 to 127, that keep every tooth within the limits (a value equal to its limit
    // passes, NaN fails); MAX_STAGE_COUNT when none does.
    std::uint64_t findStageCount(std::uint64_t from, std::uint64_t to, const point3& rotationLimits,
                                 const point3& translationLimits,
                                 const toothSegmentationDescriptor& segmentation) const;
    // The same with the limits of layer to, which govern the pair.
    std::uint64_t findStageCount(std::uint64_t from, std::uint64_t to,
                                 const toothSegmentationDescriptor& segmentation) const;
    // Whether layer to places other attachments or brackets than layer from on a tooth that neither
    // extracts; the base layer carries none.
    bool layerItemsDiffer(std::uint64_t from, std::uint64_t to, const toothSegmentationDescriptor& segmentation) const;

    applicationInterface* application = nullptr;
    RIR::SYSTEM::field<bool> treeFlag{true};
    // The working set-up of the arch; not owned.
    virtualSetupDescriptor* descriptor = nullptr;
    vsLayerDescriptor baseLayer;
    RIR::MESH::EDITING::editMeshNode workMesh;
    std::uint64_t currentLayer = 0;
    std::int64_t arch;
    gIle gingivaEditor;

private:
    bool hasCompleteSegmentation() const;
};
