#include "app/attachments/attachmentModifierInterface.h"

#include "app/attachments/attachmentDefaults.h"
#include "app/attachments/attachmentReferenceTags.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/textEncoding.h"

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace RIR;

namespace
{
enum TEXT : unsigned
{
    TEXT_THICKNESS = 385,
    TEXT_ADD_TIP = 471,
    TEXT_ADD_TIP_MORE = 472,
    TEXT_SAVE_PARAMETERS = 612,
    TEXT_LOAD_PARAMETERS = 613,
};

float threeDecimals(float v)
{
    const float r = std::floor(v * 1000.0f + 0.5f) / 1000.0f;
    return r == 0.0f ? 1.0f : r;
}
} // namespace

const float attachmentModifierInterface::NO_DISTANCE = FLT_MAX;

attachmentModifierInterface::attachmentModifierInterface(const std::string& prefix)
    : namePrefix(prefix), referenceTag(ATTACHMENT_TAGS::attachmentTag())
{
    reset();
}

// The gizmo goes with its records unreleased: releasing would call listeners of a subclass that is
// gone already.
attachmentModifierInterface::~attachmentModifierInterface() = default;

// ---------------------------------------------------------------- state and selection

void attachmentModifierInterface::setGuiLanguage()
{
    if (!toolbox || !application)
        return;
    for (gSetValue* box : {&xBox, &thicknessBox, &zBox})
        box->setGuiLanguage();
    xBox.setCaption(L"X");
    thicknessBox.setCaption(application->getTranslation(TEXT_THICKNESS));
    zBox.setCaption(L"Z");
    if (addButton)
        addButton->setToolTip(application->getTranslation(TEXT_ADD_TIP) + L" " +
                              application->getTranslation(TEXT_ADD_TIP_MORE));
    if (saveParametersButton)
    {
        saveParametersButton->setCaption(std::wstring(), false);
        saveParametersButton->setToolTip(application->getTranslation(TEXT_SAVE_PARAMETERS));
    }
    if (loadParametersButton)
    {
        loadParametersButton->setCaption(std::wstring(), false);
        loadParametersButton->setToolTip(application->getTranslation(TEXT_LOAD_PARAMETERS));
    }
}

void attachmentModifierInterface::reset()
{
    // The wizard-facing flags follow the editor at once, with or without an application.
    active.setValue(false);
    selected.setValue(false);
    if (!application)
        return;
    addMode.setValue(false);
    deselect();
    manipulator.enabled.setValue(false);
    lastMatrix.setIdentity();
    if (!toolbox)
        return;
    // The thickness box too goes to 1.0, though its own default is 0.5.
    for (gSetValue* box : {&thicknessBox, &xBox, &zBox})
    {
        box->onNew();
        box->setValue(1.0f, true);
    }
    toolbox->autosize();
}

void attachmentModifierInterface::getSelectedItems(std::set<attachmentDescriptor*>& out) const
{
    for (objManipulatorPositionData* record : manipulator.getConnections())
        if (auto* item = dynamic_cast<attachmentDescriptor*>(record))
            out.insert(item);
}

bool attachmentModifierInterface::isSelected(const attachmentDescriptor* item) const
{
    if (!item)
        return false;
    const auto& connections = manipulator.getConnections();
    return connections.count(const_cast<attachmentDescriptor*>(item)) != 0;
}

attachmentDescriptor* attachmentModifierInterface::firstSelected() const
{
    for (objManipulatorPositionData* record : manipulator.getConnections())
        if (auto* item = dynamic_cast<attachmentDescriptor*>(record))
            return item;
    return nullptr;
}

attachmentModifierInterface::point3 attachmentModifierInterface::shownScale(const attachmentDescriptor& item)
{
    point3 s;
    item.placement.getShapeTransform(s);
    return point3(threeDecimals(s.x), threeDecimals(s.y), threeDecimals(s.z));
}

void attachmentModifierInterface::selectItem(attachmentDescriptor* item)
{
    if (!item)
        return;
    updating = true;
    deselect();
    lastMatrix.setIdentity();
    manipulator.connectToObj(item);
    const point3 s = shownScale(*item);
    xBox.setValue(s.x, true);
    thicknessBox.setValue(item->thickness.cV(), true);
    zBox.setValue(s.z, true);
    if (libraryList)
    {
        std::wstring wide;
        GUI::convertUtf8ToUnicode(item->fileName, wide);
        int found = -1;
        for (int i = 0; i < libraryList->getItemCount() && found < 0; ++i)
            if (const GUI::widget* entry = libraryList->getItemAtIndex(i))
                if (entry->getUserString() == wide)
                    found = i;
        libraryList->setItemSelect(found, false);
    }
    updatePreview();
    updating = false;
}

bool attachmentModifierInterface::deselect()
{
    return manipulator.disconnectFromAll();
}

void attachmentModifierInterface::updateItemFromManipulator()
{
    manipulator.updateObjMatrixFromManipulator();
}

void attachmentModifierInterface::onManipulatorMoved()
{
    attachmentDescriptor* item = firstSelected();
    if (!item)
        return;
    const matrix4 current = item->placement.getCurrentMatrix();
    if (current == lastMatrix)
        return;
    const point3 at = point3(0, 0, 0) * (current * item->rotMatrix * item->traMatrix);
    placeNewItem(true, item, unsigned(item->index), unsigned(item->group), at);
    selectItem(item);
    lastMatrix = item->placement.getCurrentMatrix();
}

void attachmentModifierInterface::forceManipulatorUpdate(attachmentDescriptor* item)
{
    if (!item)
        return;
    lastMatrix = item->placement.getCurrentMatrix();
    lastMatrix[0][0] += 1.0f;
    onManipulatorMoved();
}

void attachmentModifierInterface::toggleAddMode()
{
    if (!addButton || addButton->enabled.cV())
        addMode.setValue(!addMode.cV());
}

// ---------------------------------------------------------------- drawing

namespace
{
MATH::matrix4<float> openMouthOf(applicationInterface* app, std::uint64_t arch)
{
    workSheet* sheet = openOrthoCase(app);
    const modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!sheet || !set || !sheet->openMouth.cV())
        return MATH::matrix4<float>::IDENTITY();
    return arch == 0 ? set->getOpenMouthUpperTransform() : set->getOpenMouthLowerTransform();
}

RENDERING::renderingContext* mainContext(applicationInterface* app)
{
    winMainInterface* main = app ? app->getWinMainInterface() : nullptr;
    return main ? main->getRenderingContext() : nullptr;
}
} // namespace

void attachmentModifierInterface::drawItem(attachmentDescriptor* item, const matrix4& view, const matrix4& tooth)
{
    RENDERING::renderingContext* context = drawingContext ? drawingContext : mainContext(application);
    if (!item || !item->mesh || item->mesh->fn() == 0 || !context)
        return;
    if (isSelected(item))
        application->changeMeshRenderingToSelectedAttachment(item->mesh);
    RENDERING::transformState state;
    state.initWorldMatrix(tooth * openMouthOf(application, item->group) * view);
    context->transformStack->pushTransformState(state, true);
    item->mesh->setTransformMatrix(item->placement.getCurrentMatrix() * item->rotMatrix * item->traMatrix *
                             item->bestFitMatrix);
    item->mesh->render(context);
    context->transformStack->popTransformState(true);
}

void attachmentModifierInterface::drawManipulator(const matrix4& view, const matrix4& tooth)
{
    if (!application)
        return;
    const bool busy = application->stateManager && application->stateManager->busy.cV();
    const bool enabled =
        !busy && manipulator.getConnectionsCount() > 0 && manipulator.allModelsConnectedAreVisible();
    if (manipulator.enabled.cV() != enabled)
        manipulator.enabled.setValue(enabled);
    RENDERING::renderingContext* context = drawingContext ? drawingContext : mainContext(application);
    attachmentDescriptor* item = firstSelected();
    if (!enabled || !context || !item)
        return;
    RENDERING::transformState state;
    state.initWorldMatrix(item->rotMatrix * item->traMatrix * item->bestFitMatrix * tooth *
                          openMouthOf(application, item->group) * view);
    context->transformStack->pushTransformState(state, true);
    // Seen through the tooth, then once more in the scene's depth where it is in front.
    RENDERING::RENDERSTATE::zbufferstate noDepth(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                 false);
    context->renderStateStack->pushState(noDepth.renderStateId(), &noDepth, true);
    manipulator.render(context);
    context->renderStateStack->popState(noDepth.renderStateId(), true);
    manipulator.render(context);
    context->transformStack->popTransformState(true);
}

// ---------------------------------------------------------------- library items

templateRules attachmentModifierInterface::readingRules() const
{
    return {referenceTag, applyInverseReference, keepFileSelection, baseTolerance};
}

RENDERING::renderer* attachmentModifierInterface::itemRenderer() const
{
    RENDERING::renderingContext* context = mainContext(application);
    return context ? context->renderer : nullptr;
}

void attachmentModifierInterface::scanLibrary(GUI::guiController* gui, const std::string& folder)
{
    ::scanLibrary(gui, libraryList, folder, readingRules(), library);
}

bool attachmentModifierInterface::buildLibraryMesh(editMeshNode* node, float thickness, const std::string& name)
{
    return node && ::buildLibraryMesh(*node, thickness, name, library, itemRenderer());
}

bool attachmentModifierInterface::buildItemMesh(attachmentDescriptor* item, const std::string& name)
{
    return item && ::buildItemMesh(*item, name, library, itemRenderer());
}

std::string attachmentModifierInterface::defaultParametersFile() const
{
    const std::string name = selectedLibraryName();
    std::string programFolder;
    SYSTEM::winBase::getApplicationPath(programFolder);
    return name.empty() ? std::string() : defaultParametersPath(programFolder, libraryFolder, name);
}

bool attachmentModifierInterface::applyDefaultParameters(bool report)
{
    return ::applyDefaultParameters(application, defaultParametersFile(), report, {&xBox, &thicknessBox, &zBox});
}

void attachmentModifierInterface::saveDefaultParameters()
{
    const std::string file = defaultParametersFile();
    if (!file.empty())
        ::saveDefaultParameters(application, file, selectedLibraryName(), {&xBox, &thicknessBox, &zBox});
}

void attachmentModifierInterface::onDefaultDelegate(gSetValue* box)
{
    setBoxToDefault(box, defaultParametersFile(), {&xBox, &thicknessBox, &zBox});
}

std::string attachmentModifierInterface::selectedLibraryName() const
{
    const GUI::widget* entry =
        libraryList && libraryList->getItemSelect() >= 0 ? libraryList->getItemAtIndex(libraryList->getItemSelect())
                                                         : nullptr;
    std::string name;
    if (entry)
        GUI::convertUnicodeToUtf8(entry->getUserString(), name);
    return name;
}

// ---------------------------------------------------------------- the wizard's models and layers

bool attachmentModifierInterface::findModel(int table, unsigned arch, unsigned position, editMeshNode*& mesh,
                                            const normalList*& normals) const
{
    editMeshNode* m = nullptr;
    const normalList* n = nullptr;
    if (!models || !models(table, arch, position, m, n) || !m)
        return false;
    mesh = m;
    normals = n && n->size() == m->vn() ? n : nullptr;
    return true;
}

virtualSetupModifier* attachmentModifierInterface::archModifier(unsigned arch) const
{
    return layerTree && arch < layerTree->archModifiers.size() ? layerTree->archModifiers[arch] : nullptr;
}

vsLayerDescriptor* attachmentModifierInterface::currentLayer(unsigned arch) const
{
    virtualSetupModifier* m = archModifier(arch);
    return m ? m->getLayer(m->currentLayer) : nullptr;
}

virtualSetupDescriptor* attachmentModifierInterface::setupOf(unsigned arch) const
{
    virtualSetupModifier* m = archModifier(arch);
    return m ? m->descriptor : nullptr;
}

void attachmentModifierInterface::release(const attachmentDescriptor& item)
{
    if (!isSelected(&item))
        return;
    deselect();
    selected.setValue(false);
}
