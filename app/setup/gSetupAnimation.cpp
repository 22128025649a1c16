// The set-up toolbar's animation: the stages of both arches played from the initial position through
// every layer, one layer transition per loop.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/combobox.h"
#include "engine/meshnode/editMeshNode.h"

using namespace RIR;

namespace
{
const unsigned TEXT_NOTHING_STAGED = 496;

setupDescriptor* firstSetOf(applicationInterface* app, unsigned arch, std::string* folder = nullptr)
{
    orthoWorkSheet* sheet = openOrthoCase(app);
    orthoModelSet* scans = sheet && sheet->getModelSetCount() > 0 ? sheet->getOrthoModelSet(0) : nullptr;
    if (!scans || arch >= orthoModelSet::ARCHES)
        return nullptr;
    if (folder)
        *folder = scans->getCasePath();
    return &scans->setups[arch];
}
} // namespace

void setupToolbar::buildAnimationNodes(unsigned arch)
{
    if (arch >= setupAnimation::ARCHES)
        return;
    std::vector<std::unique_ptr<setupAnimation::node>>& list = animation.nodes[arch];
    list.clear();
    animation.segments[arch] = 0;
    const setupDescriptor* setup = firstSetOf(application, arch);
    if (!setup || !setup->timeLine.isComputed())
        return;
    const std::list<vsLayerDescriptor>& layers = setup->virtualSetup.layers;
    // The layer stages in time-line order: the base layer's first, then one per layer.
    std::vector<std::uint64_t> layerStages;
    for (std::size_t k = 0; k < setup->timeLine.stages.size(); ++k)
        if (setup->timeLine.stages[k] && setup->timeLine.stages[k]->kind == timeLineStage::LAYER_STAGE)
            layerStages.push_back(k);
    auto layer = layers.begin();
    for (std::uint64_t i = 0; i <= layers.size(); ++i)
    {
        list.emplace_back(new setupAnimation::node());
        setupAnimation::node& n = *list.back();
        n.index = i;
        n.layer = i == 0 ? nullptr : &*layer++;
        // A time line that no longer matches the set-up leaves the node empty: its pairs move nothing.
        if (i >= layerStages.size())
            continue;
        n.stageIndex = layerStages[i];
        if (n.mesh.readEm2FromFile(setup->timeLine.stages[n.stageIndex]->modelFile, nullptr))
            n.mesh.computeVertexFaceNormalizedNormals(true);
    }
}

void setupToolbar::onAnimationStart()
{
    unsigned staged = 0;
    for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
    {
        std::string folder;
        setupDescriptor* setup = firstSetOf(application, arch, &folder);
        if (!setup || !setup->timeLine.isComputed())
            continue;
        setup->segmentation.teeth.loadModels(application, folder, nullptr, true);
        ++staged;
    }
    if (staged == 0)
    {
        tell(TEXT_NOTHING_STAGED);
        animation.panel.stopLoop();
        return;
    }
    orthoWorkSheet* sheet = openOrthoCase(application);
    for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
    {
        GUI::combobox* combo = layerCombos[arch];
        if (combo && combo->getItemCount() > 1 && combo->getItemSelect() == 0)
            combo->setLastItemSelect(true);
        // The animation plays on the stage set, which draws the teeth: the listed stage is shown there.
        const std::int32_t listed = selectedEntry(arch);
        if (sheet && listed != SCANNED_MODEL &&
            (listed != shownStages[arch] || int(sheet->currentModelSet.cV()) != sheet->getWorkingSetIndex()))
            onStageSelected(arch);
    }
    modelSet* current = sheet ? sheet->getCurrentModelSet() : nullptr;
    for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
    {
        const setupDescriptor* setup = firstSetOf(application, arch);
        MESH::EDITING::editMeshNode* model = current ? current->getMesh(arch, false) : nullptr;
        if (model && setup && model->stageMarker != -1 && std::size_t(model->stageMarker) < setup->timeLine.stages.size())
        {
            const std::string file = setup->timeLine.stages[std::size_t(model->stageMarker)]->modelFile;
            model->clear();
            model->readEm2FromFile(file, nullptr);
        }
        buildAnimationNodes(arch);
    }
    for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
    {
        MESH::EDITING::editMeshNode* model = sheet ? sheet->getMesh(arch) : nullptr;
        animationBoxes[arch] = model ? model->computedBoundingBoxRef(false) : MATH::axisAlignedBox3<float>();
    }
    setBusy(true);
    setupAnimation::publishPlaying(application, true);
    animation.panel.started.setValue(true);
}

void setupToolbar::onAnimationStopped()
{
    animation.reset();
    refreshLayerCombos();
    setBusy(false);
    setupAnimation::publishPlaying(application, false);
    animation.panel.started.setValue(false);
}

bool setupToolbar::getAnimationArchBoxes(MATH::axisAlignedBox3<float>& upper, MATH::axisAlignedBox3<float>& lower) const
{
    if (!animation.isPlaying())
        return false;
    upper = animationBoxes[0];
    lower = animationBoxes[1];
    return true;
}

void setupToolbar::setBusy(bool busy)
{
    if (application && application->stateManager)
        application->stateManager->setBusy(busy);
}
