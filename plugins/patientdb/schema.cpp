#include "plugins/patientdb/schema.h"

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

namespace
{

#define ENTRY_COLUMNS                                                                                  \
    "id TEXT PRIMARY KEY NOT NULL CHECK (id <> ''), name TEXT NOT NULL DEFAULT '',"                   \
    " address TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', zip TEXT NOT NULL DEFAULT '',"  \
    " country TEXT NOT NULL DEFAULT '', tel TEXT NOT NULL DEFAULT '', fax TEXT NOT NULL DEFAULT '',"   \
    " mail TEXT NOT NULL DEFAULT '', note TEXT NOT NULL DEFAULT '',"                                   \
    " second_name TEXT NOT NULL DEFAULT '', sex TEXT NOT NULL DEFAULT '',"                             \
    " birth_date TEXT NOT NULL DEFAULT '', chart_number TEXT NOT NULL DEFAULT ''"

const char* const firstSchema =
    "CREATE TABLE surgeries (" ENTRY_COLUMNS ");"
    "CREATE TABLE doctors (" ENTRY_COLUMNS ");"
    "CREATE TABLE patients (" ENTRY_COLUMNS ");"
    "CREATE TABLE surgery_doctors ("
    " surgery_id TEXT NOT NULL REFERENCES surgeries (id) ON DELETE CASCADE,"
    " doctor_id TEXT NOT NULL REFERENCES doctors (id) ON DELETE CASCADE,"
    " PRIMARY KEY (surgery_id, doctor_id)) WITHOUT ROWID;"
    "CREATE INDEX surgery_doctors_by_doctor ON surgery_doctors (doctor_id);"
    "CREATE TABLE doctor_patients ("
    " doctor_id TEXT NOT NULL REFERENCES doctors (id) ON DELETE CASCADE,"
    " patient_id TEXT NOT NULL REFERENCES patients (id) ON DELETE CASCADE,"
    " PRIMARY KEY (doctor_id, patient_id)) WITHOUT ROWID;"
    "CREATE INDEX doctor_patients_by_patient ON doctor_patients (patient_id);"
    "CREATE TABLE cases ("
    " type INTEGER NOT NULL, path TEXT NOT NULL CHECK (path <> ''),"
    " patient_id TEXT REFERENCES patients (id) ON DELETE SET NULL,"
    " PRIMARY KEY (type, path)) WITHOUT ROWID;"
    "CREATE INDEX cases_by_patient ON cases (type, patient_id);";

#undef ENTRY_COLUMNS

} // namespace

const schemaSteps& currentSchema()
{
    static const schemaSteps steps = {firstSchema};
    return steps;
}

const std::vector<std::string>& schemaTables()
{
    static const std::vector<std::string> tables = {"surgeries",       "doctors",         "patients",
                                                    "surgery_doctors", "doctor_patients", "cases"};
    return tables;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
