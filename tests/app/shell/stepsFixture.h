// What the tests of the workflow steps share beyond the main window's fixture: cases written as the two
// case files, a pass loop that runs until a condition holds, and the window's screenshot.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/pngArtefact.h"

#include <chrono>
#include <functional>
#include <string>

namespace shell_test
{

// Far beyond what a pass needs on a loaded machine; only a bound for a failure.
const std::chrono::seconds PATIENCE(60);

// The other case that files are made of: patient Marco Verdi, two box arches (the lower one without
// faces when asked), its local origin done.
struct otherCase
{
    explicit otherCase(applicationInterface& app, bool lowerHasFaces = true)
    {
        sheet.setApplication(&app);
        sheet.setNewSheet(L"S9", L"Other surgery", L"D9", L"Other doctor", L"", L"Neri", L"P-9", L"Verdi", L"Marco",
                          L"Verdi", L"", L"", L"", L"1960-05-06", L"99", L"M");
        orthoModelSet* set = sheet.getOrthoModelSet(0);
        roveze_test::box(*set->getMesh(0, false), 0.0f, 1.0f);
        if (lowerHasFaces)
            roveze_test::box(*set->getMesh(1, false), 0.0f, 0.5f);
        set->getFlags().setFlag(modelSet::MODELS_LOADED);
        set->setLocalOrigoDone();
    }
    bool writeArchive(const std::string& path) { return sheet.writeOrthoFile(path, false); }
    bool writeTablet(const std::string& path) { return sheet.writeOrthoIpadFile(path); }
    orthoWorkSheet sheet;
};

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

// A few passes, the last one captured, kept as artefacts/<name>.png; false when nothing was captured.
inline bool screenshot(openProgram& program, const std::string& name)
{
    for (int i = 0; i < 3; ++i)
        program.pass();
    program.win.capture = true;
    program.pass();
    program.win.capture = false;
    if (!program.win.captured)
        return false;
    roveze_test::writePngArtefact(name, int(program.win.shot.getWidth()), int(program.win.shot.getHeight()),
                                  program.win.rgba());
    return true;
}

} // namespace shell_test
