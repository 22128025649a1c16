#include "app/setup/modelDataBase.h"

#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{

namespace fs = std::filesystem;
using RIR::IO::XML::xmlElement;
using roveze_test::readBytes;
using roveze_test::writeBytes;

// Every path under root with its bytes (a link's target for a symbolic link), links not followed.
std::map<std::string, std::string> listing(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const fs::path& p = it->path();
        if (fs::is_symlink(fs::symlink_status(p)))
            entries[p.string()] = "-> " + fs::read_symlink(p).string();
        else
            entries[p.string()] = fs::is_directory(p) ? "<folder>" : readBytes(p.string());
    }
    return entries;
}

// The x of the first vertex: tells the boxes apart.
float firstX(const RIR::MESH::EDITING::editMeshNode& node)
{
    float x = 0, y = 0, z = 0;
    node.getvPos(0, x, y, z);
    return x;
}

// What save answers, run under a full disk when asked.
template <class Save> bool underLimit(bool fullDisk, Save save)
{
    if (!fullDisk)
        return save();
    roveze_test::fileSizeLimit limit(64);
    return save();
}

TEST(modelDataBase, aResetStoreHoldsCountEmptyModelsAndCountsAsIncompleteUntilEachIsPresent)
{
    modelDataBase store(modelDataBase::STORE_PLY, 3);
    EXPECT_EQ(store.modelCount(), 3u);
    EXPECT_FALSE(store.isComplete());
    EXPECT_FALSE(store.hasModels());
    roveze_test::box(*store.getModel(0), 0.0f);
    EXPECT_TRUE(store.hasModels());
    store.setFilename(1, "b.m");
    EXPECT_EQ(store.presentCount(), 2u);
    EXPECT_FALSE(store.isComplete());
    store.setFilename(2, "c.m");
    EXPECT_TRUE(store.isComplete());
    store.reset();
    EXPECT_EQ(store.presentCount(), 0u);
    EXPECT_EQ(store.getModel(3), nullptr);
}

TEST(modelDataBase, moveToGivesWhatCopyToGivesAndLeavesTheModelsEmpty)
{
    modelDataBase copied(modelDataBase::STORE_PLY, 2), moved(modelDataBase::STORE_PLY, 2);
    for (modelDataBase* source : {&copied, &moved})
    {
        roveze_test::box(*source->getModel(0), 1.0f);
        roveze_test::box(*source->getModel(1), 3.0f);
        source->setFilename(0, "own.ply");
    }
    modelDataBase copyTarget(modelDataBase::STORE_PLY, 3), moveTarget(modelDataBase::STORE_PLY, 3);
    for (modelDataBase* target : {&copyTarget, &moveTarget})
    {
        target->setFilename(0, "old0.ply");
        target->setFilename(2, "old2.ply");
    }
    std::vector<std::string> copyFiles{"before"}, moveFiles{"before"};
    copied.copyTo(copyTarget, copyFiles);
    moved.moveTo(moveTarget, moveFiles);
    EXPECT_EQ(moveFiles, copyFiles);
    EXPECT_EQ(moveFiles, (std::vector<std::string>{"before", "old0.ply", "old2.ply"}));
    ASSERT_EQ(moveTarget.modelCount(), copyTarget.modelCount());
    for (unsigned k = 0; k < copyTarget.modelCount(); ++k)
    {
        EXPECT_EQ(moveTarget.getModel(k)->fn(), copyTarget.getModel(k)->fn()) << k;
        EXPECT_EQ(firstX(*moveTarget.getModel(k)), firstX(*copyTarget.getModel(k))) << k;
        EXPECT_EQ(moveTarget.getFilename(k), "") << k;
        EXPECT_EQ(moved.getModel(k)->fn(), 0u) << k;
        EXPECT_GT(copied.getModel(k)->fn(), 0u) << k;
    }
    EXPECT_EQ(moved.getFilename(0), "own.ply") << "the names stay";
}

TEST(modelDataBase, aReadTakesTheIndexedNamesUpToTheFirstGapAndTheCountAndOneModelTheBareName)
{
    struct reading
    {
        unsigned count;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::string> names;
        std::size_t models;
    };
    const reading cases[] = {
        {3, {{"Model0", "a"}, {"Model1", "b"}, {"Model2", "c"}, {"Model3", "d"}, {"Model4", "e"}, {"Model5", "f"}},
         {"a", "b", "c"}, 3},
        {0, {{"Model0", "a"}, {"Model1", "b"}, {"Model3", "d"}}, {"a", "b"}, 2},
        {16, {{"Model0", "a"}, {"Model1", "b"}, {"Model3", "d"}}, {"a", "b"}, 16},
        {16, {{"Model0", "a"}, {"Model1", ""}, {"Model2", "c"}}, {"a"}, 16},
        {1, {{"Model", "g"}, {"Model0", "h"}}, {"g"}, 1},
        {1, {{"Model0", "h"}}, {}, 1},
    };
    for (const reading& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", " << c.attributes.size() << " attributes");
        xmlElement element("Teeth");
        for (const auto& [name, value] : c.attributes)
            element.setAttribute(name, value);
        modelDataBase store(modelDataBase::STORE_PLY, c.count);
        ASSERT_TRUE(store.openFromXML(&element, "Model"));
        EXPECT_EQ(store.modelCount(), c.models);
        for (unsigned i = 0; i < store.modelCount(); ++i)
            EXPECT_EQ(store.getFilename(i), i < c.names.size() ? c.names[i] : "") << i;
    }
}

TEST(modelDataBase, aFreshNameKeepsThePrefixAsGivenWithTheIndexAndTheCountOfOneWritesTheBareAttribute)
{
    roveze_test::tempFolder dir;
    for (const unsigned count : {0u, 1u})
    {
        SCOPED_TRACE(count);
        modelDataBase store(modelDataBase::STORE_PLY, count);
        xmlElement element("ClearAligner");
        xmlElement names("Names");
        names.setAttribute("ClearAligner0", "placeholder.m");
        if (count == 0)
        {
            ASSERT_TRUE(store.openFromXML(&names, "ClearAligner"));
        }
        store.setFilename(0, "");
        roveze_test::box(*store.getModel(0), 0.0f);
        ASSERT_TRUE(store.saveToXML(&element, dir.path(), "c_aligner_", "ClearAligner", false));
        const std::string name = store.getFilename(0);
        EXPECT_EQ(name.rfind("c_aligner__0_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 2), ".m");
        EXPECT_TRUE(fs::exists(dir.file(name)));
        EXPECT_EQ(element.getAttributeValue(count == 1 ? "ClearAligner" : "ClearAligner0"), name);
        EXPECT_EQ(element.getAttributesCount(), 1);
    }
}

TEST(modelDataBase, releasedMeshesOfAStoreBackedByFilesComeBackFromTheFilesAndLoadIntoLeavesTheSourceAsItIs)
{
    for (const unsigned count : {0u, 3u})
    {
        SCOPED_TRACE(count);
        roveze_test::tempFolder dir;
        modelDataBase store(modelDataBase::STORE_PLY, count);
        xmlElement names("Names");
        for (unsigned i = 0; i < 3; ++i)
            names.setAttribute("Model" + std::to_string(i), "x" + std::to_string(i));
        ASSERT_TRUE(store.openFromXML(&names, "Model"));
        for (unsigned i = 0; i < 3; ++i)
        {
            store.setFilename(i, "");
            roveze_test::box(*store.getModel(i), float(i));
        }
        // A model without a file keeps the meshes.
        store.setFilename(0, "");
        xmlElement element("Teeth");
        store.dropLoadedModels();
        EXPECT_EQ(store.getModel(2)->fn(), 12u);
        ASSERT_TRUE(store.saveToXML(&element, dir.path(), "Tooth", "Model", false));
        store.dropLoadedModels();
        EXPECT_EQ(store.modelCount(), count);
        EXPECT_EQ(store.getFilename(2).empty(), false);
        EXPECT_TRUE(store.isComplete());

        modelDataBase target(modelDataBase::STORE_PLY, 16);
        EXPECT_TRUE(store.loadInto(nullptr, dir.path(), target, nullptr));
        ASSERT_EQ(target.modelCount(), 3u);
        EXPECT_EQ(target.getModel(2)->fn(), 12u);
        EXPECT_FLOAT_EQ(firstX(*target.getModel(2)), firstX(*target.getModel(0)) + 2.0f);
        EXPECT_TRUE(target.getFilename(2).empty());
        EXPECT_EQ(store.getModel(2)->fn(), 0u);

        EXPECT_TRUE(store.loadModels(nullptr, dir.path(), nullptr, false));
        ASSERT_EQ(store.modelCount(), 3u);
        EXPECT_EQ(store.getModel(1)->fn(), 12u);
        xmlElement again("Teeth");
        ASSERT_TRUE(store.saveToXML(&again, dir.path(), "Tooth", "Model", false));
        EXPECT_EQ(again.getAttributeValue("Model2"), element.getAttributeValue("Model2"));
    }
}

TEST(modelDataBase, aSecondSaveReusesTheNamesAndOverwritesTheFiles)
{
    roveze_test::tempFolder dir;
    modelDataBase store(modelDataBase::STORE_PLY, 2);
    roveze_test::box(*store.getModel(0), 1.0f);
    xmlElement first("Teeth");
    ASSERT_TRUE(store.saveToXML(&first, dir.path(), "Tooth", "Model", false));
    const std::string name = store.getFilename(0);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(first.getAttributeValue("Model0"), name);
    EXPECT_FALSE(first.isAttribute("Model1"));

    store.getModel(0)->clear();
    roveze_test::box(*store.getModel(0), 7.0f);
    xmlElement second("Teeth");
    ASSERT_TRUE(store.saveToXML(&second, dir.path(), "Tooth", "Model", false));
    EXPECT_EQ(second.getAttributeValue("Model0"), name);
    EXPECT_EQ(listing(dir.path()).size(), 1u);

    modelDataBase back(modelDataBase::STORE_PLY, 2);
    ASSERT_TRUE(back.openFromXML(&second, "Model"));
    ASSERT_TRUE(back.loadModels(nullptr, dir.path(), nullptr, false));
    ASSERT_EQ(back.getModel(0)->fn(), 12u);
    EXPECT_EQ(firstX(*back.getModel(0)), 6.0f);
    EXPECT_EQ(back.getModel(1)->fn(), 0u);
}

TEST(modelDataBase, aCopySaveWritesFreshFilesListsThemAndKeepsTheStoresNames)
{
    roveze_test::tempFolder dir;
    modelDataBase store(modelDataBase::STORE_EM2, 1);
    roveze_test::box(*store.getModel(0), 0.0f);
    store.setFilename(0, "kept.m");
    std::vector<std::string> files{"earlier"};
    xmlElement element("Gingiva");
    ASSERT_TRUE(store.saveCopyToXML(&element, dir.path(), files, "Gingiva", "Model", false));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[1], "kept.m");
    EXPECT_EQ(element.getAttributeValue("Model"), files[1]);
    EXPECT_EQ(store.getFilename(0), "kept.m");
    modelDataBase back(modelDataBase::STORE_EM2, 1);
    ASSERT_TRUE(back.openFromXML(&element, "Model"));
    ASSERT_TRUE(back.loadModels(nullptr, dir.path(), nullptr, false));
    EXPECT_EQ(back.getModel(0)->fn(), 12u);
}

TEST(modelDataBase, copyToClonesTheModelsAndHandsTheTargetsOldNamesToTheList)
{
    modelDataBase source(modelDataBase::STORE_PLY, 2), target(modelDataBase::STORE_PLY, 2);
    roveze_test::box(*source.getModel(1), 0.0f);
    source.setFilename(1, "source.m");
    target.setFilename(0, "old0.m");
    target.setFilename(1, "old1.m");
    std::vector<std::string> files;
    source.copyTo(target, files);
    EXPECT_EQ(files, (std::vector<std::string>{"old0.m", "old1.m"}));
    EXPECT_EQ(target.getModel(1)->fn(), 12u);
    EXPECT_NE(target.getModel(1), source.getModel(1));
    EXPECT_TRUE(target.getFilename(0).empty());
    EXPECT_TRUE(target.getFilename(1).empty());
    EXPECT_EQ(source.getFilename(1), "source.m");
}

// A model file that cannot be written: the save answers false, the store's later models are not
// written and every file that was there keeps its bytes.
TEST(modelDataBase, aModelThatCannotBeWrittenFailsTheSaveAndKeepsTheOldFiles)
{
    struct failure
    {
        const char* what;
        bool named;
        bool fullDisk;
        bool folderInPlace;
    };
    const failure cases[] = {
        {"full disk, recorded names", true, true, false},
        {"full disk, fresh names", false, true, false},
        {"a folder where the first model file goes", true, false, true},
    };
    for (const failure& c : cases)
    {
        SCOPED_TRACE(c.what);
        roveze_test::tempFolder dir;
        modelDataBase store(modelDataBase::STORE_PLY, 2);
        roveze_test::box(*store.getModel(0), 0.0f);
        roveze_test::box(*store.getModel(1), 3.0f);
        if (c.named)
        {
            store.setFilename(0, "a.m");
            store.setFilename(1, "b.m");
            if (c.folderInPlace)
                fs::create_directory(dir.file("a.m"));
            else
                ASSERT_TRUE(writeBytes(dir.file("a.m"), "old a"));
            ASSERT_TRUE(writeBytes(dir.file("b.m"), "old b"));
        }
        const std::map<std::string, std::string> before = listing(dir.path());
        xmlElement element("Teeth");
        bool saved = underLimit(c.fullDisk, [&] { return store.saveToXML(&element, dir.path(), "Tooth", "Model", false); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(listing(dir.path()), before);
        EXPECT_EQ(element.getAttributesCount(), 0);
        EXPECT_EQ(store.getFilename(0), c.named ? "a.m" : "");
        EXPECT_EQ(store.getFilename(1), c.named ? "b.m" : "");
        std::vector<std::string> files;
        saved = underLimit(c.fullDisk,
                           [&] { return store.saveCopyToXML(&element, dir.path(), files, "Tooth", "Model", false); });
        EXPECT_EQ(saved, !c.fullDisk);
        if (c.fullDisk)
        {
            EXPECT_TRUE(files.empty());
            EXPECT_EQ(listing(dir.path()), before);
        }
    }
}

// Names read from a file that would reach outside the folder: refused on reading where the name
// alone shows it, otherwise by the load and the save, which then touch nothing outside.
TEST(modelDataBase, namesThatLeaveTheFolderAreRefusedAndNothingOutsideIsTouched)
{
    roveze_test::tempFolder root;
    const std::string folder = root.file("case");
    fs::create_directories(folder + "/a/b");
    fs::create_directory(root.file("outside"));
    ASSERT_TRUE(writeBytes(root.file("outside/x.m"), "outside bytes"));
    ASSERT_TRUE(writeBytes(root.file("x.m"), "beside the case"));
    fs::create_symlink(root.file("outside/x.m"), folder + "/link.m");
    struct hostile
    {
        std::string name;
        bool readable;
    };
    const hostile cases[] = {
        {"../x.m", false}, {root.file("outside/x.m"), false}, {"a/b/../../x.m", false}, {"a\\..\\..\\x.m", false},
        {"link.m", true},
    };
    const std::map<std::string, std::string> before = listing(root.path());
    for (const hostile& c : cases)
    {
        SCOPED_TRACE(c.name);
        xmlElement element("Teeth");
        element.setAttribute("Model0", c.name);
        modelDataBase store(modelDataBase::STORE_PLY, 16);
        EXPECT_EQ(store.openFromXML(&element, "Model"), c.readable);
        EXPECT_EQ(store.getFilename(0), c.readable ? c.name : "");
        if (c.readable)
        {
            EXPECT_FALSE(store.areNamesConfined(folder));
        }
        EXPECT_EQ(store.loadModels(nullptr, folder, nullptr, false), !c.readable);
        EXPECT_EQ(store.getModel(0)->fn(), 0u);
        roveze_test::box(*store.getModel(0), 0.0f);
        xmlElement saved("Teeth");
        EXPECT_EQ(store.saveToXML(&saved, folder, "Tooth", "Model", false), !c.readable);
        // The refused names were never recorded, so the model went to a fresh file in the folder.
        if (!c.readable)
            fs::remove(fs::path(folder) / store.getFilename(0));
        EXPECT_EQ(listing(root.path()), before);
    }
}

} // namespace
