#include "plugins/patientdb/sqliteDatabase.h"
#include "tests/plugins/patientdb/databaseFixture.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

using namespace roveze_test;
using RIR::THIRD_PARTY::DB::dbDelegate;
using RIR::THIRD_PARTY::DB::sqliteDatabase;

namespace
{

std::string yes(bool b)
{
    return b ? "true" : "false";
}

std::string proposal(bool (dbInterface::*getNew)(std::wstring&), dbInterface& db)
{
    std::wstring id;
    return (db.*getNew)(id) ? narrow(id) : "refused";
}

// The parts in order: the elements of a braced list are evaluated from left to right, the operands of
// + in no fixed order.
std::string cat(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += part;
    return out;
}

// The count and the listing of the same rows, as "count|ids".
std::string countAndList(dbInterface& db, int count, const std::function<bool(dbInterface&, dbDelegate)>& listing)
{
    return cat({std::to_string(count), "|", idsOf(db, listing)});
}

struct scriptedCall
{
    const char* what;
    std::function<std::string(dbInterface&)> call;
    std::string expected;
};

std::string doctorsOf(dbInterface& db, const std::wstring& surgery, bool all)
{
    return countAndList(db, db.getDoctorCount(surgery, all),
                        [&](dbInterface& d, dbDelegate p) { return d.listDoctors(surgery, all, p); });
}

std::string patientsOf(dbInterface& db, const std::wstring& doctor, bool all)
{
    return countAndList(db, db.getPatientCount(doctor, all),
                        [&](dbInterface& d, dbDelegate p) { return d.listPatients(doctor, all, p); });
}

std::string casesOfPatient(dbInterface& db, const std::wstring& patient)
{
    return casesOf(db, [&](dbInterface& d, dbDelegate p) { return d.listCasesOfPatient(0, patient, p); });
}

// Each listing entry of the outer listing loads another patient from inside its delegate.
std::string loadInsideListing(dbInterface& db)
{
    rowRecorder outer(db);
    std::string loaded;
    outer.alsoOnRow = [&] {
        const std::wstring listed = db.record.id;
        db.loadPatient(L"P-001");
        loaded += narrow(listed) + ">" + narrow(db.record.name) + ";";
    };
    const bool listed = db.listPatients(L"", true, outer.perRow());
    return yes(listed) + " " + std::to_string(outer.rows.size()) + " " + loaded;
}

std::string updateWithEmptiedId(dbInterface& db)
{
    db.loadPatient(L"P-001");
    db.record.id.clear();
    db.record.name = L"Ann Marie";
    db.record.chartNumber = L"C-77";
    const bool updated = db.updatePatient(L"P-001");
    db.loadPatient(L"P-001");
    return yes(updated) + " " + narrow(db.record.id) + " " + narrow(db.record.name) + " " + narrow(db.record.chartNumber);
}

const scriptedCall script[] = {
    {"insert a surgery", [](dbInterface& db) { return yes(db.insertSurgery(person(L"S-001", L"Main"))); }, "true"},
    {"the same id again", [](dbInterface& db) { return yes(db.insertSurgery(person(L"S-001", L"Other"))); }, "false"},
    {"an empty id", [](dbInterface& db) { return yes(db.insertSurgery(person(L"", L"None"))); }, "false"},
    {"the duplicate changed nothing", [](dbInterface& db) { db.loadSurgery(L"S-001"); return narrow(db.record.name); }, "Main"},
    {"surgery proposal", [](dbInterface& db) { return proposal(&dbInterface::getNewSurgeryId, db); }, "S-002"},
    {"doctors of other forms", [](dbInterface& db) {
         return yes(db.insertDoctor(person(L"D-7", L"Seven"))) + yes(db.insertDoctor(person(L"D-0010", L"Ten"))) +
                yes(db.insertDoctor(person(L"Dr-99", L"Named")));
     }, "truetruetrue"},
    {"doctor proposal above the highest of the form", [](dbInterface& db) { return proposal(&dbInterface::getNewDoctorId, db); }, "D-011"},
    {"a proposal is free", [](dbInterface& db) {
         std::wstring id;
         db.getNewDoctorId(id);
         return yes(db.insertDoctor(person(id, L"Eleven")));
     }, "true"},
    {"next doctor proposal", [](dbInterface& db) { return proposal(&dbInterface::getNewDoctorId, db); }, "D-012"},
    {"first patient proposal", [](dbInterface& db) { return proposal(&dbInterface::getNewPatientId, db); }, "P-001"},
    {"patients, one with a practice-system id", [](dbInterface& db) {
         return yes(db.insertPatient(person(L"P-001", L"Ann", L"Lee"))) + yes(db.insertPatient(person(L"P-002", L"Bob", L"Ray"))) +
                yes(db.insertPatient(person(L"4711", L"Cid", L"Moe")));
     }, "truetruetrue"},
    {"connect doctors", [](dbInterface& db) {
         return yes(db.connectDoctor(L"S-001", L"D-0010")) + yes(db.connectDoctor(L"S-001", L"D-7"));
     }, "truetrue"},
    {"an existing link", [](dbInterface& db) { return yes(db.connectDoctor(L"S-001", L"D-7")); }, "false"},
    {"a link to an unknown doctor", [](dbInterface& db) { return yes(db.connectDoctor(L"S-001", L"D-404")); }, "false"},
    {"doctors of the surgery", [](dbInterface& db) { return doctorsOf(db, L"S-001", false); }, "2|D-0010,D-7"},
    {"every doctor", [](dbInterface& db) { return doctorsOf(db, L"S-001", true); }, "4|D-0010,D-011,D-7,Dr-99"},
    {"surgeries", [](dbInterface& db) {
         return countAndList(db, db.getSurgeryCount(), [](dbInterface& d, dbDelegate p) { return d.listSurgeries(p); });
     }, "1|S-001"},
    {"connect patients", [](dbInterface& db) {
         return yes(db.connectPatient(L"D-7", L"P-002")) + yes(db.connectPatient(L"D-7", L"4711")) +
                yes(db.connectPatient(L"D-0010", L"P-001"));
     }, "truetruetrue"},
    {"patients of a doctor", [](dbInterface& db) { return patientsOf(db, L"D-7", false); }, "2|4711,P-002"},
    {"every patient", [](dbInterface& db) { return patientsOf(db, L"D-7", true); }, "3|4711,P-001,P-002"},
    {"patients of a doctor without any", [](dbInterface& db) { return patientsOf(db, L"Dr-99", false); }, "0|"},
    {"find through the record's own id", [](dbInterface& db) {
         db.findDoctorOfPatient(L"P-002", false);
         std::string doctor = narrow(db.record.id);
         db.findSurgeryOfDoctor(db.record.id, false);
         return doctor + ">" + narrow(db.record.id);
     }, "D-7>S-001"},
    {"find for an unlinked doctor", [](dbInterface& db) { return cat({yes(db.findSurgeryOfDoctor(L"Dr-99", false)), "[", narrow(db.record.id), "]"}); }, "true[]"},
    {"disconnect a patient", [](dbInterface& db) { return cat({yes(db.disconnectPatient(L"P-002", L"D-7")), patientsOf(db, L"D-7", false)}); }, "true1|4711"},
    {"disconnect it again", [](dbInterface& db) { return yes(db.disconnectPatient(L"P-002", L"D-7")); }, "false"},
    {"cases with and without a patient", [](dbInterface& db) {
         return yes(db.addCase(0, L"CASE_1//case.xml", L"P-001")) + yes(db.addCase(0, L"CASE_2//case.xml", L"")) +
                yes(db.addCase(0, L"CASE_3//case.xml", L"4711"));
     }, "truetruetrue"},
    {"an existing case", [](dbInterface& db) { return yes(db.addCase(0, L"CASE_1//case.xml", L"P-002")); }, "false"},
    {"a case of an unknown patient", [](dbInterface& db) { return yes(db.addCase(0, L"CASE_4//case.xml", L"P-404")); }, "false"},
    {"cases of a patient", [](dbInterface& db) { return casesOfPatient(db, L"P-001"); }, "P-001:CASE_1//case.xml"},
    {"cases without a patient", [](dbInterface& db) { return casesOfPatient(db, L""); }, ":CASE_2//case.xml"},
    {"every case", [](dbInterface& db) {
         return casesOf(db, [](dbInterface& d, dbDelegate p) { return d.listCases(0, p); });
     }, "P-001:CASE_1//case.xml,:CASE_2//case.xml,4711:CASE_3//case.xml"},
    {"cases of another kind", [](dbInterface& db) {
         return casesOf(db, [](dbInterface& d, dbDelegate p) { return d.listCases(1, p); });
     }, ""},
    {"move a case to a patient", [](dbInterface& db) {
         return cat({yes(db.connectCaseToPatient(0, L"CASE_2//case.xml", L"P-002")), casesOfPatient(db, L"P-002")});
     }, "trueP-002:CASE_2//case.xml"},
    {"detach a case", [](dbInterface& db) { return cat({yes(db.disconnectCase(0, L"CASE_1//case.xml")), casesOfPatient(db, L"")}); }, "true:CASE_1//case.xml"},
    {"delete a patient: its cases stay, without a patient", [](dbInterface& db) {
         return cat({yes(db.deletePatient(L"4711")), casesOfPatient(db, L""), " ", patientsOf(db, L"D-7", false)});
     }, "true:CASE_1//case.xml,:CASE_3//case.xml 0|"},
    {"delete a case", [](dbInterface& db) { return cat({yes(db.deleteCase(0, L"CASE_3//case.xml")), yes(db.deleteCase(0, L"CASE_3//case.xml"))}); }, "truefalse"},
    {"load a patient from inside a listing", loadInsideListing, "true 2 P-001>Ann;P-002>Ann;"},
    {"load an unknown patient", [](dbInterface& db) {
         db.loadPatient(L"P-001");
         const bool ran = db.loadPatient(L"P-404");
         return yes(ran) + "[" + narrow(db.record.id) + narrow(db.record.name) + narrow(db.record.secondName) + "]";
     }, "true[]"},
    {"update after the record's id was emptied", updateWithEmptiedId, "true P-001 Ann Marie C-77"},
    {"update an unknown patient", [](dbInterface& db) { return cat({yes(db.updatePatient(L"P-404")), patientsOf(db, L"", true)}); }, "false2|P-001,P-002"},
    {"delete a doctor: its links go", [](dbInterface& db) {
         return cat({yes(db.deleteDoctor(L"D-0010")), doctorsOf(db, L"S-001", false), " ", patientsOf(db, L"", true)});
     }, "true1|D-7 2|P-001,P-002"},
    {"delete a surgery: its doctors stay", [](dbInterface& db) {
         return cat({yes(db.deleteSurgery(L"S-001")), doctorsOf(db, L"", true), " ", std::to_string(db.getSurgeryCount())});
     }, "true3|D-011,D-7,Dr-99 0"},
    {"add a case, then list the patient's cases", [](dbInterface& db) {
         return cat({yes(db.addCase(0, L"CASE_5//case.xml", L"P-002")), casesOfPatient(db, L"P-002")});
     }, "trueP-002:CASE_2//case.xml,P-002:CASE_5//case.xml"},
};

} // namespace

TEST(patientDatabase, scriptedCallsBehaveAsRecorded)
{
    tempFolder folder;
    sqliteDatabase db;
    ASSERT_TRUE(db.openDatabase(folder.file("db.dat"))) << db.lastError();
    for (const scriptedCall& step : script)
        EXPECT_EQ(step.call(db), step.expected) << step.what;
}

TEST(patientDatabase, everyOperationFailsBeforeOpening)
{
    sqliteDatabase db;
    std::wstring id;
    EXPECT_FALSE(db.getNewPatientId(id));
    EXPECT_FALSE(db.insertPatient(person(L"P-001")));
    EXPECT_FALSE(db.loadPatient(L"P-001"));
    EXPECT_EQ(db.getPatientCount(L"", true), 0);
    EXPECT_FALSE(db.addCase(0, L"c", L""));
    EXPECT_FALSE(db.lastError().empty());
}
