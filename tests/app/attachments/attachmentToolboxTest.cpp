// The editors' toolboxes in the teeth-position step under Xvfb, on a two-arch case of box teeth with a
// layer per arch: reset, the add mode's cursor and hint, the bracket toolbox, the scale boxes and the
// label's text field.
#include "app/attachments/attachmentLibrary.h"
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "common/tools/gwObjPosition.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/app/attachments/attachmentFixtures.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;
using attachment_test::point3;

namespace
{

struct toolboxFrame : teethPositionFrame
{
    toolboxFrame()
    {
        kase.storeLayers(0, 1);
        kase.storeLayers(1, 1);
        if (!c)
            return;
        f.loadProgramPictures();
        show();
        // The step's working set-ups are the stored ones, each arch on its last layer.
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            std::vector<std::string> files;
            kase.setup(arch).virtualSetup.copyTo(c->workingSetups[arch], files);
        }
        c->tree.build(c->archModifiers[0].get(), c->archModifiers[1].get());
        shot = f.draw(c);
    }
    GUI::guiController* gui() { return static_cast<GUI::guiController*>(c->getGuiController()); }
    vsLayerDescriptor& shownLayer(unsigned arch)
    {
        return *c->archModifiers[arch]->getLayer(c->archModifiers[arch]->currentLayer);
    }
    // rect.am in the attachment library and its list, chosen; a new attachment placed on tooth 1.
    attachmentDescriptor& placeAttachment()
    {
        attachmentModifier& e = c->attachmentEditor;
        attachment_test::blockTemplate(e.library.add("rect.am"), 3.0f, 1.0f, 2.0f);
        addLibraryItem(gui(), e.libraryList, L"rect.am");
        e.libraryList->setItemSelect(e.libraryList->getItemCount() - 1, false);
        std::list<attachmentDescriptor>& list = shownLayer(0).attachments;
        list.emplace_back();
        const MATH::axisAlignedBox3<float> box = c->getModel(1, 0)->computedBoundingBoxRef(false);
        EXPECT_TRUE(e.placeNewItem(true, &list.back(), 1, 0, box.getCenter() + point3(0, 5, 0)));
        e.selectItem(&list.back());
        return list.back();
    }
    std::vector<std::uint8_t> shot;
};

} // namespace

TEST(attachmentToolbox, resetLeavesTheThreeBoxesAtOneAndNothingConnected)
{
    toolboxFrame t;
    ASSERT_NE(t.c, nullptr);
    attachmentModifier& e = t.c->attachmentEditor;
    ASSERT_NE(e.toolbox, nullptr);
    roveze_test::writePngArtefact("attachmentToolbox", t.f.width, t.f.height, t.shot);
    attachmentDescriptor& item = t.placeAttachment();
    e.thicknessBox.setValue(0.5f, false);
    e.xBox.setValue(2.0f, false);
    ASSERT_TRUE(e.isSelected(&item));
    e.reset();
    for (gSetValue* box : {&e.xBox, &e.thicknessBox, &e.zBox})
        EXPECT_FLOAT_EQ(box->getValue(), 1.0f);
    EXPECT_TRUE(e.manipulator.getConnections().empty());
    EXPECT_FALSE(e.addMode.cV());
}

TEST(attachmentToolbox, theAddButtonTwiceLeavesTheAddModeWithTheArrowAndNoHint)
{
    toolboxFrame t;
    ASSERT_NE(t.c, nullptr);
    attachmentModifier& e = t.c->attachmentEditor;
    ASSERT_NE(e.addButton, nullptr);
    ASSERT_TRUE(e.addButton->enabled.cV()) << "both arches show their last layer";
    gwObjPosition* step = t.c->getStep();
    ASSERT_NE(step->infoLabel, nullptr);
    struct row
    {
        bool adding;
        int cursor;
    };
    for (const row& r : {row{true, PLATFORM::IDC_CROSS}, row{false, PLATFORM::IDC_ARROW}})
    {
        e.toggleAddMode();
        EXPECT_EQ(e.addMode.cV(), r.adding);
        EXPECT_EQ(t.f.main.getMouseCursor(), PLATFORM::loadCursor(r.cursor));
        EXPECT_EQ(e.addButton->isSelected(), r.adding);
        EXPECT_EQ(step->infoLabel->getCaption(), r.adding ? e.addButton->getToolTip() : std::wstring());
    }
}

TEST(attachmentToolbox, theBracketToolboxHasListsInsteadOfBoxesAndAddsOnceABrandAndAModelAreChosen)
{
    toolboxFrame t;
    ASSERT_NE(t.c, nullptr);
    bracketModifier& e = t.c->bracketEditor;
    ASSERT_TRUE(e.toolbox && e.brandList && e.modelList && e.addButton);
    for (gSetValue* box : {&e.xBox, &e.thicknessBox, &e.zBox})
        EXPECT_FALSE(box->panelMain->visible.cV());
    EXPECT_FALSE(e.libraryList->visible.cV());
    EXPECT_FALSE(e.addButton->enabled.cV()) << "no brand, no model";
    e.brandList->addItem(std::wstring(L"BrandA"));
    e.brandList->setItemSelect(0, false);
    EXPECT_FALSE(e.addButton->enabled.cV()) << "no model";
    e.modelList->addItem(std::wstring(L"Model1"));
    e.modelList->setItemSelect(0, false);
    EXPECT_TRUE(e.addButton->enabled.cV());
}

TEST(attachmentToolbox, theXBoxScalesAlongTheItemsXAndKeepsItsNormal)
{
    toolboxFrame t;
    ASSERT_NE(t.c, nullptr);
    attachmentModifier& e = t.c->attachmentEditor;
    attachmentDescriptor& item = t.placeAttachment();
    ASSERT_TRUE(item.mesh && item.mesh->fn() > 0);
    const point3 normal = item.plane.normal;
    point3 before;
    item.placement.getShapeTransform(before);
    e.xBox.setValue(2.0f, true);
    point3 after;
    item.placement.getShapeTransform(after);
    EXPECT_NEAR(after.x, 2.0f * before.x, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    EXPECT_NEAR((item.plane.normal - normal).length(), 0.0f, 1e-5f);
    EXPECT_TRUE(e.isSelected(&item));
}

TEST(attachmentToolbox, theLabelsTextFieldRefusesAnEmptyLabelAndHidingTheNumberOfNoPrefixGivesL)
{
    toolboxFrame t;
    ASSERT_NE(t.c, nullptr);
    label3dModifier& e = t.c->labelEditor;
    ASSERT_TRUE(e.textField && e.numberSwitch);
    std::list<label3dDescriptor>& labels = t.c->workingSetups[0].labels;
    labels.emplace_back();
    label3dDescriptor& label = labels.back();
    label.numberText = "123";
    const MATH::axisAlignedBox3<float> box = t.c->getModel(1, 0)->computedBoundingBoxRef(false);
    ASSERT_EQ(e.placeLabel(true, &label, label3dDescriptor::MAIN_MODEL, 1, 0, box.getCenter() + point3(0, 5, 0)), 1);
    e.selectItem(&label);
    struct row
    {
        const char* name;
        const wchar_t* typed;
        bool hide;
        std::string prefix;
    };
    const row rows[] = {
        {"a prefix", L"ab", false, "ab"},
        {"the number hidden", L"ab", true, "ab"},
        {"emptied with the number hidden: refused", L"", true, "ab"},
        {"shown again, emptied", L"", false, ""},
        {"hidden without a prefix", L"", true, "L"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        if (e.numberSwitch->checked.cV() != r.hide)
        {
            e.numberSwitch->checked.setValue(r.hide);
            e.onHideNumbersChanged();
        }
        e.textField->setCaption(r.typed, false);
        e.onTextChanged();
        EXPECT_EQ(label.prefix, r.prefix);
        EXPECT_EQ(label.hideNumbers, r.hide);
        EXPECT_TRUE(e.isSelected(&label)) << "rebuilt and selected again";
    }
}
