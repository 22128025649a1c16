#include "common/frame/winLanguage.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/inputEvent.h"
#include "platform/sdlWindow.h"

using namespace RIR;

namespace
{
const float dialogWidth = 500.0f;
const float dialogHeight = 130.0f;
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
    if (!widgetsInit())
        return false;
    show();
    return true;
}

void winLanguage::show()
{
    setSize(dialogWidth, dialogHeight);
    setPosition(static_cast<float>((PLATFORM::getScreenWidth() - static_cast<int>(dialogWidth)) / 2),
                static_cast<float>((PLATFORM::getScreenHeight() - static_cast<int>(dialogHeight)) / 2));
    setWindowShowMode(SYSTEM::WINDOW_SHOW_NORMAL);
}

bool winLanguage::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || gPanel)
        return false;
    if (!ctx->textureStorage->loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false))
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
    changeLanguage(languageOf(event ? event->widget : nullptr));
    picked = true;
    closeWindow();
}

void winLanguage::windowIsClosing(bool& close)
{
    close = picked;
}
