#include "common/wizard/gStumpsHolder.h"

#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

namespace
{

// A holder whose image pack has a name no resource carries.
class packlessHolder : public gStumpsHolder
{
public:
    packlessHolder() { imagePack = "gStumpsHolderMissing.zip"; }
};

struct holderFixture
{
    roveze_test::panelHost host;
    gStumpsHolder holder;
    bool made = false;
    holderFixture()
    {
        host.enter(1000);
        roveze_test::addFixedFont(*host.harness.win.getRenderingContext()->fontStorage, host.harness.render,
                                  "ID_FONT1_BOLD");
        made = holder.widgetInit(&host.gui(), &host.app);
    }
    bool shown() { return holder.pictureHolder->visible.cV(); }
    // A detached widget hangs from the desktop.
    bool detached() { return holder.pictureHolder->getFrontMaster() == &host.harness.desktop(); }
};

} // namespace

TEST(gStumpsHolder, loadsItsPackAndStartsDetachedWithHiddenLabels)
{
    holderFixture f;
    ASSERT_TRUE(f.made);
    RIR::CORE::textureStorage& storage = *f.host.harness.win.getRenderingContext()->textureStorage;
    EXPECT_TRUE(storage.getTexture("RES_STUMPS_HOLDER"));
    EXPECT_TRUE(f.detached());
    for (RIR::GUI::label* l : f.holder.labels)
    {
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->visible.cV());
        EXPECT_EQ(l->getIdFont(), "ID_FONT1_BOLD");
    }
    EXPECT_FALSE(gStumpsHolder().widgetInit(nullptr, &f.host.app));
}

TEST(gStumpsHolder, withoutItsPackTheDescriptorIsNotOpened)
{
    roveze_test::panelHost host;
    packlessHolder holder;
    EXPECT_FALSE(holder.widgetInit(&host.gui(), &host.app));
    EXPECT_EQ(holder.pictureHolder, nullptr);
    EXPECT_EQ(host.gui().getPicturebox("gStumpsHolder_gPicHolder"), nullptr);
}

TEST(gStumpsHolder, visibleOnlyInItsStates)
{
    holderFixture f;
    ASSERT_TRUE(f.made);
    f.holder.addVisibleState(1087);
    f.holder.update();
    struct step
    {
        unsigned long state;
        bool shown;
    };
    for (const step& s : {step{1000, false}, step{1087, true}, step{1090, false}})
    {
        f.host.enter(s.state);
        EXPECT_EQ(f.shown(), s.shown) << s.state;
    }
    f.holder.addVisibleState(1090);
    EXPECT_FALSE(f.shown());
    f.holder.update();
    EXPECT_TRUE(f.shown());
}

TEST(gStumpsHolder, labelsShowOnlyAfterSetText)
{
    holderFixture f;
    ASSERT_TRUE(f.made);
    RIR::GUI::picturebox* box = f.host.gui().addPicturebox("OwnerBox");
    ASSERT_NE(box, nullptr);
    const std::string iconId = box->iconToIdTexture(RIR::GUI::widget::GUI_ICON(26));
    ASSERT_FALSE(iconId.empty());
    RIR::CORE::textureStorage& storage = *f.host.harness.win.getRenderingContext()->textureStorage;
    if (!storage.getTexture(iconId))
    {
        ASSERT_TRUE(storage.loadEmptyTexture(4, 4, 32, iconId, RIR::TEXTURE::FILTER(0), 1.0f, RIR::CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0)));
    }
    f.holder.connect(box);
    EXPECT_EQ(f.holder.pictureHolder->getFrontMaster(), box);
    RIR::GUI::layout::HORIZONTAL_ALIGNMENT across = RIR::GUI::layout::HA_LEFT;
    RIR::GUI::layout::VERTICAL_ALIGNMENT down = RIR::GUI::layout::VA_TOP;
    float offset = 1;
    bool percent = true;
    f.holder.pictureHolder->layout.getHorizontalAlignment(across, offset, percent);
    f.holder.pictureHolder->layout.getVerticalAlignment(down, offset, percent);
    EXPECT_EQ(across, RIR::GUI::layout::HA_CENTER);
    EXPECT_EQ(down, RIR::GUI::layout::VA_CENTER);
    EXPECT_EQ(box->texture.getResourceId(), iconId);
    EXPECT_NE(box->texture.getTexture(), nullptr);
    f.holder.setText(12, 3);
    f.holder.setText(7, 8);
    f.holder.setText(7, -1);
    EXPECT_TRUE(f.holder.labels[3]->visible.cV());
    EXPECT_EQ(f.holder.labels[3]->getCaption(), L"12");
    f.holder.onNew();
    EXPECT_TRUE(f.detached());
    for (RIR::GUI::label* l : f.holder.labels)
        EXPECT_FALSE(l->visible.cV());
    f.holder.setText(-4, 0);
    EXPECT_TRUE(f.holder.labels[0]->visible.cV());
    EXPECT_EQ(f.holder.labels[0]->getCaption(), L"-4");
    EXPECT_FALSE(f.holder.labels[3]->visible.cV());
}
