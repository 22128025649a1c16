// The settings dialog with its GUI headless and its steps reachable, and a click on one of its widgets.
#pragma once

#include "common/frame/winSettings.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputEvent.h"
#include "tests/support/fixedGlyphRenderer.h"

#include <string>
#include <vector>

namespace roveze_test
{

class settingsDialog : public winSettings
{
public:
    explicit settingsDialog(applicationInterface* app) : winSettings(app, 1)
    {
        getRenderingContext()->width.setValue(int(dialogWidth));
        getRenderingContext()->height.setValue(int(dialogHeight));
        addFixedFont(*getRenderingContext()->fontStorage, *getRenderingContext()->renderer, "ID_FONT1");
        gui->init();
    }
    using winSettings::onChooseBK;
    using winSettings::widgetsInit;
    void saveCustomInformation() override
    {
        if (log)
            log->push_back("custom");
    }
    std::vector<std::string>* log = nullptr;
};

inline void clickOn(RIR::GUI::widget* w)
{
    RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, w, nullptr, 1, 1, 0, 0, 0);
    w->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
}

} // namespace roveze_test
