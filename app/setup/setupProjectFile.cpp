#include "app/setup/setupProjectFile.h"

#include "common/case/workSheet.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/textEncoding.h"

using RIR::IO::XML::xmlDeclaration;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

namespace SETUP_PROJECT
{

const char* const ROOT_NAME = "VIRTUAL_SETUP_PROJECT";
const char* const ARCH_NAMES[ARCHES] = {"UPPER", "LOWER"};
const char* const FILTER_DESCRIPTION = "Virtual Setup File Format (*.vsProj)";
const char* const EXTENSION = "vsProj";

namespace
{

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

const char* const ID_NAMES[caseIds::COUNT] = {"SID", "DID", "PID", "CID"};

bool fill(xmlDocument& document, const workSheet* sheet, workingSetups& setups)
{
    xmlDeclaration("1.0", "", "").connect(&document, true);
    xmlElement* root = xmlElement(ROOT_NAME).connect(&document, true);
    if (!root)
        return false;
    const caseIds ids = idsOf(sheet);
    for (unsigned k = 0; k < caseIds::COUNT; ++k)
        root->setAttribute(ID_NAMES[k], utf8(ids.ids[k]));
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        xmlElement* element = xmlElement(ARCH_NAMES[arch]).connect(root, true);
        if (!element || !setups[arch].saveToXML(element, nullptr))
            return false;
    }
    return true;
}

} // namespace

caseIds idsOf(const workSheet* sheet)
{
    caseIds ids;
    for (bool& known : ids.known)
        known = true;
    if (!sheet)
        return ids;
    ids.ids[0] = sheet->getSID();
    ids.ids[1] = sheet->getDID();
    ids.ids[2] = sheet->getPID();
    ids.ids[3] = sheet->getCID();
    return ids;
}

bool isSameCase(const caseIds& named, const caseIds& ids)
{
    // The case and its patient; the surgery and doctor are only the way the patient was reached.
    for (unsigned k : {caseIds::PATIENT, caseIds::CASE})
        if (named.known[k] && ids.known[k] && !named.ids[k].empty() && !ids.ids[k].empty() &&
            named.ids[k] != ids.ids[k])
            return false;
    return true;
}

std::string suggestedName(const workSheet* sheet)
{
    if (!sheet)
        return std::string(" .") + EXTENSION;
    return utf8(sheet->getPatientFirstName()) + " " + utf8(sheet->getPatientSecondName()) + "." + EXTENSION;
}

std::string write(const workSheet* sheet, workingSetups& setups)
{
    xmlDocument document;
    return fill(document, sheet, setups) ? std::string(document.writeTo()) : std::string();
}

bool writeToFile(const std::string& path, const workSheet* sheet, workingSetups& setups)
{
    xmlDocument document;
    return fill(document, sheet, setups) && document.writeToFile(path);
}

namespace
{

bool readDocument(const xmlDocument& document, workingSetups& setups)
{
    const xmlElement* root = polylineDescriptor::childElement(document, ROOT_NAME);
    const xmlElement* arches[ARCHES] = {nullptr, nullptr};
    for (unsigned arch = 0; arch < ARCHES && root; ++arch)
        arches[arch] = polylineDescriptor::childElement(*root, ARCH_NAMES[arch]);
    if (!root || !arches[0] || !arches[1])
        return false;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        setups[arch].openFromXML(arches[arch]);
    return true;
}

} // namespace

bool projectDocument::namedCase(caseIds& named) const
{
    const xmlElement* root = polylineDescriptor::childElement(document, ROOT_NAME);
    if (!root)
        return false;
    named = caseIds();
    for (unsigned k = 0; k < caseIds::COUNT; ++k)
        if ((named.known[k] = root->isAttribute(ID_NAMES[k])))
            RIR::GUI::convertUtf8ToUnicode(root->getAttributeValue(ID_NAMES[k]), named.ids[k]);
    return true;
}

bool projectDocument::readSetups(workingSetups& setups) const
{
    return readDocument(document, setups);
}

bool read(const std::string& text, workingSetups& setups)
{
    projectDocument project;
    return project.readFrom(text) && project.readSetups(setups);
}

bool readFromFile(const std::string& path, workingSetups& setups)
{
    projectDocument project;
    return project.readFromFile(path) && project.readSetups(setups);
}

} // namespace SETUP_PROJECT
