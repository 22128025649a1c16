// The set-up's XLS report job: the save dialog, the installed template, the answers after the write and
// the job on the set-up's export worker; the workbook is read back by an outside reader (python3-xlrd).
#include "app/setup/gSetup.h"
#include "tests/app/setup/reportExportFixture.h"
#include "tests/support/damagedWorkbooks.h"
#include "tests/support/fakeTools.h"
#include "tests/support/workbookCells.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace report_test;
using RIR::PLATFORM::messageBoxRecord;

const std::string templatePath = ROVEZE_SOURCE_DIR "/resources/exporter/template.xls";

// The report case with the installed template in its exporter folder.
struct xlsExport : reportExport
{
    xlsExport() : reportExport("logo.png")
    {
        std::filesystem::copy_file(templatePath, templateFile());
    }
    std::string templateFile() const { return exporter() + "/template.xls"; }
};

TEST(gwToothToolboxXls, theReportIsWrittenWhereChosenAndYesOpensIt)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    xlsExport e;
    const std::string file = e.out.file("report.xls");
    tools.answer("zenity", file + "\n", 0);
    RIR::PLATFORM::takeRecordedMessageBoxes();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES});

    ASSERT_TRUE(e.toolbox.exportSetupXls(e.upper, e.lower));
    const std::string asked = tools.arguments("zenity");
    EXPECT_NE(asked.find("--filename=Ann Müller.xls\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("--file-filter=Xls File Format (*.xls) | *.xls"), std::string::npos) << asked;
    const auto book = roveze_test::readWorkbookCells(file);
    ASSERT_TRUE(book.read) << book.output;
    ASSERT_EQ(book.sheetNames.size(), 1u);
    EXPECT_EQ(book.sheetNames[0], "T570");
    EXPECT_EQ(book.valueAt(0, 0, 7), "T570");
    EXPECT_EQ(book.valueAt(0, 3, 7), "Lab Zürich");
    EXPECT_EQ(book.valueAt(0, 14, 0), "T201: Ann Müller");
    EXPECT_EQ(book.valueAt(0, 19, 0), "T145 - one");
    EXPECT_EQ(book.valueAt(0, 41, 0), "<none>");
    e.expectAskedAndOpened(tools, file);
}

TEST(gwToothToolboxXls, aTemplateOrFileThatCannotBeUsedSays59AndKeepsTheEarlierFile)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    const std::string good = roveze_test::readBytes(templatePath);
    const std::vector<roveze_test::damagedWorkbook> damaged = roveze_test::damagedWorkbooks(good);
    ASSERT_FALSE(damaged.empty());
    struct failCase
    {
        const char* what;
        bool templatePresent;
        std::string templateBytes;
        const char* target;
    };
    std::vector<failCase> cases = {{"no template", false, "", "report.xls"},
                                   {"a folder that does not exist", true, good, "gone/report.xls"}};
    for (const auto& d : damaged)
        cases.push_back({d.what, true, d.bytes, "report.xls"});
    for (const failCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        xlsExport e;
        std::filesystem::remove(e.templateFile());
        if (c.templatePresent)
        {
            ASSERT_TRUE(roveze_test::writeBytes(e.templateFile(), c.templateBytes));
        }
        std::filesystem::remove(e.exporter() + "/settings.xml");
        const std::string earlier = e.out.file("report.xls");
        ASSERT_TRUE(roveze_test::writeBytes(earlier, "earlier report"));
        tools.answer("zenity", e.out.file(c.target) + "\n", 0);
        RIR::PLATFORM::takeRecordedMessageBoxes();

        EXPECT_FALSE(e.toolbox.exportSetupXls(e.upper, e.lower));
        const std::vector<messageBoxRecord> boxes = e.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "T59");
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_ICONERROR));
        EXPECT_EQ(roveze_test::readBytes(earlier), "earlier report");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.out.path()), {}), 1);
        // The settings are read and written back before the template is looked for.
        EXPECT_TRUE(std::filesystem::exists(e.exporter() + "/settings.xml"));
    }
}

TEST(gwToothToolboxXls, cancelWritesNothingAndAsksNothing)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    xlsExport e;
    RIR::PLATFORM::takeRecordedMessageBoxes();
    tools.answer("zenity", "", 1);
    EXPECT_FALSE(e.toolbox.exportSetupXls(e.upper, e.lower));
    EXPECT_TRUE(e.boxes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(e.out.path()));
}

// The job on the set-up's worker reports the case's first model set, asks its question through the main
// loop and ends with progress 100 and "BUSY" cleared.
TEST(gwToothToolboxXlsJob, theJobOnTheExportWorkerReportsTheCaseAndAsksOnTheMainThread)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    xlsExport e;
    addLayer(e.app.firstSet().setups[0].virtualSetup, L"first");
    addLayer(e.app.firstSet().setups[0].virtualSetup, L"second");
    addLayer(e.app.firstSet().setups[1].virtualSetup, L"third");
    const std::string file = e.out.file("job.xls");
    const std::vector<messageBoxRecord> boxes = e.runJob(tools, file, &gwToothToolbox::startSetupXls);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "T96\nT33?");
    EXPECT_FALSE(e.app.ownStates.busy.cV());
    EXPECT_FLOAT_EQ(e.app.ownStates.progress.value.cV(), 100.0f);
    const auto book = roveze_test::readWorkbookCells(file);
    ASSERT_TRUE(book.read) << book.output;
    EXPECT_EQ(book.valueAt(0, 19, 0), "T145 - first");
    EXPECT_EQ(book.valueAt(0, 41, 0), "T145 - second");
    EXPECT_EQ(book.valueAt(0, 63, 0), "T146 - third");
    EXPECT_EQ(tools.arguments("xdg-open"), "");
}

} // namespace
