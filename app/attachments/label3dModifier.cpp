#include "app/attachments/label3dModifier.h"

#include "app/attachments/attachmentReferenceTags.h"
#include "app/attachments/labelMesh.h"

#include "app/setup/virtualSetupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/textedit.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/textEncoding.h"

#include <cmath>

using namespace RIR;

namespace
{
const char labelFolder[] = "\\attachment\\label3D\\";
} // namespace

label3dModifier::label3dModifier() : attachmentModifierInterface("label3dModifier_")
{
    referenceTag = ATTACHMENT_TAGS::labelTag();
    libraryFolder = labelFolder;
    reset();
}

void label3dModifier::reset()
{
    attachmentModifierInterface::reset();
    if (textField)
        textField->setCaption(std::wstring(), false);
    textEditing = false;
}

label3dDescriptor* label3dModifier::selectedLabel() const
{
    return dynamic_cast<label3dDescriptor*>(firstSelected());
}

void label3dModifier::selectItem(attachmentDescriptor* item)
{
    deselect();
    lastMatrix.setIdentity();
    if (!item)
        return;
    manipulator.connectToObj(item);
    thicknessBox.setValue(item->thickness.cV(), false);
}

bool label3dModifier::buildItemMesh(attachmentDescriptor* item, const std::string&)
{
    auto* label = dynamic_cast<label3dDescriptor*>(item);
    return label && buildLabelItemMesh(*label, library, itemRenderer());
}

int label3dModifier::buildLabelOnTooth(bool pick, label3dDescriptor* label, editMeshNode* model, const point3& at)
{
    if (!label || !model || !label->isComplete())
        return 0;
    model->computeNormals();
    model->getEditMesh().computeEdges(false);
    model->getEditMesh().computeVE(false);
    if (!buildItemMesh(label, std::string()))
        return 0;
    return placeItemOnSurface(conformBase, pick, label, model, nullptr, at) ? 1 : 0;
}

int label3dModifier::placeLabel(bool pick, label3dDescriptor* label, std::int32_t type, unsigned index,
                                unsigned group, const point3& at)
{
    if (!label || !label->isComplete())
        return 0;
    label->index = index;
    label->group = group;
    label->sceneObjectType = type;
    editMeshNode* model = nullptr;
    const normalList* normals = nullptr;
    const int table = type == label3dDescriptor::AUXILIARY_MODEL ? GINGIVA_TABLE : TEETH_TABLE;
    if (!findModel(table, group, index, model, normals))
        return 0;
    return buildLabelOnTooth(pick, label, model, at);
}

void label3dModifier::onManipulatorMoved()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    const matrix4 current = label->placement.getCurrentMatrix();
    if (current == lastMatrix)
        return;
    const point3 at = point3(0, 0, 0) * (current * label->rotMatrix * label->traMatrix);
    placeLabel(true, label, label->sceneObjectType, unsigned(label->index), unsigned(label->group), at);
    selectItem(label);
    lastMatrix = label->placement.getCurrentMatrix();
}

void label3dModifier::rebuildSelected()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    lastMatrix = label->placement.getCurrentMatrix();
    lastMatrix[0][0] += 1.0f;
    onManipulatorMoved();
}

void label3dModifier::onTextChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (textEditing || !label || !textField)
        return;
    const std::string text = labelPrefixFromField(textField->getCaption());
    if (text == label->prefix)
        return;
    // An empty text with the number hidden would leave nothing to show: the old prefix comes back.
    if (!isLabelPrefixAccepted(text, label->hideNumbers))
    {
        refreshWidgets();
        return;
    }
    label->prefix = text;
    rebuildSelected();
}

void label3dModifier::onHideNumbersChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (textEditing || !label || !numberSwitch)
        return;
    label->hideNumbers = numberSwitch->checked.cV();
    if (label->hideNumbers && label->prefix.empty())
    {
        label->prefix = prefixWithNumbersHidden(label->prefix);
        refreshWidgets();
    }
    rebuildSelected();
}

void label3dModifier::onThicknessChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (!label || thicknessBox.getValue() == label->thickness.cV())
        return;
    label->thickness.setValue(thicknessBox.getValue());
    rebuildSelected();
}

void label3dModifier::onLibraryItemChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    const std::string name = selectedLibraryName();
    if (name == label->fileName)
        return;
    label->fileName = name;
    rebuildSelected();
}

void label3dModifier::refreshWidgets()
{
    textEditing = true;
    const label3dDescriptor* label = selectedLabel();
    if (textField)
    {
        std::wstring text;
        if (label)
            GUI::convertUtf8ToUnicode(label->prefix, text);
        textField->setCaption(text, false);
    }
    if (numberSwitch)
        numberSwitch->checked.setValue(label && label->hideNumbers);
    textEditing = false;
}
