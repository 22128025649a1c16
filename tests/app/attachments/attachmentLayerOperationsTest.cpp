// The editors' layer operations on one arch's layers: copying one item onto another and removing the
// items of a tooth.
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"
#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;

// One upper arch with one layer, shown, as the editors reach it through the layer tree.
struct oneArch
{
    oneArch()
    {
        setup.layers.emplace_back();
        modifier.descriptor = &setup;
        modifier.currentLayer = 1;
        tree.archModifiers = {&modifier, nullptr};
        for (attachmentModifierInterface* e : {static_cast<attachmentModifierInterface*>(&attachments),
                                               static_cast<attachmentModifierInterface*>(&brackets),
                                               static_cast<attachmentModifierInterface*>(&labels)})
            e->layerTree = &tree;
    }
    vsLayerDescriptor& shown() { return *modifier.getLayer(1); }

    virtualSetupDescriptor setup;
    virtualSetupModifier modifier{0};
    gVsPositionTree tree;
    attachmentModifier attachments;
    bracketModifier brackets;
    label3dModifier labels;
};

template <class Item> Item& on(std::list<Item>& list, std::uint64_t group, std::uint64_t index)
{
    list.emplace_back();
    list.back().group = group;
    list.back().index = index;
    list.back().fileName = std::to_string(group) + "/" + std::to_string(index);
    return list.back();
}

template <class Item> std::vector<std::string> filesOf(const std::list<Item>& list)
{
    std::vector<std::string> files;
    for (const Item& item : list)
        files.push_back(item.fileName);
    return files;
}

} // namespace

TEST(attachmentLayerOperations, aCopyTakesTheSourceShapeWhereTheTargetStood)
{
    bracketDescriptor source, target;
    source.fileName = "source";
    source.brand = "brand";
    source.model = "model";
    source.thickness = 0.9f;
    source.rotMatrix = matrix4::IDENTITY().getTranslate(point3(0, 5, 0));
    source.placement.rigidTranslate(point3(10, 0, 0));
    source.placement.scaleWrtXLocalAxis(2.0f);
    source.plane.d = 3.0f;
    target.fileName = "target";
    target.group = 1;
    target.index = 4;
    target.traMatrix = matrix4::IDENTITY().getTranslate(point3(1, 1, 1));
    target.placement.rigidTranslate(point3(2, 3, 4));
    const matrix4 targetTra = target.traMatrix;
    bracketModifier::copyBracket(source, target);
    EXPECT_EQ(target.fileName, "source");
    EXPECT_EQ(target.brand, "brand");
    EXPECT_EQ(target.model, "model");
    EXPECT_FLOAT_EQ(target.thickness.cV(), 0.9f);
    EXPECT_EQ(target.rotMatrix, source.rotMatrix);
    EXPECT_FLOAT_EQ(target.plane.d, 3.0f);
    const point3 centre = target.placement.getCenter();
    EXPECT_NEAR(centre.x, 2.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 3.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 4.0f, 1e-5f);
    point3 x, y, z;
    target.placement.getShapeAxes(x, y, z);
    EXPECT_NEAR(x.x, 2.0f, 1e-5f) << "the source's stretch";
    EXPECT_EQ(target.traMatrix, targetTra);
    EXPECT_EQ(target.group, 1u);
    EXPECT_EQ(target.index, 4u);
}

TEST(attachmentLayerOperations, aToothsItemsGoInEveryGroupAndOnlyTheLabelsOnIt)
{
    oneArch a;
    std::list<attachmentDescriptor>& attachments = a.shown().attachments;
    on(attachments, 0, 1);
    attachmentDescriptor& selected = on(attachments, 1, 1);
    on(attachments, 0, 2);
    on(a.shown().brackets, 0, 1);
    on(a.shown().brackets, 0, 3);
    on(a.modifier.baseLayer.attachments, 0, 1);
    label3dDescriptor& onTooth = on(a.setup.labels, 0, 1);
    onTooth.sceneObjectType = label3dDescriptor::MAIN_MODEL;
    on(a.setup.labels, 0, 1).sceneObjectType = label3dDescriptor::AUXILIARY_MODEL;
    a.attachments.selectItem(&selected);
    a.attachments.selected.setValue(true);
    a.attachments.removeToothAttachments(0, 1);
    a.brackets.removeToothBrackets(0, 1);
    a.labels.removeToothLabels(0, 1);
    EXPECT_EQ(filesOf(attachments), std::vector<std::string>{"0/2"});
    EXPECT_TRUE(a.attachments.manipulator.getConnections().empty()) << "the removed item was let go";
    EXPECT_FALSE(a.attachments.selected.cV());
    EXPECT_EQ(filesOf(a.shown().brackets), std::vector<std::string>{"0/3"});
    EXPECT_EQ(a.modifier.baseLayer.attachments.size(), 1u) << "only the shown layer";
    ASSERT_EQ(a.setup.labels.size(), 1u);
    EXPECT_EQ(a.setup.labels.front().sceneObjectType, label3dDescriptor::AUXILIARY_MODEL) << "the gum's label stays";
    a.brackets.deleteAllBrackets(0);
    EXPECT_TRUE(a.shown().brackets.empty());
    EXPECT_EQ(filesOf(attachments), std::vector<std::string>{"0/2"});
}
