#include "common/frame/winLanguage.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputEvent.h"
#include "platform/sdlWindow.h"

using namespace RIR;

namespace
{
const float dialogWidth = 500.0f;
const float dialogHeight = 130.0f;
const unsigned char colourLift = 45;
} // namespace

winLanguage::winLanguage(bool fullScreen, bool tickAlways) : winMainInterface(fullScreen, tickAlways, "")
{
    showButtonMinimized(false);
    showButtonRestore(false);
    showButtonClose(false);
    setResizable(false);
}

bool winLanguage::init()
{
    if (appInterface)
        setCaption(appInterface->getCaption());
    if (!addDialogRenderTarget(*getSgController(), SYSTEM::winMain::getRenderingContext(),
                               CORE::color(0, 0, 0, 255)))
        return false;
    if (!widgetsInit())
        return false;
    placeOnScreen();
    setWindowShowMode(SYSTEM::WINDOW_SHOW_HIDDEN);
    getGuiController()->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    show();
    return true;
}

void winLanguage::placeOnScreen()
{
    // By the dialog's own size: the drawing area is not sized yet while init runs.
    setSize(dialogWidth, dialogHeight);
    setPosition(static_cast<float>((PLATFORM::getScreenWidth() - static_cast<int>(dialogWidth)) / 2),
                static_cast<float>((PLATFORM::getScreenHeight() - static_cast<int>(dialogHeight)) / 2));
}

void winLanguage::show()
{
    modality.hold(getParentHwnd());
    placeOnScreen();
    setWindowShowMode(SYSTEM::WINDOW_SHOW_NORMAL);
    bringToForeground();
}

bool winLanguage::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || gPanel)
        return false;
    if (!loadPackPictures(*ctx->textureStorage, "img.zip",
                          {{"worldLanguage64.png", "RES_WORLD_LANGUAGE64"},
                           {"it.png", "RES_LANG_IT"},
                           {"gb.png", "RES_LANG_EN"},
                           {"es.png", "RES_LANG_ES"}}))
        return false;
    if (!gui->openFromResource("winLanguage.zui", "zui", nullptr, "", true))
        return false;
    gPanel = gui->getPanel("gPanel");
    gItemEN = gui->getItem("gItemEN");
    gItemES = gui->getItem("gItemES");
    gItemIT = gui->getItem("gItemIT");
    if (!gPanel || !gItemEN || !gItemES || !gItemIT)
        return false;
    gPanel->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0.0f, false);
    gPanel->layout.setHeightSizeLayout(GUI::layout::HSL_FILL, 0.0f, false);
    gPanel->layout.place(GUI::layout::HA_CENTER, 0.0f, GUI::layout::VA_CENTER, 0.0f);
    gPanel->gradient.setValue(colourLift);
    // A descriptor only names a picture's texture.
    if (GUI::picturebox* globe = gui->getPicturebox("picturebox0"))
        globe->showTexture("RES_WORLD_LANGUAGE64");
    for (GUI::item* button : {gItemEN, gItemES, gItemIT})
        handlers.bind<&winLanguage::onLanguage>(button, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

int winLanguage::languageOf(const GUI::widget* button) const
{
    if (button && button == gItemIT)
        return 1;
    if (button && button == gItemES)
        return 2;
    return 0;
}

void winLanguage::onLanguage(const SYSTEM::INPUT::inputEvent* event)
{
    if (!changeLanguage(languageOf(event ? event->widget : nullptr)))
        reportNotSaved(settingsFilePath());
    picked = true;
    closeWindow();
}

void winLanguage::windowIsClosing(bool& close)
{
    close = picked;
    if (close)
        modality.release();
}
