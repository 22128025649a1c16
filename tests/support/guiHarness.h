// A headless engine window for widget tests: a recording renderer (no GL) with fixed-metric fonts and
// the font "ID_FONT1" in the window's font storage, an initialised GUI with its desktop at the window's
// viewport, and helpers that build widgets at given rectangles.
#pragma once

#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/fontStorage.h"
#include "tests/support/fixedGlyphRenderer.h"

#include <string>

namespace roveze_test
{

struct guiHarness
{
    // sound: the audio renderer of the window's rendering context (the silent base when null).
    explicit guiHarness(int width = 400, int height = 300, RIR::RENDERING::audioRenderer* sound = nullptr)
        : win(&render, sound ? sound : &audio, false, false, "")
    {
        win.getRenderingContext()->width.setValue(width);
        win.getRenderingContext()->height.setValue(height);
        addFixedFont(*win.getRenderingContext()->fontStorage, render, "ID_FONT1");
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

    fixedGlyphRenderer render;
    RIR::RENDERING::audioRenderer audio;
    RIR::SYSTEM::winMain win;
};

} // namespace roveze_test
