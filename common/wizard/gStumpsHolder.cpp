#include "common/wizard/gStumpsHolder.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"

using namespace RIR;
using namespace RIR::GUI;

namespace
{
const char* const prefix = "gStumpsHolder_";
const char* const labelFont = "ID_FONT1_BOLD";
const int holderIcon = 26;
const char* const holderPicture = "RES_STUMPS_HOLDER";
} // namespace

bool gStumpsHolder::widgetInit(guiController* controller, applicationInterface* application)
{
    if (!controller || !application)
        return false;
    SYSTEM::winMain* window = controller->getEngineWindow();
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    if (!ctx || !ctx->textureStorage ||
        !ctx->textureStorage->loadTextureResourceFromResourceFileZip(imagePack, "zip", "gStumpsHolder.zrc", false))
        return false;
    if (!controller->openFromResource("gStumpsHolder.zui", "zui", nullptr, prefix, true))
        return false;
    const std::string p = prefix;
    picturebox* holder = controller->getPicturebox(p + "gPicHolder");
    std::array<label*, labelCount> found{};
    for (int i = 0; i < labelCount; ++i)
    {
        found[i] = controller->getLabel(p + "label" + std::to_string(i));
        if (!found[i])
            return false;
        found[i]->setIdFont(labelFont, true);
    }
    if (!holder || !bindVisibility(holder, application->stateManager))
        return false;
    // Descriptors only name a picture's texture.
    holder->showTexture(holderPicture);
    pictureHolder = holder;
    labels = found;
    onNew();
    return true;
}

void gStumpsHolder::update()
{
    if (visibleEngine)
        visibleEngine->setDirty();
}

void gStumpsHolder::connect(picturebox* box)
{
    if (!box || !pictureHolder)
        return;
    box->texture.connectToResourceStorage(box->iconToIdTexture(widget::GUI_ICON(holderIcon)));
    pictureHolder->connect(box, true);
    pictureHolder->layout.setHorizontalAlignment(layout::HA_CENTER, 0, false);
    pictureHolder->layout.setVerticalAlignment(layout::VA_CENTER, 0, false);
}

void gStumpsHolder::setText(int value, int index)
{
    if (index < 0 || index >= labelCount || !labels[index])
        return;
    labels[index]->setCaption(std::to_wstring(value), true);
    labels[index]->visible.setValue(true);
}

void gStumpsHolder::onNew()
{
    if (!pictureHolder)
        return;
    pictureHolder->disconnectFromAllMaster();
    for (label* l : labels)
        l->visible.setValue(false);
}
