// The attachment and bracket editors. Attachments come from the "attachment" folder, read with the
// inverse of their reference matrix, base vertices on y = 0; brackets from one model folder of a brand
// under "brackets", kept as the file stores them, base vertices as the file selects them.
#pragma once

#include "app/attachments/attachmentModifierInterface.h"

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
    // Every attachment of every layer of the arch rebuilt and conformed on its tooth of that layer.
    void prepareArchItems(virtualSetupModifier& modifier, const toothSegmentationDescriptor& segmentation,
                          virtualSetupDescriptor& working);
    // A new thickness rebuilds the selected item in place.
    virtual void onThicknessChanged();
    // A new X or Z box value scales the selected item along that local axis and re-places it
    // without snapping.
    virtual void onScaleChanged(gSetValue* box);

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
    // The bracket's mesh again from its brand, model and file, conformed where it is.
    bool rebuildBracket(attachmentDescriptor* item, editMeshNode* tooth);
    // The model list of the chosen brand, then the model's templates; every shown bracket follows.
    void onBrandChanged();
    void onModelChanged();
    // Every bracket of the shown layers takes the chosen brand and model; false at the first without
    // a template (it and those after it keep what they had).
    bool replaceAllBrackets();
    // Every bracket of every layer of the arch rebuilt on its tooth of that layer.
    void prepareArchItems(virtualSetupModifier& modifier, const toothSegmentationDescriptor& segmentation,
                          virtualSetupDescriptor& working);
    // Each base vertex of the bracket moved along d onto the tooth, the ray cast from v * placement
    // along d turned by the placement; the number of vertices moved.
    static unsigned projectBaseOntoTooth(editMeshNode* bracket, editMeshNode* tooth, const matrix4& placement,
                                         const point3& d);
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
