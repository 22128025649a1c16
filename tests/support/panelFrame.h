// A tool panel drawn in a real window under Xvfb: the frame window, cleared whole every frame, with the
// main window's image pack in its texture storage, and an application object for the panel.
#pragma once

#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <array>
#include <string>

namespace roveze_test
{

struct panelFrame
{
    panelFrame(int width, int height, std::array<int, 3> background) : frame(width, height, background)
    {
        frame.clearWholeWindow(background);
        images = frame.win.getRenderingContext()->textureStorage->loadTextureResourceFromResourceFileZip(
            "appimg.zip", "zip", "res.zrc", false);
    }
    bool ready() { return images && frame.ready(); }
    // Draws, keeps the frame as artefacts/<name>.png and returns the pixels that differ from the stored
    // reference by more than a small tolerance (-1 without a reference).
    int shoot(const std::string& name)
    {
        frame.drawFrames();
        frame.drawFrames();
        writePngArtefact(name, frame.gl.width, frame.gl.height, frame.gl.pixels);
        return differsFromReference(name, frame.gl.width, frame.gl.height, frame.gl.pixels, 12);
    }

    guiFrameWindow frame;
    panelApplication app;
    bool images = false;
};

} // namespace roveze_test
