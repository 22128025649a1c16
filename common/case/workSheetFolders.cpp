// The case folders under the cases root, case names and the case info files.
#include "common/case/workSheet.h"

#include "common/frame/applicationInterface.h"
#include "engine/io/safeFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"

#include <cctype>

using namespace RIR::IO::XML;

namespace
{

const char* const CASE_FILE = "case.xml";
const std::size_t CASE_FILE_LENGTH = 8;

// The attributes of the "CASE" element: case id, surgery, doctor, patient, address, city, country, sex,
// chart number and date of birth.
const char* const infoAttributes[] = {"ID",           "SURGERY",         "DOCTOR",      "PATIENT",      "PATIENT_ADDRESS",
                                      "PATIENT_CITY", "PATIENT_COUNTRY", "PATIENT_SEX", "CHART_NUMBER", "DATE_BORN"};

std::string narrow(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

bool endsWithCaseFile(const std::string& relative)
{
    if (relative.size() < CASE_FILE_LENGTH)
        return false;
    for (std::size_t i = 0; i < CASE_FILE_LENGTH; ++i)
        if (std::toupper(static_cast<unsigned char>(relative[relative.size() - CASE_FILE_LENGTH + i])) !=
            std::toupper(static_cast<unsigned char>(CASE_FILE[i])))
            return false;
    return true;
}

// A case id that names exactly one folder inside root.
bool isPlainFolderName(const std::string& root, const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           RIR::SYSTEM::isConfinedName(root, name);
}

} // namespace

std::string workSheet::casesRoot() const
{
    std::string data, cases;
    if (application && application->settings)
    {
        application->settings->getZelvarFolderData(data);
        application->settings->getOrthoFolderData(cases);
    }
    return data + "//" + cases + "//";
}

std::string workSheet::buildOrthoCasePathFilenameFrom(const std::string& relative) const
{
    return casesRoot() + relative;
}

std::string workSheet::getOrthoCaseFolderFrom(const std::string& relative) const
{
    if (!application)
        return std::string();
    if (useCaseFolderAsAppPath())
    {
        std::string folder;
        RIR::SYSTEM::getApplicationPath(folder);
        return folder;
    }
    std::string folder = casesRoot();
    if (endsWithCaseFile(relative))
        folder += relative.substr(0, relative.size() - CASE_FILE_LENGTH);
    return folder;
}

bool workSheet::generateNewOrthoCasePathFilename(std::string& full, std::string& relative) const
{
    const std::string root = casesRoot();
    const std::string id = narrow(cid);
    std::string folder;
    if (!id.empty() && isPlainFolderName(root, id))
    {
        std::string candidate = root + id;
        if (!RIR::SYSTEM::folderExists(candidate) &&
            RIR::PLATFORM::createFolder(candidate) == RIR::PLATFORM::createResult::created)
            folder = candidate;
    }
    if (folder.empty() && !RIR::SYSTEM::getUniqueFoldername(folder, root, "CASE_", true, true, true))
        return false;
    full = folder + "//" + CASE_FILE;
    relative = full.substr(root.size());
    return true;
}

std::wstring workSheet::buildCaseNameFromId(int number)
{
    const wchar_t* prefix = number <= 9      ? L"C-0000"
                            : number < 100   ? L"C-000"
                            : number < 1000  ? L"C-00"
                            : number < 10000 ? L"C-0"
                                             : L"C-";
    return prefix + std::to_wstring(number);
}

void workSheet::buildCaseNameFromId()
{
    cid = buildCaseNameFromId(int(caseCounter));
}

bool workSheet::saveInfoToXMLFile(const std::string& path) const
{
    const std::wstring* texts[] = {&cid,         &surgeryName,    &doctorName, &patientName, &patientAddress,
                                   &patientCity, &patientCountry, &sex,        &chartNumber, &dateBorn};
    xmlDocument document;
    std::string caption;
    if (application)
        caption = narrow(application->getCaption());
    // The declaration comes first: a comment before it is not well-formed XML (readers take either).
    xmlDeclaration("1.0", "", "").connect(&document, true);
    xmlComment(caption + " - Case").connect(&document, true);
    xmlElement element("CASE");
    for (std::size_t i = 0; i < 10; ++i)
        element.setAttribute(infoAttributes[i], *texts[i]);
    element.connect(&document, true);
    return document.writeToFile(path);
}

bool workSheet::openInfoFromXMLFile(const std::string& path)
{
    xmlDocument document;
    if (!document.readFromFile(path))
        return false;
    const xmlElement* found = nullptr;
    for (int i = 0; i < document.getSlavesCount() && !found; ++i)
    {
        const xmlNode* node = document.getChildNode(i);
        if (node && node->getType() == XML_ELEMENT && node->getValue() == "CASE")
            found = static_cast<const xmlElement*>(node);
    }
    if (!found)
        return false;
    std::wstring* texts[] = {&cid,         &surgeryName,    &doctorName, &patientName, &patientAddress,
                             &patientCity, &patientCountry, &sex,        &chartNumber, &dateBorn};
    for (std::size_t i = 0; i < 10; ++i)
        *texts[i] = found->getAttributeValueW(infoAttributes[i]);
    return true;
}

bool workSheet::saveInfoToTextFile(const std::string& path) const
{
    auto text = [this](unsigned id) { return application ? application->getTranslation(id) : std::wstring(); };
    const std::wstring patient = text(201) + L" ";
    const std::wstring lines[] = {
        text(202) + L" ID: " + cid,
        std::wstring(),
        text(199) + L": " + surgeryName,
        text(200) + L": " + doctorName,
        text(201) + L": " + patientName,
        text(236) + L": " + chartNumber,
        patient + text(213) + L": " + patientAddress,
        patient + text(214) + L": " + patientCity,
        patient + text(215) + L": " + patientCountry,
        patient + text(229) + L": " + sex,
    };
    std::string content;
    for (const std::wstring& line : lines)
        content += narrow(line) + '\n';
    return RIR::IO::saveFileSafely(path, content.data(), content.size());
}
