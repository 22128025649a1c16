#include "common/tools/gw2DEditWithPolyline.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/editingCleanup.h"
#include "common/wizard/gToolboxHelp.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/layout.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "platform/messageBox.h"

using namespace RIR;

gw2DEditWithPolyline::gw2DEditWithPolyline(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainer2DEditWithPolyline::TOOL_STATE)
{
}

// The container waits for its worker before it goes.
gw2DEditWithPolyline::~gw2DEditWithPolyline() = default;

gw2DEditWithPolyline::editMeshNode* gw2DEditWithPolyline::editedMesh() const
{
    if (!modelHolder || modelHolder->getGroupCount() == 0 || modelHolder->getModelsCount(0) == 0)
        return nullptr;
    return modelHolder->getModel(0, 0);
}

bool gw2DEditWithPolyline::widgetsInit()
{
    if (!gwToolStep::widgetsInit())
        return false;
    selection.application = appInterface;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (selection.registerCallbacks(this, gui) && selection.toolbox)
    {
        addWidget(selection.toolbox->getId());
        selection.toolbox->autosize();
        selection.toolbox->layout.place(GUI::layout::HA_CENTER, 0.0f, GUI::layout::VA_TOP, 0.0f);
        handlers.bind<&gw2DEditWithPolyline::onFacesDeleted>(selection.buttonDelete,
                                                             SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    }
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(toolState);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

void gw2DEditWithPolyline::setGuiLanguage()
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->setGuiLanguage(120.0f, appInterface->getTranslation(55), appInterface->getTranslation(506),
                                          true);
    selection.setGuiLanguage();
}

void gw2DEditWithPolyline::preGuishow()
{
    gwAppWindowInterface::show();
    if (applicationStateManagerInterface* s = states())
        s->setBusy(true);
    underGuiMutex([this] {
        winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
        gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
        guiToolbox.clear();
        if (help && help->toolbox)
        {
            help->toolbox->setShadow(GUI::WS_NO_SHADOW);
            help->toolbox->showButtonMinimized(true);
            help->toolbox->showCaptionBar(true);
            help->showPicKey(true);
            help->showPicSample(false);
            help->showDescription(true);
            guiToolbox.push_back(help->toolbox);
        }
        setGuiLanguage();
    });
}

void gw2DEditWithPolyline::show()
{
    applicationStateManagerInterface* s = states();
    SYSTEM::callBack* progress = s ? &s->progress : nullptr;
    if (modelHolder && modelHolder->getGroupCount() > 0 && modelHolder->needToLoad(0))
        modelHolder->load(progress, 0);
    editMeshNode* mesh = editedMesh();
    if (mesh)
        updateMeshOfCurrentPolyline(mesh, progress);
    underGuiMutex([this, mesh] {
        selection.onNew();
        selection.target = mesh;
        selection.active.setValue(mesh != nullptr);
    });
    setBusy(false);
}

void gw2DEditWithPolyline::updateMeshOfCurrentPolyline(editMeshNode* mesh, SYSTEM::callBack* progress)
{
    prepareMeshForEditing(mesh, appInterface, progress);
    if (progress)
        progress->setValue(100.0f);
}

void gw2DEditWithPolyline::onNew()
{
    invalidate();
    selection.onNew();
}

void gw2DEditWithPolyline::invalidate()
{
    underGuiMutex([this] { canNext.setValue(true); });
}

void gw2DEditWithPolyline::draw()
{
    if (!busy())
        if (editMeshNode* mesh = editedMesh())
        {
            MATH::axisAlignedBox3<float> box = mesh->computedBoundingBoxRef(false);
            for (std::size_t a = 0; a < modelHolder->getAuxModelsCount(0); ++a)
                box.add(modelHolder->getAuxModel(a, 0)->computedBoundingBoxRef(false));
            frame(box);
        }
    gwToolStep::draw();
}

void gw2DEditWithPolyline::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    editMeshNode* mesh = editedMesh();
    if (!context || !mesh || busy())
        return;
    // Everything in the framing of the step's view, the lasso included, so that its points are in the
    // models' coordinates.
    RENDERING::transformState state;
    state.initWorldMatrix(transformState->world().cV());
    context->transformStack->pushTransformState(state, true);
    mesh->setTransformMatrix(modelHolder->getModelData(0, 0)->getTra());
    mesh->render(context);
    for (std::size_t a = 0; a < modelHolder->getAuxModelsCount(0); ++a)
    {
        editMeshNode* aux = modelHolder->getAuxModel(a, 0);
        if (appInterface)
            appInterface->changeMeshRenderingToNormal(aux);
        aux->setTransformMatrix(modelHolder->getAuxModelData(a, 0)->getTra());
        aux->render(context);
    }
    selection.renderMarker();
    context->transformStack->popTransformState(true);
}

void gw2DEditWithPolyline::addNextEngineParams(SYSTEM::engine<bool>* e)
{
    e->addEntry("gw2DEditWithPolyline.canNext", &canNext);
}

bool gw2DEditWithPolyline::evaluateNextEngineParams(SYSTEM::engine<bool>*)
{
    if (!canNext.cV())
        return false;
    const editMeshNode* mesh = editedMesh();
    for (unsigned f = 0; mesh && f < mesh->fn(); ++f)
        if (!mesh->isFaceDeleted(f))
            return true;
    return false;
}

void gw2DEditWithPolyline::onFacesDeleted(const SYSTEM::INPUT::inputEvent*)
{
    if (SYSTEM::engine<bool>* next = container ? container->getRule(gwToolContainer::RULE_NEXT) : nullptr)
        next->setDirty();
}

void gw2DEditWithPolyline::onNext(const SYSTEM::INPUT::inputEvent*)
{
    runJob(SYSTEM::makeSharedDelegate<&gw2DEditWithPolyline::delegateSave>(this));
}

void gw2DEditWithPolyline::delegateSave()
{
    applicationStateManagerInterface* s = states();
    editMeshNode* mesh = editedMesh();
    const std::string file = mesh ? modelHolder->getModelData(0, 0)->fileName : std::string();
    const bool written = mesh && mesh->writePlyToFile(file, false, true, s ? &s->progress : nullptr);
    if (!written)
    {
        // The edit stays, so the user can try again or cancel.
        setBusy(false);
        if (appInterface)
            appInterface->postMessageBoxText(modelNotSavedText(appInterface, file),
                                             PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
        return;
    }
    underGuiMutex([this, s] {
        if (container)
            container->endNext();
        if (s)
            s->setBusy(false);
        onNew();
        if (s && container)
            s->changeTo(container->getNextState(), nullptr);
    });
}

// ---------------------------------------------------------------- the container

gwWizardContainer2DEditWithPolyline::gwWizardContainer2DEditWithPolyline(SYSTEM::winBase* parent,
                                                                         CAM::trackballNode* trackball)
    : gwModelToolContainer(parent, "gwWizardContainer2DEditWithPolyline", trackball, TOOL_STATE, 1,
                           CANCEL_TO_CANCEL_STATE)
{
}

gwToolStep* gwWizardContainer2DEditWithPolyline::makeStep()
{
    return new gw2DEditWithPolyline(static_cast<GUI::window*>(this), stepTrackball);
}

void gwWizardContainer2DEditWithPolyline::prepareStepShow()
{
    gwModelToolContainer::prepareStepShow();
    if (gw2DEditWithPolyline* step = getStep())
        step->preGuishow();
}
