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
#include <functional>
#include <list>
#include <string>
#include <vector>

class applicationInterface;
class label3dDescriptor;
class timeLineDescriptor;
class toothSegmentationDescriptor;
class virtualSetupDescriptor;
struct timeLineStage;

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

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
    // Appends a reset layer captioned caption to the descriptor; answers its list position (0 the
    // first element, that is layer 1). NO_LAYER without a descriptor.
    static constexpr std::uint64_t NO_LAYER = ~std::uint64_t(0);
    std::uint64_t addLayer(const std::wstring& caption);
    // Removes and destroys list element k (layer k + 1); nothing when there is no such element.
    void removeLayer(std::uint64_t k);
    // Makes the arch ready to show: the gum editor reset and the work mesh emptied; without a complete
    // segmentation the work mesh becomes a copy of the arch's scan, else a working set-up without
    // layers gets one (text TEXT_NEW_LAYER); the last layer becomes current and the work mesh follows
    // the settings' display modes. Unless that layer is the base layer the gum editor prepares the
    // gum (the work mesh becoming the segmented gum); false when that fails.
    static const unsigned TEXT_NEW_LAYER = 465;
    bool init();

    // ---------------------------------------------------------------- movement between layers
    // (virtualSetupModifierStaging.cpp). Layers are numbered as getLayer numbers them; a layer that
    // does not exist measures nothing.
    using point3 = RIR::MATH::point3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;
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
    static void updateMaxToothStep(const globalManipulatorState& a, const globalManipulatorState& b,
                                   point3& maxRotation, point3& maxTranslation);
    // The largest per-stage rotation and translation of any tooth when the pair (from, to) is split
    // into n stages (n at least 1), read about each tooth's local origin and rounded up to three
    // decimals (an excess of single-precision noise not counted); toothMaxMovement is the largest
    // crown travel divided by n.
    void computeLayerTransition(std::uint64_t from, std::uint64_t to, std::uint64_t n,
                                const toothSegmentationDescriptor& segmentation, point3& maxRotation,
                                point3& maxTranslation, float& toothMaxMovement) const;
    // A tooth's placement at u between two layer matrices: turned about its crown's box centre c by the
    // spherical blend of both rotations while that centre moves on the straight line between its two
    // placements.
    static matrix4 interpolatePlacement(const point3& c, const matrix4& a, const matrix4& b, float u);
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
    // Tooth position p of the current layer takes its state in the layer before (the base layer
    // before layer 1); answers the state it had. On the base layer, for a layer that does not exist
    // or a position out of range nothing changes and an empty state is answered.
    globalManipulatorState resetToothToPreviousLayer(unsigned p);
    // The same for all 16 positions.
    void resetLayerToPreviousLayer();

    // ---------------------------------------------------------------- stage records and models
    // (virtualSetupModifierStages.cpp).
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    // Translation ids of the base layer stage's captions, upper and lower arch.
    static const unsigned TEXT_UPPER_ARCH = 145, TEXT_LOWER_ARCH = 146;
    // Makes the 3-D labels of one stage record on the stage's teeth, numbered by the stage number
    // ("T-" before it with withPrefix): the label editor's part.
    using stageLabelMaker = std::function<void(timeLineStage& record, const std::list<label3dDescriptor>& labels,
                                               std::int32_t stageNumber, bool withPrefix)>;
    // What buildStageModels needs besides the pair.
    struct stageBuild
    {
        // The stage counter shared by every pair of the arch: one more after each interpolated stage.
        std::int32_t* counter = nullptr;
        const toothSegmentationDescriptor* segmentation = nullptr;
        timeLineDescriptor* timeLine = nullptr;
        // Labels are made only with a maker and at least one label.
        const std::list<label3dDescriptor>* labels = nullptr;
        stageLabelMaker makeLabels;
        // The tooth-mesh flags of writeStageModel.
        bool separateTeeth = false;
        bool rootMeshes = false;
        // May be null.
        RIR::SYSTEM::callBack* progress = nullptr;
    };

    // Appends the stage records of the pair (from, to) to the time line, each with its arch model
    // written into a fresh "tlm_*.tmp" file of the application's scratch folder before the next is
    // made: the base layer's stage (first pair only), an item stage when the pair's items differ (the
    // teeth as layer from places them), then one record per stage, the last becoming layer to's
    // stage. The gum follows the teeth through the gum editor; currentLayer becomes to. False, the
    // remaining records not made, when a model file could not be named or written; the records made
    // keep their files for the time line's reset to delete.
    bool buildStageModels(std::uint64_t from, std::uint64_t to, const point3& rotationLimits,
                          const point3& translationLimits, const stageBuild& build);
    // Writes the arch model of the gum editor's work mesh as it stands (with separateTeeth also the
    // teeth of the layer, placed by the editor's matrices) to file as EM2 with vertex colours. What
    // the writer answers; false without a work mesh.
    bool writeStageModel(const std::string& file, std::uint64_t layer, bool separateTeeth, bool rootMeshes) const;
    // out := base followed by the teeth, each placed by its matrix, base's vertices in baseColour and
    // the corners of the teeth's faces in toothColour.
    static void buildArchModel(const editMeshNode& base, const std::vector<const editMeshNode*>& teeth,
                               const std::vector<matrix4>& matrices, editMeshNode& out,
                               const RIR::CORE::color& baseColour, const RIR::CORE::color& toothColour);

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
