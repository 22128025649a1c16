// The road's clear aligners: from the staged arches into the clear-aligner step, whose pages show each
// stage model with a trim line to start from, Next at 0.75 mm, then the viewer and its export; each
// aligner's STL file judged from outside.
#include "tests/e2e/mainRoadSteps.h"

#include "engine/io/ioStl.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <algorithm>
#include <filesystem>

namespace roveze_test
{
namespace road
{

namespace
{

const std::string STEP = "gwWizardContainerClearAligner_", VIEWER = "gwWizardContainerClearAlignerViewer_";
const float THICKNESS = 0.75f;
// The stages of an arch on the road: the starting one and ten.
const int STAGES = 11;
// The aligner job makes every stage of both arches: far more than a step's patience on a loaded machine.
const std::chrono::seconds JOB_PATIENCE{900};

// Clicks the set-up toolbar's item of that icon, then waits until the named item of its step is enabled
// and the frames after it are drawn; false, with why, when either did not come.
bool openFromToolbar(programDriver& d, const std::string& icon, const std::string& item, std::string& why)
{
    shownWidget w;
    if (!d.clickFirst([&](const shownWidget& s) { return s.widgetClass == ITEM_CLASS && s.icon == icon; },
                      "the toolbar's " + icon, why))
        return false;
    if (!d.await([&](const shownWidget& s) { return s.name == item && s.enabled; }, w) || !d.awaitFrames(4))
    {
        why = item + " was not enabled";
        return false;
    }
    return true;
}

// The wall of the aligner in the STL file at 20 crowns' tops: the arch cut into 20 slices across its
// width, in each the corner farthest along the crowns' direction, measured along its normal to the wall's
// other side. False, with why, when the file cannot be read.
bool wallsAtCrownTops(const std::string& path, const aligner_test::P& crowns, std::vector<float>& walls,
                      std::string& why)
{
    std::vector<aligner_test::P> positions;
    std::vector<unsigned> indices;
    if (!RIR::IO::STL::ioStl::readMergedStlFromFile(path, positions, indices, nullptr) || positions.empty())
    {
        why = path + " cannot be read";
        return false;
    }
    aligner_test::workMesh shell;
    shell.vertices = positions;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        shell.faces.push_back({{std::int32_t(indices[i]), std::int32_t(indices[i + 1]), std::int32_t(indices[i + 2])}});
    float low = positions[0].x, high = positions[0].x;
    for (const aligner_test::P& p : positions)
    {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    const int SLICES = 20;
    std::vector<std::int32_t> tops(SLICES, -1);
    for (std::size_t v = 0; v < positions.size(); ++v)
    {
        const int slice = std::min(SLICES - 1, int(float(SLICES) * (positions[v].x - low) / (high - low)));
        std::int32_t& top = tops[std::size_t(slice)];
        if (top < 0 || positions[v] * crowns > positions[std::size_t(top)] * crowns)
            top = std::int32_t(v);
    }
    walls.clear();
    for (std::int32_t top : tops)
        if (top >= 0)
            walls.push_back(aligner_test::rayHit(shell, positions[std::size_t(top)],
                                                 aligner_test::vertexNormal(shell, top) * -1.0f, top));
    return true;
}

} // namespace

void caseRoad::aligners()
{
    namespace fs = std::filesystem;
    std::string why;
    const roadStep step(d, name, 10, "aligners");
    ASSERT_NE(desktop, nullptr) << "no file chooser stands in";
    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;
    // Its item serves the set-up's own model set.
    ASSERT_TRUE(showSetUpStages(d, why)) << why;
    // The step reads both arches' stage models on its worker, and gives each a trim line round its crowns.
    ASSERT_TRUE(openFromToolbar(d, "RES_CLEAR_ALIGNER4_32", STEP + "Next", why)) << why;
    d.screenshot(name + "_10_aligners_trimLines");
    for (const std::string caption : {"Upper arch", "Lower arch", "Stage 0", "Stage 1"})
    {
        std::size_t shown = 0;
        for (const shownWidget& s : d.widgets())
            shown += s.widgetClass == ITEM_CLASS && s.caption == caption ? 1 : 0;
        EXPECT_GE(shown, 1u) << "the stage tree shows " << caption;
    }
    ASSERT_TRUE(retype(d, STEP + "gTexteditTickness", "0.75", "0.75", why)) << why;

    // Next: every stage's aligner on the step's worker, then the main state again.
    ASSERT_TRUE(d.click(STEP + "Next", why)) << why;
    ASSERT_TRUE(d.awaitGone(STEP + "Next", JOB_PATIENCE)) << "the aligners were not made";
    EXPECT_EQ(d.log().find("The aligner could not be made"), std::string::npos);

    // The viewer shows them, and writes one file a stage and arch.
    ASSERT_TRUE(openFromToolbar(d, "RES_CLEAR_ALIGNER_VIEW_32", VIEWER + "gExport", why)) << why;
    d.screenshot(name + "_10_aligners_viewer");
    const std::string out = d.home().file("exports") + "/aligners";
    std::error_code e;
    fs::create_directories(out, e);
    desktop->answer("zenity", out + "\n", 0);
    const std::size_t before = d.log().size();
    ASSERT_TRUE(d.click(VIEWER + "gExport", why)) << why;
    ASSERT_TRUE(d.awaitLogged("The file was written: ", before)) << "the aligners were not written";
    ASSERT_TRUE(d.awaitFrames(4));

    // Each file one closed solid without a flipped face, its wall the thickness at 20 crowns' tops (the
    // upper arch's crowns point along -y, the lower's along +y).
    for (const std::string arch : {"Upper", "Lower"})
        for (int n = 0; n < STAGES; ++n)
        {
            const std::string file =
                out + "/P-001 - " + arch + " - " + (n < 10 ? "0" : "") + std::to_string(n) + " - Aligner.stl";
            SCOPED_TRACE(file);
            ASSERT_TRUE(fs::exists(file));
            EXPECT_TRUE(admeshFindsClosed(file, 1, why)) << why;
            std::vector<float> walls;
            ASSERT_TRUE(wallsAtCrownTops(file, aligner_test::P(0.0f, arch == "Upper" ? -1.0f : 1.0f, 0.0f), walls,
                                         why))
                << why;
            EXPECT_EQ(walls.size(), 20u);
            for (std::size_t k = 0; k < walls.size(); ++k)
                EXPECT_NEAR(THICKNESS, walls[k], 0.05f * THICKNESS) << "at the top of slice " << k;
        }

    // Back to the main state for the exports.
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.click(VIEWER + "Cancel", why)) << why;
    ASSERT_TRUE(d.awaitGone(VIEWER + "gExport")) << "the viewer stayed";
}

} // namespace road
} // namespace roveze_test
