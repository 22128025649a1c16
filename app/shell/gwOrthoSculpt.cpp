#include "app/shell/gwOrthoSculpt.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/shell/win1.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/pathUtilities.h"
#include "platform/messageBox.h"

#include <array>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{
const unsigned ARCHES = 2;
// The scans could not be loaded: a file could not be read or holds no model.
const unsigned TEXT_NOT_READ = 3;
const unsigned NOTICE = PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION;

void setBox(gSetValue& box, float minimum, float maximum, float value, float step)
{
    box.valueMin.setValue(minimum);
    box.valueMax.setValue(maximum);
    box.valueDefault.setValue(value);
    box.valueStep.setValue(step);
    // Shown, and handed to the brush through the box's listener.
    box.setValue(value, true);
}
} // namespace

gwOrthoSculpt::gwOrthoSculpt(SYSTEM::winBase* parent, CAM::trackballNode* trackball) : gwSculpt(parent, trackball)
{
}

gwOrthoSculpt::~gwOrthoSculpt()
{
    descriptor.clear();
}

orthoWorkSheet* gwOrthoSculpt::sheet() const
{
    return openOrthoCase(appInterface);
}

gSetup* gwOrthoSculpt::setupTools() const
{
    win1* main = appInterface ? dynamic_cast<win1*>(appInterface->getWinMainInterface()) : nullptr;
    return main ? &main->setup : nullptr;
}

std::vector<std::uint32_t> gwOrthoSculpt::borderVertexBits(MESH::editMesh& mesh)
{
    mesh.computeEdges(false);
    std::vector<std::uint32_t> bits((mesh.vn() + 31) / 32, 0u);
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (mesh.isEdgeBorder(e))
            for (unsigned k = 0; k < 2; ++k)
            {
                const unsigned v = mesh.E2V(e, k);
                if (v < mesh.vn())
                    bits[v / 32] |= 1u << (v % 32);
            }
    return bits;
}

void gwOrthoSculpt::onNew()
{
    gwSculpt::onNew();
    targetsData.clear();
    setBrushSettings();
}

void gwOrthoSculpt::setBrushSettings()
{
    sculptToolbox.smoothFactorScale = SMOOTH_FACTOR_SCALE;
    setBox(sculptToolbox.sizeBox, 0.4f, 6.0f, BRUSH_SIZE, 0.5f);
    setBox(sculptToolbox.amplitudeBox, 0.005f, 0.2f, AMPLITUDE, 0.02f);
    setBox(sculptToolbox.maxMaterialBox, 0.01f, 4.0f, MAX_MATERIAL, 0.05f);
    sculptToolbox.addToolAvailable.setValue(true);
    sculptToolbox.smoothToolAvailable.setValue(true);
    sculptToolbox.selectToolAvailable.setValue(false);
    sculptToolbox.undoAvailable.setValue(true);
    sculptToolbox.setSmoothTool();
    if (!appInterface || !appInterface->settings)
        return;
    CORE::color brush = appInterface->settings->FaceMaterialSelectedTooth.frontAmbient.cV();
    brush.a = BRUSH_ALPHA;
    for (SYSTEM::field<CORE::color>* c :
         {&sculptToolbox.addColor, &sculptToolbox.removeColor, &sculptToolbox.smoothColor, &sculptToolbox.selectColor})
        c->setValue(brush);
}

void gwOrthoSculpt::addTarget(editMeshNode* node, MATH::axisAlignedBox3<float>& box)
{
    box.add(node->computedBoundingBoxRef(false));
    targetData data;
    data.locked = std::make_unique<std::vector<std::uint32_t>>(borderVertexBits(node->getEditMesh()));
    node->getEditMesh().computeVE(true);
    data.reference = std::make_unique<editMeshNode>();
    data.reference->clone(node);
    descriptor.targets.push_back(node);
    descriptor.references.push_back(data.reference.get());
    descriptor.mirrors.push_back(nullptr);
    descriptor.directions.push_back(nullptr);
    descriptor.lockedVertices.push_back(data.locked.get());
    targetsData.push_back(std::move(data));
}

void gwOrthoSculpt::addScanArch(unsigned arch, MATH::axisAlignedBox3<float>& box)
{
    orthoWorkSheet* work = sheet();
    modelSet* scans = work ? work->getOriginalModelSet() : nullptr;
    editMeshNode* scan = scans ? scans->getMesh(arch, true) : nullptr;
    if (!scan || !modelHolder->addModelFromMesh(scan, appInterface, 0, 0, arch, false))
        return;
    editMeshNode* model = modelHolder->getModel(modelHolder->getModelsCount(arch) - 1, arch);
    if (appInterface)
        appInterface->changeMeshRenderingToNormal(model);
    addTarget(model, box);
}

bool gwOrthoSculpt::addLayer(unsigned arch, int layer, const std::string& gumFile, const gSetup& setup,
                             MATH::axisAlignedBox3<float>& box)
{
    orthoWorkSheet* work = sheet();
    modelSet* scans = work ? work->getOriginalModelSet() : nullptr;
    const std::string folder = scans ? scans->getCasePath() : std::string();
    if (!scans || gumFile.empty() || !SYSTEM::isConfinedName(folder, gumFile) ||
        !modelHolder->addModelFromEm2File(SYSTEM::joinPath(folder, gumFile), appInterface, true, 0, 0, arch))
        return false;
    editMeshNode* gum = modelHolder->getModel(modelHolder->getModelsCount(arch) - 1, arch);
    if (appInterface)
        appInterface->changeMeshRenderingToToothWithVertexColor(gum);
    addTarget(gum, box);

    std::array<MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT> matrices;
    matrices.fill(MATH::matrix4<float>::IDENTITY());
    setup.getLayerToothMatrices(arch, layer, matrices);
    // An extracted tooth is shown in the gum's colour.
    const CORE::color gumColour = appInterface && appInterface->settings
                                      ? appInterface->settings->FaceMaterialGengiva.frontAmbient.cV()
                                      : CORE::color(202, 144, 144, 255);
    for (unsigned j = 0; j < setupStageRecord::TOOTH_COUNT; ++j)
    {
        bool extracted = false;
        editMeshNode* node = setup.getToothNode(arch, layer, j, false, extracted);
        // The holder copies the tooth, so the set-up's own mesh stays as it is.
        if (!node || !modelHolder->addAuxModelFromMesh(node, appInterface, 0, 0, arch, false))
            continue;
        editMeshNode* tooth = modelHolder->getAuxModel(modelHolder->getAuxModelsCount(arch) - 1, arch);
        tooth->transform(matrices[j]);
        box.add(tooth->computedBoundingBoxRef(false));
        if (!appInterface)
            continue;
        if (extracted)
        {
            tooth->setVertexColor(gumColour);
            appInterface->changeMeshRenderingToToothWithVertexColor(tooth);
        }
        else
            appInterface->changeMeshRenderingToTooth(tooth);
    }
    return true;
}

void gwOrthoSculpt::show()
{
    setProgress(10.0f);
    beginShow();
    orthoWorkSheet* work = sheet();
    modelSet* scans = work ? work->getOriginalModelSet() : nullptr;
    if (!modelHolder || !scans)
        return;
    MATH::axisAlignedBox3<float> box;
    underGuiMutex([this, scans] {
        descriptor.clear();
        targetsData.clear();
        modelHolder->clearModelsData();
        modelHolder->groupTransforms = {scans->getOpenMouthUpperTransform(), scans->getOpenMouthLowerTransform()};
    });
    setProgress(20.0f);

    if (work->currentModelSet.cV() == 0)
    {
        for (unsigned arch = 0; arch < ARCHES; ++arch)
        {
            addScanArch(arch, box);
            setProgress(arch == 0 ? 50.0f : 80.0f);
        }
    }
    else
    {
        if (work->getWorkingSetIndex() > 0)
            underGuiMutex([work] { work->currentModelSet.setValue(unsigned(work->getWorkingSetIndex())); });
        gSetup* setup = setupTools();
        for (unsigned arch = 0; arch < ARCHES; ++arch)
        {
            const int layer = setup ? setup->getSelectedLayer(arch) : -1;
            setProgress(arch == 0 ? 50.0f : 80.0f);
            std::string gumFile;
            if (layer < 0 || !setup->getLayerGumFile(arch, layer, gumFile))
                addScanArch(arch, box);
            else if (!addLayer(arch, layer, gumFile, *setup, box) && appInterface)
                appInterface->postMessageBox(TEXT_NOT_READ, NOTICE);
        }
    }

    frame(box);
    modelHolder->onShowModelMode(appInterface, transformState);
    underGuiMutex([this] {
        sculptToolbox.setSculptDescriptor(gwWizardContainerSculpt::TOOL_STATE, &descriptor);
        setGuiLanguage();
    });
    setProgress(100.0f);
}

void gwOrthoSculpt::delegateSave()
{
    setProgress(10.0f);
    orthoWorkSheet* work = sheet();
    modelSet* scans = work ? work->getOriginalModelSet() : nullptr;
    gSetup* setup = setupTools();
    const bool scanSetCurrent = !work || work->currentModelSet.cV() == 0;
    bool written = true;
    for (unsigned arch = 0; arch < ARCHES && modelHolder && scans; ++arch)
    {
        if (!scanSetCurrent)
            setProgress(arch == 0 ? 50.0f : 80.0f);
        if (modelHolder->getModelsCount(arch) == 0)
            continue;
        const int layer = scanSetCurrent || !setup ? -1 : setup->getSelectedLayer(arch);
        editMeshNode* sculpted = modelHolder->getModel(0, arch);
        const std::string& file = modelHolder->getModelData(0, arch)->fileName;
        if (layer >= 0 && !file.empty())
        {
            // The safe writer leaves the layer's file as it was when the new one cannot be written.
            written &= sculpted->writeEm2ToFile(file, true, false, false, false, false, nullptr);
        }
        else if (editMeshNode* target = scans->getMesh(arch, true))
        {
            // The work step draws the case's meshes on the main thread.
            underGuiMutex([target, sculpted] {
                target->clear();
                target->clone(sculpted);
            });
        }
        if (scanSetCurrent)
            setProgress(arch == 0 ? 50.0f : 80.0f);
    }
    if (written)
    {
        finishInStateZero();
        return;
    }
    if (appInterface)
        appInterface->postMessageBox(orthoWorkSheet::MESSAGE_WRITE_FAILED, NOTICE);
    underGuiMutex([this] {
        setBusy(false);
        setProgress(100.0f);
    });
}
