// The time-line window's show job: the staged arch loaded and prepared from its stored set-up, the derived
// brackets built, and the tree of its layers.
#include "app/setup/gwTimeLine.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothRoots.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/iprModifier.h"
#include "app/setup/setupDescriptor.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"

#include <memory>

using namespace RIR;

namespace
{
// The clean-up of the gum and of the rooted teeth before they are staged.
void cleanUp(MESH::EDITING::editMeshNode* node)
{
    if (node && node->fn() > 0)
        modelSet::applyALotOfFilter(node, 4294967295u, true, false, 40, 80, 8, 1000, 5, nullptr);
}

CORE::color gumColour(const applicationInterface* app)
{
    return app && app->settings ? app->settings->FaceMaterialGengiva.frontAmbient.cV() : CORE::color();
}

MATH::point3<float> archDirection(unsigned arch)
{
    return MATH::point3<float>(0.0f, arch == 0 ? 1.0f : -1.0f, 0.0f);
}

// The tree's last layer selected, nothing else.
void selectLastEntry(gVsTimeLineTree& tree)
{
    GUI::treeview* view = tree.treeviews[0];
    GUI::item* root = tree.rootItems[0];
    if (!view || !root)
        return;
    view->deSelectAll();
    if (root->getItemCount() > 0)
        view->setItemSelect(root->getChildItemAtIndex(root->getItemCount() - 1));
}
} // namespace

void gwTimeLine::showJob()
{
    setProgress(1.0f);
    prepareArch();
    const unsigned arch = owner.arch.cV();
    toothSegmentationDescriptor* teeth = segmentation();
    underGuiMutex(getGuiController(),
                  [&]
                  {
                      tree.build(modifier.get(), &timeLine, teeth, arch, false);
                      selectLastEntry(tree);
                  });
    setProgress(99.0f);
    setBusy(false);
    underGuiMutex(getGuiController(), [this] { selectLastEntry(tree); });
    setProgress(100.0f);
    jobRunning = false;
    // The main loop reads the widgets' flags as it draws: the step is marked for drawing under its lock.
    underGuiMutex(getGuiController(), [this] { refresh(); });
}

void gwTimeLine::prepareArch()
{
    setProgress(10.0f);
    orthoModelSet* set = openOrthoModelSet(appInterface);
    const unsigned arch = owner.arch.cV();
    if (!set || arch >= 2 || !appInterface || !modifier)
        return;
    setupDescriptor& stored = set->setups[arch];
    toothSegmentationDescriptor& teeth = stored.segmentation;
    const std::string& folder = set->getCasePath();
    SYSTEM::callBack* progress = appInterface->stateManager ? &appInterface->stateManager->progress : nullptr;

    teeth.teeth.loadModels(appInterface, folder, nullptr, false);
    setProgress(25.0f);
    if (!teeth.rootedTeeth.hasModels())
        buildToothRoots(*appInterface, teeth, arch);
    setProgress(40.0f);
    teeth.gingiva.loadModels(appInterface, folder, progress, false);
    setProgress(50.0f);
    cleanUp(teeth.gingiva.getModel(0));
    setProgress(60.0f);
    teeth.plugs.loadModels(appInterface, folder, progress, false);
    for (unsigned k = 0; k < teeth.plugs.modelCount(); ++k)
        teeth.plugs.getModel(k)->setVertexColor(gumColour(appInterface));
    setProgress(70.0f);
    for (unsigned k = 0; k < teeth.rootedTeeth.modelCount(); ++k)
        cleanUp(teeth.rootedTeeth.getModel(k));
    setProgress(80.0f);

    if (stored.virtualSetup.isComputed())
    {
        std::vector<std::string> none;
        stored.virtualSetup.copyTo(working, none);
    }
    modifier->init();
    setProgress(85.0f);
    {
        // A tool of the job's own: the wizard's reduction tool keeps its pair and blade.
        std::unique_ptr<iprModifier> reductions(new iprModifier());
        reductions->reset();
        reductions->application = appInterface;
        reductions->reapplyAllLayerReductions(archDirection(arch), working, teeth);
    }
    modifier->workMesh.setVertexColor(gumColour(appInterface));
    setProgress(90.0f);
    setProgress(92.0f);
    if (gwWizardContainerTeethPosition* wizard = owner.teethPosition)
    {
        wizard->attachmentEditor.rebindLayerAttachments(*modifier, teeth, working);
        setProgress(94.0f);
        wizard->bracketEditor.rebindLayerBrackets(*modifier, teeth, working);
        setProgress(96.0f);
    }
    buildDerivedBrackets(teeth);
    setProgress(98.0f);
}

void gwTimeLine::buildDerivedBrackets(const toothSegmentationDescriptor& teeth)
{
    gwWizardContainerTeethPosition* wizard = owner.teethPosition;
    for (std::uint64_t k = 0; modifier && k < modifier->getLayerCount(); ++k)
    {
        vsLayerDescriptor* layer = modifier->getLayer(k);
        if (!layer)
            continue;
        layer->derivedBrackets.clear();
        for (const bracketDescriptor& bracket : layer->brackets)
        {
            layer->derivedBrackets.emplace_back();
            const auto* tooth = layerItemTooth(*modifier, teeth, working, k, bracket.index);
            // A bracket that cannot be derived keeps its reset place in the list.
            if (wizard && tooth)
                wizard->bracketEditor.buildDerivedBracket(bracket, layer->derivedBrackets.back(),
                                                          const_cast<editMeshNode*>(tooth));
        }
    }
}
