// The teeth-position step's four context menus on a two-arch case of box teeth: which entries each
// offers where, their captions, and what the set-up and item menus do to the layers.
#include "app/setup/setupContextMenus.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/treeview.h"
#include "platform/messageBox.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/languageTables.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

using point3 = RIR::MATH::point3<float>;

// The step shown on the case whose upper arch stores the given number of layers (the last shown).
struct menusHost : teethPositionHost
{
    explicit menusHost(unsigned upperLayers = 0, unsigned lowerLayers = 0)
    {
        kase.storeLayers(0, upperLayers);
        kase.storeLayers(1, lowerLayers);
        show();
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            std::vector<std::string> files;
            kase.setup(arch).virtualSetup.copyTo(c->workingSetups[arch], files);
        }
        c->tree.build(c->archModifiers[0].get(), c->archModifiers[1].get());
    }
    void select(unsigned arch, unsigned layer)
    {
        c->tree.treeviews[arch]->deSelectAll();
        c->tree.treeviews[arch]->setItemSelect(c->tree.layerEntry(arch, layer));
    }
    vsLayerDescriptor& layer(unsigned arch, std::uint64_t n) { return *c->archModifiers[arch]->getLayer(n); }
    std::vector<int>& ids(unsigned arch) { return kase.segmentation(arch).toothIds; }
    std::wstring crown(unsigned arch, int id) const
    {
        return std::to_wstring(workSheet::getCrownNumber(arch, 0, unsigned(id)));
    }
    std::wstring text(unsigned id) { return app().getTranslation(id); }
};

// An item of the list on the tooth at position of arch, from file (a bracket of one brand and model).
template <class Item> Item& addItem(std::list<Item>& list, unsigned arch, unsigned position, const std::string& file)
{
    list.emplace_back();
    Item& item = list.back();
    item.group = arch;
    item.index = position;
    item.fileName = file;
    if constexpr (std::is_same_v<Item, bracketDescriptor>)
        item.brand = item.model = "chosen";
    return item;
}

std::vector<std::string> filesOf(const std::list<attachmentDescriptor>& list)
{
    std::vector<std::string> files;
    for (const attachmentDescriptor& item : list)
        files.push_back(item.fileName);
    return files;
}

} // namespace

TEST(setupContextMenus, theToothMenuOffersIprOnlyTowardsAnAdjacentToothThatStays)
{
    struct row
    {
        const char* name;
        unsigned position;
        // What the case does before the menu opens.
        enum CHANGE
        {
            NONE,
            GAP_AFTER_POSITION_1,
            NEIGHBOUR_2_EXTRACTED,
            EARLIER_LAYER,
        } change;
        bool mesial, distal;
        bool editable;
    };
    const row rows[] = {
        {"the first tooth", 0, row::NONE, false, true, true},
        {"a middle tooth", 1, row::NONE, true, true, true},
        {"the last tooth", 3, row::NONE, true, false, true},
        {"a tooth before a gap", 1, row::GAP_AFTER_POSITION_1, true, false, true},
        {"a tooth after a gap", 2, row::GAP_AFTER_POSITION_1, false, true, true},
        {"a tooth beside an extracted one", 1, row::NEIGHBOUR_2_EXTRACTED, true, false, true},
        {"an earlier layer shown", 1, row::EARLIER_LAYER, false, false, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        menusHost h(2);
        toothContextMenu& menu = h.c->toothMenu;
        ASSERT_NE(menu.getMenu(), nullptr);
        if (r.change == row::GAP_AFTER_POSITION_1)
            for (unsigned p = 2; p < teethPositionCase::TEETH; ++p)
                h.ids(0)[p] += 1;
        if (r.change == row::NEIGHBOUR_2_EXTRACTED)
            h.layer(0, 2).toothExtracted[unsigned(h.ids(0)[2])] = 1;
        if (r.change == row::EARLIER_LAYER)
            h.select(0, 1);
        menu.popup(10, 20, std::int32_t(r.position), 0, point3(1, 2, 3), nullptr);
        ASSERT_TRUE(menu.isOpen());
        const std::vector<int>& ids = h.ids(0);
        const int own = ids[r.position];
        EXPECT_EQ(menu.toothLabel->getCaption(), h.crown(0, own));
        EXPECT_EQ(menu.resetItem->enabled.cV(), r.editable);
        EXPECT_EQ(menu.extractItem->enabled.cV(), r.editable);
        EXPECT_TRUE(menu.collisionItem->enabled.cV());
        EXPECT_TRUE(menu.saveItem->enabled.cV() && menu.saveWithRootItem->enabled.cV());
        const std::wstring ipr = h.text(598);
        const struct
        {
            GUI::item* entry;
            bool offered;
            int step;
        } sides[] = {{menu.iprMesialItem, r.mesial, -1}, {menu.iprDistalItem, r.distal, +1}};
        for (const auto& side : sides)
        {
            EXPECT_EQ(side.entry->enabled.cV(), side.offered) << side.step;
            const std::wstring expected =
                side.offered ? ipr + L" " + h.crown(0, own) + L" - " + h.crown(0, ids[r.position + side.step]) : ipr;
            EXPECT_EQ(side.entry->getCaption(), expected) << side.step;
        }
        EXPECT_EQ(menu.getPickedTooth(), std::int32_t(r.position));
        EXPECT_EQ(menu.getPickedPoint(), point3(1, 2, 3));
    }
}

TEST(setupContextMenus, theToothMenuStaysClosedWhileBusyAndOffTheToothList)
{
    menusHost h;
    toothContextMenu& menu = h.c->toothMenu;
    h.t.states.busy.setValue(true);
    menu.popup(10, 20, 1, 0, point3(), nullptr);
    h.t.states.busy.setValue(false);
    EXPECT_FALSE(menu.isOpen()) << "busy";
    for (std::int32_t tooth : {-1, std::int32_t(teethPositionCase::TEETH)})
    {
        menu.popup(10, 20, tooth, 0, point3(), nullptr);
        EXPECT_FALSE(menu.isOpen()) << tooth;
    }
    EXPECT_EQ(menu.getPickedTooth(), gSetupContextMenuInterface::NONE);
}

TEST(setupContextMenus, theSetUpMenuOffersEachJawAsTheShowModelModeShowsIt)
{
    struct row
    {
        unsigned long mode;
        bool upper, lower;
    };
    const row rows[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    menusHost h;
    vsContextMenu& menu = h.c->layerMenu;
    for (const row& r : rows)
    {
        h.kase.sheet.showModelMode.setValue(r.mode);
        menu.popup(30, 40, gSetupContextMenuInterface::NONE, gSetupContextMenuInterface::NONE, point3(), nullptr);
        ASSERT_TRUE(menu.isOpen()) << r.mode;
        EXPECT_EQ(menu.jawItems[0]->enabled.cV(), r.upper) << r.mode;
        EXPECT_EQ(menu.jawItems[1]->enabled.cV(), r.lower) << r.mode;
        menu.close();
    }
}

TEST(setupContextMenus, theSetUpMenuRestoresFromAnEarlierLayerOnlyAndDeletesOnlyWithItems)
{
    menusHost h(2);
    vsContextMenu& menu = h.c->layerMenu;
    // Upper arch: attachments in the base layer and in layer 2 (shown), a bracket in layer 1 only.
    addItem(h.layer(0, 0).attachments, 0, 1, "base");
    addItem(h.layer(0, 2).attachments, 0, 1, "shown");
    addItem(h.layer(0, 1).brackets, 0, 1, "first");
    auto open = [&] {
        menu.popup(30, 40, gSetupContextMenuInterface::NONE, gSetupContextMenuInterface::NONE, point3(), nullptr);
        return menu.isOpen();
    };
    ASSERT_TRUE(open());
    EXPECT_FALSE(menu.attRestoreItems[0]->enabled.cV()) << "layer 1 holds no attachment";
    EXPECT_TRUE(menu.braRestoreItems[0]->enabled.cV());
    EXPECT_TRUE(menu.attSetForAllItems[0]->enabled.cV() && menu.attDeleteAllItems[0]->enabled.cV());
    EXPECT_FALSE(menu.braSetForAllItems[0]->enabled.cV() || menu.braDeleteAllItems[0]->enabled.cV());
    EXPECT_TRUE(menu.resetItems[0]->enabled.cV() && menu.resetAllItem->enabled.cV());
    h.select(0, 0);
    ASSERT_TRUE(open());
    EXPECT_FALSE(menu.attRestoreItems[0]->enabled.cV()) << "the base layer has no previous layer";
    EXPECT_TRUE(menu.attDeleteAllItems[0]->enabled.cV());
    EXPECT_FALSE(menu.resetItems[0]->enabled.cV());
    EXPECT_FALSE(menu.resetAllItem->enabled.cV()) << "only the lower arch shows its last layer";
    EXPECT_TRUE(menu.resetItems[1]->enabled.cV());
}

TEST(setupContextMenus, deleteAllAttachmentsOfTheLowerArchEmptiesOnlyItsShownLayer)
{
    menusHost h(1, 1);
    addItem(h.layer(1, 1).attachments, 1, 0, "a");
    addItem(h.layer(1, 1).attachments, 1, 2, "b");
    addItem(h.layer(1, 0).attachments, 1, 0, "base");
    addItem(h.layer(0, 1).attachments, 0, 0, "upper");
    vsContextMenu& menu = h.c->layerMenu;
    menu.popup(30, 40, gSetupContextMenuInterface::NONE, gSetupContextMenuInterface::NONE, point3(), nullptr);
    ASSERT_TRUE(menu.attDeleteAllItems[1]->enabled.cV());
    h.t.click(menu.attDeleteAllItems[1]);
    EXPECT_TRUE(h.layer(1, 1).attachments.empty());
    EXPECT_EQ(filesOf(h.layer(1, 0).attachments), std::vector<std::string>{"base"});
    EXPECT_EQ(filesOf(h.layer(0, 1).attachments), std::vector<std::string>{"upper"});
}

TEST(setupContextMenus, restoreNeedsThreeLayersAndExactlyOneMatchInThePreviousLayer)
{
    struct row
    {
        const char* name;
        unsigned layers;
        // The layer shown, and how many attachments of the item's tooth its previous layer holds.
        unsigned shown;
        unsigned previousMatches;
        bool restore, set;
    };
    const row rows[] = {
        {"one match", 2, 2, 1, true, true},
        {"two matches", 2, 2, 2, false, true},
        {"no match", 2, 2, 0, false, true},
        {"the base layer", 2, 0, 0, false, true},
        {"fewer than three layers", 1, 1, 1, false, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        menusHost h(r.layers);
        h.select(0, r.shown);
        attachmentDescriptor& item = addItem(h.layer(0, r.shown).attachments, 0, 1, "shown");
        if (r.shown > 0)
        {
            for (unsigned i = 0; i < r.previousMatches; ++i)
                addItem(h.layer(0, r.shown - 1).attachments, 0, 1, "earlier");
            // Another tooth's attachment never counts.
            addItem(h.layer(0, r.shown - 1).attachments, 0, 2, "other tooth");
        }
        attachmentContextMenu& menu = h.c->attachmentMenu;
        menu.popup(10, 20, 1, 0, point3(), &item);
        ASSERT_TRUE(menu.isOpen());
        EXPECT_EQ(menu.restoreItemEntry->enabled.cV(), r.restore);
        EXPECT_EQ(menu.setItemEntry->enabled.cV(), r.set);
        EXPECT_EQ(menu.deleteItemEntry->enabled.cV(), r.shown == r.layers) << "only on the last layer";
        if (!r.restore)
            continue;
        h.t.click(menu.restoreItemEntry);
        EXPECT_EQ(item.fileName, "earlier") << "the item is the previous layer's again";
    }
}

TEST(setupContextMenus, pasteStaysOffUntilACopyAndThenPastesOntoTheClickedAttachment)
{
    menusHost h(1);
    std::list<attachmentDescriptor>& shown = h.layer(0, 1).attachments;
    attachmentDescriptor& source = addItem(shown, 0, 1, "copied");
    source.thickness = 0.8f;
    attachmentDescriptor& target = addItem(shown, 0, 2, "target");
    attachmentContextMenu& menu = h.c->attachmentMenu;
    menu.popup(10, 20, 1, 0, point3(), &source);
    ASSERT_TRUE(menu.isOpen());
    EXPECT_TRUE(menu.copyItem->enabled.cV());
    EXPECT_FALSE(menu.pasteItem->enabled.cV()) << "nothing copied yet";
    EXPECT_FALSE(h.c->attachmentMenu.canPaste(0));
    h.t.click(menu.copyItem);
    EXPECT_EQ(menu.getClipboard().fileName, "copied");
    source.fileName = "changed after the menu opened";
    for (int popup = 0; popup < 2; ++popup)
    {
        menu.popup(10, 20, 2, 0, point3(), &target);
        EXPECT_TRUE(menu.pasteItem->enabled.cV()) << "the clipboard keeps its item, popup " << popup;
    }
    EXPECT_TRUE(h.c->attachmentMenu.canPaste(0));
    EXPECT_FALSE(h.c->bracketMenu.canPaste(0));
    h.t.click(menu.pasteItem);
    EXPECT_EQ(target.fileName, "copied") << "the snapshot of the opening, not the item's later state";
    EXPECT_FLOAT_EQ(target.thickness.cV(), 0.8f);
    EXPECT_EQ(target.index, 2u) << "the target keeps its tooth";
    menu.reset();
    EXPECT_FALSE(menu.canPaste(0)) << "New forgets the clipboard";
}

TEST(setupContextMenus, setForAllLayersFillsALayerWithoutMatchAndLeavesTwoMatchesAndTheBaseLayer)
{
    menusHost h(3);
    h.select(0, 1);
    ASSERT_EQ(h.c->archModifiers[0]->currentLayer, 1u);
    addItem(h.layer(0, 0).attachments, 0, 1, "base");
    attachmentDescriptor& item = addItem(h.layer(0, 1).attachments, 0, 1, "set");
    addItem(h.layer(0, 2).attachments, 0, 3, "other tooth");
    addItem(h.layer(0, 3).attachments, 0, 1, "twin a");
    addItem(h.layer(0, 3).attachments, 0, 1, "twin b");
    attachmentContextMenu& menu = h.c->attachmentMenu;
    menu.popup(10, 20, 1, 0, point3(), &item);
    ASSERT_TRUE(menu.setItemEntry->enabled.cV());
    h.t.click(menu.setItemEntry);
    EXPECT_EQ(filesOf(h.layer(0, 0).attachments), std::vector<std::string>{"base"});
    EXPECT_EQ(filesOf(h.layer(0, 1).attachments), std::vector<std::string>{"set"});
    EXPECT_EQ(filesOf(h.layer(0, 2).attachments), (std::vector<std::string>{"other tooth", "set"}));
    EXPECT_EQ(h.layer(0, 2).attachments.back().index, 1u);
    EXPECT_EQ(filesOf(h.layer(0, 3).attachments), (std::vector<std::string>{"twin a", "twin b"}));
}

TEST(setupContextMenus, theBracketMenuHasNoCopyAndNoPaste)
{
    menusHost h(1);
    bracketDescriptor& item = addItem(h.layer(0, 1).brackets, 0, 1, "bracket");
    bracketContextMenu& menu = h.c->bracketMenu;
    menu.popup(10, 20, 1, 0, point3(), &item);
    ASSERT_TRUE(menu.isOpen());
    GUI::menu* widget = menu.getMenu();
    for (GUI::item* absent : {menu.copyItem, menu.pasteItem})
    {
        EXPECT_LT(widget->getWidgetIndex(absent), 0);
        EXPECT_FALSE(absent->visible.cV());
        EXPECT_FALSE(absent->enabled.cV());
    }
    for (GUI::item* present : {menu.deleteItemEntry, menu.restoreItemEntry, menu.setItemEntry})
        EXPECT_GE(widget->getWidgetIndex(present), 0);
    EXPECT_EQ(menu.titleLabel->getCaption(), h.text(bracketContextMenu::TEXT_BRACKET));
    EXPECT_TRUE(menu.deleteItemEntry->enabled.cV());
    h.t.click(menu.deleteItemEntry);
    EXPECT_TRUE(h.layer(0, 1).brackets.empty());
}

TEST(setupContextMenus, extractRemovesTheToothsItemsAndOnlyOnTheLastLayer)
{
    menusHost h(2);
    vsLayerDescriptor& last = h.layer(0, 2);
    addItem(last.attachments, 0, 1, "on the tooth");
    addItem(last.attachments, 0, 2, "beside it");
    addItem(last.brackets, 0, 1, "bracket");
    label3dDescriptor& label = addItem(h.c->workingSetups[0].labels, 0, 1, "");
    label.sceneObjectType = label3dDescriptor::MAIN_MODEL;
    toothContextMenu& menu = h.c->toothMenu;
    const unsigned crown = unsigned(h.ids(0)[1]);
    menu.popup(10, 20, 1, 0, point3(), nullptr);
    ASSERT_TRUE(menu.extractItem->enabled.cV());
    h.t.click(menu.extractItem);
    EXPECT_TRUE(last.isExtracted(crown));
    EXPECT_EQ(filesOf(last.attachments), std::vector<std::string>{"beside it"});
    EXPECT_TRUE(last.brackets.empty());
    EXPECT_TRUE(h.c->workingSetups[0].labels.empty());
    EXPECT_TRUE(h.c->tree.isLastLayerSelected(0)) << "the layer is shown again";
    menu.popup(10, 20, 1, 0, point3(), nullptr);
    h.t.click(menu.extractItem);
    EXPECT_FALSE(last.isExtracted(crown));
    EXPECT_EQ(filesOf(last.attachments), std::vector<std::string>{"beside it"}) << "nothing comes back";

    // On an earlier layer the person is told and nothing changes.
    h.select(0, 1);
    PLATFORM::takeRecordedMessageBoxes();
    EXPECT_FALSE(h.c->toggleToothExtraction(1, 0));
    EXPECT_FALSE(h.c->resetEditableTooth(1, 0));
    EXPECT_FALSE(h.layer(0, 1).isExtracted(crown));
    h.app().runPostedJobs();
    EXPECT_EQ(PLATFORM::takeRecordedMessageBoxes().size(), 2u);
}

// The menus' texts stand in every language table.
TEST(setupContextMenus, textsStandInEveryLanguageTable)
{
    roveze_test::expectTextsInEveryLanguageTable(
        {7u, 41u, 63u, 145u, 146u, 386u, 487u, 537u, 563u, 593u, 594u, 598u, 614u, 615u, 1500u, 1501u, 1502u, 1503u});
}
