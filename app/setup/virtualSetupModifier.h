// The run-time state of one arch in a set-up window (never stored): which layer is shown, the base
// layer (layer 0, the teeth's starting position), the gum work mesh and its editor. Layers 1 to n are
// those of the working virtual set-up the window gives it.
#pragma once

#include "app/setup/gIle.h"
#include "app/setup/vsLayerDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/field.h"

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
    // 1 while the arch's segmentation in the application's current model set is not complete (or
    // there is none), else the descriptor's layers plus the base layer.
    std::uint64_t getLayerCount() const;
    // Shows layer n: with a complete segmentation and at least one layer in the descriptor, each tooth
    // position's matrix in layer n goes to the gum editor (marking it).
    void setCurrentLayer(std::uint64_t n);
    // The arch's segmentation in the application's current model set, or null.
    const toothSegmentationDescriptor* currentSegmentation() const;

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
