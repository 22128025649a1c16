#include "app/documents/reportPdf.h"
#include "tests/app/documents/reportPdfFixture.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <sstream>

namespace
{

using namespace report_test;
using roveze_test::commandOutput;

// The pages of a report as pictures in the artefacts folder (artefacts/<name>-<page>.png).
void keepPages(const std::string& file, const std::string& name)
{
    std::filesystem::create_directories("artefacts");
    commandOutput("pdftoppm -png -r 60 '" + file + "' artefacts/" + name);
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(reportPdf, twoLayersPerArchGiveFourPagesInOrderEachWithHeaderCaseBoxAndFooter)
{
    roveze_test::tempFolder dir;
    exporterSettings record = companyRecord();
    for (const wchar_t* caption : {L"Upper - one", L"Upper - two", L"Lower - one", L"Lower - two"})
        record.rows.push_back(numberedRow(caption));
    const std::string file = dir.file("report.pdf");
    ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
    keepPages(file, "reportPdf_fourPages");

    EXPECT_EQ(pageCount(file), 4);
    bool checked = false;
    const std::string check = commandOutput("qpdf --check '" + file + "'", &checked);
    EXPECT_TRUE(checked) << check;
    const char* captions[4] = {"Upper - one", "Upper - two", "Lower - one", "Lower - two"};
    for (unsigned page = 1; page <= 4; ++page)
    {
        const std::string text = pageText(file, page);
        EXPECT_NE(text.find(captions[page - 1]), std::string::npos) << page;
        EXPECT_EQ(countOf(text, "Müller Lab"), 2u) << page << text;
        EXPECT_NE(text.find("Set-up report"), std::string::npos) << page;
        EXPECT_NE(text.find("Patient: Ann Müller"), std::string::npos) << page;
        EXPECT_NE(text.find("ID:: C-00042"), std::string::npos) << page << text;
        EXPECT_NE(text.find("Hauptstraße 1"), std::string::npos) << page;
    }
}

TEST(reportPdf, theTableShowsCrownNumbersValuesReductionsAndExtractedTeeth)
{
    roveze_test::tempFolder dir;
    exporterSettings record = companyRecord();
    reportRow row = numberedRow(L"Upper - one");
    row.teeth[0].rotation = {12.34567f, 0.0f, -3.0f};
    row.teeth[0].translation = {0.125f, 1000.5f, 2.0f};
    row.teeth[0].ipr = 0.25f;
    row.teeth[2].extracted = 1;
    row.teeth[2].rotation[0] = 5.0f;
    row.teeth[2].ipr = 0.5f;
    row.teeth[4].present = 0;
    row.teeth[4].ipr = 0.75f;
    row.teeth[15].ipr = 0.3f;
    record.rows.push_back(row);
    const std::string file = dir.file("table.pdf");
    ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
    keepPages(file, "reportPdf_table");
    const std::string text = pageText(file, 1);

    std::istringstream first(lineStartingWith(text, "11"));
    std::vector<std::string> words;
    for (std::string w; first >> w;)
        words.push_back(w);
    const std::vector<std::string> expected = {"11", "12.35", "0", "-3", "0.125", "1000", "2", "(12)", "0.25"};
    EXPECT_EQ(words, expected) << text;
    std::istringstream extracted(lineStartingWith(text, "13"));
    words.clear();
    for (std::string w; extracted >> w;)
        words.push_back(w);
    EXPECT_EQ(words, std::vector<std::string>({"13", "-", "-", "-", "-", "-", "-", "-"})) << text;
    // A tooth that is not there prints its crown number alone; the last one its reduction alone.
    EXPECT_EQ(lineStartingWith(text, "15").find_first_not_of(' ', lineStartingWith(text, "15").find("15") + 2),
              std::string::npos);
    std::istringstream last(lineStartingWith(text, "26"));
    words.clear();
    for (std::string w; last >> w;)
        words.push_back(w);
    EXPECT_EQ(words, std::vector<std::string>({"26", "0", "0", "0", "0", "0", "0", "0.3"})) << text;
}

TEST(reportPdf, bothFontsAreDejaVuSansEmbeddedAndLatinOneTextsPrintAsWritten)
{
    roveze_test::tempFolder dir;
    exporterSettings record = companyRecord();
    record.rows.push_back(numberedRow(L"Ünter - ß"));
    const std::string file = dir.file("fonts.pdf");
    ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
    const std::string fonts = commandOutput("pdffonts '" + file + "'");
    for (const char* name : {"DejaVuSans,Book ", "DejaVuSans-Bold,Bold "})
    {
        const std::size_t at = fonts.find(name);
        ASSERT_NE(at, std::string::npos) << fonts;
        std::istringstream line(fonts.substr(at, fonts.find('\n', at) - at));
        std::vector<std::string> words;
        for (std::string w; line >> w;)
            words.push_back(w);
        // name, "CID TrueType", encoding, embedded, subset, with a Unicode map
        EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.begin() + 7),
                  std::vector<std::string>({"CID", "TrueType", "Identity-H", "yes", "yes", "yes"}))
            << fonts;
    }
    const std::string text = pageText(file, 1);
    EXPECT_NE(text.find("Ünter - ß"), std::string::npos) << text;
    EXPECT_NE(text.find("Zürich"), std::string::npos) << text;
}

TEST(reportPdf, patientAndDoctorNamesInAnyScriptPrintAsTyped)
{
    // Polish, Greek, Cyrillic, Czech, Turkish, and a name whose low bytes were "/" and a control character.
    const wchar_t* names[] = {L"Żółć Łąka", L"Ελληνικά", L"Кириллица", L"Řehoř Čížková", L"Işıl Güğüş", L"\u012fa\u0101"};
    for (const wchar_t* name : names)
    {
        roveze_test::tempFolder dir;
        exporterSettings record = companyRecord();
        record.caseFields[1].second = name;
        record.caseFields[3].second = std::wstring(name) + L" Jr";
        record.rows.push_back(numberedRow(L"Upper - one"));
        const std::string file = dir.file("names.pdf");
        ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
        const std::string typed = reportText(name);
        const std::string text = pageText(file, 1);
        EXPECT_NE(text.find("Doctor: " + typed + "\n"), std::string::npos) << typed << "\n" << text;
        EXPECT_NE(text.find("Patient: " + typed + " Jr\n"), std::string::npos) << typed << "\n" << text;
    }
    EXPECT_EQ(reportText(L"\u017b\u00f3\u0142\u0107"), "\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87");
    EXPECT_EQ(reportNumber(12.34567f), "12.35");
    EXPECT_EQ(reportNumber(0.0f), "0");
    EXPECT_EQ(reportNumber(-0.5f), "-0.5");
}

TEST(reportPdf, aMissingOrDamagedFontFileWritesNothingAndKeepsTheEarlierReport)
{
    roveze_test::tempFolder dir;
    const std::string font = dir.file("font.ttf");
    const std::string regular = systemReportFonts().regular;
    const std::string bytes = roveze_test::readBytes(regular);
    ASSERT_GT(bytes.size(), 5000u) << regular;
    struct fontCase
    {
        const char* what;
        std::string content;
        bool exists;
    };
    const fontCase cases[] = {{"missing", "", false},
                              {"not a font", "not a font at all", true},
                              {"cut after its directory", bytes.substr(0, 5000), true},
                              {"empty", "", true}};
    for (const fontCase& c : cases)
    {
        std::filesystem::remove(font);
        if (c.exists)
            std::ofstream(font, std::ios::binary) << c.content;
        EXPECT_EQ(missingFontFile({regular, font}), c.exists ? "" : font) << c.what;
        const std::string file = dir.file("report.pdf");
        std::ofstream(file) << "earlier report";
        exporterSettings record = companyRecord();
        record.rows.push_back(numberedRow(L"Upper - one"));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(writeReportPdf(dir.path(), record, file, {regular, font})) << c.what;
        EXPECT_FALSE(writeReportPdf(dir.path(), record, file, {font, regular})) << c.what;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(roveze_test::readBytes(file), "earlier report") << c.what;
    }
    EXPECT_EQ(missingFontFile(systemReportFonts()), "");
}

// "ERROR: error_no=", four upper-case hexadecimal digits, ", detail_no=", a decimal number, a line end.
bool isErrorLine(const std::string& text)
{
    const std::string head = "ERROR: error_no=", middle = ", detail_no=";
    if (text.rfind(head, 0) != 0 || text.size() < head.size() + 4 + middle.size() + 2 || text.back() != '\n')
        return false;
    for (std::size_t i = head.size(); i < head.size() + 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || std::islower(static_cast<unsigned char>(text[i])))
            return false;
    const std::size_t digits = head.size() + 4 + middle.size();
    if (text.compare(head.size() + 4, middle.size(), middle) != 0)
        return false;
    for (std::size_t i = digits; i + 1 < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

struct logoCase
{
    const char* name;
    // What the logo file holds: a PNG, other bytes, or no file.
    enum { PNG, NOT_PNG, NONE } content;
    std::size_t images;
    bool errorLine;
};

TEST(reportPdf, aLogoThatIsNotAReadablePngDrawsNoImageAndTheReportIsStillWritten)
{
    const logoCase cases[] = {{"logo.png", logoCase::PNG, 1, false},
                              {"logo.png", logoCase::NOT_PNG, 0, true},
                              {"gone.png", logoCase::NONE, 0, true},
                              {"", logoCase::NONE, 0, false},
                              {"../logo.png", logoCase::NONE, 0, false}};
    for (const logoCase& c : cases)
    {
        roveze_test::tempFolder dir;
        const std::string folder = dir.file("exporter");
        std::filesystem::create_directories(folder);
        if (c.content == logoCase::PNG)
        {
            ASSERT_TRUE(roveze_test::writePng(folder + "/" + c.name, 4, 2, std::vector<std::uint8_t>(32, 200)));
        }
        if (c.content == logoCase::NOT_PNG)
            std::ofstream(folder + "/" + c.name) << "not a picture";
        // A picture beside the folder, which a name leaving it must not reach.
        ASSERT_TRUE(roveze_test::writePng(dir.file("logo.png"), 4, 2, std::vector<std::uint8_t>(32, 90)));
        exporterSettings record = companyRecord();
        record.LogoFilename = c.name;
        record.rows.push_back(numberedRow(L"Upper - one"));
        const std::string file = dir.file("logo.pdf");
        testing::internal::CaptureStdout();
        const bool written = writeReportPdf(folder, record, file);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written) << c.name;
        EXPECT_EQ(imageCount(file), c.images) << c.name;
        // One line of the library's error and detail numbers: four hexadecimal digits, then decimal.
        EXPECT_EQ(isErrorLine(printed), c.errorLine) << c.name << printed;
        bool checked = false;
        commandOutput("qpdf --check '" + file + "'", &checked);
        EXPECT_TRUE(checked) << c.name;
    }
}

TEST(reportPdf, aFailedWriteKeepsTheEarlierReportAndARecordWithoutRowsHasNoPages)
{
    roveze_test::tempFolder dir;
    const std::string file = dir.file("report.pdf");
    std::ofstream(file) << "earlier report";
    exporterSettings record = companyRecord();
    record.rows.push_back(numberedRow(L"Upper - one"));
    {
        roveze_test::fileSizeLimit full(64);
        EXPECT_FALSE(writeReportPdf(dir.path(), record, file));
    }
    EXPECT_EQ(roveze_test::readBytes(file), "earlier report");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    record.rows.clear();
    ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
    EXPECT_EQ(pageCount(file), 0);
}

} // namespace
