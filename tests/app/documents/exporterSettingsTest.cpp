#include "app/documents/exporterSettings.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using roveze_test::tempFolder;

namespace
{

const std::wstring COMPANY_DEFAULTS[] = {L"Company Name",    L"Company Address1",       L"Company Address2",
                                         L"+00 0000-000000", L"+00 0000-000000",        L"http://www.example.com",
                                         L"info@example.com"};

std::vector<std::wstring> companyFields(const exporterSettings& e)
{
    return {e.CompanyName, e.CompanyAddress1, e.CompanyAddress2, e.CompanyTel,
            e.CompanyFax,  e.CompanyWeb,      e.CompanyMail};
}

// The names and values of the companyInformation elements of a written file, in file order.
std::vector<std::string> writtenCompany(const std::string& path)
{
    std::vector<std::string> out;
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return out;
    const xmlElement* root = findChildElement(doc, "settings");
    const xmlElement* company = root ? findChildElement(*root, "companyInformation") : nullptr;
    for (int i = 0; company && company->getChildNode(i); ++i)
        if (const xmlElement* e = childElementAt(*company, i))
            out.push_back(e->getValue() + "=" + e->getAttributeValue("value"));
    return out;
}

} // namespace

TEST(exporterSettings, startsEmpty)
{
    exporterSettings e;
    EXPECT_TRUE(e.CompanyName.empty());
    EXPECT_TRUE(e.LogoFilename.empty());
    EXPECT_TRUE(e.rows.empty());
    EXPECT_TRUE(e.title.empty());
}

// The file as the start-up and every report treat it: read, then written back whole.
TEST(exporterSettings, readThenRewritten)
{
    tempFolder folder;
    const std::string path = folder.file("settings.xml");
    struct fileCase
    {
        const char* what;
        const char* content; // null: no file
        bool read;
        std::wstring name;
        std::string logo;
    };
    const fileCase cases[] = {
        {"no file", nullptr, false, L"Company Name", "logo.png"},
        {"only CompanyName", "<settings><companyInformation><CompanyName value=\"Dent \xC4\x8Do\"/>"
                             "</companyInformation></settings>",
         true, L"Dent \u010Do", "logo.png"},
        {"another root", "<Settings><companyInformation><CompanyName value=\"X\"/></companyInformation>"
                         "<logoInformation><LogoFilename value=\"x.png\"/></logoInformation></Settings>",
         false, L"Company Name", "logo.png"},
        {"logo", "<settings><logoInformation><LogoFilename value=\"mine.png\"/></logoInformation></settings>", true,
         L"Company Name", "mine.png"},
    };
    for (const fileCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove(path.c_str());
        if (c.content)
        {
            ASSERT_TRUE(roveze_test::writeBytes(path, c.content));
        }
        exporterSettings e;
        e.CompanyTel = L"left from before";
        EXPECT_EQ(e.readFromXmlFile(path), c.read);
        std::vector<std::wstring> expected(std::begin(COMPANY_DEFAULTS), std::end(COMPANY_DEFAULTS));
        expected[0] = c.name;
        EXPECT_EQ(companyFields(e), expected);
        EXPECT_EQ(e.LogoFilename, c.logo);

        ASSERT_TRUE(e.writeToXmlFile(path));
        const std::vector<std::string> written = writtenCompany(path);
        ASSERT_EQ(written.size(), 7u);
        EXPECT_EQ(written[0].substr(0, 12), "CompanyName=");
        EXPECT_EQ(written[6], "CompanyMail=info@example.com");
        exporterSettings again;
        ASSERT_TRUE(again.readFromXmlFile(path));
        EXPECT_EQ(companyFields(again), expected);
        EXPECT_EQ(again.LogoFilename, c.logo);
    }
    exporterSettings e;
    EXPECT_FALSE(e.writeToXmlFile(folder.file("none/settings.xml")));
}
