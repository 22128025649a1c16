// The interproximal-reduction tool of the teeth-position wizard: the user picks two neighbouring teeth of
// one arch, a blade is shown on the plane between them, and on request both teeth are cut t / 2 either
// side of that plane; the reduced crowns and the pair's record go into the layer.
//
// iprModifier.cpp: the tool (pair selection, apply, undo, drawing, reset, the end of the mode);
// iprModifierPanel.cpp: its panel (the pair's crown numbers, the thickness box, leave, apply, undo);
// iprModifierPlane.cpp: the plane between two teeth and the blade's frame;
// iprModifierCut.cpp: the cut of a pair and the layers' reductions recomputed.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gSetValue.h"
#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/plane3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/engine.h"
#include "engine/system/field.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class applicationInterface;
class gwWizardContainerTeethPosition;
class toothSegmentationDescriptor;
class virtualSetupDescriptor;
class virtualSetupModifier;
class vsLayerDescriptor;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class label;
class panel;
class toolbox;
class widgetgroup;
class window;
} // namespace GUI
namespace RENDERING
{
class renderingContext;
}
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

// What one plane computation and one cut work on: the pair's outlines and placements in, the plane
// between the teeth and the blade placed on it out.
struct iprWorkRecord
{
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using matrix4 = RIR::MATH::matrix4<float>;

    // The reduction's thickness; the blade's scale along the plane normal.
    float thickness = 0.5f;
    // The cut outlines of the two teeth in segmentation coordinates, and the teeth's placements.
    polylineDescriptor outlineA, outlineB;
    matrix4 matrixA, matrixB;
    // The blade's mesh file (EM2); display only, the cut never uses its shape.
    std::string bladeFile;
    // Kept empty: no diagnostic mesh files are written.
    std::string debugPrefix;
    RIR::MESH::EDITING::editMeshNode blade;
    // Through the contact of the teeth, its unit normal pointing from tooth B to tooth A.
    RIR::MATH::plane3<float> plane;
    matrix4 bladeMatrix;
};

// The blade's size across the plane, in model units (the blade file holds a disc of diameter 1).
constexpr float IPR_BLADE_SIZE = 18.0f;

// plane := through origin, normal n = the unit vector from centreB to centreA; matrix := Scale(s, s, t) x R
// x Translate(origin), R the rotation whose rows are u, v, n (row vectors: the blade's z follows n). u is
// (1, 0, 0) when n lies along +z or -z, else normalize(n x (0, 0, 1)); v = normalize(n x u), so R is a
// proper rotation for every n. False, both untouched, when the centres coincide.
bool computePlaneFrame(const RIR::MATH::point3<float>& origin, const RIR::MATH::point3<float>& centreA,
                       const RIR::MATH::point3<float>& centreB, float s, float t, RIR::MATH::plane3<float>& plane,
                       RIR::MATH::matrix4<float>& matrix);

// The plane between the two placed outlines through their contact: the mean of the closest tenth of the
// pairs (each point of A with its nearest point of B; at least one pair), its normal from B's mean to A's;
// the blade frame on it sized 18 by 18 by the thickness; the blade read from bladeFile in dark grey.
// False, with plane made empty (zero normal) and frame and blade untouched, when an outline has no point
// or both means coincide.
bool computeToothPairPlane(iprWorkRecord& work);

// Selects every vertex of node with plane.distanceTo(p) <= 0 and every live face with a selected corner,
// after the edges and vertex-edge links are computed and the old selection dropped. The number of
// selected faces. A non-empty debug folder colours the marked faces and writes the mesh there.
unsigned markPlaneCrossingEdges(const RIR::MATH::plane3<float>& plane, RIR::MESH::EDITING::editMeshNode& node,
                                const RIR::CORE::color& colour, const std::string& debugFolder,
                                const std::string& debugName);

class iprModifier
{
public:
    using matrix4 = RIR::MATH::matrix4<float>;
    using point3 = RIR::MATH::point3<float>;
    using globalManipulatorState = RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    // The blade file below the program folder.
    static const char* const BLADE_FILE;
    // The panel's thickness after a reset.
    static constexpr float DEFAULT_THICKNESS = 0.5f;
    // "No pair" in the crown-number captions.
    static const wchar_t* const NO_TOOTH;

    // The last position of a crown index in the arch's tooth list; NOT_LISTED when it is not there.
    static constexpr std::size_t NOT_LISTED = ~std::size_t(0);
    static std::size_t toothPosition(const toothSegmentationDescriptor& segmentation, unsigned tooth);

    iprModifier() = default;
    // The wizard that owns the tool: its layers, trees, models and states.
    explicit iprModifier(gwWizardContainerTeethPosition& owner) : wizard(&owner) {}
    iprModifier(const iprModifier&) = delete;
    iprModifier& operator=(const iprModifier&) = delete;
    virtual ~iprModifier() = default;

    // The thickness box's range, from its step up.
    static constexpr float THICKNESS_MINIMUM = 0.1f, THICKNESS_MAXIMUM = 5.0f;

    // The application kept, then the panel from "gwIprToolbox.zui" in parent: the crown-number labels,
    // the thickness box (slider hidden) after them, leave, apply and undo bound and enabled by the mode
    // (undo also by canDoUndo), the texts. False when the descriptor, a widget of it or the box is
    // missing.
    bool widgetInit(applicationInterface* app, RIR::GUI::window* parent);
    // The panel's texts; nothing before the panel exists.
    void setGuiLanguage();
    // In the mode: the thickness from the box and the plane and blade between the pair again. Outside
    // the mode only the box changes.
    void onThicknessChanged();
    // The panel's enable rules: leave, apply and the box follow the mode; undo the mode and canDoUndo.
    static bool modeRuleValue(bool iprModeOn, bool canUndo, bool forUndo)
    {
        return iprModeOn && (!forUndo || canUndo);
    }

    // The pair (arch, crown indices A and B) selected: both teeth set back to the previous layer (their
    // states before kept), canDoUndo from the layer's records, the captions, the plane and blade between
    // them, the layer trees disabled, "BUSY" set and the mode on; a pair chosen in the mode replaces the
    // one before. False, nothing changed, without a wizard, an application or the arch's segmentation.
    bool selectToothPair(unsigned arch, unsigned toothA, unsigned toothB);
    // selectToothPair with the crown indices at two positions of the arch's tooth list.
    bool selectToothPairAt(unsigned arch, unsigned positionA, unsigned positionB);

    // Cuts the pair (crown indices A and B) against the work record's plane t / 2 either side, each tooth
    // from the layer's reduced crown when it has one, else from the segmented crown, placed by matrixA
    // and matrixB; both reduced crowns and the record {A, B, t} go into the layer (up: the arch's vertical
    // direction). False, the layer untouched, when the plane is empty, a tooth is not in the tooth list,
    // a shifted plane misses a tooth or a cut leaves nothing. The set-up and the layer index are the
    // callers' and not needed here.
    bool computeIpr(const point3& up, toothSegmentationDescriptor& segmentation, vsLayerDescriptor& layer,
                    virtualSetupDescriptor& setup, std::uint64_t layerIndex, unsigned toothA, unsigned toothB,
                    float t);
    // target's reduced stores become copies of source's, then each of target's records is cut again from
    // the source layer's placements, in order; a record naming a tooth outside the list is dropped, a
    // failing cut is ignored.
    void reapplyLayerReductions(const point3& up, virtualSetupDescriptor& setup,
                                toothSegmentationDescriptor& segmentation, const vsLayerDescriptor& source,
                                vsLayerDescriptor& target, std::uint64_t index);
    // The same for layers 1 to n of setup, each from the layer before it (layer 1 from an empty layer).
    void reapplyAllLayerReductions(const point3& up, virtualSetupDescriptor& setup,
                                   toothSegmentationDescriptor& segmentation);

    // The panel's apply: in the mode, the selected pair cut in the arch's current layer; a failure tells
    // the person (naming the pair's crown numbers), a success by an input event ends the mode and shows
    // the layer again. False when nothing was cut.
    bool onApply(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The panel's undo: in the mode, the pair's record removed from the current layer, the layer's
    // reductions cut again, the mode ended and the layer shown again.
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event);

    // In the mode: the blade turned by bladeAngle about z, on its frame under the arch's open-mouth
    // matrix and world, then a refresh of the main window. Nothing otherwise.
    void draw(RIR::RENDERING::renderingContext* context, const matrix4& world);

    // Back to no pair: captions "-", blade and outlines emptied, frames identity, the blade file below
    // the program folder (with an application), mode and undo off, the thickness 0.5. Also before the
    // panel exists, so that leaving the mode always ends it.
    void reset();
    // In the mode: "BUSY" lowered and both layer trees enabled again; then reset.
    void endIprMode();

    // The open-mouth matrix of the selected arch in the case's current model set, identity otherwise.
    matrix4 archMatrix() const;

    iprWorkRecord work;
    RIR::SYSTEM::field<bool> iprMode{false};
    RIR::SYSTEM::field<bool> canDoUndo{false};
    // Degrees about z of the drawn blade; the drawing sets it every frame.
    float bladeAngle = 0.0f;
    unsigned arch = 0;
    unsigned toothA = 0, toothB = 0;
    // The two teeth's states before the selection set them back to the previous layer.
    globalManipulatorState stateA, stateB;
    // The panel's thickness value (its box comes with the panel).
    float thickness = DEFAULT_THICKNESS;
    // The panel's crown-number captions of the pair.
    std::wstring captionA = NO_TOOTH, captionB = NO_TOOTH;
    // Null until the tool's panel exists.
    RIR::GUI::toolbox* toolbox = nullptr;
    applicationInterface* application = nullptr;
    // The panel's widgets (null until it exists) and the thickness box.
    RIR::GUI::panel* pairPanel = nullptr;
    RIR::GUI::label* pairLabels[2] = {};
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* cancelItem = nullptr;
    RIR::GUI::item* applyItem = nullptr;
    RIR::GUI::item* undoItem = nullptr;
    gSetValue thicknessBox;
    RIR::SYSTEM::engine<bool>* getModeRule(bool forUndo) const { return modeRules[forUndo ? 1 : 0].get(); }

private:
    // The panel's steps (iprModifierPanel.cpp).
    bool findWidgets(RIR::GUI::guiController& gui);
    void makeModeRules();
    void computeModeRule();
    void computeUndoRule();
    void onCancelClick(const RIR::SYSTEM::INPUT::inputEvent*) { endIprMode(); }
    void onApplyClick(const RIR::SYSTEM::INPUT::inputEvent* event) { onApply(event); }
    // The pair's captions on the panel's labels.
    void showCaptions();

    // The reduced copy of one tooth: source placed by placement, what lies behind cut (signed distance at
    // most 0) marked and cut away by the engine with the negated plane, the rest moved back. False when
    // cut marks no face or every face of the tooth, or the engine cuts nothing.
    bool cutTooth(const editMeshNode& source, const matrix4& placement, const RIR::MATH::plane3<float>& keep,
                  editMeshNode& reduced) const;
    // The selected arch's modifier and its segmentation in the case's current model set; false, both
    // untouched, without them.
    bool selectedArch(virtualSetupModifier*& modifier, toothSegmentationDescriptor*& segmentation) const;
    void setBusy(bool busy) const;
    void enableTrees(bool enabled) const;
    std::wstring crownCaption(unsigned tooth) const;

    gwWizardContainerTeethPosition* wizard = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> modeRules[2];
    boundHandlers handlers;
};
