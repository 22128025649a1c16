#include "common/wizard/winWizard.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwPreview.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/layout.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"

using namespace RIR;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

const CORE::color NONE(0, 0, 0, 0);
const unsigned STEP_TEXT = 408;
const unsigned PREV_TEXT = 0;
const unsigned NEXT_TEXT = 1;
const unsigned CANCEL_TEXT = 2;
const float HELP_HEIGHT = 128.0f;
const float PREVIEW_SIZE = 512.0f;
const float PREVIEW_INSET = -20.0f;

winMainInterface* mainWindowOf(applicationInterface* app)
{
    return app ? app->getWinMainInterface() : nullptr;
}

gToolboxHelp* helpOf(applicationInterface* app)
{
    winMainInterface* main = mainWindowOf(app);
    return main ? main->toolboxHelp : nullptr;
}

gToolboxWorkflow* workflowOf(applicationInterface* app)
{
    winMainInterface* main = mainWindowOf(app);
    return main ? main->toolboxWorkflow : nullptr;
}

void makeAvailable(GUI::item* item, bool on)
{
    if (!item)
        return;
    item->enabled.setValue(on);
    item->visible.setValue(on);
}

// Each wizard's preview gets a name of its own: two wizards alive at once must not collide in the
// GUI controller's name table.
unsigned nextPreviewSerial()
{
    static unsigned serial = 0;
    return ++serial;
}

} // namespace

// ---------------------------------------------------------------- step

wizardChild::wizardChild(uint32_t stepId, winWizard* owner, applicationInterface* application, uint32_t next,
                         uint32_t prev, uint32_t aux)
    : wizardChild(stepId, owner, application, next, prev, aux, std::string(), std::wstring(), std::wstring())
{
}

wizardChild::wizardChild(uint32_t stepId, winWizard* owner, applicationInterface* application, uint32_t next,
                         uint32_t prev, uint32_t aux, const std::string& sample, const std::wstring& stepTitle,
                         const std::wstring& text)
    : appInterface(application), id(stepId), nextId(next), prevId(prev), auxId(aux), samplePicture(sample),
      title(stepTitle), description(text), wizard(owner)
{
}

void wizardChild::connect(wizardChild* following)
{
    if (!following)
        return;
    following->prevId = id;
    nextId = following->id;
}

bool wizardChild::isPreviewWindowAvailable()
{
    std::vector<std::string> files;
    return isPreviewWindowAvailable(files);
}

bool wizardChild::isPreviewWindowAvailable(std::vector<std::string>& files)
{
    files.clear();
    if (appInterface && appInterface->previewProvider)
        appInterface->previewProvider->getPreviewFiles(files);
    return !files.empty();
}

bool wizardChild::isPreviewWindowAvailable(std::vector<void*>& entries)
{
    entries.clear();
    if (appInterface && appInterface->previewProvider)
        appInterface->previewProvider->getPreviewEntries(entries);
    return !entries.empty();
}

void wizardChild::show()
{
    const bool sample = !samplePicture.empty();
    if (gToolboxHelp* help = helpOf(appInterface))
    {
        if (help->toolbox)
            help->toolbox->visible.setValue(sample);
        if (help->picSample && sample)
            help->picSample->showTexture(samplePicture);
        help->showPicSample(sample);
    }
    if (wizard)
    {
        makeAvailable(wizard->prevItem, prevAvailable.cV());
        makeAvailable(wizard->nextItem, nextAvailable.cV());
        makeAvailable(wizard->cancelItem, cancelAvailable.cV());
    }
    gwPreview* preview = wizard ? wizard->preview : nullptr;
    if (preview)
    {
        preview->clear();
        std::vector<std::string> files;
        if (isPreviewWindowAvailable(files))
        {
            preview->loadPlyModel(&files);
            if (CAM::trackballNode* ball = preview->trackball)
            {
                ball->reset();
                M4 view;
                view.setLookAtLH(P3(0, 0, -3), P3(0, 0, 0), P3(0, 1, 0));
                ball->initViewMatrix(view);
                ball->rotationCenter.setValue(P3(0, 0, 0));
                ball->setScaleFactor(5.0f);
            }
            preview->visible.setValue(true);
        }
        else
            preview->visible.setValue(false);
    }
    setGuiLanguage();
}

void wizardChild::setGuiLanguage()
{
    if (gToolboxWorkflow* workflow = workflowOf(appInterface))
        panelLook::autosize(workflow->toolbox);
    gToolboxHelp* help = helpOf(appInterface);
    if (help)
        help->setGuiLanguage(HELP_HEIGHT, std::wstring(), description, !description.empty());
    std::size_t position = 0, count = 0;
    if (wizard)
        wizard->getWizardChildPosition(this, position, count);
    if (help)
        panelLook::autosize(help->toolbox);
    if (!wizard || !wizard->labelName)
        return;
    const std::wstring step = appInterface ? appInterface->getTranslation(STEP_TEXT) : std::wstring();
    wizard->labelName->setCaption(step + L" " + std::to_wstring(position + 1) + L"/" + std::to_wstring(count) +
                                      L": " + title,
                                  true);
    if (wizard->widgetGroup)
        wizard->widgetGroup->refresh();
}

// ---------------------------------------------------------------- wizard

winWizard::winWizard(SYSTEM::winBase* parent, applicationInterface* application, const std::string& name)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), prefix(name)
{
    appInterface = application;
}

winWizard::~winWizard()
{
    visibleStates.clear();
    prefix.clear();
    children.clear();
}

bool winWizard::init()
{
    return gwAppWindowInterface::init();
}

bool winWizard::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui || !gui->openFromResource("winWizard.zui", "zui", this, prefix, true))
        return false;
    pictureBox = gui->getPicturebox(prefix + "gPicturebox");
    labelName = gui->getLabel(prefix + "gLabelName");
    cancelItem = gui->getItem(prefix + "gCancel");
    nextItem = gui->getItem(prefix + "gNext");
    prevItem = gui->getItem(prefix + "gPrev");
    widgetGroup = gui->getWidgetgroup(prefix + "gWidgetgroup");
    if (!pictureBox || !labelName || !cancelItem || !nextItem || !prevItem || !widgetGroup)
    {
        pictureBox = nullptr;
        labelName = nullptr;
        cancelItem = nextItem = prevItem = nullptr;
        widgetGroup = nullptr;
        return false;
    }
    labelName->setIdFont("ID_FONT_BIG_TEXT", true);
    widgetGroup->setShadow(GUI::WIDGET_SHADOW(3));
    widgetGroup->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    pictureBox->layout.sizeBy(GUI::layout::WSL_FILL, 0.0f, GUI::layout::HSL_FILL, 0.0f);
    pictureBox->layout.place(GUI::layout::HA_CENTER, 0.0f, GUI::layout::VA_CENTER, 0.0f);
    pictureBox->textured = false;
    pictureBox->setColorNormal(NONE);
    showOnlyClientArea(true);
    return makePreview();
}

bool winWizard::makePreview()
{
    winMainInterface* main = mainWindowOf(appInterface);
    GUI::guiController* gui = main ? static_cast<GUI::guiController*>(main->getGuiController())
                                   : GUI::window::getGuiController();
    if (!gui)
        return false;
    const std::string name = "wcScan_" + std::to_string(nextPreviewSerial());
    auto* made = new gwPreview(GUI::widget::getWindow(), name, false, false);
    made->appInterface = appInterface;
    if (gui->addWidget(name, made) != made)
        return false;
    preview = made;
    preview->setSize(PREVIEW_SIZE, PREVIEW_SIZE);
    preview->connect(pictureBox, true);
    preview->layout.place(GUI::layout::HA_RIGHT, PREVIEW_INSET, GUI::layout::VA_BOTTOM, PREVIEW_INSET);
    preview->hideToolbar();
    preview->setCommonMeshShadingRenderFlags();
    preview->setDesktopColorNormal(NONE, NONE);
    preview->visible.setValue(false);
    return true;
}

bool winWizard::widgetsEngineInit()
{
    bindVisibility(static_cast<GUI::window*>(this), appInterface ? appInterface->stateManager : nullptr);
    return true;
}

void winWizard::computeEngineVisibleDelegate(void* computed)
{
    if (computeVisible(computed))
        show();
}

wizardChild* winWizard::currentChild() const
{
    if (!appInterface || !appInterface->stateManager)
        return nullptr;
    const unsigned long state = appInterface->stateManager->currentState.cV();
    if (state > UINT32_MAX)
        return nullptr;
    const auto found = children.find(static_cast<uint32_t>(state));
    return found == children.end() ? nullptr : found->second;
}

void winWizard::show()
{
    setPositionX(getPositionX());
    if (trackball)
        trackball->setRenderingContext(GUI::window::getRenderingContext());
    visible.setValue(true);
    resizeUpdate();
    if (winMainInterface* main = mainWindowOf(appInterface))
        main->hideTreeZelvarData();
    if (wizardChild* child = currentChild())
        child->show();
}

void winWizard::setGuiLanguage()
{
    if (cancelItem)
    {
        auto text = [this](unsigned id) { return appInterface ? appInterface->getTranslation(id) : std::wstring(); };
        cancelItem->setCaptionAutosize(text(CANCEL_TEXT), true);
        nextItem->setCaptionAutosize(text(NEXT_TEXT), true);
        prevItem->setCaptionAutosize(text(PREV_TEXT), true);
    }
    if (wizardChild* child = currentChild())
        child->setGuiLanguage();
}

void winWizard::draw()
{
    winInterface::draw();
}

void winWizard::onNew()
{
    for (const auto& entry : children)
        if (entry.second)
            entry.second->onNew();
}

void winWizard::addWizardChild(uint32_t state, wizardChild* child)
{
    children.emplace(state, child);
}

void winWizard::addVisibleState(uint32_t state)
{
    stateBoundPanel::addVisibleState(state);
    if (gToolboxHelp* help = helpOf(appInterface))
        help->addVisibleState(state);
    if (gToolboxWorkflow* workflow = workflowOf(appInterface))
        workflow->addVisibleState(state);
}

bool winWizard::isChildVisible(wizardChild*& child) const
{
    child = currentChild();
    return child != nullptr;
}

bool winWizard::getWizardChildPosition(const wizardChild* child, std::size_t& position, std::size_t& count) const
{
    count = 0;
    position = 0;
    bool found = false;
    for (const auto& entry : children)
    {
        if (entry.second == child)
            found = true;
        if (!entry.second || entry.second->uncounted.cV())
            continue;
        ++count;
        if (!found)
            ++position;
    }
    if (!found)
        position = count;
    return found;
}
