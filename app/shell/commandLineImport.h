// The practice system's hand-over at start-up: a practice system starts the program with the words
//   VARNOLIX <patient id> <name> <second name> <birth date yyyymmdd> <upper model> <lower model>
// (the keyword in any case). The patient is made sure of in the patient database, under the fixed
// doctor D-001 of the fixed surgery S-001, and what was handed over goes to the main window's
// integration mode, which opens the patient's case.
//
// The database is the plug-in "db.so" of the program folder, loaded for the import alone; the words
// reach it only as values of its interface's calls. Every failure is silent and leaves the hand-over
// as it was, so the program starts normally.
#pragma once

#include "common/case/dbInterface.h"

#include <string>
#include <vector>

class applicationInterface;

// What a practice system handed over, kept by the main window's integration mode.
struct practiceHandOver
{
    static constexpr int NOT_SET = 0x7FFFFFFF;
    // The mode: a patient was handed over, or the integration runs without one.
    static constexpr int WITH_PATIENT = 0;
    static constexpr int WITHOUT_PATIENT = 2;

    // 0: the menu items the practice system takes over are hidden.
    int menuFlag = NOT_SET;
    int mode = NOT_SET;
    std::wstring surgeryId;
    std::wstring doctorId;
    std::wstring patientId;
    RIR::THIRD_PARTY::DB::dbRecord patient;
    // As the practice system wrote them.
    std::string upperModelFile;
    std::string lowerModelFile;
};

// Whether word is the practice system's keyword, ASCII letters compared without regard to case.
bool isPracticeSystemKeyword(const std::string& word);

// A practice system's text as wide text: UTF-8 when it is exactly that, otherwise one character per
// byte of the same value (0xE9 is U+00E9).
std::wstring widenPracticeText(const std::string& text);

// The word's eight digits yyyymmdd as "yyyy-mm-dd"; empty for any other word.
std::wstring practiceBirthDate(const std::string& word);

// The start routine's call with the program's own arguments (argv[0] the program). Words whose first
// is not the keyword are left alone. The keyword alone: the integration mode without a patient. The
// keyword with its six values: the import. A shorter list imports nothing. False when the hand-over
// was left as it was.
bool processCommandLine(int argc, const char* const* argv, applicationInterface* app, practiceHandOver& handOver);

// words[0] is the keyword. The database file is db.dat of the application's data folder. A new
// patient is inserted and connected to D-001; a known one is left as the database has it. The
// hand-over is filled once the patient could be loaded, even when the insert then fails. False when
// the hand-over was left as it was.
bool importPatientFromCommandLine(const std::vector<std::string>& words, applicationInterface* app,
                                  practiceHandOver& handOver);
