#include "common/case/modelSet.h"

#include "engine/io/xmlDocument.h"
#include "engine/system/fileUtilities.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace case_test;
using M4 = RIR::MATH::matrix4<float>;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

TEST(modelSet, aSetWithoutFileNamesLoadsNothingAndCountsAsLoaded)
{
    fileModelSet set(2, "/nonexistent/");
    EXPECT_FALSE(set.isLoaded());
    EXPECT_EQ(set.getMesh(0, false)->fn(), 0u);
    EXPECT_FALSE(set.isLoaded());
    EXPECT_EQ(set.reads, 0);
    ASSERT_NE(set.getMesh(1, true), nullptr);
    EXPECT_TRUE(set.isLoaded());
    EXPECT_EQ(set.reads, 0);
    EXPECT_EQ(set.getMesh(2, true), nullptr);
}

TEST(modelSet, filesLoadLazilyAndAnUnreadableOneStaysEmpty)
{
    roveze_test::tempFolder dir;
    editMeshNode source;
    torus(source, 8, 6, 0.0f);
    ASSERT_TRUE(source.writePlyToFile(dir.file("upper.ply"), false, true, nullptr));
    fileModelSet set(2, dir.path() + "/");
    set.setFilename(0, "upper.ply");
    set.setFilename(1, "missing.ply");
    EXPECT_EQ(set.getMesh(0, false)->fn(), 0u);
    EXPECT_EQ(set.reads, 0);
    EXPECT_EQ(set.getMesh(0, true)->fn(), 96u);
    EXPECT_EQ(set.getMesh(1, true)->fn(), 0u);
    EXPECT_EQ(set.reads, 2);
    set.setFilename(1, "");
    EXPECT_FALSE(set.isLoaded());
    EXPECT_FALSE(set.loadModelsAsEm2FromFile(false, dir.path() + "/"));
}

TEST(modelSet, cloneWithSwapExchangesArchesAndTransforms)
{
    fileModelSet source(2, "/cases/C-00001//"), target(2, "");
    torus(*source.getMesh(0, false), 4, 3, 0.0f);
    torus(*source.getMesh(1, false), 5, 3, 0.0f);
    source.setFilename(0, "u.ply");
    source.setFilename(1, "");
    M4 upper;
    upper.setTranslate(1, 2, 3);
    source.setOpenMouthUpperTransform(upper);
    source.addFilenameToDeleteAfterSave({"old.ply"});
    target.setFilename(1, "stale.ply");
    std::vector<std::string> names{"before"};
    source.cloneTo(&target, true, names);
    EXPECT_EQ(target.getMesh(0, false)->fn(), 30u);
    EXPECT_EQ(target.getMesh(1, false)->fn(), 24u);
    EXPECT_EQ(target.getOpenMouthLowerTransform(), upper);
    EXPECT_EQ(target.getOpenMouthUpperTransform(), M4::IDENTITY());
    EXPECT_EQ(names, (std::vector<std::string>{"before", "u.ply"}));
    EXPECT_TRUE(target.getFilename(0).empty());
    EXPECT_TRUE(target.getFilename(1).empty());
    EXPECT_EQ(target.getCasePath(), "/cases/C-00001//");
    EXPECT_EQ(target.getFilenamesToDeleteAfterSave(), std::vector<std::string>{"old.ply"});
}

TEST(modelSet, creationDates)
{
    fileModelSet set(2, "");
    RIR::PLATFORM::SYSTEMTIME t;
    t.wYear = 2014;
    t.wMonth = 1;
    t.wDay = 9;
    set.setCreationTime(t);
    EXPECT_EQ(set.getCreationTime2String(), "2014_01_09");
    t.wYear = 2013;
    t.wMonth = 11;
    t.wDay = 12;
    set.setCreationTime(t);
    EXPECT_EQ(set.getCreationTime2String(), "2013_11_12");

    xmlDocument doc;
    ASSERT_TRUE(set.saveCreationTimeToXML(&doc));
    const xmlElement* date = static_cast<const xmlElement*>(doc.findNode("Date"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->getAttributeValue("Year"), "2013");
    EXPECT_EQ(date->getAttributeValue("Day"), "12");

    fileModelSet read(2, "");
    xmlElement full("Date");
    full.setAttribute("Day", "7.9");
    full.setAttribute("Month", "5");
    full.setAttribute("Year", "2013");
    EXPECT_TRUE(read.openCreationTimeToXML(&full));
    EXPECT_EQ(read.getCreationTime2String(), "2013_05_07");
    EXPECT_EQ(read.getCreationTime().wHour, 0);

    xmlElement yearOnly("Date");
    yearOnly.setAttribute("Year", "1999");
    EXPECT_TRUE(read.openCreationTimeToXML(&yearOnly));
    EXPECT_EQ(read.getCreationTime().wYear, localSystemTime().wYear);
}

// Each name is reserved as it is given: the next save asking in the same instant gets another one,
// and a folder where nothing can be created gives none.
TEST(modelSet, uniqueFileNamesAreReservedAsTheyAreGiven)
{
    roveze_test::tempFolder dir;
    const std::string folder = dir.path() + "/";
    std::string first, firstPath, second, secondPath;
    ASSERT_TRUE(modelSet::getUniqueFilename(folder, "model", ".ply", first, firstPath));
    ASSERT_TRUE(modelSet::getUniqueFilename(folder, "model", ".ply", second, secondPath));
    EXPECT_EQ(firstPath, folder + first);
    EXPECT_EQ(first.rfind("MODEL", 0), 0u) << first;
    EXPECT_NE(firstPath, secondPath);
    EXPECT_TRUE(RIR::SYSTEM::fileExists(firstPath)) << "reserved";
    EXPECT_TRUE(RIR::SYSTEM::fileExists(secondPath)) << "reserved";

    std::string name = "kept", path = "kept";
    EXPECT_FALSE(modelSet::getUniqueFilename(dir.file("missing") + "/", "model", ".ply", name, path));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(path, "kept");
}

} // namespace
