#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

namespace
{

// w lies somewhere below container (containers hold their children in inner areas).
bool isInside(const RIR::GUI::widget* w, const RIR::GUI::widget* container)
{
    for (const RIR::GUI::widget* above = w ? w->getParent() : nullptr; above; above = above->getParent())
        if (above == container)
            return true;
    return false;
}

TEST(attachmentToolboxDescriptor, eachEditorsPrefixFindsTheToolboxItsCommandsAndItsLibraryList)
{
    roveze_test::guiHarness harness;
    for (const std::string prefix : {"attachmentModifier_", "label3dModifier_", "bracketModifier_"})
    {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(harness.gui().openFromResource("attachmentToolbox.zui", "zui", nullptr, prefix, true));
        RIR::GUI::toolbox* box = harness.gui().getToolbox(prefix + "gToolbox");
        RIR::GUI::widgetgroup* commands = harness.gui().getWidgetgroup(prefix + "gWgCmd");
        RIR::GUI::item* add = harness.gui().getItem(prefix + "gAdd");
        RIR::GUI::item* del = harness.gui().getItem(prefix + "gDel");
        RIR::GUI::combobox* list = harness.gui().getCombobox(prefix + "gCombobox");
        ASSERT_TRUE(box && commands && add && del && list);
        EXPECT_EQ(add->getItemIcon(), "RES_ADD_ICO16");
        EXPECT_EQ(del->getItemIcon(), "RES_CANCEL16");
        EXPECT_EQ(list->getItemSelect(), -1);
        EXPECT_TRUE(isInside(commands, box));
        for (const RIR::GUI::widget* w : {static_cast<RIR::GUI::widget*>(add), static_cast<RIR::GUI::widget*>(del),
                                          static_cast<RIR::GUI::widget*>(list)})
            EXPECT_TRUE(isInside(w, commands));
    }
}

} // namespace
