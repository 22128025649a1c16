// The patient database seam: the record, the case kind and the interface that the database plug-in
// implements. The program reaches the plug-in only through the virtual calls of dbInterface.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

// Kind of a case; only 0 is used.
typedef std::uint32_t DB_CASE_TYPE;

// One surgery, doctor or patient. A listed case has its patient id (empty: none) in id and its
// path in name.
struct dbRecord
{
    std::wstring id;
    std::wstring name;
    std::wstring address;
    std::wstring city;
    std::wstring zip;
    std::wstring country;
    std::wstring tel;
    std::wstring fax;
    std::wstring mail;
    std::wstring note;
    std::wstring secondName;
    std::wstring sex;       // "M" or "F"
    std::wstring birthDate; // year-MM-DD
    std::wstring chartNumber;
};

typedef SYSTEM::sharedPointer<SYSTEM::delegate> dbDelegate;

// Ids and case paths are wide, the database path is narrow UTF-8. A text holding NUL, a surrogate or
// a value above U+10FFFF is refused by every call that stores or searches it. Loads and listings fill record;
// a listing runs its delegate once per row, after record holds the row, in ascending id order.
// A delegate may call the interface again.
class dbInterface
{
public:
    dbRecord record;

    virtual ~dbInterface() = default;

    // Opens or creates the database file (a backslash is taken as '/'). A file that cannot be
    // written opens for reading: lastError() then says that changes cannot be saved, and every
    // change fails with that text. Texts that earlier versions stored with a character above U+FFFF
    // in two halves are converted to UTF-8 once, when a file that can be written is opened.
    virtual bool openDatabase(const std::string& path) = 0;

    // An id not taken yet, to propose for a new entry.
    virtual bool getNewSurgeryId(std::wstring& id) = 0;
    virtual bool getNewDoctorId(std::wstring& id) = 0;
    virtual bool getNewPatientId(std::wstring& id) = 0;

    // False: refused (empty or taken id).
    virtual bool insertSurgery(const dbRecord& entry) = 0;
    virtual bool insertDoctor(const dbRecord& entry) = 0;
    virtual bool insertPatient(const dbRecord& entry) = 0;

    // Patients whose name or second name matches pattern; a leading and a trailing '*' stand for
    // any text, every other character stands for itself. The ASCII letters A to Z match either case,
    // every other letter only itself: "*mÜLLER*" finds "MÜller" but not "Müller".
    virtual bool searchPatients(const std::wstring& pattern, dbDelegate perRow) = 0;

    virtual int getSurgeryCount() = 0;
    virtual bool listSurgeries(dbDelegate perRow) = 0;
    // The surgery id goes into record.id (empty: none).
    virtual bool findSurgeryOfDoctor(const std::wstring& doctorId, bool unused) = 0;

    // all: every doctor, else the doctors of the surgery.
    virtual int getDoctorCount(const std::wstring& surgeryId, bool all) = 0;
    virtual bool listDoctors(const std::wstring& surgeryId, bool all, dbDelegate perRow) = 0;
    // The doctor id goes into record.id (empty: none).
    virtual bool findDoctorOfPatient(const std::wstring& patientId, bool unused) = 0;

    // all: every patient, else the patients of the doctor.
    virtual int getPatientCount(const std::wstring& doctorId, bool all) = 0;
    virtual bool listPatients(const std::wstring& doctorId, bool all, dbDelegate perRow) = 0;

    virtual bool listCases(DB_CASE_TYPE type, dbDelegate perRow) = 0;
    // An empty patient id lists the cases without a patient.
    virtual bool listCasesOfPatient(DB_CASE_TYPE type, const std::wstring& patientId, dbDelegate perRow) = 0;

    // False: refused (unknown entry or an existing link).
    virtual bool connectDoctor(const std::wstring& surgeryId, const std::wstring& doctorId) = 0;
    virtual bool connectPatient(const std::wstring& doctorId, const std::wstring& patientId) = 0;

    // True when the query ran; every field of record is empty when there is no such entry.
    virtual bool loadSurgery(const std::wstring& id) = 0;
    virtual bool loadDoctor(const std::wstring& id) = 0;
    virtual bool loadPatient(const std::wstring& id) = 0;

    // Stores record's fields into the entry with this id; the entry keeps its id.
    virtual bool updateSurgery(const std::wstring& id) = 0;
    virtual bool updateDoctor(const std::wstring& id) = 0;
    virtual bool updatePatient(const std::wstring& id) = 0;

    virtual bool disconnectPatient(const std::wstring& patientId, const std::wstring& doctorId) = 0;
    virtual bool disconnectDoctor(const std::wstring& doctorId, const std::wstring& surgeryId) = 0;

    // Deleting a surgery or doctor removes its links; a deleted patient's cases keep no patient.
    virtual bool deleteSurgery(const std::wstring& id) = 0;
    virtual bool deleteDoctor(const std::wstring& id) = 0;
    virtual bool deletePatient(const std::wstring& id) = 0;

    virtual bool deleteCase(DB_CASE_TYPE type, const std::wstring& casePath) = 0;
    virtual bool connectCaseToPatient(DB_CASE_TYPE type, const std::wstring& casePath,
                                      const std::wstring& patientId) = 0;
    virtual bool disconnectCase(DB_CASE_TYPE type, const std::wstring& casePath) = 0;
    // Registers a new case; an empty patient id leaves it without a patient. False: refused.
    virtual bool addCase(DB_CASE_TYPE type, const std::wstring& casePath, const std::wstring& patientId) = 0;

    // One line saying why the latest failing operation failed.
    virtual std::string lastError() const = 0;
};

// The plug-in's export "createClassInstance" (extern "C"): one new object, owned by the caller and
// deleted through its virtual destructor.
using createClassInstanceFunction = dbInterface* (*)();

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
