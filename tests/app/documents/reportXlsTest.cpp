// The set-up report as an XLS workbook, filled into the installed template and read back by an outside
// reader (python3-xlrd with formats).
#include "app/documents/reportXls.h"
#include "engine/system/textEncoding.h"
#include "tests/app/documents/reportPdfFixture.h"
#include "tests/support/damagedWorkbooks.h"
#include "tests/support/tempFolder.h"
#include "tests/support/workbookCells.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace
{

using namespace report_test;
using roveze_test::readWorkbookCells;
using roveze_test::tempFolder;
using roveze_test::workbookCell;

const std::string templatePath = ROVEZE_SOURCE_DIR "/resources/exporter/template.xls";

// Two upper layers and one lower: the first with a turned tooth and its reduction towards the next, an
// extracted tooth and a position without a tooth, and a reduction after the last tooth index.
exporterSettings threeLayerRecord()
{
    exporterSettings record = companyRecord();
    for (const wchar_t* caption : {L"Upper - one", L"Upper - two", L"Lower - one"})
        record.rows.push_back(numberedRow(caption));
    reportRow& first = record.rows[0];
    first.teeth[0].rotation = {12.34567f, -0.5f, 0.0f};
    first.teeth[0].translation = {1.0f, 2.25f, 0.125f};
    first.teeth[0].ipr = 0.25f;
    first.teeth[1].extracted = 1;
    first.teeth[2].present = 0;
    first.teeth[15].ipr = 0.3f;
    return record;
}

TEST(reportXls, threeLayersGiveThreeBlocksInTheTemplatesFormats)
{
    tempFolder dir;
    const std::string file = dir.file("report.xls");
    const std::string templateBytes = roveze_test::readBytes(templatePath);
    ASSERT_TRUE(writeReportXls(threeLayerRecord(), templatePath, file));
    EXPECT_EQ(roveze_test::readBytes(templatePath), templateBytes);

    const auto model = readWorkbookCells(templatePath);
    const auto book = readWorkbookCells(file);
    ASSERT_TRUE(model.read) << model.output;
    ASSERT_TRUE(book.read) << book.output;
    ASSERT_EQ(book.sheetNames.size(), 1u);
    EXPECT_EQ(book.sheetNames[0], "Set-up report");
    EXPECT_EQ(book.valueAt(0, 0, 7), "Set-up report");
    EXPECT_EQ(book.valueAt(0, 3, 7), "Müller Lab");
    EXPECT_EQ(book.valueAt(0, 9, 7), "lab@example.org");
    EXPECT_EQ(book.valueAt(0, 11, 0), "Surgery: Smile");
    EXPECT_EQ(book.valueAt(0, 15, 0), "Case  ID:: C-00042");

    const int format = model.at(0, 19, 0)->format;
    const char* captions[3] = {"Upper - one", "Upper - two", "Lower - one"};
    for (int b = 0; b < 3; ++b)
    {
        const int base = 16 + 22 * b;
        const workbookCell* caption = book.at(0, base + 3, 0);
        ASSERT_NE(caption, nullptr) << b;
        EXPECT_EQ(caption->value, captions[b]);
        EXPECT_EQ(caption->format, format);
        for (int k = 0; k < 8; ++k)
        {
            const workbookCell* title = book.at(0, base + 5, k);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->kind, "text");
            EXPECT_EQ(title->format, model.at(0, 21, 0)->format);
        }
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < 8; ++k)
            {
                const workbookCell* cell = book.at(0, base + 6 + r, k);
                ASSERT_NE(cell, nullptr) << b << " " << r << " " << k;
                EXPECT_EQ(cell->kind, k == 0 ? "number" : "text") << b << " " << r << " " << k;
                EXPECT_EQ(cell->format, model.at(0, 22, k)->format) << b << " " << r << " " << k;
                if (k == 0)
                {
                    EXPECT_EQ(cell->value, std::to_string(11 + r) + ".0");
                }
            }
        EXPECT_EQ(book.at(0, base + 6, 3)->numberFormat, "0.00");
    }
    EXPECT_EQ(book.at(0, 63, 0)->value, "Lower - one");
    EXPECT_EQ(book.at(0, 85, 0), nullptr);

    struct textCase
    {
        int row, column;
        const char* text;
    };
    const textCase texts[] = {
        {22, 1, "12.3"}, {22, 2, "-0.5"}, {22, 3, "0"},         {22, 4, "1"},    {22, 5, "2.25"},
        {22, 6, "0.125"}, {22, 7, "(12) 0.25"}, {23, 1, "-"}, {23, 7, "-"},    {24, 1, ""},
        {24, 7, ""},     {37, 7, "0.3"},  {45, 1, "0"},         {45, 7, ""},
    };
    for (const textCase& t : texts)
        EXPECT_EQ(book.valueAt(0, t.row, t.column), t.text) << t.row << "," << t.column;
}

TEST(reportXls, patientAndDoctorNamesInAnyScriptReadBackAsTyped)
{
    const char* names[] = {"Żółć Łąka", "Ελληνικά", "Кириллица", "Řehoř Čížková", "Işıl Güğüş", "😀 Ann"};
    for (const char* name : names)
    {
        tempFolder dir;
        std::wstring wide;
        RIR::GUI::convertUtf8ToUnicode(name, wide);
        exporterSettings record = companyRecord();
        record.title = wide;
        record.caseFields[1].second = wide;
        record.caseFields[3].second = wide + L" Jr";
        record.rows.push_back(numberedRow(wide));
        const std::string file = dir.file("names.xls");
        ASSERT_TRUE(writeReportXls(record, templatePath, file));
        const auto book = readWorkbookCells(file);
        ASSERT_TRUE(book.read) << book.output;
        ASSERT_EQ(book.sheetNames.size(), 1u);
        EXPECT_EQ(book.sheetNames[0], name);
        EXPECT_EQ(book.valueAt(0, 12, 0), std::string("Doctor: ") + name);
        EXPECT_EQ(book.valueAt(0, 14, 0), std::string("Patient: ") + name + " Jr");
        EXPECT_EQ(book.valueAt(0, 19, 0), name);
    }
}

TEST(reportXls, aTemplateThatCannotBeUsedWritesNothing)
{
    enum class made
    {
        file,
        none,
        folder,
        readOnly
    };
    struct templateCase
    {
        const char* what;
        std::string bytes;
        made how;
    };
    const std::string good = roveze_test::readBytes(templatePath);
    std::vector<templateCase> templates = {{"no template", "", made::none}, {"a folder as template", "", made::folder}};
    // The superuser may write any file, so a read-only template shows only under another user.
    if (geteuid() != 0)
        templates.push_back({"a read-only template", good, made::readOnly});
    const std::vector<roveze_test::damagedWorkbook> damaged = roveze_test::damagedWorkbooks(good);
    ASSERT_FALSE(damaged.empty());
    for (const auto& d : damaged)
        templates.push_back({d.what, d.bytes, made::file});
    for (const templateCase& t : templates)
    {
        SCOPED_TRACE(t.what);
        tempFolder dir;
        const std::string input = dir.file("template.xls");
        if (t.how == made::folder)
            std::filesystem::create_directory(input);
        if (t.how == made::file || t.how == made::readOnly)
        {
            ASSERT_TRUE(roveze_test::writeBytes(input, t.bytes));
        }
        if (t.how == made::readOnly)
            std::filesystem::permissions(input, std::filesystem::perms::owner_read);
        const std::string earlier = dir.file("report.xls");
        ASSERT_TRUE(roveze_test::writeBytes(earlier, "earlier report"));
        EXPECT_FALSE(writeReportXls(threeLayerRecord(), input, earlier));
        EXPECT_EQ(roveze_test::readBytes(earlier), "earlier report");
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files += entry.path().filename() != "report.xls" && entry.path().filename() != "template.xls";
        EXPECT_EQ(files, 0u);
    }
}

TEST(reportXls, aFileThatCannotBeWrittenFails)
{
    tempFolder dir;
    EXPECT_FALSE(writeReportXls(threeLayerRecord(), templatePath, dir.file("missing/report.xls")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

} // namespace
