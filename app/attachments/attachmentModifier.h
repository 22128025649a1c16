// The attachment and bracket editors. Attachments come from the "attachment" folder, read with the
// inverse of their reference matrix, base vertices on y = 0; brackets from one model folder of a brand
// under "brackets", kept as the file stores them, base vertices as the file selects them.
#pragma once

#include "app/attachments/attachmentModifierInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

class toothSegmentationDescriptor;
class virtualSetupDescriptor;
class virtualSetupModifier;

// The tooth an item of layer k sits on: the gum patch of an extracted tooth, the reduced crown of a
// layer that reduces it, else the segmented tooth (the first position with the item's crown); null
// when the store has no such model.
const RIR::MESH::EDITING::editMeshNode* layerItemTooth(const virtualSetupModifier& modifier,
                                                        const toothSegmentationDescriptor& segmentation,
                                                        const virtualSetupDescriptor& working, std::uint64_t k,
                                                        std::uint64_t index);

class attachmentModifier : public attachmentModifierInterface
{
public:
    // The base, then its tag, folder and flags; reset again.
    attachmentModifier();
    // The base toolbox with preview and parameter buttons; the boxes' changes bound.
    bool initToolbox(RIR::GUI::guiController* gui) override;
    // The base's texts and the toolbox's title.
    void setGuiLanguage() override;
    // Every attachment of every layer of the arch (the base layer first, each list in order) rebuilt and
    // placed again on its tooth of that layer as the tooth's mesh is now.
    void rebindLayerAttachments(virtualSetupModifier& modifier,
                                const toothSegmentationDescriptor& segmentation,
                                virtualSetupDescriptor& working);
    // A new thickness rebuilds the selected item in place.
    virtual void onThicknessChanged();
    // A new X or Z box value scales the selected item along that local axis and re-places it
    // without snapping.
    virtual void onScaleChanged(gSetValue* box);
    // ---------------------------------------------------------------- layer operations
    // (attachmentLayerOperations.cpp). Items of one tooth are matched by group and index; the previous
    // layer of layer k is layer k - 1 (the base layer before layer 1, none before the base layer).
    // target takes source's file, placement, plane, thickness and turn, its placement moved back so
    // that its centre stays where it was; its other matrices, mesh, group and index stay.
    static void copyAttachment(const attachmentDescriptor& source, attachmentDescriptor& target);
    // How many attachments of the previous layer of the arch's current layer sit where entry does.
    std::size_t previousLayerMatches(unsigned arch, const attachmentDescriptor& entry) const;
    // entry becomes a full copy of the one attachment of the previous layer that sits where it does;
    // nothing without a previous layer or with no or several such attachments.
    void restoreAsPreviousLayer(unsigned arch, attachmentDescriptor& entry);
    void restoreLayerAsPreviousLayer(unsigned arch);
    // Every layer 1 to n but the current one gets a full copy of entry: in place of the one attachment
    // that sits where entry does, appended where none does, none where several do. The base layer is
    // never changed.
    void setForAllLayers(unsigned arch, const attachmentDescriptor& entry);
    void setAllForAllLayers(unsigned arch);
    // The current layer of the arch without any attachment; an item removed is let go first.
    void deleteAllAttachments(unsigned arch);

private:
    void onXChanged() { onScaleChanged(&xBox); }
    void onZChanged() { onScaleChanged(&zBox); }
};

class bracketModifier : public attachmentModifierInterface
{
public:
    bracketModifier();
    void reset() override;
    // Brand and model lists and the bracket commands in place of the boxes and the library list.
    bool initToolbox(RIR::GUI::guiController* gui) override;
    void setGuiLanguage() override;
    // The brand list from the brand folders.
    void scanLibrary(RIR::GUI::guiController* gui, const std::string& folder) override;
    // A brand and a model chosen: the bracket file of the tooth's crown number, thickness 1, placed.
    bool placeNewItem(bool snap, attachmentDescriptor* item, unsigned position, unsigned arch,
                      const point3& at) override;
    // The bracket's mesh again from its brand, model and file, placed again on tooth where it sits.
    bool rebuildOnTooth(attachmentDescriptor* item, editMeshNode* tooth) override;
    // The model list of the chosen brand, then the model's templates; every shown bracket follows.
    void onBrandChanged();
    void onModelChanged();
    // Every bracket of the shown layers takes the chosen brand and model; false at the first without
    // a template (it and those after it keep what they had).
    bool replaceAllBrackets();
    // Every bracket of every layer of the arch rebuilt and placed again on its tooth of that layer.
    void rebindLayerBrackets(virtualSetupModifier& modifier, const toothSegmentationDescriptor& segmentation,
                             virtualSetupDescriptor& working);
    // Each selected vertex of source (a bracket's base) moved along d onto target (its tooth), the ray cast
    // from v * placement along d turned by the placement; the number of vertices moved.
    static unsigned projectSelectedVertices(editMeshNode* source, editMeshNode* target,
                                            const matrix4& placement, const point3& d);
    // The derived bracket of source, for the staging: target (reset) becomes a copy of source with
    // thickness 1 and no file, its mesh the source's without undercuts along the base direction, its
    // base laid onto tooth. False, target left as it was, when source has no file, its brand or model
    // is not in the library lists, or its mesh has no base direction. The lists' selections are made
    // under the GUI mutex, since the toolbox draws them while a worker runs this.
    bool buildDerivedBracket(const bracketDescriptor& source, bracketDescriptor& target, editMeshNode* tooth);
    // The unit normal of the plane fitted through the mesh's selected vertices, turned against their
    // mean vertex normal; false, dir untouched, when fewer than three selected vertices span a plane.
    static bool computeBaseDirection(const editMeshNode& mesh, point3& dir);
    // The template for the tooth at position of arch (by its crown number); false when there is none.
    bool findBracketFile(unsigned arch, unsigned position, std::string& name) const;
    // Only the gizmo: brackets have no value boxes.
    void selectItem(attachmentDescriptor* item) override;
    // Brand and model lists must both have a choice, and some arch its last layer.
    bool isAddEnabled(bool busy) const override;
    bool isDeleteEnabled(bool busy) const override;
    // Removes every bracket of the arch's current layer that sits on tooth position (whatever its
    // group), the selection dropped first; how many went.
    unsigned removeToothBrackets(unsigned arch, std::uint64_t position);

    // ---------------------------------------------------------------- layer operations
    // (attachmentLayerOperations.cpp): the attachment editor's on the brackets of the layers, the
    // copies with brand and model.
    static void copyBracket(const bracketDescriptor& source, bracketDescriptor& target);
    std::size_t previousLayerMatches(unsigned arch, const attachmentDescriptor& entry) const;
    void restoreAsPreviousLayer(unsigned arch, bracketDescriptor& entry);
    void restoreLayerAsPreviousLayer(unsigned arch);
    void setForAllLayers(unsigned arch, const bracketDescriptor& entry);
    void setAllForAllLayers(unsigned arch);
    void deleteAllBrackets(unsigned arch);

    RIR::GUI::combobox* brandList = nullptr;
    RIR::GUI::combobox* modelList = nullptr;
    std::string loadedModelFolder;
    void* selectedBracket = nullptr;
    void* selectedSlot = nullptr;
    std::wstring bracketName;
    // Snap to the tooth axis, keep the slot height, show the wire.
    bool options[3] = {false, true, true};

protected:
    bool removeFromItsList(const attachmentDescriptor* item) override;

private:
    void onBrandChosen(const RIR::SYSTEM::INPUT::inputEvent*) { onBrandChanged(); }
    void onModelChosen(const RIR::SYSTEM::INPUT::inputEvent*) { onModelChanged(); }
    // The list's entry whose bare name (second user text) is name selected, the brand's models listed
    // or the model's templates loaded; false when no entry has that name.
    bool chooseEntry(RIR::GUI::combobox* list, const std::string& name, bool brand);
    RIR::GUI::guiController* gui = nullptr;
};
