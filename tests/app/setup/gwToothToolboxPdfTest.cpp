#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/programFolder.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/documents/reportPdfFixture.h"
#include "tests/app/setup/reportExportFixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace report_test;
using RIR::PLATFORM::messageBoxRecord;

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

using pdfExport = reportExport;

TEST(gwToothToolboxPdf, theReportIsWrittenWhereChosenAndYesOpensIt)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    pdfExport e("logo.png");
    ASSERT_TRUE(roveze_test::writePng(e.exporter() + "/logo.png", 4, 2, std::vector<std::uint8_t>(32, 200)));
    const std::string file = e.out.file("report.pdf");
    tools.answer("zenity", file + "\n", 0);
    RIR::PLATFORM::takeRecordedMessageBoxes();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES});

    ASSERT_TRUE(e.toolbox.exportSetupPdf(e.upper, e.lower));
    EXPECT_NE(tools.arguments("zenity").find("--filename=Ann Müller.pdf\n"), std::string::npos)
        << tools.arguments("zenity");
    EXPECT_EQ(pageCount(file), 1);
    EXPECT_EQ(imageCount(file), 1u);
    const std::string text = pageText(file, 1);
    EXPECT_NE(text.find("Lab Zürich"), std::string::npos) << text;
    EXPECT_NE(text.find("Ann Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("T145 - one"), std::string::npos) << text;
    e.expectAskedAndOpened(tools, file);
}

TEST(gwToothToolboxPdf, aMissingLogoGivesAPageWithoutImageAndTheSettingsKeepItsName)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    for (const char* logo : {"gone.png", "../logo.png"})
    {
        pdfExport e(logo);
        ASSERT_TRUE(roveze_test::writePng(e.program.file("config/logo.png"), 4, 2, std::vector<std::uint8_t>(32, 9)));
        const std::string file = e.out.file("report.pdf");
        tools.answer("zenity", file + "\n", 0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
        testing::internal::CaptureStdout();
        const bool written = e.toolbox.exportSetupPdf(e.upper, e.lower);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written) << logo;
        EXPECT_EQ(imageCount(file), 0u) << logo;
        // The logo was left out before writing, so the library reported nothing.
        EXPECT_EQ(printed, "") << logo;
        EXPECT_EQ(e.logoOfSettings(), logo);
        EXPECT_EQ(e.boxes().size(), 1u) << logo;
    }
    EXPECT_EQ(tools.arguments("xdg-open"), "");
}

TEST(gwToothToolboxPdf, cancelWritesNothingAndAFailedWriteSays59AndKeepsTheEarlierFile)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    pdfExport e("logo.png");
    RIR::PLATFORM::takeRecordedMessageBoxes();
    tools.answer("zenity", "", 1);
    EXPECT_FALSE(e.toolbox.exportSetupPdf(e.upper, e.lower));
    EXPECT_TRUE(e.boxes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(e.out.path()));

    const std::string missingFolder = e.out.file("gone/report.pdf");
    tools.answer("zenity", missingFolder + "\n", 0);
    EXPECT_FALSE(e.toolbox.exportSetupPdf(e.upper, e.lower));
    const std::vector<messageBoxRecord> boxes = e.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "T59");
    EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_ICONERROR));
    EXPECT_TRUE(std::filesystem::is_empty(e.out.path()));
}

TEST(gwToothToolboxPdf, aMissingExporterFolderGivesTheDefaultCompanyAndTheReportIsStillWritten)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    pdfExport e("logo.png");
    std::filesystem::remove_all(e.program.file("config"));
    const std::string file = e.out.file("report.pdf");
    tools.answer("zenity", file + "\n", 0);
    RIR::PLATFORM::takeRecordedMessageBoxes();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
    ASSERT_TRUE(e.toolbox.exportSetupPdf(e.upper, e.lower));
    exporterSettings defaults;
    defaults.readFromXmlFile(e.out.file("none.xml"));
    EXPECT_FALSE(defaults.CompanyName.empty());
    EXPECT_NE(pageText(file, 1).find(utf8(defaults.CompanyName)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(e.program.file("config")));
}

// The job on the set-up's worker reports the case's first model set, asks its question through the main
// loop and ends with progress 100 and "BUSY" cleared.
TEST(gwToothToolboxPdfJob, theJobOnTheExportWorkerReportsTheCaseAndAsksOnTheMainThread)
{
    roveze_test::fakeTools tools({"zenity", "xdg-open"});
    pdfExport e("logo.png");
    addLayer(e.app.firstSet().setups[0].virtualSetup, L"first");
    addLayer(e.app.firstSet().setups[1].virtualSetup, L"second");
    const std::string file = e.out.file("job.pdf");
    const std::vector<messageBoxRecord> boxes = e.runJob(tools, file, &gwToothToolbox::startSetupPdf);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "T96\nT33?");
    EXPECT_FALSE(e.app.ownStates.busy.cV());
    EXPECT_FLOAT_EQ(e.app.ownStates.progress.value.cV(), 100.0f);
    EXPECT_EQ(pageCount(file), 2);
    EXPECT_NE(pageText(file, 1).find("T145 - first"), std::string::npos);
    EXPECT_NE(pageText(file, 2).find("T146 - second"), std::string::npos);
}

} // namespace
