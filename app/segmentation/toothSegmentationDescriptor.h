// Everything the tooth segmentation produces for one arch: which tooth slots were outlined, the
// drawn and the cut outline of each, the merged outline network, each tooth's local origin and root,
// and the tooth, gum-plug and gum models.
//
// A slot is a crown index 0 to 15; the per-slot arrays are indexed by slot. A position is an index
// into toothIds: model k of teeth, rootedTeeth and plugs belongs to the slot toothIds[k].
#pragma once

#include "app/segmentation/rootDescriptor.h"
#include "app/setup/modelDataBase.h"
#include "app/setup/stepDataBase.h"
#include "common/cadengine/outlineCycles.h"
#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/math/matrix4.h"

#include <vector>

class toothSegmentationDescriptor : public stepDataBase
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using trimLineManagerType = RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifierManager;
    using cycle = RIR::CADENGINE::mergeMutiplePolylineDescriptor::cycle;
    using globalManipulatorState = RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;
    using matrix4 = RIR::MATH::matrix4<float>;

    static const unsigned SLOT_COUNT = 16;

    toothSegmentationDescriptor();
    // Copies go through copyTo, which also settles the model files.
    toothSegmentationDescriptor(const toothSegmentationDescriptor&) = delete;
    toothSegmentationDescriptor& operator=(const toothSegmentationDescriptor&) = delete;

    // No ids, empty stores, outlines, manager, cycles and local-origin states, default roots,
    // identity local-origin matrices.
    void reset() override;
    // With n ids (n >= 1): n present teeth, n cut and n user outlines with a point, n present plugs,
    // and the gum model present.
    bool isComputed() const override;
    // Nothing to read for the descriptor itself; true.
    bool loadModels(applicationInterface* app, const std::string& folder, callBack* progress) override;
    // Appends "toothSegmentation" under parent, the stores keeping their file names and overwriting
    // their files in folder. False when a store could not write a model (the others are still written).
    bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress) override;
    // The same with fresh copies of the model files, their names appended to files.
    bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                       callBack* progress) override;
    // Resets, then reads the child "toothSegmentation" of element (none: stays empty, true). Ids
    // outside 0 to 15 or repeated make the descriptor read as empty (reported on stdout, true). A
    // model name that is not a bare file name fails the read: the descriptor is reset, false.
    bool openFromXML(const xmlElement* element) override;
    // Every member into target; the stores hand target's previous file names to files.
    void copyTo(toothSegmentationDescriptor& target, std::vector<std::string>& files) const;
    // Every model name of the four stores stays inside folder.
    bool areNamesConfined(const std::string& folder) const;

    // Slots of the outlined teeth in processing order, each at most once.
    std::vector<int> toothIds;
    // Per slot: the outline the user drew, and the one the tooth was finally cut along.
    std::vector<polylineDescriptor> userPolylines;
    std::vector<polylineDescriptor> cutPolylines;
    // The merged outline network: one polyline per merged piece, joined by edges.
    trimLineManagerType trimLineManager;
    // Per position: the manager's polylines and edges that bound the tooth.
    std::vector<cycle> cycles;
    // Per slot: the local origin's gizmo placement and transform (identity: not set yet).
    std::vector<globalManipulatorState> localOrigoStates;
    std::vector<matrix4> localOrigoMatrices;
    // Per position: the cut tooth models.
    modelDataBase teeth{modelDataBase::STORE_PLY, SLOT_COUNT};
    // Per slot.
    std::vector<rootDescriptor> roots;
    // Per position: each tooth with its root; never written.
    modelDataBase rootedTeeth{modelDataBase::STORE_PLY, SLOT_COUNT};
    // Per position: the patch of gum that closes the hole the tooth leaves.
    modelDataBase plugs{modelDataBase::STORE_PLY, SLOT_COUNT};
    // The gum with every tooth cut out.
    modelDataBase gingiva{modelDataBase::STORE_PLY, 1};

private:
    // Steps shared by both saves: the element and every section up to the roots.
    xmlElement* saveSections(xmlElement* parent) const;
    void openSections(const xmlElement& element);
    // Ids outside the slots or repeated.
    bool hasUnusableIds() const;
};
