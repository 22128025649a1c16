#include "common/frame/winAbout.h"
#include "common/frame/dialogParts.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/dialogPlacement.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/sdlWindow.h"

using namespace RIR;

namespace
{
const int aboutWidth = 570;
const int aboutHeight = 308;
} // namespace

winAbout::winAbout(applicationInterface* app, const std::wstring& version, const std::wstring& notice)
    : winMainInterface(false, false, ""), version(version), notice(notice)
{
    appInterface = app;
    showButtonMinimized(false);
    showButtonRestore(false);
    setResizable(false);
}

winAbout::~winAbout() = default;

bool winAbout::init()
{
    if (appInterface)
        setCaption(appInterface->getCaption());
    if (!addDialogRenderTarget(*getSgController(), SYSTEM::winMain::getRenderingContext(),
                               CORE::color(179, 209, 237, 255)))
        return false;
    if (!widgetsInit())
        return false;
    getGuiController()->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    float x = 0, y = 0, width = 0, height = 0;
    dialogOwnerRect(appInterface, x, y, width, height);
    show(x, y, width, height);
    return true;
}

bool winAbout::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || gPicturebox)
        return false;
    if (!loadPackPictures(*ctx->textureStorage, "img.zip",
                          {{"aboutBackGround.png", "RES_IMG_BK"}, {"RIR.Logo.png", "RES_RIR_LOGO"}}) ||
        !loadPackPictures(*ctx->textureStorage, "appImg.zip",
                          {{"application.about.icon.png", "RES_APP_LOGO"}}))
        return false;
    if (!gui->openFromResource("winAbout.zui", "zui", nullptr, "", true))
        return false;
    gPicturebox = gui->getPicturebox("gPicturebox");
    gItem0 = gui->getItem("gItem0");
    gItem1 = gui->getItem("gItem1");
    gLabelVersion = gui->getLabel("gLabelVersion");
    gLabelName = gui->getLabel("gLabelName");
    gLabelCopyright = gui->getLabel("gLabelCopyright");
    gPic = gui->getPicturebox("gPic");
    gPicRir = gui->getPicturebox("gPicRir");
    if (!gPicturebox || !gItem0 || !gItem1 || !gLabelVersion || !gLabelName || !gLabelCopyright || !gPic ||
        !gPicRir)
        return false;

    gItem0->setTopMost(true);
    gItem1->setTopMost(true);
    gPicturebox->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0.0f, false);
    gPicturebox->layout.setHeightSizeLayout(GUI::layout::HSL_FILL, 0.0f, false);
    gPicturebox->layout.place(GUI::layout::HA_RIGHT, 0.0f, GUI::layout::VA_BOTTOM, 0.0f);
    const applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (settings && settings->AboutWindowSettings.EnableCustomColor.cV())
    {
        // Its own disabled texture state, so the skin's texture does not show through either.
        gPicturebox->texture.disconnectToResourceStorage();
        gPicturebox->texture.enable = false;
        gPicturebox->setColorNormal(settings->AboutWindowSettings.COLOR_BK0.cV());
        gPicturebox->setSecondColor(settings->AboutWindowSettings.COLOR_BK1.cV());
    }
    else
        gPicturebox->showTexture("RES_IMG_BK");

    gPicRir->showTexture("RES_RIR_LOGO");
    gPic->showTexture("RES_APP_LOGO");
    gPic->autosize();
    gPic->layout.place(GUI::layout::HA_LEFT, 50.0f, GUI::layout::VA_CENTER, 25.0f);

    gLabelName->setIdFont("ID_FONT_BIG_TEXT", true);
    gLabelName->setCaption(std::wstring(appInterface ? appInterface->getCaption() : L""), true);
    gLabelVersion->setCaption(version, true);
    gLabelCopyright->setCaption(notice, true);

    for (GUI::item* web : {gItem0, gItem1})
        handlers.bind<&winAbout::onWeb>(web, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    return true;
}

void winAbout::show(float x, float y, float width, float height)
{
    modality.hold(getParentHwnd());
    showDialogCentredOver(*this, x, y, width, height, aboutWidth, aboutHeight);
}

void winAbout::onWeb(const SYSTEM::INPUT::inputEvent* event)
{
    const bool product = event && gItem0 && event->widget == gItem0;
    std::string address;
    GUI::convertUnicodeToUtf8(product ? productWebAddress : makerWebAddress, address);
    applicationInterface::shellExecute(address);
}

void winAbout::windowIsClosing(bool&)
{
    modality.release();
}
