#include "common/case/myDB.h"
#include "platform/dynamicLibrary.h"
#include "platform/fileSystem.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>

using RIR::THIRD_PARTY::DB::myDB;

namespace
{

std::string programFolder()
{
    const std::string exe = RIR::PLATFORM::executablePath();
    return exe.substr(0, exe.rfind('/'));
}

struct refusedLibrary
{
    const char* what;
    std::string path;
};

} // namespace

TEST(myDB, loadsThePluginOfTheProgramFolderAndUnloadsIt)
{
    const std::string library = programFolder() + "/db.so";
    roveze_test::tempFolder folder;
    {
        myDB db;
        ASSERT_TRUE(db.init(library));
        ASSERT_NE(db.get(), nullptr);
        EXPECT_TRUE(RIR::PLATFORM::isLibraryLoaded(library));
        EXPECT_TRUE(db->openDatabase(folder.file("db.dat"))) << db->lastError();
        RIR::THIRD_PARTY::DB::dbRecord patient;
        patient.id = L"P-001";
        EXPECT_TRUE(db->insertPatient(patient));
        db.deInit();
        EXPECT_EQ(db.get(), nullptr);
        EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(library));
        // The destructor does the same for a loader still holding its object.
        ASSERT_TRUE(db.init(library));
        EXPECT_TRUE(db->openDatabase(folder.file("db.dat")));
    }
    EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(library));
}

TEST(myDB, aBrokenOrMissingPluginLeavesNothingLoaded)
{
    const refusedLibrary cases[] = {
        {"a missing library", programFolder() + "/noSuchDatabase.so"},
        {"a library without the export", programFolder() + "/noExport.so"},
        {"an export that makes no object", programFolder() + "/nullExport.so"},
        {"a bare name, never searched for", "db.so"},
        {"a relative path", "./db.so"},
    };
    for (const refusedLibrary& c : cases)
    {
        myDB db;
        EXPECT_FALSE(db.init(c.path)) << c.what;
        EXPECT_EQ(db.get(), nullptr) << c.what;
        const std::string absolute = c.path[0] == '/' ? c.path : programFolder() + "/db.so";
        EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(absolute)) << c.what;
    }
    EXPECT_TRUE(RIR::PLATFORM::pathExists(programFolder() + "/noExport.so"));
    EXPECT_TRUE(RIR::PLATFORM::pathExists(programFolder() + "/nullExport.so"));
}
