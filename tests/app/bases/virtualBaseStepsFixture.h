// The program's main window with a case whose two arches are flat sheets of 40 x 40 cells of 0.25 (a
// scan's spacing in millimetres; the pentagon's points lie 2.4 to 4.9 apart), for the tests of the
// virtual-base tool: its container and outline steps, outlines drawn as the editor leaves them, and
// passes of the window until a condition holds.
#pragma once

#include "app/bases/gwDefinePolyline.h"
#include "app/bases/gwWizardContainerVB.h"
#include "app/shell/win1.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/cadengine/splitGrid.h"
#include "tests/support/hangPatience.h"
#include "tests/support/pngArtefact.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vb_test
{

using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using editMeshNode = RIR::MESH::EDITING::editMeshNode;
// A bound for a failure only: the test's own bound against a hang, less the time to report it.
const std::chrono::seconds PATIENCE = roveze_test::hangPatience();

using roveze_test::addShiftedPiece;

struct virtualBaseCase : shell_test::openCase
{
    // A pentagon well inside the sheet; the trim keeps what it encloses.
    static constexpr unsigned CELLS = 40;
    static constexpr float CELL = 0.25f;
    static std::vector<std::vector<float>> pentagon()
    {
        return scaled({{0.52f, 0.53f}, {1.48f, 0.51f}, {1.47f, 1.49f}, {1.02f, 1.63f}, {0.51f, 1.46f}});
    }
    // Points given on a sheet of side 2, in the sheet's units.
    static std::vector<std::vector<float>> scaled(std::vector<std::vector<float>> xy)
    {
        for (auto& p : xy)
            for (float& v : p)
                v *= float(CELLS) * CELL / 2.0f;
        return xy;
    }

    virtualBaseCase() : openCase(true)
    {
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            editMeshNode* mesh = sheet().getCurrentModelSet()->getMesh(arch, false);
            mesh->clear();
            mesh->clone(&grid.node);
            mesh->computeBBox();
        }
    }
    gwWizardContainerVB* vb() { return window.virtualBaseContainer; }
    gwDefinePolylineMain* outlineStep() { return vb()->definePolylineStep; }
    gwDefinePolyline* sub(unsigned arch) { return arch == 0 ? outlineStep()->upperStep : outlineStep()->lowerStep; }
    virtualBaseData& data() { return vb()->data; }
    editMeshNode* archMesh(unsigned arch) { return sheet().getCurrentModelSet()->getMesh(arch, false); }
    std::size_t flowEntries() { return window.toolboxWorkflow->steps.size(); }

    // The tool entered as the main window's command enters it, and drawn until it shows state 21.
    void start()
    {
        enter(gwWizardContainerVB::STATE_ENTRY);
        frames(3);
    }
    // The outline of arch through the sheet points xy, as the editor leaves it after adding the last
    // point: the points on their faces, the last one current, then the editor's work-done delegate.
    void draw(unsigned arch, const std::vector<std::vector<float>>& xy)
    {
        polylineDescriptor& line = data().outline[arch];
        polylineDescriptor drawn = roveze_test::gridPolyline(grid, xy);
        line.controlPoints = drawn.controlPoints;
        if (line.meshes.empty())
            line.meshes.push_back(archMesh(arch));
        sub(arch)->modifier.set(&line);
        line.currentControlPoint.setValue(unsigned(xy.size() - 1));
        sub(arch)->recordPolyline();
    }
    // count points round the sheet's middle (count at least 3), radius a fifth of the side.
    static std::vector<std::vector<float>> ring(unsigned count)
    {
        std::vector<std::vector<float>> points;
        for (unsigned k = 0; k < count; ++k)
        {
            const float a = 6.2831853f * float(k) / float(count);
            points.push_back({1.0f + 0.4f * std::cos(a) + 0.013f, 1.0f + 0.4f * std::sin(a) + 0.011f});
        }
        return scaled(points);
    }
    // Frames until done() holds; false when it did not within the fixture's patience.
    bool until(const std::function<bool()>& done)
    {
        return framesUntil(done, PATIENCE);
    }
    bool idle() { return !states().busy.cV(); }
    // Both pentagons drawn, Next clicked and the trim waited for.
    bool trimBoth()
    {
        draw(0, pentagon());
        draw(1, pentagon());
        frames(1);
        shell_test::click(vb()->getNext());
        return until([&] { return idle(); });
    }
    // The window's frame, kept as artefacts/<name>.png; empty when nothing was captured.
    std::vector<std::uint8_t> screenshot(const std::string& name)
    {
        frames(4);
        const std::vector<std::uint8_t> pixels = window.rgba(window.width(), window.height());
        if (!pixels.empty())
            roveze_test::writePngArtefact(name, window.width(), window.height(), pixels);
        return pixels;
    }

    roveze_test::bumpyArch grid{CELLS, CELLS, CELL, {}};
};

} // namespace vb_test
