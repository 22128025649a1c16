// The teeth-position step's editors on a two-arch case of box teeth: which layers allow adding and
// deleting items, and deleting the selected item.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/app/attachments/attachmentFixtures.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

// The step on the case whose arches store the given numbers of layers, the last layer of each shown.
struct itemsHost : teethPositionHost
{
    itemsHost(unsigned upperLayers, unsigned lowerLayers)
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
    vsLayerDescriptor& shownLayer(unsigned arch)
    {
        return *c->archModifiers[arch]->getLayer(c->archModifiers[arch]->currentLayer);
    }
};

// An item with a mesh of faces, as a placed one has.
template <class T> T& placedItem(std::list<T>& list)
{
    list.emplace_back();
    T& item = list.back();
    item.mesh = new MESH::EDITING::editMeshNode();
    roveze_test::box(*item.mesh, 0.0f);
    return item;
}

} // namespace

TEST(gwWizardContainerTeethPositionItems, itemsAreAddedAndDeletedOnlyOnTheLastOfSeveralLayers)
{
    struct row
    {
        const char* name;
        unsigned layers[2];
        // The layer each arch's tree shows (the last when -1).
        int shown[2];
        bool add;
    };
    const row rows[] = {
        {"only the base layers", {0, 0}, {-1, -1}, false},
        {"the lower arch on its last layer, the upper on an earlier one", {2, 1}, {1, -1}, true},
        {"the upper on an earlier layer, the lower has only its base", {2, 0}, {1, -1}, false},
        {"both on their last layers", {1, 2}, {-1, -1}, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        itemsHost h(r.layers[0], r.layers[1]);
        for (unsigned arch = 0; arch < 2; ++arch)
            if (r.shown[arch] >= 0)
                h.c->tree.selectedLayer[arch].setValue(unsigned(r.shown[arch]));
        for (attachmentModifierInterface* e : {static_cast<attachmentModifierInterface*>(&h.c->attachmentEditor),
                                               static_cast<attachmentModifierInterface*>(&h.c->labelEditor)})
        {
            EXPECT_EQ(e->isAddEnabled(false), r.add) << e->getPrefix();
            EXPECT_FALSE(e->isAddEnabled(true)) << "busy";
            e->manipulator.visible.setValue(true);
            e->manipulator.enabled.setValue(true);
            EXPECT_EQ(e->isDeleteEnabled(false), r.add);
            e->manipulator.enabled.setValue(false);
            EXPECT_FALSE(e->isDeleteEnabled(false)) << "the gizmo is off";
        }
        EXPECT_FALSE(h.c->bracketEditor.isAddEnabled(false)) << "no brand and model chosen";
    }
}

TEST(gwWizardContainerTeethPositionItems, deletingRemovesTheSelectedItemItselfFromItsList)
{
    itemsHost h(1, 1);
    // The delete buttons allow it: the gizmos shown and on, the last layers shown.
    for (attachmentModifierInterface* e : {static_cast<attachmentModifierInterface*>(&h.c->attachmentEditor),
                                           static_cast<attachmentModifierInterface*>(&h.c->bracketEditor),
                                           static_cast<attachmentModifierInterface*>(&h.c->labelEditor)})
    {
        e->manipulator.visible.setValue(true);
        e->manipulator.enabled.setValue(true);
    }
    // Beside the selected item: one left unplaced (no mesh) before it and one in the other arch.
    std::list<attachmentDescriptor>& upper = h.shownLayer(0).attachments;
    std::list<attachmentDescriptor>& lower = h.shownLayer(1).attachments;
    upper.emplace_back();
    attachmentDescriptor& chosen = placedItem(upper);
    lower.emplace_back();
    h.c->attachmentEditor.selectItem(&chosen);
    h.c->attachmentEditor.deleteSelected();
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper.front().mesh, nullptr) << "the unplaced item stays";
    EXPECT_EQ(lower.size(), 1u) << "the other arch keeps its item";
    EXPECT_TRUE(h.c->attachmentEditor.manipulator.getConnections().empty());

    // Brackets are deleted with a brand and a model chosen.
    for (GUI::combobox* list : {h.c->bracketEditor.brandList, h.c->bracketEditor.modelList})
    {
        ASSERT_NE(list, nullptr);
        list->addItem(std::wstring(L"chosen"));
        list->setItemSelect(0, false);
    }
    std::list<bracketDescriptor>& brackets = h.shownLayer(1).brackets;
    brackets.emplace_back();
    bracketDescriptor& bracket = placedItem(brackets);
    h.c->bracketEditor.selectItem(&bracket);
    h.c->bracketEditor.deleteSelected();
    ASSERT_EQ(brackets.size(), 1u);
    EXPECT_EQ(brackets.front().mesh, nullptr);

    std::list<label3dDescriptor>& labels = h.c->workingSetups[0].labels;
    placedItem(labels);
    label3dDescriptor& label = placedItem(labels);
    placedItem(labels);
    h.c->labelEditor.selectItem(&label);
    h.c->labelEditor.deleteSelected();
    EXPECT_EQ(labels.size(), 2u) << "exactly the selected label goes";
    for (const label3dDescriptor& kept : labels)
        EXPECT_NE(&kept, &label);
}

TEST(gwWizardContainerTeethPositionItems, eachLayersItemsAreRebuiltOnTheirToothOfThatLayer)
{
    itemsHost h(1, 0);
    toothSegmentationDescriptor& s = h.kase.segmentation(0);
    virtualSetupModifier& m = *h.c->archModifiers[0];
    vsLayerDescriptor& layer = *m.getLayer(1);
    // Tooth 1 extracted in layer 1, tooth 2 reduced there.
    layer.toothExtracted[unsigned(s.toothIds[1])] = 1;
    layer.ipr.teeth.resetTo(4);
    roveze_test::box(*layer.ipr.teeth.getModel(2), 8.0f);
    struct row
    {
        std::uint64_t layer, index;
        const MESH::EDITING::editMeshNode* tooth;
    };
    const row rows[] = {{0, 1, s.teeth.getModel(1)},
                        {1, 1, s.plugs.getModel(1)},
                        {1, 2, layer.ipr.teeth.getModel(2)},
                        {1, 3, s.teeth.getModel(3)}};
    for (const row& r : rows)
        EXPECT_EQ(layerItemTooth(m, s, h.c->workingSetups[0], r.layer, r.index), r.tooth) << r.layer << " " << r.index;

    attachment_test::blockTemplate(h.c->attachmentEditor.library.add("rect.am"), 1.0f, 0.5f, 1.0f);
    std::list<attachmentDescriptor>& items = layer.attachments;
    items.emplace_back();
    items.back().fileName = "rect.am";
    items.back().index = 3;
    items.back().group = 0;
    h.c->attachmentEditor.rebindLayerAttachments(m, s, h.c->workingSetups[0]);
    ASSERT_NE(items.back().mesh, nullptr);
    EXPECT_GT(items.back().mesh->fn(), 0u) << "rebuilt from its template";
}

// Items of the base layer and of layer 1 placed on a round tooth, whose mesh is then replaced by one grown by
// half a millimetre.
struct grownToothCase
{
    grownToothCase()
        : h(1, 0), s(h.kase.segmentation(0)), m(*h.c->archModifiers[0]), tooth(*s.teeth.getModel(position))
    {
        attachment_test::sphereTooth(tooth, 5.0f, 120, 60);
        attachment_test::blockTemplate(h.c->attachmentEditor.library.add("rect.am"), 1.0f, 0.5f, 1.0f);
        // The brand and model of the brackets, chosen before they are placed (a choice made later replaces
        // the shown layer's brackets).
        bracketModifier& brackets = h.c->bracketEditor;
        chosen = choose(brackets.brandList, L"BrandA");
        brackets.onBrandChanged();
        chosen = chosen && choose(brackets.modelList, L"Model1");
        brackets.onModelChanged();
    }
    static bool choose(GUI::combobox* list, const std::wstring& name)
    {
        for (int i = 0; list && i < list->getItemCount(); ++i)
            if (list->getItemAtIndex(std::size_t(i))->getUserString2() == name)
                return list->setItemSelect(i, false);
        return false;
    }
    // An item (of the file name that makes) placed by the editor on the tooth of each layer, near a point
    // of its own.
    template <class Item, class Name>
    void placeOnEachLayer(attachmentModifierInterface& editor, std::list<Item> vsLayerDescriptor::*items,
                          Name name)
    {
        const attachment_test::point3 clicks[] = {{0.0f, 6.0f, 0.5f}, {1.0f, 5.0f, 3.0f}};
        for (std::uint64_t k : {0u, 1u})
        {
            std::list<Item>& list = m.getLayer(k)->*items;
            list.emplace_back();
            Item& item = list.back();
            name(item);
            item.index = position;
            item.group = 0;
            placed &= editor.buildItemMesh(&item, item.fileName) &&
                      editor.placeItem(true, &item, &tooth, nullptr, clicks[k]);
            items_.push_back(&item);
            turns.push_back(item.rotMatrix);
        }
    }
    void growTheTooth() { attachment_test::sphereTooth(tooth, 5.5f, 120, 60); }
    // Every item kept its turn and has its whole base on the tooth.
    void expectOnTheTooth() const
    {
        ASSERT_EQ(items_.size(), 2u);
        for (std::size_t i = 0; i < items_.size(); ++i)
        {
            const attachmentDescriptor& item = *items_[i];
            SCOPED_TRACE(testing::Message() << item.fileName << " on layer " << i);
            ASSERT_NE(item.mesh, nullptr);
            EXPECT_EQ(item.rotMatrix, turns[i]) << "the turn is kept";
            const MESH::editMesh& mesh = item.mesh->getEditMesh();
            unsigned base = 0;
            float farthest = 0.0f;
            for (unsigned v = 0; v < mesh.vn(); ++v)
                if (mesh.isVertSelected(v))
                {
                    ++base;
                    farthest = std::max(farthest, attachment_test::distanceToMesh(
                                                      attachment_test::placedVertex(item, v), tooth));
                }
            EXPECT_GT(base, 0u);
            EXPECT_LT(farthest, 1e-3f) << "every base vertex on the grown tooth";
        }
    }

    static constexpr unsigned position = 2;
    itemsHost h;
    toothSegmentationDescriptor& s;
    virtualSetupModifier& m;
    MESH::EDITING::editMeshNode& tooth;
    bool chosen = false;
    bool placed = true;
    std::vector<attachmentDescriptor*> items_;
    std::vector<attachment_test::matrix4> turns;
};

TEST(gwWizardContainerTeethPositionItems, reboundAttachmentsSitOnTheirToothsNewSurface)
{
    grownToothCase g;
    g.placeOnEachLayer(g.h.c->attachmentEditor, &vsLayerDescriptor::attachments,
                       [](attachmentDescriptor& item) { item.fileName = "rect.am"; });
    ASSERT_TRUE(g.placed);
    g.growTheTooth();
    g.h.c->attachmentEditor.rebindLayerAttachments(g.m, g.s, g.h.c->workingSetups[0]);
    g.expectOnTheTooth();
}

TEST(gwWizardContainerTeethPositionItems, reboundBracketsSitOnTheirToothsNewSurface)
{
    grownToothCase g;
    ASSERT_TRUE(g.chosen);
    g.placeOnEachLayer(g.h.c->bracketEditor, &vsLayerDescriptor::brackets,
                       [](bracketDescriptor& item) {
                           item.fileName = "bracket_12.bm";
                           item.brand = "BrandA";
                           item.model = "Model1";
                       });
    ASSERT_TRUE(g.placed);
    g.growTheTooth();
    g.h.c->bracketEditor.rebindLayerBrackets(g.m, g.s, g.h.c->workingSetups[0]);
    g.expectOnTheTooth();
}
