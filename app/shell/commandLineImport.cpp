#include "app/shell/commandLineImport.h"

#include "common/case/myDB.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"

namespace
{

using RIR::THIRD_PARTY::DB::dbRecord;
using RIR::THIRD_PARTY::DB::myDB;

const char* const KEYWORD = "VARNOLIX";
const wchar_t* const SURGERY_ID = L"S-001";
const wchar_t* const DOCTOR_ID = L"D-001";
// The keyword and the six values.
const std::size_t IMPORT_WORDS = 7;

// The plug-in is open on db.dat and the fixed surgery and doctor are there.
bool openWithFixedEntries(myDB& database, const std::string& path)
{
    return database->openDatabase(path) && database->loadSurgery(SURGERY_ID) && !database->record.id.empty() &&
           database->loadDoctor(DOCTOR_ID) && !database->record.id.empty();
}

} // namespace

bool isPracticeSystemKeyword(const std::string& word)
{
    if (word.size() != std::char_traits<char>::length(KEYWORD))
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
    {
        const char c = word[k];
        if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != KEYWORD[k])
            return false;
    }
    return true;
}

std::wstring widenPracticeText(const std::string& text)
{
    // The converter reads text it cannot take as UTF-8 byte by byte, but it looks at lead bytes only:
    // text is UTF-8 exactly when its reading writes back the same bytes.
    std::wstring wide;
    RIR::GUI::convertUtf8ToUnicode(text, wide);
    std::string back;
    RIR::GUI::convertUnicodeToUtf8(wide, back);
    if (back == text)
        return wide;
    wide.clear();
    for (const char c : text)
        wide += wchar_t(static_cast<unsigned char>(c));
    return wide;
}

std::wstring practiceBirthDate(const std::string& word)
{
    if (word.size() != 8 || word.find_first_not_of("0123456789") != std::string::npos)
        return std::wstring();
    const std::wstring digits(word.begin(), word.end());
    return digits.substr(0, 4) + L"-" + digits.substr(4, 2) + L"-" + digits.substr(6, 2);
}

bool processCommandLine(int argc, const char* const* argv, applicationInterface* app, practiceHandOver& handOver)
{
    std::vector<std::string> words;
    for (int k = 1; k < argc; ++k)
        words.emplace_back(argv[k] ? argv[k] : "");
    if (words.empty() || !isPracticeSystemKeyword(words[0]))
        return false;
    return importPatientFromCommandLine(words, app, handOver);
}

bool importPatientFromCommandLine(const std::vector<std::string>& words, applicationInterface* app,
                                  practiceHandOver& handOver)
{
    if (words.size() == 1)
    {
        handOver.menuFlag = 0;
        handOver.mode = practiceHandOver::WITHOUT_PATIENT;
        return true;
    }
    if (words.size() < IMPORT_WORDS || !app)
        return false;

    std::string dataFolder, programFolder;
    app->getZelvarFolderData(dataFolder);
    getProgramFolder(programFolder);
    myDB database;
    if (!database.init(RIR::SYSTEM::joinPath(programFolder, "db.so")) ||
        !openWithFixedEntries(database, RIR::SYSTEM::joinPath(dataFolder, "db.dat")))
        return false;

    const std::wstring patientId = widenPracticeText(words[1]);
    if (!database->loadPatient(patientId))
        return false;
    const bool newPatient = database->record.id.empty();

    dbRecord patient;
    patient.id = patientId;
    patient.name = widenPracticeText(words[2]);
    patient.secondName = widenPracticeText(words[3]);
    patient.birthDate = practiceBirthDate(words[4]);

    handOver.menuFlag = 0;
    handOver.surgeryId = SURGERY_ID;
    handOver.doctorId = DOCTOR_ID;
    handOver.patientId = patientId;
    handOver.patient = patient;
    handOver.mode = practiceHandOver::WITH_PATIENT;
    handOver.upperModelFile = words[5];
    handOver.lowerModelFile = words[6];

    // A failed insert still opens the case with what was handed over; the link's result is not needed.
    if (newPatient && database->insertPatient(patient))
        database->connectPatient(DOCTOR_ID, patientId);
    return true;
}
