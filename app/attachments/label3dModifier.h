// The 3-D label editor: a label is an upper-case prefix, optionally followed by its number, built from
// one glyph mesh per character ("A.am", ... in the "attachment\label3D" folder: each stands on y = 0,
// centred on x = 0), laid out in a row 0.5 apart, its height times the label's thickness, and placed
// on a tooth or on the gingiva where the user clicked.
#pragma once

#include "app/attachments/attachmentModifierInterface.h"

namespace RIR
{
namespace GUI
{
class checkbox;
class textedit;
} // namespace GUI
} // namespace RIR

class label3dModifier : public attachmentModifierInterface
{
public:
    label3dModifier();
    // The base's texts, the toolbox's title, the text field's tip and the number switch's caption.
    void setGuiLanguage() override;
    // The base reset; the text field emptied when it exists; not editing.
    void reset() override;
    // Connects the label and shows its thickness.
    void selectItem(attachmentDescriptor* item) override;
    // The label's text mesh from the glyphs (the name is not used); true.
    bool buildItemMesh(attachmentDescriptor* item, const std::string& name) override;
    // A moved label is placed again on its model at the origin of its moved frame.
    void onManipulatorMoved() override;
    // The base toolbox, then a row of the commands and the text field, the number switch and the
    // thickness box; the gizmo scales 0.5 to 2.
    bool initToolbox(RIR::GUI::guiController* gui) override;

    // The label's model (a tooth for SCENE_OBJECT_TYPE 0, else the gingiva) is made ready, the mesh
    // built and placed at the point; 0 when building or placing fails.
    int buildLabelOnTooth(bool pick, label3dDescriptor* label, editMeshNode* model, const point3& at);
    // Binds the label to the model [group][index] of the type's table and builds it there.
    int placeLabel(bool pick, label3dDescriptor* label, std::int32_t type, unsigned index, unsigned group,
                   const point3& at);

    // The widgets' handlers: each rebuilds the selected label where it is.
    void onTextChanged();
    void onHideNumbersChanged();
    void onThicknessChanged();
    void onLibraryItemChanged();
    // The text field and the number switch show the connected label (empty and cleared without one).
    void refreshWidgets();
    // Removes from the arch's labels every label that stands on tooth position (a label on the gum is
    // kept: its index names a gum model), the selection dropped first; how many went.
    unsigned removeToothLabels(unsigned arch, std::uint64_t position);

    bool textEditing = false;
    RIR::GUI::textedit* textField = nullptr;
    RIR::GUI::checkbox* numberSwitch = nullptr;

protected:
    bool removeFromItsList(const attachmentDescriptor* item) override;

private:
    void onTextEvent(const RIR::SYSTEM::INPUT::inputEvent*) { onTextChanged(); }
    void onSwitchEvent(const RIR::SYSTEM::INPUT::inputEvent*) { onHideNumbersChanged(); }
    void onThicknessBoxChanged() { onThicknessChanged(); }
    label3dDescriptor* selectedLabel() const;
    // The selected label rebuilt and re-placed where it is.
    void rebuildSelected();
};
