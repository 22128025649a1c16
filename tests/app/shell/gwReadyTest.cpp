#include "app/shell/gwReady.h"

#include "engine/system/textEncoding.h"
#include "tests/app/shell/stepsFixture.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace
{

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

} // namespace

// The start argument opens by its extension in any letter case: ".ortho" with the archive reader,
// ".orthoipad" with the tablet reader (a file of the other kind under that name fails to open, which
// shows the reader chosen), anything else not at all; it is emptied by the first frame either way and
// nothing opens on later frames.
TEST(gwReadyStartArgument, opensAnArchiveOrATabletFileByItsExtensionOnceAndNothingElse)
{
    enum OUTCOME
    {
        NOTHING,
        OPENED,
        REFUSED,
    };
    struct argumentCase
    {
        const char* name;
        bool archiveInside; // else the tablet file's bytes
        OUTCOME outcome;
    };
    const argumentCase cases[] = {
        {"case.ortho", true, OPENED},         {"Case.OrThO", true, OPENED},      {"tablet.orthoipad", false, OPENED},
        {"tablet.ORTHOIPAD", false, OPENED}, {"archive.orthoipad", true, REFUSED}, {"tablet.Ortho", false, REFUSED},
        {"case.orthox", true, NOTHING},      {"case", true, NOTHING},
    };
    for (const argumentCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        openProgram program;
        ASSERT_TRUE(program.opened);
        roveze_test::tempFolder files;
        otherCase source(program.app);
        const std::string path = files.file(c.name);
        ASSERT_TRUE(c.archiveInside ? source.writeArchive(path) : source.writeTablet(path));
        boxTexts();

        program.win.startArgument = path;
        ASSERT_TRUE(passUntil(program, [&] { return program.win.startArgument.empty(); }));
        for (int i = 0; i < 3; ++i)
            program.pass();

        const std::vector<std::string> told = boxTexts();
        orthoWorkSheet& opened = *program.app.getOrthoWorkSheet();
        modelSet* set = opened.getModelSet(0);
        const bool hasArches = set->getMesh(0, true)->fn() > 0 && set->getMesh(1, true)->fn() > 0;
        switch (c.outcome)
        {
        case OPENED:
            EXPECT_TRUE(hasArches);
            EXPECT_EQ(opened.getPatientName(), L"Verdi");
            EXPECT_EQ(program.states().getCurrentStateToDword(), 0ul);
            EXPECT_EQ(told, std::vector<std::string>{utf8(program.app.getTranslation(orthoWorkSheet::MESSAGE_OPENED))});
            break;
        case REFUSED:
            EXPECT_FALSE(hasArches);
            EXPECT_EQ(told,
                      std::vector<std::string>{utf8(program.app.getTranslation(orthoWorkSheet::MESSAGE_OPEN_FAILED))});
            break;
        case NOTHING:
            EXPECT_FALSE(hasArches);
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(program.states().getCurrentStateToDword(), 1000ul);
            break;
        }
    }
}
