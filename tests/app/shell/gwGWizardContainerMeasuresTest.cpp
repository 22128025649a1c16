#include "app/shell/gwGWizardContainerMeasures.h"

#include "app/documents/orthoModelSet.h"
#include "app/shell/win1.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <vector>

using namespace shell_test;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using RIR::PLATFORM::IDYES;
using P3 = RIR::MATH::point3<float>;

namespace
{

const unsigned long MEASURES_STATE = 1093;

// A measure of the given points on face 0 of no mesh, as a stored one is.
polylineDescriptor measureOf(const std::vector<P3>& points)
{
    polylineDescriptor line;
    for (const P3& p : points)
        line.controlPoints.push_back(polylineDescriptor::polylineControlPoint(p, 0, 0));
    return line;
}

std::vector<std::size_t> pointCounts(const std::vector<polylineDescriptor>& lines)
{
    std::vector<std::size_t> out;
    for (const polylineDescriptor& line : lines)
        out.push_back(line.controlPoints.size());
    return out;
}

struct measuresCase : openCase
{
    measuresCase() : openCase(true) {}
    orthoModelSet* set() { return dynamic_cast<orthoModelSet*>(sheet().getCurrentModelSet()); }
    gwGWizardContainerMeasures& container() { return *window.measuresContainer; }
    void enter()
    {
        click(window.gItemGlobalMeasures);
        frames(2);
    }
    std::vector<std::size_t> toolCounts()
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < container().measureManager.polylineCount(); ++i)
            out.push_back(container().measureManager.getScheme(i).descriptor->controlPoints.size());
        return out;
    }
};

} // namespace

// The shown-models choice decides which of the two arches the drawing shows, and the flags stay so.
TEST(gwGWizardContainerMeasures, theShownModelsChoiceDrawsTheFirstTheSecondOrBoth)
{
    struct choice
    {
        unsigned long mode;
        bool first, second;
    };
    const choice choices[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    measuresCase p;
    ASSERT_TRUE(p.opened);
    p.enter();
    ASSERT_EQ(p.state(), MEASURES_STATE);
    ASSERT_EQ(p.container().getGroupCount(), 1u);
    ASSERT_EQ(p.container().getModelsCount(0), 2u);
    for (const choice& c : choices)
    {
        SCOPED_TRACE(c.mode);
        p.sheet().showModelMode.setValue(c.mode);
        p.frames(2);
        EXPECT_EQ(p.container().getModel(0, 0)->isVisible(), c.first);
        EXPECT_EQ(p.container().getModel(1, 0)->isVisible(), c.second);
    }
}

// Show takes the stored distances and angles (not a one- or four-point line), Next with Prev disabled
// stores those of at least two points in order (not a lone point), Cancel after changes keeps them.
TEST(gwGWizardContainerMeasures, measuresComeFromTheCaseAndGoBackOnlyWithNext)
{
    measuresCase p;
    ASSERT_TRUE(p.opened);
    const P3 a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), d(0, 3, 0);
    p.set()->freeMeasures = {measureOf({a}), measureOf({a, b}), measureOf({a, b, c}), measureOf({a, b, c, d}),
                             measureOf({c, d})};
    p.enter();
    ASSERT_EQ(p.state(), MEASURES_STATE);
    EXPECT_EQ(p.toolCounts(), (std::vector<std::size_t>{2, 3, 2}));
    EXPECT_FALSE(p.container().getPrev()->enabled.cV());
    EXPECT_TRUE(p.container().getNext()->enabled.cV());
    // The distance tab is current again: a new measure takes two points.
    EXPECT_EQ(p.container().measureManager.maxControlPoints.cV(), 2u);

    ASSERT_TRUE(p.container().measureManager.addPolyline(measureOf({d})));
    click(p.container().getNext());
    p.frames(2);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(pointCounts(p.set()->freeMeasures), (std::vector<std::size_t>{2, 3, 2}));
    ASSERT_EQ(p.set()->freeMeasures.size(), 3u);
    EXPECT_EQ(p.set()->freeMeasures[2].controlPoints[0].position, c);
    EXPECT_EQ(p.container().measureManager.polylineCount(), 0u);

    p.enter();
    EXPECT_EQ(p.toolCounts(), (std::vector<std::size_t>{2, 3, 2}));
    p.container().measureManager.clear();
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    click(p.container().getCancel());
    p.frames(2);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(pointCounts(p.set()->freeMeasures), (std::vector<std::size_t>{2, 3, 2}));
}

// The free measures on both arches with a distance and an angle, as a picture.
TEST(gwGWizardContainerMeasuresFrame, theArchesAndTheMeasuresAreDrawn)
{
    measuresCase p;
    ASSERT_TRUE(p.opened);
    p.sheet().showModelMode.setValue(2);
    p.set()->freeMeasures = {measureOf({P3(-3, 0, 4), P3(3, 0, 4)}),
                             measureOf({P3(-3, 0, -3), P3(0, 3, -3), P3(3, 0, -3)})};
    p.enter();
    ASSERT_EQ(p.state(), MEASURES_STATE);
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("orthoMeasures", p.window.width(), p.window.height(), pixels);
    EXPECT_EQ(p.container().valueLabels.size(), 2u);
}
