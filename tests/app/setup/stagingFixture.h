// Box teeth of one arch staged between layers: each tooth has a local origin (its cube placed where
// the tooth's frame is), and layer states are made as the tooth toolbox makes them: a state re-based
// on the local origin, then turned about and moved along the tooth's own axes.
#pragma once

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "tests/support/meshFixtures.h"

#include <cmath>
#include <vector>

namespace staging_test
{

using globalManipulatorState = vsLayerDescriptor::globalManipulatorState;
using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;

// One toolbox step on a tooth: a turn (degrees) about, or a move along, one of its own axes.
struct toothStep
{
    enum KIND
    {
        TURN,
        MOVE
    };
    KIND kind;
    int axis;
    float amount;
};

inline void apply(globalManipulatorState& state, const toothStep& step)
{
    if (step.kind == toothStep::TURN)
    {
        if (step.axis == 0)
            state.rotateAboutXLocalAxis(step.amount, true);
        else if (step.axis == 1)
            state.rotateAboutYLocalAxis(step.amount, true);
        else
            state.rotateAboutZLocalAxis(step.amount, true);
    }
    else if (step.axis == 0)
        state.translateWrtXLocalAxis(step.amount);
    else if (step.axis == 1)
        state.translateWrtYLocalAxis(step.amount);
    else
        state.translateWrtZLocalAxis(step.amount);
}

// The unit cube turned by turnDegrees about world z, then moved to centre.
inline globalManipulatorState cubeAt(const point3& centre, float turnDegrees)
{
    globalManipulatorState state;
    matrix4 turn, move;
    turn.setRotateRad(turnDegrees * 3.14159265f / 180.0f, point3(0.0f, 0.0f, 1.0f));
    move.setTranslate(centre);
    state.transform(turn * move);
    return state;
}

// A flat gum from x -20 to 30 and y -3 to 3 at spacing 1, so that its ends lie farther than the gum
// editor's radius from every tooth of an arch of box teeth 4 apart from x = 0.
inline void gumStrip(RIR::MESH::EDITING::editMeshNode& flat)
{
    flat.clear();
    const unsigned columns = 51, rows = 7;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
            flat.addVertex(float(c) - 20.0f, float(r) - 3.0f, 0.0f);
    for (unsigned r = 0; r + 1 < rows; ++r)
        for (unsigned c = 0; c + 1 < columns; ++c)
        {
            const unsigned v = r * columns + c;
            flat.addTriFace(v, v + 1, v + columns + 1);
            flat.addTriFace(v, v + columns + 1, v + columns);
        }
}

// The segmentation's gum becomes the strip; each tooth's cut outline runs through its box's four side
// corners (teeth 4 apart from x = 0, in list order).
inline void gumAroundBoxTeeth(toothSegmentationDescriptor& segmentation)
{
    gumStrip(*segmentation.gingiva.getModel(0));
    for (unsigned p = 0; p < segmentation.toothIds.size(); ++p)
    {
        auto& outline = segmentation.cutPolylines[unsigned(segmentation.toothIds[p])].controlPoints;
        outline.clear();
        const float cx = 4.0f * float(p);
        for (const point3& corner :
             {point3(cx - 1, -1, 0), point3(cx + 1, -1, 0), point3(cx + 1, 1, 0), point3(cx - 1, 1, 0)})
            outline.emplace_back(corner, unsigned(outline.size()), 0u);
    }
}

// The segmentation (its own, or one the caller holds), working set-up and modifier of one arch
// whose teeth are boxes.
struct boxArch
{
    toothSegmentationDescriptor ownSegmentation;
    toothSegmentationDescriptor& segmentation;
    virtualSetupDescriptor working;
    virtualSetupModifier modifier;

    explicit boxArch(unsigned layers, toothSegmentationDescriptor* held = nullptr, std::int64_t arch = 0)
        : segmentation(held ? *held : ownSegmentation), modifier(arch)
    {
        for (unsigned k = 0; k < layers; ++k)
            working.layers.emplace_back();
        modifier.descriptor = &working;
    }

    // A box tooth at the next position, in slot position + 1, its box centred at (cx, 0, 0); its local
    // origin's cube turned about world z and centred originOffset away from the box centre.
    void addTooth(float cx, float turnDegrees = 0.0f, const point3& originOffset = point3(0.0f, 0.0f, 0.0f))
    {
        const unsigned position = unsigned(segmentation.toothIds.size());
        const unsigned slot = position + 1;
        segmentation.toothIds.push_back(int(slot));
        for (RIR::MESH::EDITING::editMeshNode* model :
             {segmentation.teeth.getModel(position), segmentation.rootedTeeth.getModel(position)})
        {
            model->clear();
            roveze_test::box(*model, cx);
        }
        segmentation.localOrigoStates[slot] = cubeAt(point3(cx, 0.0f, 0.0f) + originOffset, turnDegrees);
    }

    // The state of a tooth position placed by the toolbox steps, starting on its local origin.
    globalManipulatorState placed(unsigned position, const std::vector<toothStep>& steps) const
    {
        globalManipulatorState origin = segmentation.localOrigoStates[unsigned(segmentation.toothIds[position])];
        origin.referenceShape = origin.manipShape;
        globalManipulatorState state;
        state.setNewLocalOrigoState(origin);
        for (const toothStep& step : steps)
            apply(state, step);
        return state;
    }

    void setLayer(std::uint64_t layer, unsigned position, const std::vector<toothStep>& steps)
    {
        modifier.getLayer(layer)->toothManipulatorState[position] = placed(position, steps);
    }

    void setLimits(std::uint64_t layer, float rotation, float translation)
    {
        vsLayerDescriptor& l = *modifier.getLayer(layer);
        for (unsigned k = 0; k < 3; ++k)
        {
            l.stageToothMovement[k] = rotation;
            l.stageToothMovement[k + 3] = translation;
        }
    }
};

} // namespace staging_test
