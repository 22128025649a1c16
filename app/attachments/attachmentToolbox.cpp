// The rules of the editors' widgets and the deletion of the selected item.
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"

#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "app/setup/vsLayerDescriptor.h"
#include "app/attachments/winAttachmentPreview.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "platform/sdlWindow.h"

namespace
{
// Removes and destroys the element that is item; false when the list does not hold it.
template <class T> bool eraseItem(std::list<T>& list, const attachmentDescriptor* item)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (static_cast<const attachmentDescriptor*>(&*it) == item)
        {
            list.erase(it);
            return true;
        }
    return false;
}
} // namespace

bool attachmentModifierInterface::isLastLayerSelected(unsigned arch) const
{
    if (!layerTree || arch >= layerTree->archModifiers.size() || !layerTree->archModifiers[arch])
        return false;
    const std::uint64_t count = layerTree->archModifiers[arch]->getLayerCount();
    return count > 1 && layerTree->selectedLayer[arch].cV() == count - 1;
}

bool attachmentModifierInterface::isValueEditEnabled(bool busy) const
{
    return !busy && manipulator.visible.cV() && manipulator.enabled.cV();
}

bool attachmentModifierInterface::isAddEnabled(bool busy) const
{
    // Without the upper arch's modifier nothing is set up yet.
    if (busy || !layerTree || !layerTree->archModifiers[0])
        return false;
    return isLastLayerSelected(0) || isLastLayerSelected(1);
}

bool attachmentModifierInterface::isDeleteEnabled(bool busy) const
{
    return isValueEditEnabled(busy) && isAddEnabled(busy);
}

void attachmentModifierInterface::deleteSelected()
{
    if (deleteButton && !deleteButton->enabled.cV())
        return;
    deleteItem(firstSelected());
}

void attachmentModifierInterface::deleteItem(attachmentDescriptor* item)
{
    if (!item)
        return;
    if (isSelected(item))
        deselect();
    // An item no list holds is only emptied, as before.
    if (!removeFromItsList(item))
        item->reset();
}

bool attachmentModifierInterface::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (vsLayerDescriptor* layer = currentLayer(arch))
            if (eraseItem(layer->attachments, item))
                return true;
    return false;
}

bool bracketModifier::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (vsLayerDescriptor* layer = currentLayer(arch))
            if (eraseItem(layer->brackets, item))
                return true;
    return false;
}

bool label3dModifier::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (virtualSetupDescriptor* setup = setupOf(arch))
            if (eraseItem(setup->labels, item))
                return true;
    return false;
}

// ---------------------------------------------------------------- building the toolboxes

namespace
{
using namespace RIR;
const char toolboxDescriptor[] = "attachmentToolbox.zui";
const GUI::WIDGET_SHADOW raised = static_cast<GUI::WIDGET_SHADOW>(3);
// Scaling of an item by the gizmo and the boxes.
const float smallestScale = 0.1f, largestScale = 8.0f;

struct boxSetting
{
    const char* name;
    float minimum, maximum, step, byDefault;
};
const boxSetting xSetting{"_X_gSetValue_", 0.1f, 8.0f, 0.1f, 1.0f};
const boxSetting thicknessSetting{"_ThicknessSetValue_gSetValue_", 0.05f, 4.0f, 0.1f, 0.5f};
const boxSetting zSetting{"_Z_gSetValue_", 0.1f, 8.0f, 0.1f, 1.0f};

bool buildBox(gSetValue& box, const boxSetting& s, const std::string& prefix, GUI::guiController* gui,
              applicationInterface* app, GUI::toolbox& toolbox)
{
    if (!box.widgetInit(prefix + s.name, gui, app))
        return false;
    toolbox.addWidget(box.panelMain);
    box.showSlider(false);
    box.decimals.setValue(3);
    box.valueMin.setValue(s.minimum);
    box.valueMax.setValue(s.maximum);
    box.valueStep.setValue(s.step);
    box.valueDefault.setValue(s.byDefault);
    return true;
}

} // namespace

GUI::panel* attachmentModifierInterface::commandPanel(GUI::guiController* gui, const char* addIcon,
                                                      const char* deleteIcon)
{
    GUI::panel* panel = gui->addPanel();
    GUI::item* add = addButton;
    GUI::item* del = deleteButton;
    if (!panel || !add || !del)
        return nullptr;
    panel->setHeight(48.0f);
    panel->setShadow(raised);
    const std::pair<GUI::item*, const char*> commands[2] = {{add, addIcon}, {del, deleteIcon}};
    for (int i = 0; i < 2; ++i)
    {
        GUI::item* command = commands[i].first;
        command->connect(panel, true);
        if (commands[i].second)
        {
            command->setItemIcon(commands[i].second);
            command->setWidth(32.0f);
            command->setHeight(32.0f);
        }
        command->layout.setHorizontalAlignment(i == 0 ? GUI::layout::HA_LEFT : GUI::layout::HA_RIGHT, 0, false);
        command->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0, false);
    }
    return panel;
}

bool attachmentModifierInterface::isBusy() const
{
    return application && application->stateManager && application->stateManager->busy.cV();
}

SYSTEM::linker* attachmentModifierInterface::stateVariable(const std::string& name)
{
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (name == "BUSY")
        return states ? &states->busy : nullptr;
    if (name == "MANIP_VISIBLE")
        return &manipulator.visible;
    if (name == "MANIP_ENABLED")
        return &manipulator.enabled;
    if (name == "ATTACH_SELECTED")
        return libraryList ? libraryList->getItemSelectField() : nullptr;
    if (name == "TREE_CURRENT_LAYER_SELECTED_UPPER")
        return layerTree ? &layerTree->selectedLayer[0] : nullptr;
    if (name == "TREE_CURRENT_LAYER_SELECTED_LOWER")
        return layerTree ? &layerTree->selectedLayer[1] : nullptr;
    return nullptr;
}

std::unique_ptr<SYSTEM::engine<bool>> attachmentModifierInterface::makeRule(std::function<bool(bool)> rule,
                                                                             const std::vector<std::string>& inputs)
{
    struct computed
    {
        SYSTEM::engine<bool>* engine;
        std::function<bool(bool)> rule;
        const attachmentModifierInterface* editor;
        void compute() { engine->setValue(rule(editor->isBusy())); }
    };
    std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
    for (const std::string& name : inputs)
        if (SYSTEM::linker* input = stateVariable(name))
            made->addEntry(name, input);
    std::shared_ptr<computed> state(new computed{made.get(), std::move(rule), this});
    made->computeDelegate = SYSTEM::makeSharedDelegate<&computed::compute>(state.get());
    computedRules.push_back(state);
    return made;
}

bool attachmentModifierInterface::buildToolbox(GUI::guiController* gui, bool withPreview, bool withParameters)
{
    if (!gui || !gui->openFromResource(toolboxDescriptor, "zui", nullptr, namePrefix, true))
        return false;
    toolbox = gui->getToolbox(namePrefix + "gToolbox");
    addButton = gui->getItem(namePrefix + "gAdd");
    libraryList = gui->getCombobox(namePrefix + "gCombobox");
    commandGroup = gui->getWidgetgroup(namePrefix + "gWgCmd");
    deleteButton = gui->getItem(namePrefix + "gDel");
    if (!toolbox || !addButton || !libraryList || !commandGroup || !deleteButton)
        return false;
    commandGroup->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    commandGroup->setShadow(raised);
    libraryList->gradient.setValue(45);
    if (!buildBox(xBox, xSetting, namePrefix, gui, application, *toolbox) ||
        !buildBox(thicknessBox, thicknessSetting, namePrefix, gui, application, *toolbox) ||
        !buildBox(zBox, zSetting, namePrefix, gui, application, *toolbox))
        return false;
    xBox.setCaptionColor(CORE::color(0, 0, 255, 255));
    zBox.setCaptionColor(CORE::color(255, 0, 0, 255));
    if (application)
        thicknessBox.setCaption(application->getTranslation(385));
    if (withPreview || withParameters)
        buildPreviewAndParameters(gui);
    std::string programFolder;
    SYSTEM::winBase::getApplicationPath(programFolder);
    scanLibrary(gui, programFolder + libraryFolder);
    toolbox->gradient.setValue(45);
    if (application && application->stateManager && application->stateManager->idleEngine)
        libraryList->enabled.connect(application->stateManager->idleEngine, true);
    setUpManipulator();
    updatePreview();
    return true;
}

void attachmentModifierInterface::buildPreviewAndParameters(GUI::guiController* gui)
{
    if (GUI::picturebox* holder = gui->addPicturebox())
    {
        holder->getMargin() = MATH::point4<float>(0, 0, 0, 0);
        holder->setWidth(50.0f);
        holder->setHeight(100.0f);
        toolbox->addWidget(holder);
        winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
        if (main)
            preview = addAttachmentPreview(gui, main, application, holder);
    }
    GUI::panel* panel = gui->addPanel();
    saveParametersButton = gui->addItem();
    loadParametersButton = gui->addItem();
    if (!panel || !saveParametersButton || !loadParametersButton)
        return;
    panel->setWidth(50.0f);
    panel->setHeight(32.0f);
    panel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    panel->setShadow(raised);
    const std::pair<GUI::item*, const char*> buttons[2] = {{saveParametersButton, "RES_SAVE_PARAM32"},
                                                           {loadParametersButton, "RES_LOAD_PARAM32"}};
    for (int i = 0; i < 2; ++i)
    {
        GUI::item* button = buttons[i].first;
        button->connect(panel, true);
        button->setWidth(32.0f);
        button->setHeight(32.0f);
        button->setItemIcon(buttons[i].second);
        button->layout.setHorizontalAlignment(i == 0 ? GUI::layout::HA_LEFT : GUI::layout::HA_RIGHT, 0, false);
        button->layout.setVerticalAlignment(GUI::layout::VA_CENTER, 0, false);
        button->enabled.connect(&xBox.enabled, true);
    }
    handlers.bind<&attachmentModifierInterface::onSaveClicked>(saveParametersButton, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                                this);
    handlers.bind<&attachmentModifierInterface::onLoadClicked>(loadParametersButton, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                                this);
    toolbox->addWidget(panel);
    xBox.onDefault = SYSTEM::makeSharedDelegate<&attachmentModifierInterface::onXDefault>(this);
    thicknessBox.onDefault = SYSTEM::makeSharedDelegate<&attachmentModifierInterface::onThicknessDefault>(this);
    zBox.onDefault = SYSTEM::makeSharedDelegate<&attachmentModifierInterface::onZDefault>(this);
}

void attachmentModifierInterface::setUpManipulator()
{
    using namespace MESH::EDITING::MANIPULATOR;
    manipulator.clearManipWith();
    manipulator.manipWith(MANIP_LEFT);
    manipulator.manipWith(MANIP_SHIFT_LEFT);
    manipulator.enabled.setValue(true);
    manipulator.visible.setValue(true);
    manipulator.enableFreeScaling(true);
    manipulator.displayFreeScaling(true);
    manipulator.enableXRotation(false);
    manipulator.enableYRotation(true);
    manipulator.enableZRotation(false);
    manipulator.displayXRotation(false);
    manipulator.displayYRotation(true);
    manipulator.displayZRotation(false);
    manipulator.enableXTranslation(true);
    manipulator.enableYTranslation(false);
    manipulator.enableZTranslation(true);
    manipulator.displayXTranslation(true);
    manipulator.displayYTranslation(false);
    manipulator.displayZTranslation(true);
    for (auto scaling : {&globalManipulator::enableXScaling, &globalManipulator::enableYScaling,
                         &globalManipulator::enableZScaling, &globalManipulator::displayXScaling,
                         &globalManipulator::displayYScaling, &globalManipulator::displayZScaling})
        (manipulator.*scaling)(true);
    manipulator.minScale.setValue(smallestScale);
    manipulator.maxScale.setValue(largestScale);
    // Handle sizes in millimetres: an item is a few millimetres large.
    manipulator.proportionalDisplay.setValue(false);
    manipulator.displayCenterSphere.setValue(false);
    const float arrowSizes[4] = {0.8f, 0.3f, 1.2f, 0.08f};
    for (int i = 0; i < 4; ++i)
    {
        manipulator.translationArrowSizeFactors[i].setValue(arrowSizes[i]);
        manipulator.scaleArrowSizeFactors[i].setValue(arrowSizes[i] * 0.6f);
    }
    manipulator.circleRadiusFactor.setValue(2.5f);
    manipulator.circleThicknessFactor.setValue(0.06f);
    manipulator.cornerSphereSizeFactor.setValue(0.15f);
    manipulator.onManipulationStep =
        SYSTEM::makeSharedDelegate<&attachmentModifierInterface::updateItemFromManipulator>(this);
    manipulator.onManipulationEnd = SYSTEM::makeSharedDelegate<&attachmentModifierInterface::onManipulatorMoved>(this);
    listeners.push_back(SYSTEM::makeSharedDelegate<&attachmentModifierInterface::onAddModeChanged>(this));
    addMode.registerEventOnChangeValue(listeners.back());
}

void attachmentModifierInterface::updatePreview()
{
    ::updatePreview(preview, libraryList, library);
}

void attachmentModifierInterface::bindCommands()
{
    addRule = makeRule([this](bool busy) { return isAddEnabled(busy); },
                       {"BUSY", "TREE_CURRENT_LAYER_SELECTED_UPPER", "TREE_CURRENT_LAYER_SELECTED_LOWER"});
    deleteRule = makeRule([this](bool busy) { return isDeleteEnabled(busy); },
                          {"BUSY", "MANIP_VISIBLE", "MANIP_ENABLED", "ATTACH_SELECTED", "TREE_CURRENT_LAYER_SELECTED_UPPER",
                           "TREE_CURRENT_LAYER_SELECTED_LOWER"});
    addButton->enabled.connect(addRule.get(), true);
    deleteButton->enabled.connect(deleteRule.get(), true);
    handlers.bind<&attachmentModifierInterface::onAddClicked>(addButton, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&attachmentModifierInterface::onDeleteClicked>(deleteButton, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                                  this);
}

bool attachmentModifierInterface::initToolbox(GUI::guiController* gui)
{
    if (!buildToolbox(gui, true, true))
        return false;
    valueRule = makeRule([this](bool busy) { return isValueEditEnabled(busy); }, {"BUSY", "MANIP_VISIBLE", "MANIP_ENABLED"});
    for (gSetValue* box : {&xBox, &thicknessBox, &zBox})
        box->enabled.connect(valueRule.get(), true);
    bindCommands();
    handlers.bind<&attachmentModifierInterface::onLibraryChosen>(libraryList, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    setGuiLanguage();
    return true;
}

void attachmentModifierInterface::onLibraryItemChanged()
{
    updatePreview();
    attachmentDescriptor* item = firstSelected();
    const std::string name = selectedLibraryName();
    if (!item || name == item->fileName)
        return;
    item->fileName = name;
    forceManipulatorUpdate(item);
}

void attachmentModifierInterface::onAddModeChanged()
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    const bool adding = addMode.cV();
    // The platform has system cursors only: the cross stands for the add mode.
    if (main)
        main->setMouseCursor(PLATFORM::loadCursor(adding ? PLATFORM::IDC_CROSS : PLATFORM::IDC_ARROW));
    if (addButton)
    {
        if (adding)
            addButton->setItemSelect();
        else
            addButton->setItemDeSelect();
    }
    if (showHint)
        showHint(adding && addButton ? addButton->getToolTip() : std::wstring());
}
