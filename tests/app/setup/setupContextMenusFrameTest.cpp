// The teeth-position step's four context menus open over the step under Xvfb, each kept as a picture.
#include "app/setup/setupContextMenus.h"

#include "engine/gui/menu.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace RIR;
using namespace teeth_position_test;
using roveze_test::toolFrame;

namespace
{

// How many pixels inside the widget's box differ between the two pictures.
int changedUnder(GUI::widget& w, const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after)
{
    const MATH::point3<float> at = w.getAbsolutePos();
    const int x0 = std::max(0, int(at.x)), y0 = std::max(0, int(at.y));
    const int x1 = std::min(toolFrame::width, int(at.x + w.getWidth()));
    const int y1 = std::min(toolFrame::height, int(at.y + w.getHeight()));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::size_t i = (std::size_t(y) * toolFrame::width + std::size_t(x)) * 4;
            n += std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                     std::abs(before[i + 2] - after[i + 2]) >=
                 12;
        }
    return n;
}

} // namespace

TEST(setupContextMenusFrame, theFourMenusOpenOverTheStep)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    teethPositionFrame fr;
    ASSERT_TRUE(fr.f.opened);
    ASSERT_NE(fr.c, nullptr);
    ASSERT_TRUE(fr.f.loadProgramPictures());
    ASSERT_FALSE(fr.show().empty());
    wizard& c = *fr.c;
    virtualSetupModifier& upper = *c.archModifiers[0];
    vsLayerDescriptor& shown = *upper.getLayer(upper.currentLayer);
    shown.attachments.emplace_back();
    attachmentDescriptor& attachment = shown.attachments.back();
    attachment.group = 0;
    attachment.index = 1;
    shown.brackets.emplace_back();
    bracketDescriptor& bracket = shown.brackets.back();
    bracket.group = 0;
    bracket.index = 2;
    const std::vector<std::uint8_t> closed = fr.f.draw(fr.c);
    ASSERT_FALSE(closed.empty());

    const MATH::point3<float> hit(4.0f, 1.0f, 0.0f);
    struct row
    {
        const char* picture;
        gSetupContextMenuInterface* menu;
        std::int32_t tooth, arch;
        attachmentDescriptor* item;
    };
    const row rows[] = {
        {"toothContextMenu", &c.toothMenu, 1, 0, nullptr},
        {"setupContextMenu", &c.layerMenu, gSetupContextMenuInterface::NONE, gSetupContextMenuInterface::NONE, nullptr},
        {"attachmentContextMenu", &c.attachmentMenu, 1, 0, &attachment},
        {"bracketContextMenu", &c.bracketMenu, 2, 0, &bracket},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.picture);
        r.menu->popup(300, 200, r.tooth, r.arch, hit, r.item);
        const std::vector<std::uint8_t> open = fr.f.draw(fr.c);
        ASSERT_FALSE(open.empty());
        roveze_test::writePngArtefact(r.picture, toolFrame::width, toolFrame::height, open);
        ASSERT_TRUE(r.menu->isOpen());
        GUI::menu& drawn = *r.menu->getMenu();
        const int area = int(drawn.getWidth() * drawn.getHeight());
        EXPECT_GT(area, 40 * 40) << "a menu of several entries";
        EXPECT_GT(changedUnder(drawn, closed, open), area / 3) << "the menu is drawn over the step";
        r.menu->close();
        EXPECT_FALSE(r.menu->isOpen());
    }
}
