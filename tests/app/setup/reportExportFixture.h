// A program folder whose config/exporter holds a company's settings, and an application with the
// patient Ann Müller's case, for the tests of the set-up's report exports.
#pragma once

#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/programFolder.h"
#include "platform/messageBox.h"
#include "tests/app/setup/reportFixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace report_test
{

// A program folder whose config/exporter holds the settings of a company whose logo is logo; the
// patient Ann Müller's case with one upper layer.
struct reportExport
{
    explicit reportExport(const std::string& logo)
    {
        std::filesystem::create_directories(exporter());
        setProgramFolder(program.path() + "/");
        exporterSettings settings;
        settings.readFromXmlFile(exporter() + "/none.xml");
        settings.CompanyName = L"Lab Zürich";
        settings.LogoFilename = logo;
        EXPECT_TRUE(settings.writeToXmlFile(exporter() + "/settings.xml"));
        app.sheet.setNewSheet(L"S", L"Smile", L"D", L"Dr Lee", L"", L"Lee", L"P12", L"Ann Müller", L"Ann", L"Müller",
                              L"", L"", L"", L"2000-01-02", L"7", L"F");
        addLayer(upper, L"one");
        toolbox.setApplication(&app);
    }
    ~reportExport() { setProgramFolder(""); }
    std::string exporter() const { return program.path() + "/config/exporter"; }
    std::string logoOfSettings() const
    {
        exporterSettings settings;
        settings.readFromXmlFile(exporter() + "/settings.xml");
        return settings.LogoFilename;
    }
    std::vector<RIR::PLATFORM::messageBoxRecord> boxes()
    {
        app.runPostedJobs();
        return RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    // After a report written to file with Yes queued: the one question asked, and file handed to the
    // opener (which runs without being waited for; a minute at the most).
    void expectAskedAndOpened(roveze_test::fakeTools& tools, const std::string& file)
    {
        const std::vector<RIR::PLATFORM::messageBoxRecord> shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "T96\nT33?");
        EXPECT_EQ(shown[0].type, unsigned(RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                          RIR::PLATFORM::MB_DEFBUTTON2));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (tools.arguments("xdg-open") != file + "\n" && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        EXPECT_EQ(tools.arguments("xdg-open"), file + "\n");
    }
    // A report job started by start on a set-up's export worker, the file chooser answering file and No
    // answering the question: the main loop runs until the job's message box arrives (a minute at the
    // most), then the worker is waited for. The boxes shown.
    std::vector<RIR::PLATFORM::messageBoxRecord> runJob(roveze_test::fakeTools& tools, const std::string& file,
                                                        bool (gwToothToolbox::*start)(gSetup&))
    {
        tools.answer("zenity", file + "\n", 0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
        gSetup setup;
        setup.setApplication(&app);
        app.ownStates.progress.setValue(0.0f);
        EXPECT_TRUE((toolbox.*start)(setup));
        std::vector<RIR::PLATFORM::messageBoxRecord> shown;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (shown.empty() && std::chrono::steady_clock::now() < end)
        {
            app.runPostedJobs();
            shown = RIR::PLATFORM::takeRecordedMessageBoxes();
            std::this_thread::yield();
        }
        setup.waitForExportJob();
        return shown;
    }

    roveze_test::tempFolder program;
    roveze_test::tempFolder out;
    reportApplication app;
    virtualSetupDescriptor upper, lower;
    gwToothToolbox toolbox;
};

} // namespace report_test
