// What the tests of the workflow steps share beyond the main window's fixture: cases written as the two
// case files, a pass loop that runs until a condition holds, and the window's screenshot.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/gwLoadOrthoModels.h"
#include "app/shell/gwWork.h"
#include "platform/messageBox.h"
#include "tests/app/shell/mainWindowFixture.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/hangPatience.h"
#include "tests/support/pngArtefact.h"

#include <chrono>
#include <functional>
#include <string>

namespace shell_test
{

// A bound for a failure only: the test's own bound against a hang, less the time to report it.
const std::chrono::seconds PATIENCE = roveze_test::hangPatience();

// The other case that files are made of: patient Marco Verdi, two tori of 288 faces as arches (the
// lower one without faces when asked), its local origin done.
struct otherCase
{
    explicit otherCase(applicationInterface& app, bool lowerHasFaces = true)
    {
        sheet.setApplication(&app);
        sheet.setNewSheet(L"S9", L"Other surgery", L"D9", L"Other doctor", L"", L"Neri", L"P-9", L"Verdi", L"Marco",
                          L"Verdi", L"", L"", L"", L"1960-05-06", L"99", L"M");
        orthoModelSet* set = sheet.getOrthoModelSet(0);
        case_test::torus(*set->getMesh(0, false), 24, 6, 0.0f);
        if (lowerHasFaces)
            case_test::torus(*set->getMesh(1, false), 24, 6, 40.0f);
        set->getFlags().setFlag(modelSet::MODELS_LOADED);
        set->setLocalOrigoDone();
    }
    bool writeArchive(const std::string& path) { return sheet.writeOrthoFile(path, false); }
    bool writeTablet(const std::string& path) { return sheet.writeOrthoIpadFile(path); }
    orthoWorkSheet sheet;
};

// The main window opened, with the helpers the step tests use; the boxes of the opening are dropped.
struct openProgram : mainWindowRun
{
    openProgram() : opened(open()) { RIR::PLATFORM::takeRecordedMessageBoxes(); }
    // One update and one frame.
    void pass() { frames(1); }
    applicationStateManager& states() { return *app.getStateManager(); }

    bool opened;
    testedMainWindow& win = window;
};

// The texts of the boxes answered since the last call.
inline std::vector<std::string> boxTexts()
{
    std::vector<std::string> texts;
    for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
        texts.push_back(r.text);
    return texts;
}

// Passes of the program until done() holds; false when it did not within PATIENCE.
inline bool passUntil(openProgram& program, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        program.pass();
    }
    return true;
}

// The window's frame after a few passes, kept as artefacts/<name>.png; empty when nothing was captured.
inline std::vector<std::uint8_t> screenshot(openProgram& program, const std::string& name)
{
    program.frames(4);
    const std::vector<std::uint8_t> pixels = program.win.rgba(program.win.width(), program.win.height());
    if (!pixels.empty())
        roveze_test::writePngArtefact(name, program.win.width(), program.win.height(), pixels);
    return pixels;
}

} // namespace shell_test
