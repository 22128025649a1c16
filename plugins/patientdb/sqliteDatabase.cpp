#include "plugins/patientdb/sqliteDatabase.h"

#include "plugins/patientdb/databaseFile.h"
#include "plugins/patientdb/sqliteStatement.h"

#include "engine/system/pathUtilities.h"

#include <sqlite3.h>

#include <cstdio>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

// Plain constants (no constructors): a database may be used while other static objects are made.
struct sqliteDatabase::entryKind
{
    const char* table;
    wchar_t letter; // proposed ids are letter, '-' and at least three digits
};

struct sqliteDatabase::linkKind
{
    const char* table;
    const char* parentColumn;
    const char* childColumn;
    const entryKind* child;
};

namespace
{

using entryKind = sqliteDatabase::entryKind;
using linkKind = sqliteDatabase::linkKind;

const entryKind surgeries{"surgeries", L'S'};
const entryKind doctors{"doctors", L'D'};
const entryKind patients{"patients", L'P'};
const linkKind surgeryDoctors{"surgery_doctors", "surgery_id", "doctor_id", &doctors};
const linkKind doctorPatients{"doctor_patients", "doctor_id", "patient_id", &patients};
// Every surgery (or doctor) listed as the child of no parent.
const linkKind allSurgeries{"", "", "", &surgeries};

const char* const columns = "id, name, address, city, zip, country, tel, fax, mail, note, second_name, sex, "
                            "birth_date, chart_number";
const char* const updates = "name = ?, address = ?, city = ?, zip = ?, country = ?, tel = ?, fax = ?, mail = ?, "
                            "note = ?, second_name = ?, sex = ?, birth_date = ?, chart_number = ?";

// The record's fields in column order.
std::wstring dbRecord::* const fields[] = {
    &dbRecord::id,   &dbRecord::name, &dbRecord::address,    &dbRecord::city, &dbRecord::zip,
    &dbRecord::country, &dbRecord::tel, &dbRecord::fax,      &dbRecord::mail, &dbRecord::note,
    &dbRecord::secondName, &dbRecord::sex, &dbRecord::birthDate, &dbRecord::chartNumber};

dbRecord readRecord(const sqliteStatement& row)
{
    dbRecord out;
    int column = 0;
    for (std::wstring dbRecord::* field : fields)
        out.*field = row.text(column++);
    return out;
}

// Everything after the id, in column order.
void bindFieldsAfterId(sqliteStatement& statement, const dbRecord& entry)
{
    for (std::size_t i = 1; i < std::size(fields); ++i)
        statement.bind(entry.*fields[i]);
}

// The rows of the child kind: all of them, or those linked to the parent (bound as the parameter).
std::string rowsOf(const linkKind& link, bool all)
{
    std::string sql = std::string(" FROM ") + link.child->table;
    if (!all)
        sql = sql + " WHERE id IN (SELECT " + link.childColumn + " FROM " + link.table + " WHERE " + link.parentColumn +
              " = ?)";
    return sql;
}

// A search pattern: its outer '*' stand for any text, everything else for itself.
struct searchPattern
{
    std::wstring text;
    bool anyBefore = false;
    bool anyAfter = false;
};

searchPattern parsePattern(const std::wstring& pattern)
{
    searchPattern out;
    std::size_t begin = 0;
    std::size_t end = pattern.size();
    out.anyBefore = end > begin && pattern[begin] == L'*';
    if (out.anyBefore)
        ++begin;
    out.anyAfter = end > begin && pattern[end - 1] == L'*';
    if (out.anyAfter)
        --end;
    out.text = pattern.substr(begin, end - begin);
    return out;
}

// Whether the column matches the pattern's text (parameter 1) in the pattern's way. The texts are
// compared byte for byte with the ASCII letters in lower case (SQLite's lower() changes no other
// byte), never through LIKE, which takes every noncharacter and every malformed sequence for U+FFFD.
std::string matchOf(const std::string& column, const searchPattern& pattern)
{
    const std::string text = "lower(" + column + ")", wanted = "lower(?1)";
    if (pattern.anyBefore && pattern.anyAfter)
        return "instr(" + text + ", " + wanted + ") > 0";
    if (pattern.anyAfter)
        return "instr(" + text + ", " + wanted + ") = 1";
    if (pattern.anyBefore)
        return "(length(" + column + ") >= length(?1) AND substr(" + text + ", length(" + column +
               ") - length(?1) + 1) = " + wanted + ")";
    return text + " = " + wanted;
}

} // namespace

sqliteDatabase::sqliteDatabase(schemaSteps schema) : steps(std::move(schema))
{
}

sqliteDatabase::~sqliteDatabase()
{
    sqlite3_close(db);
}

bool sqliteDatabase::openDatabase(const std::string& path)
{
    sqlite3_close(db);
    db = openDatabaseFile(SYSTEM::withForwardSlashes(path), steps, error);
    readOnly = db && isReadOnly(db);
    if (readOnly)
        error = readOnlyNotice;
    return db != nullptr;
}

bool sqliteDatabase::opened()
{
    if (!db)
        error = "no database is open";
    return db != nullptr;
}

bool sqliteDatabase::fail(sqliteStatement& statement)
{
    if (statement.failed())
        error = statement.refusal().empty() ? std::string(sqlite3_errmsg(db)) : statement.refusal();
    return !statement.failed();
}

bool sqliteDatabase::writeOne(const std::string& sql, const std::function<void(sqliteStatement&)>& bindValues)
{
    if (!opened())
        return false;
    if (readOnly)
    {
        error = readOnlyNotice;
        return false;
    }
    return inWriteTransaction(db, error, [&] {
        sqliteStatement statement(db, sql.c_str());
        bindValues(statement);
        if (!statement.run())
            return fail(statement);
        if (sqlite3_changes(db) == 1)
            return true;
        error = "no such entry";
        return false;
    });
}

bool sqliteDatabase::deliver(const std::vector<dbRecord>& rows, dbDelegate perRow)
{
    for (const dbRecord& row : rows)
    {
        record = row;
        if (perRow)
            perRow->invoke();
    }
    return true;
}

bool sqliteDatabase::newId(const entryKind& kind, std::wstring& id)
{
    if (!opened())
        return false;
    const std::wstring prefix = std::wstring(1, kind.letter) + L"-";
    // Ids of the proposed form with up to 18 digits (they fit a 64-bit number).
    sqliteStatement highest(db, (std::string("SELECT max(CAST(substr(id, 3) AS INTEGER)) FROM ") + kind.table +
                                 " WHERE id GLOB ? AND substr(id, 3) NOT GLOB '*[^0-9]*' AND length(id) <= 20")
                                    .c_str());
    highest.bind(prefix + L"[0-9][0-9][0-9]*");
    if (!highest.step())
    {
        fail(highest);
        return false;
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(highest.integer(0) + 1));
    std::wstring proposal = prefix;
    for (const char* c = digits; *c; ++c)
        proposal += wchar_t(*c);
    sqliteStatement taken(db, (std::string("SELECT count(*) FROM ") + kind.table + " WHERE id = ?").c_str());
    taken.bind(proposal);
    if (!taken.step())
    {
        fail(taken);
        return false;
    }
    if (taken.integer(0) != 0)
    {
        error = "no free id of the proposed form";
        return false;
    }
    id = proposal;
    return true;
}

bool sqliteDatabase::insert(const entryKind& kind, const dbRecord& entry)
{
    if (entry.id.empty())
    {
        error = "an entry needs an id";
        return false;
    }
    return writeOne(std::string("INSERT INTO ") + kind.table + " (" + columns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    [&](sqliteStatement& s) {
                        s.bind(entry.id);
                        bindFieldsAfterId(s, entry);
                    });
}

bool sqliteDatabase::load(const entryKind& kind, std::wstring id)
{
    if (!opened())
        return false;
    sqliteStatement query(db, (std::string("SELECT ") + columns + " FROM " + kind.table + " WHERE id = ?").c_str());
    query.bind(id);
    record = query.step() ? readRecord(query) : dbRecord();
    return fail(query);
}

bool sqliteDatabase::update(const entryKind& kind, std::wstring id)
{
    const dbRecord values = record;
    return writeOne(std::string("UPDATE ") + kind.table + " SET " + updates + " WHERE id = ?", [&](sqliteStatement& s) {
        bindFieldsAfterId(s, values);
        s.bind(id);
    });
}

bool sqliteDatabase::remove(const entryKind& kind, std::wstring id)
{
    return writeOne(std::string("DELETE FROM ") + kind.table + " WHERE id = ?", [&](sqliteStatement& s) { s.bind(id); });
}

bool sqliteDatabase::connect(const linkKind& link, std::wstring parentId, std::wstring childId)
{
    return writeOne(std::string("INSERT INTO ") + link.table + " (" + link.parentColumn + ", " + link.childColumn + ") VALUES (?, ?)",
                    [&](sqliteStatement& s) { s.bind(parentId).bind(childId); });
}

bool sqliteDatabase::disconnect(const linkKind& link, std::wstring parentId, std::wstring childId)
{
    return writeOne(std::string("DELETE FROM ") + link.table + " WHERE " + link.parentColumn + " = ? AND " + link.childColumn +
                        " = ?",
                    [&](sqliteStatement& s) { s.bind(parentId).bind(childId); });
}

bool sqliteDatabase::findParent(const linkKind& link, std::wstring childId)
{
    if (!opened())
        return false;
    sqliteStatement query(db, (std::string("SELECT min(") + link.parentColumn + ") FROM " + link.table + " WHERE " +
                               link.childColumn + " = ?")
                                  .c_str());
    query.bind(childId);
    record.id = query.step() ? query.text(0) : std::wstring();
    return fail(query);
}

int sqliteDatabase::count(const linkKind& link, std::wstring parentId, bool all)
{
    if (!opened())
        return 0;
    sqliteStatement query(db, ("SELECT count(*)" + rowsOf(link, all)).c_str());
    if (!all)
        query.bind(parentId);
    const int rows = query.step() ? int(query.integer(0)) : 0;
    fail(query);
    return rows;
}

bool sqliteDatabase::list(const linkKind& link, std::wstring parentId, bool all, dbDelegate perRow)
{
    if (!opened())
        return false;
    std::vector<dbRecord> rows;
    {
        sqliteStatement query(db, (std::string("SELECT ") + columns + rowsOf(link, all) + " ORDER BY id").c_str());
        if (!all)
            query.bind(parentId);
        while (query.step())
            rows.push_back(readRecord(query));
        if (!fail(query))
            return false;
    }
    return deliver(rows, perRow);
}

bool sqliteDatabase::listCaseRows(DB_CASE_TYPE type, const std::wstring* patientId, dbDelegate perRow)
{
    if (!opened())
        return false;
    std::vector<dbRecord> rows;
    {
        std::string sql = "SELECT coalesce(patient_id, ''), path FROM cases WHERE type = ?";
        if (patientId)
            sql += patientId->empty() ? " AND patient_id IS NULL" : " AND patient_id = ?";
        sqliteStatement query(db, (sql + " ORDER BY path").c_str());
        query.bind(std::int64_t(type));
        if (patientId && !patientId->empty())
            query.bind(*patientId);
        while (query.step())
        {
            dbRecord row;
            row.id = query.text(0);
            row.name = query.text(1);
            rows.push_back(row);
        }
        if (!fail(query))
            return false;
    }
    return deliver(rows, perRow);
}

bool sqliteDatabase::changeCase(const char* sql, DB_CASE_TYPE type, std::wstring casePath, std::wstring patientId)
{
    return writeOne(sql, [&](sqliteStatement& s) { s.bindOrNull(patientId).bind(std::int64_t(type)).bind(casePath); });
}

bool sqliteDatabase::getNewSurgeryId(std::wstring& id) { return newId(surgeries, id); }
bool sqliteDatabase::getNewDoctorId(std::wstring& id) { return newId(doctors, id); }
bool sqliteDatabase::getNewPatientId(std::wstring& id) { return newId(patients, id); }
bool sqliteDatabase::insertSurgery(const dbRecord& entry) { return insert(surgeries, entry); }
bool sqliteDatabase::insertDoctor(const dbRecord& entry) { return insert(doctors, entry); }
bool sqliteDatabase::insertPatient(const dbRecord& entry) { return insert(patients, entry); }

bool sqliteDatabase::searchPatients(const std::wstring& pattern, dbDelegate perRow)
{
    if (!opened())
        return false;
    std::vector<dbRecord> rows;
    {
        const searchPattern wanted = parsePattern(pattern);
        sqliteStatement query(db, (std::string("SELECT ") + columns + " FROM patients WHERE " +
                                   matchOf("name", wanted) + " OR " + matchOf("second_name", wanted) + " ORDER BY id")
                                      .c_str());
        query.bind(wanted.text);
        while (query.step())
            rows.push_back(readRecord(query));
        if (!fail(query))
            return false;
    }
    return deliver(rows, perRow);
}

int sqliteDatabase::getSurgeryCount() { return count(allSurgeries, L"", true); }
bool sqliteDatabase::listSurgeries(dbDelegate perRow) { return list(allSurgeries, L"", true, perRow); }
bool sqliteDatabase::findSurgeryOfDoctor(const std::wstring& doctorId, bool) { return findParent(surgeryDoctors, doctorId); }
int sqliteDatabase::getDoctorCount(const std::wstring& surgeryId, bool all) { return count(surgeryDoctors, surgeryId, all); }
bool sqliteDatabase::listDoctors(const std::wstring& surgeryId, bool all, dbDelegate perRow)
{
    return list(surgeryDoctors, surgeryId, all, perRow);
}
bool sqliteDatabase::findDoctorOfPatient(const std::wstring& patientId, bool) { return findParent(doctorPatients, patientId); }
int sqliteDatabase::getPatientCount(const std::wstring& doctorId, bool all) { return count(doctorPatients, doctorId, all); }
bool sqliteDatabase::listPatients(const std::wstring& doctorId, bool all, dbDelegate perRow)
{
    return list(doctorPatients, doctorId, all, perRow);
}
bool sqliteDatabase::listCases(DB_CASE_TYPE type, dbDelegate perRow) { return listCaseRows(type, nullptr, perRow); }
bool sqliteDatabase::listCasesOfPatient(DB_CASE_TYPE type, const std::wstring& patientId, dbDelegate perRow)
{
    const std::wstring id = patientId;
    return listCaseRows(type, &id, perRow);
}

bool sqliteDatabase::connectDoctor(const std::wstring& surgeryId, const std::wstring& doctorId)
{
    return connect(surgeryDoctors, surgeryId, doctorId);
}
bool sqliteDatabase::connectPatient(const std::wstring& doctorId, const std::wstring& patientId)
{
    return connect(doctorPatients, doctorId, patientId);
}
bool sqliteDatabase::loadSurgery(const std::wstring& id) { return load(surgeries, id); }
bool sqliteDatabase::loadDoctor(const std::wstring& id) { return load(doctors, id); }
bool sqliteDatabase::loadPatient(const std::wstring& id) { return load(patients, id); }
bool sqliteDatabase::updateSurgery(const std::wstring& id) { return update(surgeries, id); }
bool sqliteDatabase::updateDoctor(const std::wstring& id) { return update(doctors, id); }
bool sqliteDatabase::updatePatient(const std::wstring& id) { return update(patients, id); }
bool sqliteDatabase::disconnectPatient(const std::wstring& patientId, const std::wstring& doctorId)
{
    return disconnect(doctorPatients, doctorId, patientId);
}
bool sqliteDatabase::disconnectDoctor(const std::wstring& doctorId, const std::wstring& surgeryId)
{
    return disconnect(surgeryDoctors, surgeryId, doctorId);
}
bool sqliteDatabase::deleteSurgery(const std::wstring& id) { return remove(surgeries, id); }
bool sqliteDatabase::deleteDoctor(const std::wstring& id) { return remove(doctors, id); }
bool sqliteDatabase::deletePatient(const std::wstring& id) { return remove(patients, id); }

bool sqliteDatabase::deleteCase(DB_CASE_TYPE type, const std::wstring& casePath)
{
    const std::wstring path = casePath;
    return writeOne("DELETE FROM cases WHERE type = ? AND path = ?",
                    [&](sqliteStatement& s) { s.bind(std::int64_t(type)).bind(path); });
}

bool sqliteDatabase::connectCaseToPatient(DB_CASE_TYPE type, const std::wstring& casePath, const std::wstring& patientId)
{
    if (patientId.empty())
    {
        error = "no patient given";
        return false;
    }
    return changeCase("UPDATE cases SET patient_id = ? WHERE type = ? AND path = ?", type, casePath, patientId);
}

bool sqliteDatabase::disconnectCase(DB_CASE_TYPE type, const std::wstring& casePath)
{
    return changeCase("UPDATE cases SET patient_id = ? WHERE type = ? AND path = ?", type, casePath, L"");
}

bool sqliteDatabase::addCase(DB_CASE_TYPE type, const std::wstring& casePath, const std::wstring& patientId)
{
    const std::wstring path = casePath;
    const std::wstring patient = patientId;
    return writeOne("INSERT INTO cases (type, path, patient_id) VALUES (?, ?, ?)",
                    [&](sqliteStatement& s) { s.bind(std::int64_t(type)).bind(path).bindOrNull(patient); });
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
