#include "common/wizard/gToolboxWorkflow.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"

using namespace RIR;

namespace
{
const std::string prefix = "gToolboxWorkflow_";
const unsigned char colourLift = 45;
const unsigned workflowCaptionId = 75;
const std::size_t centrePicture = gToolboxWorkflow::PLACES;
// The circular diagram under the step pictures, from the main window's image pack.
const char* const diagramTexture = "RES_WORKFLOW256";
} // namespace

gToolboxWorkflow::~gToolboxWorkflow()
{
    steps.clear();
}

bool gToolboxWorkflow::widgetInit(GUI::guiController* controller, applicationInterface* app)
{
    if (!controller || !app || !app->stateManager || bound())
        return false;
    application = app;
    if (!controller->openFromResource("gToolboxWorkflow.zui", "zui", nullptr, prefix, true))
        return false;
    GUI::toolbox* box = controller->getToolbox(prefix + "gToolbox");
    for (std::size_t k = 0; k < PLACES; ++k)
        pictures[k] = controller->getPicturebox(prefix + "gPic" + std::to_string(k + 1));
    pictures[centrePicture] = controller->getPicturebox(prefix + "gPicCurrent");
    for (GUI::picturebox* p : pictures)
        if (!p)
            return false;
    if (!box)
        return false;
    box->gradient.setValue(colourLift);
    // A descriptor only names a picture's texture; the diagram is drawn when the pack is loaded.
    if (GUI::picturebox* diagram = controller->getPicturebox(prefix + "gPicWorkflow"))
        diagram->showTexture(diagramTexture);
    if (!bindVisibility(box, app->stateManager))
        return false;
    toolbox = box;
    onNew();
    return true;
}

void gToolboxWorkflow::pushStep(const stepType& step)
{
    steps.push_back(step);
}

void gToolboxWorkflow::setStepTooltip(uint32_t state, const std::wstring& text)
{
    for (stepType& s : steps)
        if (s.state == state)
        {
            s.tooltip = text;
            return;
        }
}

const std::wstring& gToolboxWorkflow::getStepTooltip(uint32_t state) const
{
    for (const stepType& s : steps)
        if (s.state == state)
            return s.tooltip;
    return emptyTooltip;
}

bool gToolboxWorkflow::findCurrent(std::size_t& index) const
{
    if (!application || !application->stateManager)
        return false;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].state == application->stateManager->currentState.cV())
        {
            index = i;
            return true;
        }
    return false;
}

void gToolboxWorkflow::update()
{
    std::size_t i = 0;
    if (!bound() || !findCurrent(i))
        return;
    const std::size_t n = steps.size();
    if (n <= PLACES)
        updateFromTo(0, n - 1, i);
    else if (i < 5)
        updateFromTo(0, 5, i);
    else if (i < n - 1)
        updateFromTo(i - 4, i + 1, 4);
    else
        updateFromTo(i - 5, i, 5);
}

void gToolboxWorkflow::updateFromTo(std::size_t first, std::size_t last, std::size_t centre)
{
    const stepType* places[PLACES] = {};
    for (std::size_t k = 0; first + k <= last && k < PLACES && first + k < steps.size(); ++k)
        places[k] = &steps[first + k];
    update(places, centre);
}

void gToolboxWorkflow::update(const stepType* const (&places)[PLACES], std::size_t centre)
{
    if (!bound())
        return;
    for (std::size_t k = 0; k < PLACES; ++k)
    {
        if (places[k])
            setStep(k, places[k]->picture, places[k]->tooltip);
        else
            pictures[k]->visible.setValue(false);
    }
    const stepType* current = centre < PLACES ? places[centre] : nullptr;
    if (!current)
        return;
    GUI::picturebox* middle = pictures[centrePicture];
    middle->showTexture(current->picture);
    middle->setToolTip(current->tooltip);
    middle->visible.setValue(true);
    toolbox->setCaption(application->getTranslation(workflowCaptionId) + L" - " + current->tooltip, true);
    toolbox->autosize();
    toolbox->refresh();
}

void gToolboxWorkflow::setStep(std::size_t place, const std::string& textureId, const std::wstring& tooltip)
{
    if (!bound() || place >= PLACES)
        return;
    pictures[place]->showTexture(textureId);
    pictures[place]->setToolTip(tooltip);
    pictures[place]->visible.setValue(true);
}

void gToolboxWorkflow::computeEngineVisibleDelegate(void* computed)
{
    if (computeVisible(computed))
        update();
}

void gToolboxWorkflow::clearPicture(GUI::picturebox* picture)
{
    picture->texture.disconnectToResourceStorage();
    picture->setToolTip(std::wstring());
    picture->visible.setValue(false);
}

void gToolboxWorkflow::onNew()
{
    if (!bound())
        return;
    toolbox->setShadow(static_cast<GUI::WIDGET_SHADOW>(0));
    toolbox->showButtonMinimized(true);
    toolbox->showCaptionBar(true);
    for (GUI::picturebox* p : pictures)
        clearPicture(p);
    toolbox->setCaption(std::wstring(), true);
    steps.clear();
}
