// The set-up project file (".vsProj"): both arches' working set-ups kept outside the case, under a root
// that names the case's surgery, doctor, patient and case ids; the step opens only a project of its case.
#pragma once

#include "app/setup/virtualSetupDescriptor.h"
#include "engine/io/xmlDocument.h"

#include <array>
#include <string>

class workSheet;

namespace SETUP_PROJECT
{

constexpr unsigned ARCHES = 2;
using workingSetups = std::array<virtualSetupDescriptor, ARCHES>;

extern const char* const ROOT_NAME;
extern const char* const ARCH_NAMES[ARCHES];
extern const char* const FILTER_DESCRIPTION;
extern const char* const EXTENSION;

// The name offered when saving: the patient's first name, a blank, the second name, ".vsProj" (UTF-8).
std::string suggestedName(const workSheet* sheet);
// The document's text: the declaration, the root with the case's ids (empty without a case), "UPPER"
// and "LOWER" each holding its arch's set-up.
std::string write(const workSheet* sheet, workingSetups& setups);
// Writes the document to path (the old file stays when the write fails); whether it was written.
bool writeToFile(const std::string& path, const workSheet* sheet, workingSetups& setups);
// The surgery, doctor, patient and case ids a project's root names; an id the root does not carry is
// not known and names nothing.
struct caseIds
{
    static constexpr unsigned COUNT = 4;
    // Positions in ids.
    enum ID : unsigned
    {
        SURGERY = 0,
        DOCTOR = 1,
        PATIENT = 2,
        CASE = 3,
    };
    std::wstring ids[COUNT];
    bool known[COUNT] = {false, false, false, false};
};
// The ids of the open case (all known; empty without a case).
caseIds idsOf(const workSheet* sheet);
// Whether a project naming named belongs to the case with ids: its case id and its patient id, where both
// sides name one, are the case's. The surgery and the doctor are not compared: the same case is reached
// through whichever surgery and doctor its patient is listed under, and opened without a patient chosen
// it has no ids of them.
bool isSameCase(const caseIds& named, const caseIds& ids);

// A project file parsed once: the case it names, then the set-ups it holds.
class projectDocument
{
public:
    bool readFrom(const std::string& text) { return document.readFrom(text); }
    bool readFromFile(const std::string& path) { return document.readFromFile(path); }
    // The ids of the root; false for a document without the root.
    bool namedCase(caseIds& named) const;
    // As read below.
    bool readSetups(workingSetups& setups) const;

private:
    RIR::IO::XML::xmlDocument document;
};

// Reads a project: a document that does not parse or lacks the root, "UPPER" or "LOWER" is refused and
// leaves the set-ups untouched; otherwise each arch reads its element (an element without a set-up
// gives an empty one). The ids are not compared here: the step compares them before it reads.
bool read(const std::string& text, workingSetups& setups);
bool readFromFile(const std::string& path, workingSetups& setups);

} // namespace SETUP_PROJECT
