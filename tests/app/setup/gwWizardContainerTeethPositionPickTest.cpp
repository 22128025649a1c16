// Picking in the teeth-position step under Xvfb on a two-arch case of box teeth with a gingiva sheet
// behind them: what can be hit, the Shift double click that places a new item, and the tooth list
// that follows the selection.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "common/case/workSheet.h"
#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxTeeth.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <map>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

using point3 = MATH::point3<float>;

struct pickFrame : teethPositionFrame
{
    pickFrame()
    {
        kase.storeLayers(0, 1);
        kase.storeLayers(1, 1);
        if (!c)
            return;
        show();
        step = c->getStep();
        addGingivaSheets();
        shot = f.draw(c);
        findTooth();
    }
    // Per arch a square sheet behind the teeth, across the view, as the gingiva.
    void addGingivaSheets()
    {
        const point3 eye = step->pickRay->rayOrigin.cV();
        const MATH::axisAlignedBox3<float> box = c->getModel(1, 0)->computedBoundingBoxRef(false);
        point3 view = box.getCenter() - eye;
        view.normalize();
        point3 side = std::fabs(view.y) < 0.9f ? view.cross(point3(0, 1, 0)) : view.cross(point3(1, 0, 0));
        side.normalize();
        point3 up = side.cross(view);
        const point3 centre = box.getCenter() + view * 5.0f;
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            MESH::EDITING::editMeshNode& sheet = gingiva[arch];
            const point3 corners[4] = {centre - side * 40 - up * 40, centre + side * 40 - up * 40,
                                       centre + side * 40 + up * 40, centre - side * 40 + up * 40};
            for (const point3& p : corners)
                sheet.addVertex(p);
            sheet.addTriFace(0, 1, 2);
            sheet.addTriFace(0, 2, 3);
            sheet.computeNormals();
            c->addAuxModelFromMesh(&sheet, &f.app, 0, 0, arch, true);
        }
    }
    bool pick(int x, int y, unsigned& index, unsigned& arch, unsigned long& kind, void*& data)
    {
        point3 hit;
        return c->pickSG(step->pickRay->rayOrigin.cV(), x, y, index, arch, hit, kind, data);
    }
    // A point of the window that hits tooth 1 of the upper arch.
    void findTooth()
    {
        for (int y = 0; y < f.height && toothX < 0; y += 5)
            for (int x = 0; x < f.width && toothX < 0; x += 5)
            {
                unsigned index = 0, arch = 0;
                unsigned long kind = 0;
                void* data = nullptr;
                if (pick(x, y, index, arch, kind, data) && kind == wizard::KIND_TOOTH && index == 1 && arch == 0)
                {
                    // The middle of the tooth's first row of hits.
                    int last = x;
                    while (pick(last + 1, y, index, arch, kind, data) && kind == wizard::KIND_TOOTH && index == 1)
                        ++last;
                    toothX = (x + last) / 2;
                    toothY = y + 3;
                }
            }
    }
    void doubleClick(int x, int y, std::initializer_list<int> keys)
    {
        SYSTEM::INPUT::inputContext* input = c->getInputContext();
        for (int k : keys)
            input->keys[k].setValue(true);
        const SYSTEM::INPUT::inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, float(x), float(y), 0, 0, 0);
        c->onWinMouseLeftButtonDoubleClick(step, &click);
        for (int k : keys)
            input->keys[k].setValue(false);
    }
    vsLayerDescriptor& shownLayer(unsigned arch)
    {
        return *c->archModifiers[arch]->getLayer(c->archModifiers[arch]->currentLayer);
    }

    std::array<MESH::EDITING::editMeshNode, 2> gingiva;
    gwObjPosition* step = nullptr;
    std::vector<std::uint8_t> shot;
    int toothX = -1, toothY = -1;
};

const int KEY_SHIFT = 0x10;
const int KEY_CONTROL = 0x11;

} // namespace

TEST(gwWizardContainerTeethPositionPick, onlyWhatIsDrawnShownAndNotExtractedIsHit)
{
    pickFrame t;
    ASSERT_NE(t.c, nullptr);
    ASSERT_GE(t.toothX, 0) << "tooth 1 is in view";
    roveze_test::writePngArtefact("teethPositionPick", t.f.width, t.f.height, t.shot);
    struct row
    {
        const char* name;
        void (*change)(pickFrame&);
        unsigned long kind;
        unsigned arch;
    };
    const row rows[] = {
        {"the tooth", [](pickFrame&) {}, wizard::KIND_TOOTH, 0},
        {"alpha 0: the gingiva behind it",
         [](pickFrame& p) { p.c->getModel(1, 0)->getMaterial().frontAmbient.V().a = 0; }, wizard::KIND_GINGIVA, 0},
        {"an extracted tooth: the gingiva behind it",
         [](pickFrame& p) {
             const int crown = p.kase.segmentation(0).toothIds[1];
             p.shownLayer(0).toothExtracted[unsigned(crown)] = 1;
         },
         wizard::KIND_GINGIVA, 0},
        {"the upper arch hidden: the lower one's tooth",
         [](pickFrame& p) { p.kase.sheet.showModelMode.setValue(workSheet::CROWN_SET_LOWER); }, wizard::KIND_TOOTH, 1},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        const auto saved = t.c->getModel(1, 0)->getMaterial().frontAmbient.cV();
        // The lower arch's teeth stand where the upper ones do: it is hidden unless a row shows it.
        t.kase.sheet.showModelMode.setValue(workSheet::CROWN_SET_UPPER);
        r.change(t);
        unsigned index = 9, arch = 9;
        unsigned long kind = 99;
        void* data = nullptr;
        ASSERT_TRUE(t.pick(t.toothX, t.toothY, index, arch, kind, data));
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(arch, r.arch);
        if (kind == wizard::KIND_TOOTH)
        {
            EXPECT_EQ(index, 1u);
            EXPECT_EQ(data, t.c->getModelData(1, arch));
        }
        else
            EXPECT_EQ(data, t.c->getAuxModelData(0, arch));
        t.c->getModel(1, 0)->getMaterial().frontAmbient.setValue(saved);
        t.shownLayer(0).toothExtracted.fill(0);
        t.kase.sheet.showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    }
}

TEST(gwWizardContainerTeethPositionPick, aShiftDoubleClickPlacesWhatTheAddingEditorsMake)
{
    pickFrame t;
    ASSERT_NE(t.c, nullptr);
    ASSERT_GE(t.toothX, 0);
    std::list<attachmentDescriptor>& attachments = t.shownLayer(0).attachments;
    std::list<label3dDescriptor>& labels = t.c->workingSetups[0].labels;
    // Beside the teeth only the gingiva is hit.
    int besideX = -1;
    for (int x = 0; x < t.f.width && besideX < 0; x += 3)
    {
        unsigned index = 0, arch = 0;
        unsigned long kind = 0;
        void* data = nullptr;
        if (t.pick(x, t.toothY, index, arch, kind, data) && kind == wizard::KIND_GINGIVA)
            besideX = x;
    }
    ASSERT_GE(besideX, 0);
    struct row
    {
        const char* name;
        bool onTooth;
        std::initializer_list<int> keys;
        bool attachmentAdding, labelAdding, bracketAdding, libraryEntry;
        std::size_t newAttachments, newLabels;
        unsigned hint; // the hint told, 0: none
    };
    const row rows[] = {
        {"Shift and Control", true, {KEY_SHIFT, KEY_CONTROL}, true, false, false, true, 0, 0, 0},
        {"Shift on a tooth, attachment", true, {KEY_SHIFT}, true, false, false, true, 1, 0, 0},
        {"an attachment without a library entry", true, {KEY_SHIFT}, true, false, false, false, 0, 0, 1267},
        {"a bracket without a brand and model", true, {KEY_SHIFT}, false, false, true, true, 0, 0, 1269},
        {"both adding, on a tooth: an attachment", true, {KEY_SHIFT}, true, true, false, true, 1, 0, 0},
        {"both adding, on the gingiva: a label", false, {KEY_SHIFT}, true, true, false, true, 0, 1, 0},
    };
    const std::map<unsigned, std::wstring> hints = {{1267, L"No attachment: no library entry."},
                                                    {1269, L"No bracket: none for the tooth."}};
    t.f.app.translations.assign(1, std::vector<std::wstring>(1300));
    for (const auto& h : hints)
        t.f.app.translations[0][h.first] = h.second;
    RIR::GUI::combobox* library = t.c->attachmentEditor.libraryList;
    ASSERT_NE(library, nullptr);
    ASSERT_GT(library->getItemCount(), 0) << "the program folder's attachment library";
    const std::size_t bracketsBefore = t.shownLayer(0).brackets.size();
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        const std::size_t attachmentsBefore = attachments.size(), labelsBefore = labels.size();
        library->setItemSelect(r.libraryEntry ? 0 : -1, false);
        t.c->attachmentEditor.addMode.setValue(r.attachmentAdding);
        t.c->labelEditor.addMode.setValue(r.labelAdding);
        t.c->bracketEditor.addMode.setValue(r.bracketAdding);
        t.step->infoLabel->setCaption(L"", false);
        t.doubleClick(r.onTooth ? t.toothX : besideX, t.toothY, r.keys);
        EXPECT_EQ(attachments.size() - attachmentsBefore, r.newAttachments);
        EXPECT_EQ(labels.size() - labelsBefore, r.newLabels);
        EXPECT_EQ(t.shownLayer(0).brackets.size(), bracketsBefore) << "no bracket kept that has no mesh";
        if (r.hint)
        {
            EXPECT_EQ(t.step->infoLabel->getCaption(), hints.at(r.hint));
            EXPECT_TRUE(r.attachmentAdding ? t.c->attachmentEditor.addMode.cV() : t.c->bracketEditor.addMode.cV())
                << "the add mode stays for another try";
        }
        if (r.newAttachments)
        {
            EXPECT_FALSE(t.c->attachmentEditor.addMode.cV()) << "placing ends the add mode";
            EXPECT_EQ(attachments.back().index, 1u);
            EXPECT_EQ(attachments.back().group, 0u);
            EXPECT_TRUE(t.c->attachmentEditor.isSelected(&attachments.back()));
        }
        if (r.newLabels)
        {
            EXPECT_FALSE(t.c->labelEditor.addMode.cV());
            EXPECT_EQ(labels.back().sceneObjectType, label3dDescriptor::AUXILIARY_MODEL);
            EXPECT_EQ(labels.back().numberText, "123");
            EXPECT_TRUE(t.c->labelEditor.isSelected(&labels.back()));
        }
        t.c->deselectAll();
        t.c->attachmentEditor.addMode.setValue(false);
        t.c->labelEditor.addMode.setValue(false);
        t.c->bracketEditor.addMode.setValue(false);
    }
    // The hint as the window shows it after an attachment without a library entry.
    library->setItemSelect(-1, false);
    t.c->attachmentEditor.addMode.setValue(true);
    t.doubleClick(t.toothX, t.toothY, {KEY_SHIFT});
    const std::vector<std::uint8_t> shot = t.f.draw(t.c);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("teethPositionNoLibraryEntry", t.f.width, t.f.height, shot);
    EXPECT_EQ(t.step->infoLabel->getCaption(), hints.at(1267));
    EXPECT_TRUE(t.step->infoLabel->isVisible());
}

TEST(gwWizardContainerTeethPositionPick, aClickOnAnItemSelectsItAloneAndARightClickAlsoOpensItsMenu)
{
    pickFrame t;
    ASSERT_NE(t.c, nullptr);
    ASSERT_GE(t.toothX, 0);
    t.c->attachmentEditor.addMode.setValue(true);
    t.doubleClick(t.toothX, t.toothY, {KEY_SHIFT});
    ASSERT_FALSE(t.shownLayer(0).attachments.empty());
    attachmentDescriptor& item = t.shownLayer(0).attachments.back();
    t.c->deselectAll();
    t.f.draw(t.c);
    unsigned index = 0, arch = 0;
    unsigned long kind = 0;
    void* data = nullptr;
    point3 hit;
    ASSERT_TRUE(t.c->pickSG(t.step->pickRay->rayOrigin.cV(), t.toothX, t.toothY, index, arch, hit, kind, data));
    ASSERT_EQ(kind, static_cast<unsigned long>(wizard::KIND_ATTACHMENT)) << "the item stands in front of its tooth";
    ASSERT_EQ(data, &item);
    const SYSTEM::INPUT::inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, float(t.toothX), float(t.toothY), 0,
                                          0, 0);

    // A tooth on the gizmo and a label selected before: both let go.
    t.step->connectToManipulator(0, 0, false);
    std::list<label3dDescriptor>& labels = t.c->workingSetups[0].labels;
    labels.emplace_back();
    t.c->labelEditor.selectItem(&labels.back());
    t.c->onWinMouseLeftButtonClick(t.step, &click, index, arch, hit, kind, data);
    EXPECT_TRUE(t.c->attachmentEditor.isSelected(&item));
    EXPECT_TRUE(t.c->attachmentEditor.selected.cV());
    EXPECT_TRUE(t.c->getManipulator().getConnections().empty()) << "the teeth are let go";
    EXPECT_FALSE(t.c->labelEditor.isSelected(&labels.back()));

    // On an earlier layer than the arch's last the items cannot be changed: the click only lets go.
    t.c->tree.treeviews[0]->deSelectAll();
    t.c->onWinMouseLeftButtonClick(t.step, &click, index, arch, hit, kind, data);
    EXPECT_FALSE(t.c->attachmentEditor.isSelected(&item));
    t.c->tree.treeviews[0]->setItemSelect(t.c->tree.layerEntry(0, 1));

    const SYSTEM::INPUT::inputEvent right(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_CLICK, float(t.toothX), float(t.toothY), 0,
                                          0, 0);
    t.c->onWinMouseRightButtonClick(t.step, &right, index, arch, hit, kind, data);
    EXPECT_TRUE(t.c->attachmentEditor.isSelected(&item)) << "selected as a left click selects";
    EXPECT_TRUE(t.c->attachmentMenu.isOpen());
    t.c->attachmentMenu.close();
    t.c->attachmentEditor.addMode.setValue(false);
}

TEST(gwWizardContainerTeethPositionPick, theToothListShowsTheOneSelectedToothAndOtherwiseItsFirstEntry)
{
    pickFrame t;
    ASSERT_NE(t.c, nullptr);
    // The tooth toolbox's list, as its own widgets would hold it.
    GUI::combobox* list = static_cast<GUI::guiController*>(t.c->getGuiController())->addCombobox(t.c);
    ASSERT_NE(list, nullptr);
    t.c->toothToolbox.teethCombo = list;
    list->addItem(std::wstring(L"-"));
    const unsigned long numeration = t.f.app.settings ? t.f.app.settings->CrownNumeration.cV() : 0;
    for (unsigned p = 0; p < 4; ++p)
        list->addItem(std::to_wstring(
            workSheet::getCrownNumber(0, numeration, unsigned(t.kase.segmentation(0).toothIds[p]))));
    t.c->connectToManipulator(2, 0, false);
    t.c->updateSelection();
    EXPECT_EQ(list->getItemSelect(), 3) << "tooth 2's crown number";
    t.c->connectToManipulator(1, 0, true);
    t.c->updateSelection();
    EXPECT_EQ(list->getItemSelect(), 0) << "two teeth";
}

TEST(gwWizardContainerTeethPositionPick, theTeethChartShowsTheSegmentedArches)
{
    struct row
    {
        bool upper, lower;
        unsigned long set;
    };
    const row rows[] = {{true, true, 2}, {true, false, 0}, {false, true, 1}, {false, false, 1}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.upper << r.lower);
        teethPositionFrame t(r.upper, r.lower);
        ASSERT_NE(t.c, nullptr);
        t.show();
        gToolboxTeeth* chart = t.f.main.toolboxTeeth;
        ASSERT_NE(chart, nullptr);
        chart->visibleCrownSet.setValue(7);
        t.c->updateSelection();
        EXPECT_EQ(chart->visibleCrownSet.cV(), r.set);
    }
}
