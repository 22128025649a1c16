#include "app/attachments/label3dModifier.h"

#include "app/attachments/attachmentReferenceTags.h"
#include "app/attachments/labelMesh.h"

#include "app/setup/virtualSetupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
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

void label3dModifier::setGuiLanguage()
{
    attachmentModifierInterface::setGuiLanguage();
    if (!toolbox || !application)
        return;
    toolbox->setCaption(application->getTranslation(488), true);
    if (textField)
        textField->setToolTip(application->getTranslation(495));
    if (numberSwitch)
    {
        numberSwitch->setCaption(application->getTranslation(591), true);
        numberSwitch->setToolTip(application->getTranslation(591));
    }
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
    if (!label || !model || !label->isComputed())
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
    if (!label || !label->isComputed())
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

bool label3dModifier::initToolbox(GUI::guiController* gui)
{
    if (!buildToolbox(gui, false, false))
        return false;
    commandGroup->visible.setValue(false);
    GUI::panel* panel = commandPanel(gui, nullptr, nullptr);
    textField = gui->addTextedit();
    numberSwitch = gui->addCheckbox();
    if (!panel || !textField || !numberSwitch)
        return false;
    commandGroup->disconnect(toolbox->getContent());
    textField->connect(panel, true);
    textField->layout.setHorizontalAlignment(GUI::layout::HA_CENTER, 0, false);
    textField->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0, false);
    textField->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, -50, false);
    textField->setIdFont("ID_FONT1", true);
    for (gSetValue* box : {&xBox, &thicknessBox, &zBox})
        box->panelMain->disconnect(toolbox->getContent());
    xBox.panelMain->visible.setValue(false);
    zBox.panelMain->visible.setValue(false);
    for (GUI::widget* w : {static_cast<GUI::widget*>(panel), static_cast<GUI::widget*>(numberSwitch),
                           static_cast<GUI::widget*>(thicknessBox.panelMain)})
        toolbox->addWidget(w);
    libraryList->visible.setValue(false);
    manipulator.minScale.setValue(0.5f);
    manipulator.maxScale.setValue(2.0f);
    thicknessBox.onValueChanged = SYSTEM::makeSharedDelegate<&label3dModifier::onThicknessBoxChanged>(this);
    valueRule = makeRule([this](bool busy) { return isValueEditEnabled(busy); }, {"BUSY", "MANIP_VISIBLE", "MANIP_ENABLED"});
    for (gSetValue* box : {&xBox, &thicknessBox, &zBox})
        box->enabled.connect(valueRule.get(), true);
    numberSwitch->enabled.connect(valueRule.get(), true);
    bindCommands();
    textField->enabled.connect(deleteRule.get(), true);
    handlers.bind<&label3dModifier::onTextEvent>(textField, SYSTEM::INPUT::EVENT_CAPTION_CHANGE, this);
    handlers.bind<&label3dModifier::onSwitchEvent>(numberSwitch, SYSTEM::INPUT::EVENT_CHECKED, this);
    handlers.bind<&label3dModifier::onSwitchEvent>(numberSwitch, SYSTEM::INPUT::EVENT_UNCHECKED, this);
    listeners.push_back(SYSTEM::makeSharedDelegate<&label3dModifier::refreshWidgets>(this));
    manipulator.registerChangeSelectionDelegate(listeners.back());
    setGuiLanguage();
    return true;
}
