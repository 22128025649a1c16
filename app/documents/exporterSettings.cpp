#include "app/documents/exporterSettings.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"

#include <locale>
#include <sstream>

using RIR::IO::XML::xmlComment;
using RIR::IO::XML::xmlDeclaration;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

namespace
{

const char* const ROOT = "settings";
const char* const COMPANY = "companyInformation";
const char* const LOGO = "logoInformation";
const char* const LOGO_FILENAME = "LogoFilename";
const char* const VALUE = "value";
const char* const DEFAULT_LOGO = "logo.png";

// The company fields, in the order they are written, with their defaults.
struct companyKey
{
    const char* name;
    std::wstring exporterSettings::*field;
    const wchar_t* fallback;
};
const companyKey COMPANY_KEYS[] = {
    {"CompanyName", &exporterSettings::CompanyName, L"Company Name"},
    {"CompanyAddress1", &exporterSettings::CompanyAddress1, L"Company Address1"},
    {"CompanyAddress2", &exporterSettings::CompanyAddress2, L"Company Address2"},
    {"CompanyTel", &exporterSettings::CompanyTel, L"+00 0000-000000"},
    {"CompanyFax", &exporterSettings::CompanyFax, L"+00 0000-000000"},
    {"CompanyWeb", &exporterSettings::CompanyWeb, L"http://www.example.com"},
    {"CompanyMail", &exporterSettings::CompanyMail, L"info@example.com"},
};

} // namespace

std::wstring reportNumberText(float value, int precision)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    return out.str();
}

std::wstring reportToothText(const reportRow& row, unsigned r, unsigned k, int precision)
{
    const reportToothCell& cell = row.teeth[r];
    if (!cell.present)
        return std::wstring();
    if (cell.extracted)
        return L"-";
    if (k <= 3)
        return reportNumberText(cell.rotation[k - 1], precision);
    if (k <= 6)
        return reportNumberText(cell.translation[k - 4], precision);
    if (!(cell.ipr > 0))
        return std::wstring();
    if (r + 1 >= reportRow::TOOTH_COUNT)
        return reportNumberText(cell.ipr, 4);
    return L"(" + std::to_wstring(row.teeth[r + 1].crownNumber) + L") " + reportNumberText(cell.ipr, 4);
}

exporterSettings::exporterSettings() = default;

bool exporterSettings::readFromXmlFile(const std::string& path)
{
    for (const companyKey& k : COMPANY_KEYS)
        this->*k.field = k.fallback;
    LogoFilename = DEFAULT_LOGO;
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = findChildElement(doc, ROOT);
    if (!root)
        return false;
    if (const xmlElement* company = findChildElement(*root, COMPANY))
        for (const companyKey& k : COMPANY_KEYS)
            if (const xmlElement* e = findChildElement(*company, k.name))
                this->*k.field = e->getAttributeValueW(VALUE);
    if (const xmlElement* logo = findChildElement(*root, LOGO))
        if (const xmlElement* e = findChildElement(*logo, LOGO_FILENAME))
            LogoFilename = e->getAttributeValue(VALUE);
    return true;
}

bool exporterSettings::writeToXmlFile(const std::string& path) const
{
    xmlDocument doc;
    // The declaration opens the file: XML allows nothing before it, a comment neither.
    xmlDeclaration("1.0", "", "").connect(&doc, true);
    xmlComment("Virtual Setup Exporter Settings").connect(&doc, true);
    xmlElement* root = xmlElement(ROOT).connect(&doc, true);
    xmlElement* company = root ? xmlElement(COMPANY).connect(root, true) : nullptr;
    xmlElement* logo = root ? xmlElement(LOGO).connect(root, true) : nullptr;
    if (!company || !logo)
        return false;
    for (const companyKey& k : COMPANY_KEYS)
    {
        xmlElement e(k.name);
        e.setAttribute(VALUE, this->*k.field);
        e.connect(company, true);
    }
    xmlElement e(LOGO_FILENAME);
    e.setAttribute(VALUE, LogoFilename);
    e.connect(logo, true);
    return doc.writeToFile(path);
}
