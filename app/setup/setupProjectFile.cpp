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

bool fill(xmlDocument& document, const workSheet* sheet, workingSetups& setups)
{
    xmlDeclaration("1.0", "", "").connect(&document, true);
    xmlElement* root = xmlElement(ROOT_NAME).connect(&document, true);
    if (!root)
        return false;
    const std::wstring none;
    root->setAttribute("SID", utf8(sheet ? sheet->getSID() : none));
    root->setAttribute("DID", utf8(sheet ? sheet->getDID() : none));
    root->setAttribute("PID", utf8(sheet ? sheet->getPID() : none));
    root->setAttribute("CID", utf8(sheet ? sheet->getCID() : none));
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        xmlElement* element = xmlElement(ARCH_NAMES[arch]).connect(root, true);
        if (!element || !setups[arch].saveToXML(element, nullptr))
            return false;
    }
    return true;
}

} // namespace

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

bool read(const std::string& text, workingSetups& setups)
{
    xmlDocument document;
    return document.readFrom(text) && readDocument(document, setups);
}

bool readFromFile(const std::string& path, workingSetups& setups)
{
    xmlDocument document;
    return document.readFromFile(path) && readDocument(document, setups);
}

} // namespace SETUP_PROJECT
