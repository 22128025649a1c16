#include "app/documents/reportPdf.h"
#include "tests/app/documents/reportPdfFixture.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(reportPdf, bothFontsAreHelveticaInWinAnsiSoLatinOneTextsPrintAsWritten)
{
    roveze_test::tempFolder dir;
    exporterSettings record = companyRecord();
    record.rows.push_back(numberedRow(L"Ünter - ß"));
    const std::string file = dir.file("fonts.pdf");
    ASSERT_TRUE(writeReportPdf(dir.path(), record, file));
    const std::string fonts = commandOutput("pdffonts '" + file + "'");
    for (const char* name : {"Helvetica ", "Helvetica-Bold "})
    {
        const std::size_t at = fonts.find(name);
        ASSERT_NE(at, std::string::npos) << fonts;
        const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
        EXPECT_NE(line.find("WinAnsi"), std::string::npos) << line;
    }
    const std::string text = pageText(file, 1);
    EXPECT_NE(text.find("Ünter - ß"), std::string::npos) << text;
    EXPECT_NE(text.find("Zürich"), std::string::npos) << text;
}

TEST(reportPdf, textsBeyondLatinOnePrintTheirLowByte)
{
    EXPECT_EQ(reportBytes(L"M\u00fcller"), "M\xfcller");
    // U+012F keeps 0x2F ("/"), U+20AC keeps 0xAC.
    EXPECT_EQ(reportBytes(L"a\u012fb\u20ac"), "a/b\xac");
    EXPECT_EQ(reportNumber(12.34567f), "12.35");
    EXPECT_EQ(reportNumber(0.0f), "0");
    EXPECT_EQ(reportNumber(-0.5f), "-0.5");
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
        EXPECT_EQ(printed.rfind("ERROR: error_no=", 0) == 0, c.errorLine) << c.name << printed;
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
