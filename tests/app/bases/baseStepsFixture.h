// The program's main window with a two-arch case whose local origin is done, and the virtual-base tool's
// data as the trim job leaves it: two crowned U strips cut along their only border, the upper one above
// the occlusal plane of the lower. Passes run until a condition holds; frames are kept as PNG artefacts.
#pragma once

#include "app/bases/gwBasePositionMain.h"
#include "app/bases/gwResult.h"
#include "app/bases/gwWizardContainerVB.h"
#include "app/bases/virtualBaseData.h"
#include "common/frame/guiMutex.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/shell/archCaseFixture.h"
#include "tests/support/hangPatience.h"
#include "tests/support/pngArtefact.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace bases_test
{

// A bound for a failure only: the test's own bound against a hang, less the time to report it.
const std::chrono::seconds PATIENCE = roveze_test::hangPatience();

// Entry by entry within 1e-4.
inline bool sameMatrix(const RIR::MATH::matrix4<float>& a, const RIR::MATH::matrix4<float>& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-4f)
                return false;
    return true;
}

// The vertex loop of the arch's only border, as the trim job hands it over.
inline void trimmedLoop(RIR::MESH::EDITING::editMeshNode& arch, std::vector<std::uint32_t>& loop)
{
    RIR::MESH::editMesh& mesh = arch.getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    std::vector<unsigned> edges, vertices;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(arch, edges);
    RIR::MESH::EDITING::UTILS::getVertLoopBoundary(arch, edges, vertices);
    loop.assign(vertices.begin(), vertices.end());
}

// A trimmed arch: a crowned strip round the occlusal plane at height, and its border loop.
inline void trimmedStrip(RIR::MESH::EDITING::editMeshNode& arch, std::vector<std::uint32_t>& loop,
                         float height)
{
    arch.clear();
    roveze_test::addArchStrip(arch, height, 20, 30, 5, 3);
    trimmedLoop(arch, loop);
}

struct baseStepsCase : shell_test::archesCase
{
    baseStepsCase() : archesCase(true)
    {
        // Without the window (opened false) there is no tool to fill.
        opened = opened && window.virtualBaseContainer && container().basePositionStep && container().resultStep;
        if (!opened)
            return;
        trimmedStrip(data().trimmedArch[0], data().outlineVertices[0], 6);
        trimmedStrip(data().trimmedArch[1], data().outlineVertices[1], -6);
    }
    gwWizardContainerVB& container() { return *window.virtualBaseContainer; }
    virtualBaseData& data() { return container().data; }
    gwBasePositionMain& base() { return *container().basePositionStep; }
    gwResult& result() { return *container().resultStep; }
    // Read as the main loop reads it, under the GUI mutex the jobs write it under.
    bool busy()
    {
        bool running = false;
        underGuiMutex(window.getGuiController(), [&] { running = states().busy.cV(); });
        return running;
    }
    // The state entered and its step shown.
    void show(unsigned long state)
    {
        enter(state);
        frames(2);
    }
    // Passes until done() holds; false when it did not within PATIENCE.
    bool passUntil(const std::function<bool()>& done)
    {
        return framesUntil(done, PATIENCE);
    }
    // Next of the shown step, then passes until its job has ended.
    bool next(gwAppWindowInterface& step)
    {
        step.onNext(nullptr);
        return passUntil([this] { return !busy(); });
    }
    // The window's frame after a few passes, kept as artefacts/<name>.png; empty when nothing was
    // captured.
    std::vector<std::uint8_t> screenshot(const std::string& name)
    {
        frames(4);
        const std::vector<std::uint8_t> pixels = window.rgba(window.width(), window.height());
        if (!pixels.empty())
            roveze_test::writePngArtefact(name, window.width(), window.height(), pixels);
        return pixels;
    }
};

} // namespace bases_test
