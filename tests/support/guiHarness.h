// A headless engine window for widget tests: a recording renderer (no GL), an initialised GUI with its
// desktop at the window's viewport, and helpers that build widgets at given rectangles.
#pragma once

#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <string>

namespace roveze_test
{

struct guiHarness
{
    explicit guiHarness(int width = 400, int height = 300)
    {
        win.getRenderingContext()->width.setValue(width);
        win.getRenderingContext()->height.setValue(height);
        gui().init();
    }
    RIR::GUI::guiController& gui() { return *static_cast<RIR::GUI::guiController*>(win.getGuiController()); }
    RIR::GUI::canvas& desktop() { return *gui().getDesktop(); }
    // A plain widget named name at (x, y, w, h) under parent (the desktop when null).
    RIR::GUI::widget* widgetAt(const std::string& name, float x, float y, float w, float h,
                               RIR::GUI::widget* parent = nullptr)
    {
        RIR::GUI::widget* made = gui().add(RIR::GUI::WC_WIDGET, name);
        if (made && parent)
            made->connect(parent, true);
        if (made)
            made->setRect2D(x, y, w, h);
        return made;
    }

    recordingRenderer render;
    RIR::RENDERING::audioRenderer audio;
    RIR::SYSTEM::winMain win{&render, &audio, false, false, ""};
};

} // namespace roveze_test
