#include "common/tools/gwDeci.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwToolModelFiles.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

#include <algorithm>
#include <string>

using namespace RIR;
using MESH::POSTPROCESSING::triMesh;

namespace
{
const char* const presetIds[gwWizardContainerDeci::PRESETS] = {"gDeci30K", "gDeci50K", "gDeci100K", "gDeci150K"};
const unsigned presetTargets[gwWizardContainerDeci::PRESETS] = {30000, 50000, 100000, 150000};

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

// A snapshot record whose size counts the geometry of its meshes, so that the stack's cap bounds the
// memory the copies take.
class snapshotRecord : public SYSTEM::undoRedoRecord<gwWizardContainerDeci::snapshot>
{
public:
    using undoRedoRecord::undoRedoRecord;
    unsigned int getNumBytes() const override
    {
        std::uint64_t bytes = sizeof(record);
        for (const auto& mesh : record)
            if (mesh)
                bytes += std::uint64_t(mesh->vn()) * 24u + std::uint64_t(mesh->fn()) * 24u;
        return static_cast<unsigned int>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
    }
};
} // namespace

// ---------------------------------------------------------------- the step

gwDeci::gwDeci(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwStackToolStep(parent, trackball, gwWizardContainerDeci::TOOL_STATE)
{
}

void gwDeci::draw()
{
    if (deciContainer)
    {
        deciContainer->load();
        box = MATH::axisAlignedBox3<float>();
        // The job rebuilds the main models under the model mutex while this draws.
        deciContainer->getModelMutex().wait(0xFFFFFFFFul);
        for (const auto* list : {&deciContainer->getModels(), &deciContainer->getAuxModels()})
            for (const auto& mesh : *list)
                box.add(mesh->computedBoundingBoxRef(false));
        deciContainer->getModelMutex().release();
    }
    frameAndDraw();
}

void gwDeci::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!deciContainer || !context)
        return;
    if (!handEndOfWork())
        for (const auto& mesh : deciContainer->getModels())
        {
            deciContainer->getModelMutex().wait(0xFFFFFFFFul);
            mesh->render(context);
            deciContainer->getModelMutex().release();
        }
    RENDERING::RENDERSTATE::zbufferstate depthOnly(true, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                   false);
    context->renderStateStack->pushState(depthOnly.renderStateId(), &depthOnly, true);
    for (const auto& mesh : deciContainer->getAuxModels())
        mesh->render(context);
    context->renderStateStack->popState(depthOnly.renderStateId(), true);
}

// ---------------------------------------------------------------- the container

gwWizardContainerDeci::gwWizardContainerDeci(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwStackToolContainer(parent, "gwWizardContainerDeci", trackball, TOOL_STATE, UNDO_CAP)
{
}

gwWizardContainerDeci::~gwWizardContainerDeci()
{
    waitForWorker();
    handlers.clear();
    undoStack.clear();
}

bool gwWizardContainerDeci::widgetsInit()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    GUI::guiController* gui = getGuiController();
    if (!context || !context->textureStorage || !gui ||
        !context->textureStorage->loadTextureResourceFromResourceFileZip("winDeciRes.zip", "zip", "winDeciRes.zrc",
                                                                         false) ||
        !gui->openFromResource("winDeciRes.zui", "zui", static_cast<GUI::window*>(this), "", true))
        return false;
    toolbox = gui->getToolbox("gDeciToolbox");
    for (unsigned i = 0; i < PRESETS; ++i)
        presets[i] = gui->getItem(presetIds[i]);
    buttonUndo = gui->getItem("gDeciUndo");
    buttonRedo = gui->getItem("gDeciRedo");
    targetEdit = gui->getTextedit("gDeciTextedit");
    buttonOk = gui->getItem("gDeciOk");
    labelTarget = gui->getLabel("gDeciLabel");
    if (!toolbox || !presets[0] || !presets[1] || !presets[2] || !presets[3] || !buttonUndo || !buttonRedo ||
        !targetEdit || !buttonOk || !labelTarget)
        return false;
    targetEdit->acceptOnlyNumber.setValue(true);
    panelLook::autosize(toolbox);
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    for (GUI::item* preset : presets)
        handlers.bind<&gwWizardContainerDeci::onDeciValue>(preset, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerDeci::onDeci>(buttonOk, EVENT_MOUSE_LEFT_CLICK, this);
    if (!step)
    {
        step = new gwDeci(this, stepTrackball);
        step->deciContainer = this;
    }
    if (!initStep(step))
    {
        step = nullptr;
        return false;
    }
    guiToolbox.assign(1, toolbox);
    commonSetUp();
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_UNDO, &buttonUndo->enabled, &undoStack);
    bindRule(RULE_REDO, &buttonRedo->enabled, &undoStack);
    // One engine masters every other tool widget, Next and Cancel.
    bindRule(RULE_TOOLS, &presets[0]->enabled);
    if (SYSTEM::engine<bool>* tools = getRule(RULE_TOOLS))
        for (GUI::widget* w : {static_cast<GUI::widget*>(presets[1]), static_cast<GUI::widget*>(presets[2]),
                               static_cast<GUI::widget*>(presets[3]), static_cast<GUI::widget*>(targetEdit),
                               static_cast<GUI::widget*>(buttonOk), static_cast<GUI::widget*>(nextItem),
                               static_cast<GUI::widget*>(cancelItem)})
            if (w)
                w->enabled.connect(tools, true);
    handlers.bind<&gwWizardContainerDeci::onUndo>(buttonUndo, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerDeci::onRedo>(buttonRedo, EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

gwWizardContainerDeci::meshPointer gwWizardContainerDeci::newMesh()
{
    return meshPointer(new triMesh(modelRenderer()));
}

void gwWizardContainerDeci::addModel(const std::string& path)
{
    mainList.files.push_back(path);
    mainList.meshes.push_back(newMesh());
    mainList.pending.push_back(true);
}

void gwWizardContainerDeci::addAuxModel(const std::string& path)
{
    auxList.files.push_back(path);
    auxList.meshes.push_back(newMesh());
    auxList.pending.push_back(true);
}

unsigned gwWizardContainerDeci::readPending(modelList& list, bool blended)
{
    unsigned read = 0;
    for (std::size_t i = 0; i < list.meshes.size(); ++i)
        if (list.pending[i])
        {
            list.pending[i] = false;
            gwToolModelFiles::readModel(*list.meshes[i], list.files[i], appInterface, blended);
            ++read;
        }
    return read;
}

void gwWizardContainerDeci::load()
{
    const unsigned read = readPending(mainList, false) + readPending(auxList, true);
    if (read != 0)
        undoStack.push(makeRecord(takeSnapshot()));
}

gwWizardContainerDeci::snapshot gwWizardContainerDeci::takeSnapshot()
{
    snapshot copies;
    for (const meshPointer& model : mainList.meshes)
    {
        copies.push_back(newMesh());
        copies.back()->add(model.get());
    }
    return copies;
}

SYSTEM::undoRedoRecordBase* gwWizardContainerDeci::makeRecord(const snapshot& meshes)
{
    const auto restore = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainerDeci::delegateUndoRedo>(this, nullptr)));
    return new snapshotRecord(meshes, restore, restore);
}

void gwWizardContainerDeci::delegateUndoRedo(void* data)
{
    const auto* meshes = static_cast<const snapshot*>(data);
    if (!meshes)
        return;
    for (std::size_t i = 0; i < meshes->size() && i < mainList.meshes.size(); ++i)
    {
        modelMutex.wait(0xFFFFFFFFul);
        mainList.meshes[i]->clear();
        mainList.meshes[i]->add((*meshes)[i].get());
        modelMutex.release();
    }
    setTarget(halfSmallestModel());
}

unsigned gwWizardContainerDeci::readTarget() const
{
    return targetEdit ? static_cast<unsigned>(targetEdit->getCaption2Int(0)) : 0u;
}

unsigned gwWizardContainerDeci::halfSmallestModel() const
{
    unsigned smallest = 0xFFFFFFFFu;
    for (const meshPointer& model : mainList.meshes)
        smallest = std::min(smallest, model->fn());
    return smallest / 2u;
}

void gwWizardContainerDeci::setTarget(unsigned target)
{
    if (targetEdit)
        targetEdit->setCaption(std::to_wstring(target), true);
}

void gwWizardContainerDeci::show()
{
    hideAll();
    showAtOnce();
    load();
    setTarget(halfSmallestModel());
    refreshGui();
}

void gwWizardContainerDeci::onNew()
{
    gwStackToolContainer::onNew();
    for (modelList* list : {&mainList, &auxList})
    {
        list->pending.clear();
        list->meshes.clear();
        list->files.clear();
    }
}

void gwWizardContainerDeci::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    toolbox->setCaption(appInterface->getTranslation(277), true);
    buttonOk->setToolTip(appInterface->getTranslation(277));
    labelTarget->setCaption(appInterface->getTranslation(278), true);
    buttonUndo->setToolTip(appInterface->getTranslation(5));
    buttonRedo->setToolTip(appInterface->getTranslation(6));
    for (GUI::widget* w : {static_cast<GUI::widget*>(buttonOk), static_cast<GUI::widget*>(labelTarget),
                           static_cast<GUI::widget*>(buttonUndo), static_cast<GUI::widget*>(buttonRedo)})
        w->refresh();
    refreshGui();
}

void gwWizardContainerDeci::onDeciValue(const SYSTEM::INPUT::inputEvent* event)
{
    for (unsigned i = 0; event && i < PRESETS; ++i)
        if (event->widget == presets[i])
            setTarget(presetTargets[i]);
}

void gwWizardContainerDeci::onDeci(const SYSTEM::INPUT::inputEvent*)
{
    const unsigned target = readTarget();
    const bool above = std::any_of(mainList.meshes.begin(), mainList.meshes.end(),
                                   [target](const meshPointer& model) { return model->fn() > target; });
    if (above)
    {
        startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainerDeci::delegateDeci>(this));
        workThread->resume();
        return;
    }
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    const std::string text = appInterface ? utf8(appInterface->getTranslation(279)) : std::string();
    const std::string caption = appInterface ? utf8(appInterface->getCaption()) : std::string();
    PLATFORM::messageBox(main ? main->getHWnd() : nullptr, text, caption, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}
