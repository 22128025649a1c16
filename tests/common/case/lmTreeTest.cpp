#include "common/case/lmTree.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/io/xmlDocument.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using RIR::GUI::item;
namespace fs = std::filesystem;

namespace
{

const char* const fixture = R"(<?xml version="1.0"?>
<index><ARC Caption="NotRead" FileName="up.ply"/></index>
<root>
  <GROUP Caption="Patient">
    <GROUP Caption="Visit">
      <ARC Caption="Upper" FileName="up.ply"/>
      <ARC Caption="Lower" FileName="low.ply" CrownSet="1">
        <PIECE FileName="low2.ply"/>
        <PIECE FileName="low3.ply"/>
      </ARC>
    </GROUP>
    <SCANNER Caption="Skipped"><ARC Caption="Inside" FileName="up.ply"/></SCANNER>
  </GROUP>
  <RANGEMAP_GROUP Caption="RM" CrownSet="1" ObjectToBecome="0" RmFileName0="rm0.ply" RmFileName1="missing.ply"
                  RmFileName2="rm2.ply"/>
  <RANGE_MAP Caption="NoFirst" RmFileName1="rm0.ply"/>
  <SB Caption="Body" FileName="../../outside/victim.ply"/>
  <GINGIVA Caption="Gum" FileName="gum.ply"/>
  <CUSTOM_OBJECT Caption="Custom" FileName="/etc/passwd"/>
</root>
)";

// A data folder holding the fixture's data.xml and mesh files, beside a folder it must not reach.
struct dataFolder
{
    roveze_test::tempFolder root;
    std::string data = root.file("data");
    dataFolder(const std::string& index = fixture)
    {
        fs::create_directories(data);
        fs::create_directories(root.file("outside"));
        roveze_test::writeBytes(root.file("outside/victim.ply"), "victim");
        for (const char* name : {"up.ply", "low.ply", "low2.ply", "low3.ply", "rm0.ply", "rm2.ply", "gum.ply"})
            roveze_test::writeBytes(data + "/" + name, "ply");
        if (!index.empty())
            roveze_test::writeBytes(data + "/data.xml", index);
    }
    std::string path(const std::string& name) const { return data + "//" + name; }
};

// caption[icon]{children} of every item under it.
std::string describe(const item* it)
{
    std::string out;
    for (unsigned i = 0; i < it->getItemCount(); ++i)
    {
        const item* child = it->getChildItemAtIndex(i);
        const std::wstring& caption = child->getCaption();
        out += std::string(caption.begin(), caption.end()) + "[" + child->getItemIcon() + "]";
        if (child->getItemCount())
            out += "{" + describe(child) + "}";
        out += " ";
    }
    return out;
}

item* findItem(item* under, const std::wstring& caption)
{
    for (unsigned i = 0; i < under->getItemCount(); ++i)
    {
        item* child = under->getChildItemAtIndex(i);
        if (child->getCaption() == caption)
            return child;
        if (item* deeper = findItem(child, caption))
            return deeper;
    }
    return nullptr;
}

struct treeHost
{
    roveze_test::panelHost host{400, 400};
    lmTree tree;
    RIR::GUI::treeview* view = nullptr;
    item* root = nullptr;
    explicit treeHost(const std::string& folder)
    {
        host.app.settingsObject.setZelvarFolderData(folder);
        host.app.translations.assign(1, std::vector<std::wstring>(200));
        host.app.translations[0][181] = L"Part ";
        view = host.gui().addTreeview("gLMtreeview0");
        root = host.gui().addItem();
        if (!view || !root)
            return;
        root->setCaptionAutosize(L"Zelvar Data Scan", false);
        root->setItemIcon(std::string("RES_TREE_ROOT"));
        view->addItem(root, false);
        tree.init(&host.app, &host.gui());
        tree.treeView = view;
        tree.rootItem = root;
    }
};

// Records what the walk hands to the virtual operations.
class recordingTree : public treeBase
{
public:
    std::string folder;
    std::vector<std::string> calls;
    std::vector<std::string> dated;
    std::vector<zdsObject> objects;

    bool walk() { return parseTreeFile(); }
    item* addGR(const std::wstring& caption, item*, item*) override
    {
        calls.push_back("group " + std::string(caption.begin(), caption.end()));
        return nullptr;
    }
    void computeDateDiffFromFile(zdsFileDate& date, const std::string& path) override
    {
        dated.push_back(path);
        date.dateText = path;
    }
    objectHandle addModels(const zdsObject& object, item*, item*, bool) override
    {
        objects.push_back(object);
        calls.push_back("object " + std::string(object.caption.begin(), object.caption.end()));
        return &objects; // any non-null handle
    }
    bool targetModel_openFromXML(objectHandle, const RIR::IO::XML::xmlElement& element) override
    {
        calls.push_back("open " + element.getValue());
        return true;
    }
    void targetModel_addChild(objectHandle, objectHandle) override { calls.push_back("child"); }

protected:
    bool getDataFolder(std::string& out) const override
    {
        out = folder;
        return true;
    }
    std::wstring getText(unsigned id) const override { return id == 181 ? L"Part " : L"?"; }
};

} // namespace

TEST(treeBase, walksGroupsAndObjectsInDocumentOrder)
{
    dataFolder data;
    recordingTree tree;
    tree.folder = data.data;
    EXPECT_TRUE(tree.walk());
    const std::vector<std::string> calls = {
        "group Patient", "group Visit", "object Upper", "open ARC", "object Lower", "open ARC",
        "object RM", "object Part 1", "child", "object Part 2", "child", "open RANGEMAP_GROUP",
        "object Body", "open SB", "object Gum", "open GINGIVA", "object Custom", "open CUSTOM_OBJECT"};
    EXPECT_EQ(tree.calls, calls);
    // Dates only from existing files inside the data folder; the range map's from its first kept file.
    const std::vector<std::string> dated = {data.path("up.ply"), data.path("low.ply"), data.path("rm0.ply"),
                                            data.path("rm2.ply"), data.path("gum.ply")};
    EXPECT_EQ(tree.dated, dated);
    ASSERT_EQ(tree.objects.size(), 8u);
    const zdsObject& lower = tree.objects[1];
    EXPECT_EQ(lower.kind, ZDS_OBJECT_ARC);
    EXPECT_EQ(lower.crownSet, 1);
    EXPECT_EQ(lower.fileName, "low.ply");
    const zdsObject& rangeMap = tree.objects[2];
    EXPECT_EQ(rangeMap.kind, ZDS_OBJECT_RANGE_MAP);
    EXPECT_EQ(rangeMap.kindToBecome, 0u);
    EXPECT_EQ(rangeMap.rangeMapFiles, (std::vector<std::string>{"rm0.ply", "rm2.ply"}));
    EXPECT_EQ(rangeMap.date.dateText, data.path("rm0.ply"));
    EXPECT_EQ(rangeMap.upAxis, ZDS_AXIS_Y);
    EXPECT_EQ(rangeMap.targetFaces, 4294967295u);
    const zdsObject& part2 = tree.objects[4];
    EXPECT_EQ(part2.kind, ZDS_OBJECT_RANGE_MAP_PART);
    EXPECT_EQ(part2.fileName, "rm2.ply");
    EXPECT_EQ(part2.date.dateText, data.path("rm2.ply"));
}

TEST(treeBase, readsRangeMapOptions)
{
    dataFolder data(R"(<root><RANGE_MAP Caption="RM" RmFileName0="rm0.ply" ObjectToBecome="6"
        HeightOfInterest="2.5" TargetFaces="1000" UpAxis="2" GlobalAlignFlag="1" ImproveAlignment="0"
        CloseBase="3" PostProcessingType="4"/></root>)");
    recordingTree tree;
    tree.folder = data.data;
    tree.walk();
    ASSERT_EQ(tree.objects.size(), 2u);
    const zdsObject& rm = tree.objects[0];
    EXPECT_EQ(rm.kindToBecome, 6u);
    EXPECT_FLOAT_EQ(rm.heightOfInterest, 2.5f);
    EXPECT_EQ(rm.targetFaces, 1000u);
    EXPECT_EQ(rm.upAxis, ZDS_AXIS_Z);
    EXPECT_TRUE(rm.globalAlign);
    EXPECT_FALSE(rm.improveAlignment);
    EXPECT_TRUE(rm.closeBase);
    EXPECT_EQ(rm.postProcessingType, 4ul);
    EXPECT_EQ(treeBase::kindOfElement("RANGEMAP_GROUP"), ZDS_OBJECT_RANGE_MAP);
    EXPECT_EQ(treeBase::kindOfElement("RANGEMAP"), ZDS_OBJECT_RANGE_MAP_PART);
    EXPECT_EQ(treeBase::kindOfElement("arc"), ZDS_OBJECT_NONE);
}

TEST(lmTree, showsTheIndexWithIconsByKind)
{
    dataFolder data;
    treeHost t(data.data);
    ASSERT_TRUE(t.view && t.root);
    EXPECT_TRUE(t.tree.openZelvarTreeData());
    EXPECT_EQ(describe(t.root),
              "Patient[RES_TREE_GROUP]{Visit[RES_TREE_GROUP]{Upper[RES_TREE_ARCH_UPPER] Lower[RES_TREE_ARCH_LOWER] } } "
              "RM[RES_TREE_RM_ARCH_LOWER] Part 1[RES_TREE_RM16] Part 2[RES_TREE_RM16] Body[RES_SCANBODY16] "
              "Gum[RES_TREE_GINGIVA] Custom[GUI_NULL_ICON] ");
    struct row
    {
        const wchar_t* caption;
        std::vector<std::string> files;
    };
    const row rows[] = {
        {L"Upper", {data.path("up.ply")}},
        {L"Lower", {data.path("low.ply"), data.path("low2.ply"), data.path("low3.ply")}},
        {L"RM", {}},
        // Names that leave the data folder are shown but list no file.
        {L"Body", {}},
        {L"Custom", {}},
    };
    for (const row& r : rows)
    {
        item* it = findItem(t.root, r.caption);
        ASSERT_TRUE(it) << std::string(r.caption, r.caption + wcslen(r.caption));
        const std::vector<std::string>* files = t.tree.getItemFiles(it);
        ASSERT_TRUE(files);
        EXPECT_EQ(*files, r.files);
        EXPECT_EQ(it->userPointer, files);
    }
    EXPECT_EQ(t.tree.getItemFiles(findItem(t.root, L"Patient")), nullptr);
}

TEST(lmTree, filteredKindsAreNotShown)
{
    dataFolder data;
    treeHost t(data.data);
    ASSERT_TRUE(t.view && t.root);
    t.tree.showArch.setValue(false);
    t.tree.showRangeMap.setValue(false);
    t.tree.showScanBody.setValue(false);
    t.tree.openZelvarTreeData();
    EXPECT_EQ(describe(t.root), "Patient[RES_TREE_GROUP]{Visit[RES_TREE_GROUP] } Gum[RES_TREE_GINGIVA] "
                                "Custom[GUI_NULL_ICON] ");
}

TEST(lmTree, unreadableIndexLeavesTheRootOnly)
{
    for (const std::string& index : {std::string(), std::string("<root><ARC Caption=\"x\""),
                                     std::string("<other><ARC Caption=\"x\"/></other>")})
    {
        dataFolder data(index);
        treeHost t(data.data);
        ASSERT_TRUE(t.view && t.root);
        EXPECT_FALSE(t.tree.openZelvarTreeData()) << index;
        EXPECT_EQ(t.root->getItemCount(), 0u) << index;
    }
}

TEST(lmTree, selectionCallsTheDelegateAndDoubleClickTogglesAGroup)
{
    dataFolder data;
    treeHost t(data.data);
    ASSERT_TRUE(t.view && t.root);
    t.tree.openZelvarTreeData();
    struct listener
    {
        std::vector<const void*> trees;
        void onSelect(const void* tree) { trees.push_back(tree); }
    } seen;
    t.tree.selectDelegate = RIR::SYSTEM::makeSharedDelegate<&listener::onSelect>(&seen);
    item* lower = findItem(t.root, L"Lower");
    item* visit = findItem(t.root, L"Visit");
    ASSERT_TRUE(lower && visit);
    t.view->setItemSelect(lower);
    ASSERT_EQ(seen.trees.size(), 1u);
    EXPECT_EQ(seen.trees[0], &t.tree);
    t.view->setItemSelect(visit);
    EXPECT_EQ(seen.trees.size(), 1u);

    const bool open = visit->isTreeOpen();
    t.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, visit);
    EXPECT_EQ(visit->isTreeOpen(), !open);
    t.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, visit);
    EXPECT_EQ(visit->isTreeOpen(), open);
}

// A data folder reached through a symbolic link, and names pointing out of it through another:
// nothing outside the temporary root is listed.
TEST(lmTree, linksOutOfTheDataFolderListNothing)
{
    roveze_test::tempFolder root;
    const std::string real = root.file("real");
    const std::string outside = root.file("outside");
    fs::create_directories(real);
    fs::create_directories(outside);
    roveze_test::writeBytes(outside + "/victim.ply", "victim");
    roveze_test::writeBytes(real + "/own.ply", "ply");
    fs::create_directory_symlink(outside, real + "/out");
    fs::create_directory_symlink(real, root.file("data"));
    roveze_test::writeBytes(real + "/data.xml", R"(<root><ARC Caption="Own" FileName="own.ply">
        <PIECE FileName="out/victim.ply"/><PIECE FileName="..\outside\victim.ply"/></ARC>
        <RANGE_MAP Caption="RM" RmFileName0="out/victim.ply"/></root>)");
    treeHost t(root.file("data"));
    ASSERT_TRUE(t.view && t.root);
    t.tree.openZelvarTreeData();
    EXPECT_EQ(describe(t.root), "Own[RES_TREE_ARCH_UPPER] ");
    const std::vector<std::string>* files = t.tree.getItemFiles(findItem(t.root, L"Own"));
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, std::vector<std::string>{root.file("data") + "//own.ply"});
}
