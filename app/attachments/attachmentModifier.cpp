#include "app/attachments/attachmentModifier.h"

#include "app/attachments/attachmentReferenceTags.h"
#include "engine/gui/combobox.h"

namespace
{
const char attachmentFolder[] = "\\attachment\\";
const char bracketFolder[] = "\\brackets\\";
} // namespace

attachmentModifier::attachmentModifier() : attachmentModifierInterface("attachmentModifier_")
{
    referenceTag = ATTACHMENT_TAGS::attachmentTag();
    libraryFolder = attachmentFolder;
    applyInverseReference = true;
    conformBase = true;
    keepFileSelection = false;
    reset();
}

void attachmentModifier::onThicknessChanged()
{
    attachmentDescriptor* item = firstSelected();
    if (updating || !item)
        return;
    const float value = thicknessBox.getValue();
    if (value == item->thickness.cV())
        return;
    item->thickness.setValue(value);
    editMeshNode* tooth = nullptr;
    const normalList* normals = nullptr;
    if (findModel(TEETH_TABLE, unsigned(item->group), unsigned(item->index), tooth, normals))
        rebuildItem(item, tooth);
    selectItem(item);
}

void attachmentModifier::onScaleChanged(gSetValue* box)
{
    attachmentDescriptor* item = firstSelected();
    if (updating || !item || (box != &xBox && box != &zBox))
        return;
    const point3 s = shownScale(*item);
    const float shown = box == &xBox ? s.x : s.z;
    const float value = box->getValue();
    if (value == shown)
        return;
    if (box == &xBox)
        item->placement.scaleWrtXLocalAxis(value / shown);
    else
        item->placement.scaleWrtZLocalAxis(value / shown);
    editMeshNode* tooth = nullptr;
    const normalList* normals = nullptr;
    if (!findModel(TEETH_TABLE, unsigned(item->group), unsigned(item->index), tooth, normals))
        return;
    const point3 at = point3(0, 0, 0) * (item->placement.getCurrentMatrix() * item->rotMatrix * item->traMatrix);
    placeItem(false, item, tooth, normals, at);
    selectItem(item);
    onManipulatorMoved();
}

bracketModifier::bracketModifier() : attachmentModifierInterface("bracketModifier_")
{
    referenceTag = ATTACHMENT_TAGS::bracketTag();
    libraryFolder = bracketFolder;
    applyInverseReference = false;
    conformBase = true;
    keepFileSelection = true;
    reset();
}

void bracketModifier::reset()
{
    attachmentModifierInterface::reset();
    selectedBracket = nullptr;
    selectedSlot = nullptr;
    bracketName.clear();
}

void bracketModifier::selectItem(attachmentDescriptor* item)
{
    deselect();
    if (item)
        manipulator.connectToObj(item);
}

namespace
{
bool chosen(const RIR::GUI::combobox* list)
{
    return list && list->getItemSelect() >= 0;
}
} // namespace

bool bracketModifier::isAddEnabled(bool busy) const
{
    return chosen(brandList) && chosen(modelList) && attachmentModifierInterface::isAddEnabled(busy);
}

bool bracketModifier::isDeleteEnabled(bool busy) const
{
    return chosen(brandList) && chosen(modelList) && attachmentModifierInterface::isDeleteEnabled(busy);
}
