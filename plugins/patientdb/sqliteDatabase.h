// The patient database over one SQLite file: surgeries, doctors and patients (a dbRecord each, keyed
// by id), the surgery-doctor and doctor-patient links, and the cases (kind, path, patient or none).
// Values reach SQLite only as bound parameters. After a file was opened for reading only, lastError()
// says that changes cannot be saved, and every change is refused with that text.
#pragma once

#include "common/case/dbInterface.h"
#include "plugins/patientdb/schema.h"

#include <functional>
#include <vector>

struct sqlite3;

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

class sqliteStatement;

class sqliteDatabase : public dbInterface
{
public:
    // steps: the schema the file is brought to (the plug-in's own unless a test gives another).
    explicit sqliteDatabase(schemaSteps steps = currentSchema());
    ~sqliteDatabase() override;
    sqliteDatabase(const sqliteDatabase&) = delete;
    sqliteDatabase& operator=(const sqliteDatabase&) = delete;

    bool openDatabase(const std::string& path) override;

    bool getNewSurgeryId(std::wstring& id) override;
    bool getNewDoctorId(std::wstring& id) override;
    bool getNewPatientId(std::wstring& id) override;
    bool insertSurgery(const dbRecord& entry) override;
    bool insertDoctor(const dbRecord& entry) override;
    bool insertPatient(const dbRecord& entry) override;

    bool searchPatients(const std::wstring& pattern, dbDelegate perRow) override;
    int getSurgeryCount() override;
    bool listSurgeries(dbDelegate perRow) override;
    bool findSurgeryOfDoctor(const std::wstring& doctorId, bool unused) override;
    int getDoctorCount(const std::wstring& surgeryId, bool all) override;
    bool listDoctors(const std::wstring& surgeryId, bool all, dbDelegate perRow) override;
    bool findDoctorOfPatient(const std::wstring& patientId, bool unused) override;
    int getPatientCount(const std::wstring& doctorId, bool all) override;
    bool listPatients(const std::wstring& doctorId, bool all, dbDelegate perRow) override;
    bool listCases(DB_CASE_TYPE type, dbDelegate perRow) override;
    bool listCasesOfPatient(DB_CASE_TYPE type, const std::wstring& patientId, dbDelegate perRow) override;

    bool connectDoctor(const std::wstring& surgeryId, const std::wstring& doctorId) override;
    bool connectPatient(const std::wstring& doctorId, const std::wstring& patientId) override;
    bool loadSurgery(const std::wstring& id) override;
    bool loadDoctor(const std::wstring& id) override;
    bool loadPatient(const std::wstring& id) override;
    bool updateSurgery(const std::wstring& id) override;
    bool updateDoctor(const std::wstring& id) override;
    bool updatePatient(const std::wstring& id) override;
    bool disconnectPatient(const std::wstring& patientId, const std::wstring& doctorId) override;
    bool disconnectDoctor(const std::wstring& doctorId, const std::wstring& surgeryId) override;
    bool deleteSurgery(const std::wstring& id) override;
    bool deleteDoctor(const std::wstring& id) override;
    bool deletePatient(const std::wstring& id) override;

    bool deleteCase(DB_CASE_TYPE type, const std::wstring& casePath) override;
    bool connectCaseToPatient(DB_CASE_TYPE type, const std::wstring& casePath, const std::wstring& patientId) override;
    bool disconnectCase(DB_CASE_TYPE type, const std::wstring& casePath) override;
    bool addCase(DB_CASE_TYPE type, const std::wstring& casePath, const std::wstring& patientId) override;

    std::string lastError() const override { return error; }

    // The kinds of entry and of link, and the table each lives in.
    struct entryKind;
    struct linkKind;

private:
    // Arguments are taken by value: callers often pass a field of record, which these overwrite.
    bool newId(const entryKind& kind, std::wstring& id);
    bool insert(const entryKind& kind, const dbRecord& entry);
    bool load(const entryKind& kind, std::wstring id);
    bool update(const entryKind& kind, std::wstring id);
    bool remove(const entryKind& kind, std::wstring id);
    bool connect(const linkKind& link, std::wstring parentId, std::wstring childId);
    bool disconnect(const linkKind& link, std::wstring parentId, std::wstring childId);
    bool findParent(const linkKind& link, std::wstring childId);
    int count(const linkKind& link, std::wstring parentId, bool all);
    bool list(const linkKind& link, std::wstring parentId, bool all, dbDelegate perRow);
    bool listCaseRows(DB_CASE_TYPE type, const std::wstring* patientId, dbDelegate perRow);
    bool changeCase(const char* sql, DB_CASE_TYPE type, std::wstring casePath, std::wstring patientId);

    // Runs the statement inside a write transaction; true when it changed exactly one row. Every
    // change goes through here, so a file opened for reading refuses it here.
    bool writeOne(const std::string& sql, const std::function<void(sqliteStatement&)>& bindValues);
    // Keeps the rows first, then puts each into record and runs the delegate.
    bool deliver(const std::vector<dbRecord>& rows, dbDelegate perRow);
    bool opened();
    // Keeps the statement's error, if any, as the last error; true when there was none.
    bool fail(sqliteStatement& statement);

    schemaSteps steps;
    sqlite3* db = nullptr;
    bool readOnly = false;
    std::string error;
};

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
