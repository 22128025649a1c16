#include "app/attachments/attachmentModifier.h"

#include "app/attachments/attachmentReferenceTags.h"
#include "app/attachments/bracketLibrary.h"
#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"

using namespace RIR;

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

bool attachmentModifier::initToolbox(GUI::guiController* gui)
{
    if (!attachmentModifierInterface::initToolbox(gui))
        return false;
    xBox.onValueChanged = SYSTEM::makeSharedDelegate<&attachmentModifier::onXChanged>(this);
    thicknessBox.onValueChanged = SYSTEM::makeSharedDelegate<&attachmentModifier::onThicknessChanged>(this);
    zBox.onValueChanged = SYSTEM::makeSharedDelegate<&attachmentModifier::onZChanged>(this);
    return true;
}

namespace
{
void captionToolbox(GUI::toolbox* toolbox, applicationInterface* app, unsigned text)
{
    if (toolbox && app)
        toolbox->setCaption(app->getTranslation(text), true);
}
} // namespace

void attachmentModifier::setGuiLanguage()
{
    attachmentModifierInterface::setGuiLanguage();
    captionToolbox(toolbox, application, 487);
}

void bracketModifier::setGuiLanguage()
{
    attachmentModifierInterface::setGuiLanguage();
    captionToolbox(toolbox, application, 536);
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

// ---------------------------------------------------------------- brackets by brand and model

namespace
{
const char bracketIcon[] = "RES_BRACKETS16";
}

bool bracketModifier::initToolbox(GUI::guiController* controller)
{
    gui = controller;
    brandList = controller ? controller->addCombobox() : nullptr;
    modelList = controller ? controller->addCombobox() : nullptr;
    if (!brandList || !modelList || !buildToolbox(controller, false, false))
        return false;
    for (auto scaling : {&MESH::EDITING::MANIPULATOR::globalManipulator::displayXScaling, &MESH::EDITING::MANIPULATOR::globalManipulator::displayYScaling,
                         &MESH::EDITING::MANIPULATOR::globalManipulator::displayZScaling})
        (manipulator.*scaling)(false);
    manipulator.minScale.setValue(1.0f);
    manipulator.maxScale.setValue(1.0f);
    commandGroup->visible.setValue(false);
    GUI::panel* panel = commandPanel(controller, "RES_BRACKETS_ADD32", "RES_BRACKETS_DEL32");
    if (!panel)
        return false;
    commandGroup->disconnect(toolbox->getContent());
    for (gSetValue* box : {&xBox, &thicknessBox, &zBox})
    {
        box->panelMain->disconnect(toolbox->getContent());
        box->panelMain->visible.setValue(false);
    }
    for (GUI::widget* w : {static_cast<GUI::widget*>(brandList), static_cast<GUI::widget*>(modelList),
                           static_cast<GUI::widget*>(panel)})
        toolbox->addWidget(w);
    libraryList->visible.setValue(false);
    if (application && application->stateManager && application->stateManager->idleEngine)
        for (GUI::combobox* list : {brandList, modelList})
            list->enabled.connect(application->stateManager->idleEngine, true);
    bindCommands();
    for (SYSTEM::engine<bool>* rule : {addRule.get(), deleteRule.get()})
    {
        rule->addEntry("BRACKET_BRAND_SELECTED", brandList->getItemSelectField());
        rule->addEntry("BRACKET_MODEL_SELECTED", modelList->getItemSelectField());
    }
    handlers.bind<&bracketModifier::onBrandChosen>(brandList, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    handlers.bind<&bracketModifier::onModelChosen>(modelList, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    // The brand list was filled before it was bound.
    scanLibrary(controller, std::string());
    setGuiLanguage();
    return true;
}

void bracketModifier::scanLibrary(GUI::guiController* controller, const std::string&)
{
    std::string programFolder;
    SYSTEM::winBase::getApplicationPath(programFolder);
    if (brandList)
        scanFolders(controller, brandList, programFolder + libraryFolder, bracketIcon);
}

void bracketModifier::onBrandChanged()
{
    if (!showBrandModels(gui, brandList, modelList))
        return;
    onModelChanged();
}

void bracketModifier::onModelChanged()
{
    if (!loadChosenModel(modelList, readingRules(), library, loadedModelFolder))
        return;
    replaceAllBrackets();
}

bool bracketModifier::findBracketFile(unsigned arch, unsigned position, std::string& name) const
{
    virtualSetupModifier* m = layerTree && arch < layerTree->archModifiers.size() ? layerTree->archModifiers[arch] : nullptr;
    return m && ::findBracketFile(library, m->currentSegmentation(), arch, position, name);
}

bool bracketModifier::replaceAllBrackets()
{
    if (!layerTree)
        return false;
    bracketReplacement how;
    how.findFile = [this](const bracketDescriptor& bracket, std::string& name) {
        return findBracketFile(unsigned(bracket.group), unsigned(bracket.index), name);
    };
    how.place = [this](bracketDescriptor& bracket, const point3& at) {
        editMeshNode* tooth = nullptr;
        const normalList* normals = nullptr;
        if (findModel(TEETH_TABLE, unsigned(bracket.group), unsigned(bracket.index), tooth, normals))
            placeItemOnSurface(conformBase, true, &bracket, tooth, normals, at);
    };
    std::string brand, model;
    return chosenBrandAndModel(brandList, modelList, brand, model) &&
           ::replaceAllBrackets(layerTree->archModifiers[0], layerTree->archModifiers[1], brand, model, library,
                                itemRenderer(), how);
}

bool bracketModifier::placeNewItem(bool snap, attachmentDescriptor* item, unsigned position, unsigned arch,
                                   const point3& at)
{
    auto* bracket = dynamic_cast<bracketDescriptor*>(item);
    std::string brand, model;
    if (!bracket || !chosenBrandAndModel(brandList, modelList, brand, model))
        return false;
    bracket->brand = brand;
    bracket->model = model;
    bracket->index = position;
    bracket->group = arch;
    std::string file;
    if (!findBracketFile(arch, position, file))
        return false;
    bracket->fileName = file;
    bracket->thickness.setValue(1.0f);
    if (!buildItemMesh(bracket, file))
        return false;
    editMeshNode* tooth = nullptr;
    const normalList* normals = nullptr;
    return findModel(TEETH_TABLE, arch, position, tooth, normals) && placeItem(snap, bracket, tooth, normals, at);
}

bool bracketModifier::rebuildOnTooth(attachmentDescriptor* item, editMeshNode* tooth)
{
    auto* bracket = dynamic_cast<bracketDescriptor*>(item);
    if (!bracket || bracket->fileName.empty() || !brandList || !modelList || brandList->getItemSelect() < 0)
        return false;
    auto bareName = [](const GUI::combobox* list) {
        const int chosen = list->getItemSelect();
        return chosen >= 0 ? narrowed(list->getItemAtIndex(std::size_t(chosen))->getUserString2()) : std::string();
    };
    auto selectNamed = [](GUI::combobox* list, const std::string& name) {
        for (int i = 0; i < list->getItemCount(); ++i)
            if (narrowed(list->getItemAtIndex(std::size_t(i))->getUserString2()) == name)
                return list->setItemSelect(i, false);
        return false;
    };
    if (bareName(brandList) != bracket->brand)
    {
        if (!selectNamed(brandList, bracket->brand))
            return false;
        onBrandChanged();
    }
    if (modelList->getItemSelect() < 0)
        return false;
    if (bareName(modelList) != bracket->model)
    {
        if (!selectNamed(modelList, bracket->model))
            return false;
        onModelChanged();
    }
    return attachmentModifierInterface::rebuildOnTooth(bracket, tooth);
}
