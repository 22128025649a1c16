#include "app/setup/gwToothToolbox.h"

#include "app/documents/orthoModelSet.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "tests/app/setup/stageExportFixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// The chosen tooth of the list, saved as its layer places it: teeth 2 and 5 are segmented (positions 0
// and 1), layer 2 is shown and extracts tooth 2, and its tooth matrices lie 100 apart from 100 on.
TEST(gwToothToolboxStl, theChosenToothIsSavedAsItsLayerPlacesIt)
{
    const unsigned crown2 = workSheet::getCrownNumber(0, 0, 2), crown5 = workSheet::getCrownNumber(0, 0, 5);
    struct row
    {
        const char* what;
        int selected; // entry of the list; -1 none
        bool withRoot;
        bool cancel;
        bool noTooth;       // 1400 shown, no dialog
        int writtenAt;      // the hundred the saved tooth lies at; 0 for no file
    };
    const row rows[] = {
        {"nothing chosen", -1, false, false, true, 0},
        {"a tooth the layer extracts", 0, false, false, true, 0},
        {"a tooth with its root", 1, true, false, false, 2},
        {"a crown", 1, false, false, false, 2},
        {"cancelled", 1, false, true, false, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        k.app.sheet.getOrthoModelSet(0)->setups[0].segmentation.toothIds = {2, 5};
        k.tools.addTooth(0, 2, cubeNode());
        k.tools.addTooth(0, 5, cubeNode());
        k.tools.extract(0, 2, 2);
        k.tools.selectedLayer[0] = 2;
        fixtureSetupTools::toothMatrices matrices;
        for (std::size_t i = 0; i < matrices.size(); ++i)
            matrices[i] = shifted(100.0f * float(i + 1));
        k.tools.layerMatrices[{0, 2}] = matrices;

        roveze_test::guiHarness h;
        RIR::GUI::combobox* list = h.gui().addCombobox("teeth");
        for (unsigned crown : {crown2, crown5})
        {
            RIR::GUI::item* entry = h.gui().addItem();
            entry->setCaptionAutosize(std::to_wstring(crown), false);
            list->addItem(entry, false);
        }
        if (r.selected >= 0)
            list->setItemSelect(r.selected, false);
        gwToothToolbox toolbox(&k.app);
        toolbox.teethCombo = list;
        toolbox.setSetup(&k.setup);

        const std::string target = k.out + "/tooth.stl";
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", target + "\n", r.cancel ? 1 : 0);
        toolbox.saveToothStl(r.withRoot);

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
        ASSERT_EQ(boxes.size(), r.noTooth ? 1u : 0u);
        if (r.noTooth)
        {
            EXPECT_EQ(boxes[0].text, "No tooth.");
            EXPECT_TRUE(tools.arguments("zenity").empty());
        }
        else
        {
            EXPECT_NE(tools.arguments("zenity").find("--filename=" + std::to_string(crown5) + ".stl\n"),
                      std::string::npos);
            EXPECT_EQ(k.tools.lastWithRoot, r.withRoot);
        }
        EXPECT_EQ(fs::exists(target), r.writtenAt != 0);
        if (r.writtenAt)
        {
            EXPECT_EQ(readStl(target).facetsAtHundred, (std::map<int, unsigned>{{r.writtenAt, 12}}));
        }
    }
}

} // namespace
