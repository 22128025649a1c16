#include "app/setup/gVsTree.h"
#include "app/setup/timeLineDescriptor.h"

#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/setup/stagingJobFixture.h"
#include "tests/support/languageTables.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{

using RIR::GUI::item;
using staging_test::toothStep;
using namespace RIR::SYSTEM::INPUT;
namespace fs = std::filesystem;

const unsigned ARCH = staging_test::stagedArch::ARCH;
const unsigned STATE_WIZARD = 110;

// A lower arch of three box teeth in an open case, its layers captioned L1, L2, ... and shown in the
// position tree of a headless GUI (the upper arch without a modifier).
void setTexts(staging_test::caseApplication& app)
{
    app.translations = {std::vector<std::wstring>(480)};
    const std::map<unsigned, std::wstring> texts = {
        {119, L"No name."},  {145, L"Upper"},        {146, L"Lower"},
        {465, L"New layer"}, {473, L"Delete xxxx?"}, {474, L"Nothing moved."},
        {475, L"xxxx repeats the layer before."},     {477, L"Transition"}};
    for (const auto& t : texts)
        app.translations[0][t.first] = t.second;
}

struct treeCase : staging_test::stagedArch
{
    roveze_test::panelHost host{400, 600};
    gVsPositionTree tree;

    explicit treeCase(unsigned layers) : stagedArch(3, layers)
    {
        setTexts(app);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_TRUE(tree.init(&host.gui(), &app));
        tree.build(nullptr, &arch.modifier);
    }
    ~treeCase() { RIR::PLATFORM::clearMessageBoxAnswers(); }

    RIR::GUI::treeview& view() { return *tree.treeviews[ARCH]; }
    void select(unsigned entry)
    {
        view().deSelectAll();
        view().setItemSelect(tree.layerEntry(ARCH, entry));
    }
    std::vector<std::wstring> entryCaptions() const
    {
        std::vector<std::wstring> out;
        for (unsigned i = 0; tree.layerEntry(ARCH, i); ++i)
            out.push_back(tree.layerEntry(ARCH, i)->getCaption());
        return out;
    }
    std::vector<std::wstring> layerCaptions()
    {
        std::vector<std::wstring> out;
        for (const vsLayerDescriptor& l : arch.working.layers)
            out.push_back(l.caption);
        return out;
    }
    std::vector<std::string> boxTexts()
    {
        std::vector<std::string> out;
        for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
            out.push_back(r.text);
        return out;
    }
};

// Layer count 1 disables add and delete, 2 enables add only, 3 enables both, delete only with a
// layer other than the base selected; a busy program or an arch without modifier enables neither.
TEST(gVsPositionTree, buttonsFollowTheLayerCount)
{
    struct row
    {
        const char* what;
        unsigned layers;
        unsigned selected;
        bool busy;
        bool add, remove;
    };
    const row rows[] = {
        {"base layer only", 0, 0, false, false, false}, {"one layer", 1, 1, false, true, false},
        {"two layers", 2, 2, false, true, true},        {"two layers, base selected", 2, 0, false, true, false},
        {"busy", 2, 2, true, false, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        treeCase c(r.layers);
        c.select(r.selected);
        c.app.stateManager->busy.setValue(r.busy);
        EXPECT_EQ(c.tree.selectedLayer[ARCH].cV(), r.selected);
        EXPECT_EQ(c.tree.addItems[ARCH]->enabled.cV(), r.add);
        EXPECT_EQ(c.tree.deleteItems[ARCH]->enabled.cV(), r.remove);
        EXPECT_FALSE(c.tree.addItems[0]->enabled.cV());
        EXPECT_FALSE(c.tree.deleteItems[0]->enabled.cV());
    }
}

// The last layer counts as changed only when a tooth that neither of the last two layers extracts
// moved: otherwise 474 and 475 name the last layer and nothing is added. An added layer copies the
// last one's teeth and items without its reduction records, captioned 465, its entry selected.
TEST(gVsPositionTree, addCopiesAChangedLastLayerOnly)
{
    struct row
    {
        const char* what;
        bool moveTooth;
        int extractedIn; // 0 none, 1 the layer before the last, 2 the last
        bool added;
    };
    const row rows[] = {
        {"nothing moved", false, 0, false},
        {"a tooth moved", true, 0, true},
        {"moved, extracted before", true, 1, false},
        {"moved, extracted in the last", true, 2, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        treeCase c(2);
        vsLayerDescriptor& before = *c.arch.modifier.getLayer(1);
        vsLayerDescriptor& last = *c.arch.modifier.getLayer(2);
        if (r.moveTooth)
            c.arch.setLayer(2, 0, {{toothStep::MOVE, 0, 1.0f}});
        const unsigned crown = unsigned(c.setup.segmentation.toothIds[0]);
        if (r.extractedIn)
            (r.extractedIn == 1 ? before : last).toothExtracted[crown] = 1;
        last.attachments.emplace_back();
        last.attachments.back().index = 2;
        last.ipr.records.emplace_back();

        c.tree.onAddLayer(ARCH);

        const std::vector<std::string> boxes = c.boxTexts();
        if (!r.added)
        {
            EXPECT_EQ(boxes, std::vector<std::string>{"Nothing moved.\nL2 repeats the layer before."});
            EXPECT_EQ(c.layerCaptions(), (std::vector<std::wstring>{L"L1", L"L2"}));
            EXPECT_EQ(c.entryCaptions(), (std::vector<std::wstring>{L"Lower", L"L1", L"L2"}));
            EXPECT_TRUE(c.tree.isLastLayerSelected(ARCH));
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(c.layerCaptions(), (std::vector<std::wstring>{L"L1", L"L2", L"New layer"}));
        EXPECT_EQ(c.entryCaptions(), (std::vector<std::wstring>{L"Lower", L"L1", L"L2", L"New layer"}));
        EXPECT_TRUE(c.tree.isLastLayerSelected(ARCH));
        EXPECT_EQ(c.tree.selectedLayer[ARCH].cV(), 3u);
        const vsLayerDescriptor& made = *c.arch.modifier.getLayer(3);
        EXPECT_EQ(made.toothManipulatorState, last.toothManipulatorState);
        EXPECT_EQ(made.toothExtracted, last.toothExtracted);
        ASSERT_EQ(made.attachments.size(), 1u);
        EXPECT_EQ(made.attachments.front().index, 2u);
        EXPECT_TRUE(made.ipr.records.empty());
        EXPECT_EQ(last.ipr.records.size(), 1u);
    }
}

// Deleting asks 473 naming layer k; Yes removes layer k from the working set-up and entry k from the
// tree and selects the last entry, No changes nothing. With the base layer current nothing is asked
// and nothing goes, so tree and layers stay in step.
TEST(gVsPositionTree, deleteRemovesTheCurrentLayerButNeverTheBase)
{
    struct row
    {
        const char* what;
        std::uint64_t current;
        int answer;
        std::vector<std::string> boxes;
        std::vector<std::wstring> layers;
    };
    const row rows[] = {
        {"yes", 2, RIR::PLATFORM::IDYES, {"Delete L2?"}, {L"L1", L"L3"}},
        {"no", 2, RIR::PLATFORM::IDNO, {"Delete L2?"}, {L"L1", L"L2", L"L3"}},
        {"base layer current", 0, RIR::PLATFORM::IDYES, {}, {L"L1", L"L2", L"L3"}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        treeCase c(3);
        c.select(r.current);
        c.arch.modifier.currentLayer = r.current;
        RIR::PLATFORM::queueMessageBoxAnswers({r.answer});
        c.tree.onDeleteLayer(ARCH);

        EXPECT_EQ(c.boxTexts(), r.boxes);
        EXPECT_EQ(c.layerCaptions(), r.layers);
        std::vector<std::wstring> entries{L"Lower"};
        entries.insert(entries.end(), r.layers.begin(), r.layers.end());
        EXPECT_EQ(c.entryCaptions(), entries);
        if (r.layers.size() == 2)
        {
            EXPECT_TRUE(c.tree.isLastLayerSelected(ARCH));
        }
    }
}

// The toolbox shows exactly in its visible states; with none it never shows.
TEST(gVsTree, toolboxVisibleOnlyInItsStates)
{
    struct row
    {
        const char* what;
        std::set<std::uint32_t> states;
        unsigned long current;
        bool visible;
    };
    const row rows[] = {
        {"no state, main", {}, 0, false},
        {"no state, wizard", {}, STATE_WIZARD, false},
        {"wizard state", {STATE_WIZARD}, STATE_WIZARD, true},
        {"other state", {STATE_WIZARD}, 0, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        treeCase c(1);
        for (std::uint32_t s : r.states)
            c.tree.addVisibleState(s);
        c.app.stateManager->currentState.setValue(r.current);
        EXPECT_EQ(c.tree.toolbox->visible.cV(), r.visible);
    }
}

// What the owner registers for its state.
struct handlerLog
{
    int selected = 0;
    std::vector<const item*> deselected;
    void onSelect() { ++selected; }
    void onDeselect(const item* entry) { deselected.push_back(entry); }
};

// Selecting an entry always sets "CURRENT_LAYER"; the owner's handlers run only in the state they
// were registered for.
TEST(gVsTree, handlersRunOnlyInTheirState)
{
    struct row
    {
        const char* what;
        unsigned long state;
        int selected;
        std::size_t deselected;
    };
    const row rows[] = {
        {"no handler in this state", 0, 0, 0},
        {"the wizard's state", STATE_WIZARD, 1, 1},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        treeCase c(2);
        handlerLog log;
        c.tree.setLowerSelectHandler(STATE_WIZARD, RIR::SYSTEM::makeSharedDelegate<&handlerLog::onSelect>(&log));
        c.tree.setLowerDeselectHandler(STATE_WIZARD, RIR::SYSTEM::makeSharedDelegate<&handlerLog::onDeselect>(&log));
        c.app.stateManager->currentState.setValue(r.state);
        c.select(1);
        EXPECT_EQ(c.tree.selectedLayer[ARCH].cV(), 1u);
        EXPECT_EQ(log.selected, r.selected);
        EXPECT_EQ(log.deselected.size(), r.deselected);
        if (r.deselected)
        {
            EXPECT_EQ(log.deselected[0], c.tree.layerEntry(ARCH, 2));
        }
    }
}

// A layer caption is trimmed and loses > < \ / : * ? " |; what leaves nothing keeps the old caption
// after warning 119; an unchanged caption stays without a word.
TEST(gVsTree, layerCaptionEditCleansOrRefuses)
{
    struct row
    {
        const wchar_t* typed;
        const wchar_t* caption;
        std::vector<std::string> boxes;
    };
    const row rows[] = {
        {L"  a<b>  ", L"ab", {}},
        {L"   ", L"L1", {"No name."}},
        {L"<>|\\/:*?\"", L"L1", {"No name."}},
        {L" L1 ", L"L1", {}},
        {L"L1", L"L1", {}},
        {L"\u00e9t\u00e9 1", L"\u00e9t\u00e9 1", {}},
    };
    for (const row& r : rows)
    {
        std::string typed;
        RIR::GUI::convertUnicodeToUtf8(r.typed, typed);
        SCOPED_TRACE(typed);
        treeCase c(1);
        item* entry = c.tree.layerEntry(ARCH, 1);
        c.view().openCaptionChangeWindows(entry);
        c.view().getRenameEdit()->setCaption(std::wstring(r.typed), true);

        EXPECT_EQ(c.boxTexts(), r.boxes);
        EXPECT_EQ(entry->getCaption(), r.caption);
        EXPECT_EQ(c.arch.working.layers.front().caption, r.caption);
        EXPECT_TRUE(c.tree.editCaption.empty());
    }
}

// The base layer and three layers, the third placing the teeth as the second: a transition entry
// before layers 1 and 2 only, and per layer a stage record with its own "tlm_" model file.
TEST(gVsTimeLineTree, transitionsBeforeMovedLayersAndOneModelPerLayer)
{
    staging_test::stagedArch a(3, 3);
    setTexts(a.app);
    roveze_test::panelHost host{400, 600};
    gVsTimeLineTree tree;
    ASSERT_TRUE(tree.init(&host.gui(), &a.app));
    virtualSetupModifier& m = a.arch.modifier;
    a.arch.setLayer(1, 0, {{toothStep::MOVE, 0, 1.0f}});
    m.getLayer(2)->toothManipulatorState = m.getLayer(1)->toothManipulatorState;
    a.arch.setLayer(2, 1, {{toothStep::TURN, 2, 12.0f}});
    m.getLayer(3)->toothManipulatorState = m.getLayer(2)->toothManipulatorState;
    timeLineDescriptor line;

    EXPECT_TRUE(tree.build(&m, &line, &a.setup.segmentation, ARCH, false));

    const std::vector<std::wstring> captions{L"Lower", L"Transition", L"L1", L"Transition", L"L2", L"L3"};
    const std::vector<double> layers{0, gVsTree::TRANSITION_ENTRY, 1, gVsTree::TRANSITION_ENTRY, 2, 3};
    ASSERT_EQ(line.stages.size(), 4u);
    ASSERT_EQ(tree.rootItems[0]->getItemCount(), captions.size());
    std::set<std::string> files;
    for (unsigned i = 0; i < captions.size(); ++i)
    {
        const item* entry = tree.layerEntry(0, i);
        EXPECT_EQ(entry->getCaption(), captions[i]) << i;
        EXPECT_EQ(entry->userDouble, layers[i]) << i;
        if (layers[i] == gVsTree::TRANSITION_ENTRY)
        {
            EXPECT_EQ(entry->userPointer, nullptr);
            continue;
        }
        const timeLineStage* stage = line.stages[std::size_t(layers[i])].get();
        EXPECT_EQ(entry->userPointer, stage);
        EXPECT_EQ(stage->layer, std::uint64_t(layers[i]));
        EXPECT_EQ(stage->toothMatrices[0], m.getLayer(stage->layer)->getToothMatrix(0));
        std::string shown;
        RIR::GUI::convertUnicodeToUtf8(entry->getUserString(), shown);
        EXPECT_EQ(shown, stage->modelFile);
        EXPECT_EQ(fs::path(stage->modelFile).parent_path(), fs::path(a.scratchFolder()));
        EXPECT_EQ(fs::path(stage->modelFile).filename().string().rfind("tlm_", 0), 0u);
        EXPECT_EQ(fs::path(stage->modelFile).extension(), ".tmp");
        EXPECT_GT(fs::file_size(stage->modelFile), 0u);
        files.insert(stage->modelFile);
    }
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(tree.treeviews[0]->getSelectedItems(), std::vector<item*>{tree.layerEntry(0, 5)});
    EXPECT_FALSE(tree.treeviews[1]->visible.cV());
}

// The trees' texts stand in every language table; the two that name a layer keep its place holder.
TEST(gVsTree, textsStandInEveryLanguageTable)
{
    roveze_test::expectTextsInEveryLanguageTable({13u, 119u, 145u, 146u, 220u, 225u, 464u, 465u, 473u, 474u, 475u, 477u});
    for (const auto& table : roveze_test::readLanguageTables())
    {
        SCOPED_TRACE(table.first);
        for (unsigned id : {473u, 475u})
            EXPECT_NE(table.second.count(id) ? table.second.at(id).find("xxxx") : std::string::npos, std::string::npos)
                << id;
    }
}

} // namespace
