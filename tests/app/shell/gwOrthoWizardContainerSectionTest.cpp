#include "app/shell/gwOrthoWizardContainerSection.h"

#include "app/documents/orthoModelSet.h"
#include "app/shell/win1.h"
#include "common/tools/gwSection2D.h"
#include "common/tools/gwSectionMain.h"
#include "engine/gui/scrollbar.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace shell_test;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using RIR::PLATFORM::IDYES;
using P3 = RIR::MATH::point3<float>;

namespace
{

const unsigned long SECTION_STATE = 1091;

polylineDescriptor rulerOf(const P3& a, const P3& b)
{
    polylineDescriptor line;
    line.controlPoints.push_back(polylineDescriptor::polylineControlPoint(a, 0, 0));
    line.controlPoints.push_back(polylineDescriptor::polylineControlPoint(b, 0, 0));
    return line;
}

// What a saved section holds, for comparing the tool's and the case's lists.
struct savedSection
{
    float offset;
    std::vector<P3> ruler;
    bool operator==(const savedSection& o) const { return offset == o.offset && ruler == o.ruler; }
};

std::vector<savedSection> saved(const std::list<sectionData::sectionItem*>& items)
{
    std::vector<savedSection> out;
    for (const sectionData::sectionItem* item : items)
    {
        savedSection s{item->offset, {}};
        for (const auto& cp : item->measure.controlPoints)
            s.ruler.push_back(cp.position);
        out.push_back(s);
    }
    return out;
}

struct sectionCase : openCase
{
    sectionCase() : openCase(true) {}
    orthoModelSet* set() { return dynamic_cast<orthoModelSet*>(sheet().getCurrentModelSet()); }
    gwOrthoWizardContainerSection& container() { return *window.sectionContainer; }
    gwSectionMain& page() { return *container().mainPage; }
    void enter()
    {
        click(window.gItemSection);
        frames(2);
    }
    // A new section at that slider value with that ruler, as the page's Add button makes it.
    void addSection(float offset, const polylineDescriptor& ruler)
    {
        page().planeSlider->value.setValue(offset);
        page().view2D->updateMeasure(ruler);
        click(page().buttonAdd);
    }
};

} // namespace

// A case without sections opens with the root entry only; two sections stored with Next come back in
// order with their rulers, as copies of the case's own; Cancel after one more keeps the two.
TEST(gwOrthoWizardContainerSection, sectionsComeFromTheCaseAndGoBackOnlyWithNext)
{
    sectionCase p;
    ASSERT_TRUE(p.opened);
    p.enter();
    ASSERT_EQ(p.state(), SECTION_STATE);
    EXPECT_TRUE(p.container().data.items.empty());
    ASSERT_NE(p.page().rootItem, nullptr);
    EXPECT_EQ(p.page().rootItem->getChildItemAtIndex(0), nullptr);

    p.addSection(10.0f, rulerOf(P3(-2, 0, 1), P3(2, 0, 1)));
    p.addSection(-20.0f, rulerOf(P3(0, -3, 2), P3(0, 3, 2)));
    const std::vector<savedSection> made = saved(p.container().data.items);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].offset, 10.0f);
    EXPECT_EQ(made[1].ruler.size(), 2u);
    click(p.container().getNext());
    p.frames(2);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(saved(p.set()->sections.items), made);

    p.enter();
    ASSERT_EQ(p.state(), SECTION_STATE);
    EXPECT_EQ(saved(p.container().data.items), made);
    ASSERT_EQ(p.container().data.items.size(), 2u);
    EXPECT_NE(p.container().data.items.front(), p.set()->sections.items.front());
    EXPECT_EQ(p.page().rootItem->getChildItemAtIndex(0)->userPointer, p.container().data.items.front());
    EXPECT_EQ(p.page().rootItem->getChildItemAtIndex(1)->userPointer, p.container().data.items.back());

    p.addSection(30.0f, rulerOf(P3(1, 1, 1), P3(1, 2, 1)));
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    click(p.container().getCancel());
    p.frames(2);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(saved(p.set()->sections.items), made);
}

// The section tool on both arches with a saved section, as a picture.
TEST(gwOrthoWizardContainerSectionFrame, theArchesAndTheSectionAreDrawn)
{
    sectionCase p;
    ASSERT_TRUE(p.opened);
    p.enter();
    ASSERT_EQ(p.state(), SECTION_STATE);
    p.addSection(0.0f, rulerOf(P3(0, -3, 2), P3(0, 3, 2)));
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("orthoSection", p.window.width(), p.window.height(), pixels);
    EXPECT_EQ(p.container().data.items.size(), 1u);
}
