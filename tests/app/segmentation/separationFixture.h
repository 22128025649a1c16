// The program's main window with a case whose upper arch is a creased sheet with five crowns, for the
// tests of the separation wizard: the teeth measured on it, the wizard's container and steps, S and W,
// and passes of the window until a condition holds.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/segmentation/gwCutToothAcceptPolyline.h"
#include "app/segmentation/gwCutToothDrawPolyline.h"
#include "app/segmentation/gwCutToothLocalOrigo.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/cadengine/bumpyArch.h"
#include "tests/support/hangPatience.h"
#include "tests/support/pngArtefact.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

namespace separation_test
{

using P3 = RIR::MATH::point3<float>;
using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// Crowns 2.5 apart along x on a sheet of 14 x 6; slot k of the upper arch sits on crown k - 5.
inline std::vector<P3> crownCentres()
{
    return {P3(2, 3, 0), P3(4.5f, 3, 0), P3(7, 3, 0), P3(9.5f, 3, 0), P3(12, 3, 0)};
}
// The sheet stands in the case as an arch does: the crowns rise along +y (the upper arch's up vector),
// the sheet lies in the plane y = 0.
inline P3 lift(const P3& p)
{
    return P3(p.x, p.z, -p.y);
}
inline RIR::MATH::matrix4<float> liftMatrix()
{
    RIR::MATH::matrix4<float> m;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            m(r, k) = 0;
    m(0, 0) = 1;
    m(1, 2) = -1;
    m(2, 1) = 1;
    m(3, 3) = 1;
    return m;
}
const unsigned FIRST_SLOT = 5;
// A bound for a failure only: the test's own bound against a hang, less the time to report it.
const std::chrono::seconds PATIENCE = roveze_test::hangPatience();

struct separationCase : shell_test::openCase
{
    // The sheet with bumps at crowns (no bumps: a flat sheet).
    explicit separationCase(std::vector<P3> crowns = crownCentres()) : openCase(true), arch(56, 24, 0.25f, std::move(crowns))
    {
        orthoModelSet* set = ortho().getOrthoModelSet(0);
        set->getMesh(0, false)->clone(&arch.node);
        set->getMesh(0, false)->transform(liftMatrix());
        set->getMesh(0, false)->computeBBox();
    }
    orthoWorkSheet& ortho() { return dynamic_cast<orthoWorkSheet&>(sheet()); }
    gwWizardContainerSeparation* wizard() { return window.setup.getSeparationContainer(); }
    gwCutToothDrawPolyline* drawing() { return wizard()->drawStep; }
    gwCutToothAcceptPolyline* acceptance() { return wizard()->acceptStep; }
    gwCutToothLocalOrigo* localOrigo() { return wizard()->localOrigoStep; }
    toothSegmentationDescriptor& W() { return wizard()->working(); }
    toothSegmentationDescriptor& S() { return ortho().getOrthoModelSet(0)->setups[0].segmentation; }

    // The tooth of slot measured across its crown, width apart.
    void measure(unsigned slot, float width = 1.6f)
    {
        const P3 c = crownCentres()[slot - FIRST_SLOT];
        auto& line = (*ortho().getOrthoModelSet(0)->teethMeasures.measures(0))[slot];
        line.controlPoints.clear();
        line.controlPoints.emplace_back(lift(P3(c.x - width / 2, c.y, arch.height(c.x - width / 2, c.y))), 0u, 0u);
        line.controlPoints.emplace_back(lift(P3(c.x + width / 2, c.y, arch.height(c.x + width / 2, c.y))), 0u, 0u);
    }
    // count points round crown k (0 to 4) at radius r on the case's arch.
    polylineDescriptor outline(unsigned crown, float r, unsigned count)
    {
        polylineDescriptor ring = arch.outline(crown, r, count);
        for (auto& p : ring.controlPoints)
            p.position = lift(p.position);
        ring.meshes.clear();
        return ring;
    }
    // The centre of crown k's base on the case's arch.
    P3 crownCentre(unsigned crown) { return lift(crownCentres()[crown]); }
    // The state entered and a few frames drawn, so that the rules are read and the step shown.
    void show(unsigned long state)
    {
        enter(state);
        frames(3);
    }
    // Frames until done() holds; false when it did not within the fixture's patience.
    bool until(const std::function<bool()>& done)
    {
        return framesUntil(done, PATIENCE);
    }
    bool idle() { return !states().busy.cV(); }
    // The window's frame, kept as artefacts/<name>.png; empty when nothing was captured.
    std::vector<std::uint8_t> screenshot(const std::string& name)
    {
        frames(4);
        const std::vector<std::uint8_t> pixels = window.rgba(window.width(), window.height());
        if (!pixels.empty())
            roveze_test::writePngArtefact(name, window.width(), window.height(), pixels);
        return pixels;
    }

    roveze_test::bumpyArch arch;
};

} // namespace separation_test
