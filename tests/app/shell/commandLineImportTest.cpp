#include "app/shell/commandLineImport.h"

#include "app/shell/application.h"
#include "common/case/myDB.h"
#include "common/frame/programFolder.h"
#include "platform/fileSystem.h"
#include "tests/support/commandOutput.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using RIR::THIRD_PARTY::DB::dbRecord;
using RIR::THIRD_PARTY::DB::myDB;
using roveze_test::environmentSetting;
using roveze_test::tempFolder;

namespace
{

std::string builtPlugin()
{
    const std::string exe = RIR::PLATFORM::executablePath();
    return exe.substr(0, exe.rfind('/')) + "/db.so";
}

// A program folder holding the database plug-in (or not), the user's data folder with a patient
// database that has the practice system's surgery and doctor (or not), and the application.
struct practiceStart
{
    explicit practiceStart(bool plugin = true, bool fixedEntries = true)
    {
        setProgramFolder(program.path());
        mkdir(program.file("config").c_str(), 0755);
        if (plugin)
        {
            EXPECT_EQ(symlink(builtPlugin().c_str(), program.file("db.so").c_str()), 0);
        }
        app = std::make_unique<application>("", L"Roveze");
        if (fixedEntries)
        {
            myDB db;
            dbRecord surgery, doctor;
            surgery.id = L"S-001";
            surgery.name = L"Practice";
            doctor.id = L"D-001";
            doctor.name = L"Doctor";
            EXPECT_TRUE(db.init(builtPlugin()) && db->openDatabase(dbFile()) && db->insertSurgery(surgery) &&
                        db->insertDoctor(doctor) && db->connectDoctor(L"S-001", L"D-001"));
        }
    }
    ~practiceStart() { setProgramFolder(""); }

    std::string dbFile() const { return data.file("ZelvarData/db.dat"); }
    // What sqlite3 prints for the query on db.dat, '|' between columns.
    std::string query(const std::string& sql) const
    {
        return roveze_test::commandOutput("sqlite3 -batch '" + dbFile() + "' \"" + sql + "\"");
    }
    std::string patients() const { return query("SELECT id, name, second_name, birth_date FROM patients ORDER BY id"); }
    std::string links() const { return query("SELECT doctor_id, patient_id FROM doctor_patients ORDER BY patient_id"); }

    // argv with the program's path in front of words.
    bool start(const std::vector<std::string>& words)
    {
        std::vector<const char*> argv = {"/opt/roveze/Roveze"};
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        return processCommandLine(int(argv.size()), argv.data(), app.get(), handOver);
    }

    tempFolder program, data, temp;
    environmentSetting dataHome{"XDG_DATA_HOME", data.path().c_str()};
    environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
    std::unique_ptr<application> app;
    practiceHandOver handOver;
};

const std::vector<std::string> handedOver = {"VARNOLIX", "1234", "Doe Smith", "Jane", "19750321", "u.stl", "l.stl"};

} // namespace

TEST(commandLineImport, aNewPatientIsAddedUnderTheFixedDoctorAndHandedToTheIntegration)
{
    practiceStart s;
    ASSERT_TRUE(s.start(handedOver));
    EXPECT_EQ(s.patients(), "1234|Doe Smith|Jane|1975-03-21\n");
    EXPECT_EQ(s.links(), "D-001|1234\n");

    const practiceHandOver& h = s.handOver;
    EXPECT_EQ(h.menuFlag, 0);
    EXPECT_EQ(h.mode, practiceHandOver::WITH_PATIENT);
    EXPECT_EQ(h.surgeryId, L"S-001");
    EXPECT_EQ(h.doctorId, L"D-001");
    EXPECT_EQ(h.patientId, L"1234");
    EXPECT_EQ(h.patient.id, L"1234");
    EXPECT_EQ(h.patient.name, L"Doe Smith");
    EXPECT_EQ(h.patient.secondName, L"Jane");
    EXPECT_EQ(h.patient.birthDate, L"1975-03-21");
    EXPECT_TRUE(h.patient.address.empty() && h.patient.sex.empty() && h.patient.chartNumber.empty());
    EXPECT_EQ(h.upperModelFile, "u.stl");
    EXPECT_EQ(h.lowerModelFile, "l.stl");
}

TEST(commandLineImport, aKnownPatientIsLeftAsTheDatabaseHasIt)
{
    practiceStart s;
    {
        myDB db;
        dbRecord known;
        known.id = L"1234";
        known.name = L"Known";
        ASSERT_TRUE(db.init(builtPlugin()) && db->openDatabase(s.dbFile()) && db->insertPatient(known));
    }
    ASSERT_TRUE(s.start(handedOver));
    EXPECT_EQ(s.patients(), "1234|Known||\n");
    EXPECT_EQ(s.links(), "");
    // The case still opens with the names of the command line.
    EXPECT_EQ(s.handOver.mode, practiceHandOver::WITH_PATIENT);
    EXPECT_EQ(s.handOver.patient.name, L"Doe Smith");
    EXPECT_EQ(s.handOver.upperModelFile, "u.stl");
}

// Each word is one value of the database's calls, whatever characters it holds.
TEST(commandLineImport, wordsReachTheDatabaseAsTheyAre)
{
    struct Case
    {
        std::vector<std::string> words;
        const char* row; // as sqlite3 prints it
        std::wstring name;
    };
    const Case cases[] = {
        {{"VARNOLIX", "12\"3';DROP TABLE patients;--", "Doe", "Jane", "19750321", "u.stl", "l.stl"},
         "12\"3';DROP TABLE patients;--|Doe|Jane|1975-03-21\n", L"Doe"},
        {{"varnolix", "7", "Doe", "Jane", "1975-3-21", "u.stl", "l.stl"}, "7|Doe|Jane|\n", L"Doe"},
        {{"VarNolix", "8", "Jos\xE9", "Jane", "19750321", "u.stl", "l.stl", "ignored"},
         "8|Jos\xC3\xA9|Jane|1975-03-21\n", L"Jos\u00E9"},
        {{"VARNOLIX", "9", "Jos\xC3\xA9", "Jane", "19750321", "u.stl", "l.stl"}, "9|Jos\xC3\xA9|Jane|1975-03-21\n",
         L"Jos\u00E9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        practiceStart s;
        ASSERT_TRUE(s.start(c.words));
        EXPECT_EQ(s.patients(), c.row);
        EXPECT_EQ(s.handOver.patient.name, c.name);
        EXPECT_EQ(s.handOver.upperModelFile, "u.stl");
        EXPECT_EQ(s.handOver.lowerModelFile, "l.stl");
    }
}

// Without the keyword and its six values, a plug-in, or the practice's surgery and doctor, the program
// starts as it would without a practice system: nothing handed over, nothing stored.
TEST(commandLineImport, anythingElseStartsNormally)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> words;
        bool plugin;
        bool fixedEntries;
    };
    const Case cases[] = {
        {"no words", {}, true, true},
        {"a case file", {"case.ortho"}, true, true},
        {"nine letters", {"VARNOLIXX", "1234", "Doe", "Jane", "19750321", "u.stl", "l.stl"}, true, true},
        {"seven letters", {"VARNOLI", "1234", "Doe", "Jane", "19750321", "u.stl", "l.stl"}, true, true},
        {"six words", {"VARNOLIX", "1234", "Doe", "Jane", "19750321", "u.stl"}, true, true},
        {"two words", {"VARNOLIX", "1234"}, true, true},
        {"no plug-in", handedOver, false, true},
        {"no surgery or doctor", handedOver, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        practiceStart s(c.plugin, c.fixedEntries);
        EXPECT_FALSE(s.start(c.words));
        EXPECT_EQ(s.handOver.menuFlag, practiceHandOver::NOT_SET);
        EXPECT_EQ(s.handOver.mode, practiceHandOver::NOT_SET);
        EXPECT_TRUE(s.handOver.patientId.empty() && s.handOver.upperModelFile.empty());
        EXPECT_EQ(s.patients(), "");
    }
}

TEST(commandLineImport, theKeywordAloneIsTheIntegrationWithoutAPatient)
{
    practiceStart s;
    ASSERT_TRUE(s.start({"varnolix"}));
    EXPECT_EQ(s.handOver.menuFlag, 0);
    EXPECT_EQ(s.handOver.mode, practiceHandOver::WITHOUT_PATIENT);
    EXPECT_TRUE(s.handOver.patientId.empty());
    EXPECT_EQ(s.patients(), "");
}

TEST(commandLineImport, keywordWideningAndBirthDate)
{
    for (const char* yes : {"VARNOLIX", "varnolix", "VarNoLiX"})
        EXPECT_TRUE(isPracticeSystemKeyword(yes)) << yes;
    for (const char* no : {"", "VARNOLI", "VARNOLIXX", "VARNOLIX ", "VARN0LIX"})
        EXPECT_FALSE(isPracticeSystemKeyword(no)) << no;

    struct Widened
    {
        const char* text;
        std::wstring wide;
    };
    const Widened widened[] = {
        {"", L""},
        {"Doe", L"Doe"},
        {"Jos\xE9", L"Jos\u00E9"},
        {"Jos\xC3\xA9", L"Jos\u00E9"},
        // A lead byte followed by bytes that do not continue it is no UTF-8.
        {"Andr\xE9 Xy", L"Andr\u00E9 Xy"},
        {"\xFF\xFE", L"\u00FF\u00FE"},
    };
    for (const Widened& w : widened)
        EXPECT_EQ(widenPracticeText(w.text), w.wide) << w.text;

    EXPECT_EQ(practiceBirthDate("19750321"), L"1975-03-21");
    for (const char* no : {"", "1975-3-21", "1975032", "197503210", "1975O321"})
        EXPECT_EQ(practiceBirthDate(no), L"") << no;
}
