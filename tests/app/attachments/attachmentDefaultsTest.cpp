#include "app/attachments/attachmentDefaults.h"

#include "common/wizard/gSetValue.h"
#include "platform/messageBox.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

// The three value boxes of an editor, each at 1 with its own default.
struct boxesFixture
{
    roveze_test::panelHost host;
    gSetValue x, thickness, z;
    parameterBoxes boxes{&x, &thickness, &z};
    boxesFixture()
    {
        const char* prefixes[] = {"X_", "T_", "Z_"};
        const float defaults[] = {1.25f, 0.5f, 1.75f};
        gSetValue* all[] = {&x, &thickness, &z};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(all[i]->widgetInit(prefixes[i], &host.gui(), &host.app));
            all[i]->valueMin.setValue(0.1f);
            all[i]->valueMax.setValue(10.0f);
            all[i]->valueDefault.setValue(defaults[i]);
            all[i]->setValue(1.0f, false);
        }
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    std::vector<float> values() const { return {x.getValue(), thickness.getValue(), z.getValue()}; }
};

TEST(attachmentDefaults, theFileRoundTripsAndAnIncompleteOneIsRefusedWithOutputsUntouched)
{
    roveze_test::tempFolder folder;
    EXPECT_EQ(defaultParametersPath(folder.path() + "/", "\\attachment\\", "rect.am"),
              folder.path() + "//attachment/rect.xml");

    const std::string path = folder.file("rect.xml");
    ASSERT_TRUE(writeDefaultParameters(path, 1.5f, 0.8f, 1.2f));
    float x = 0, t = 0, z = 0;
    ASSERT_TRUE(readDefaultParameters(path, x, t, z));
    EXPECT_EQ(std::vector<float>({x, t, z}), std::vector<float>({1.5f, 0.8f, 1.2f}));

    struct broken
    {
        const char* what;
        const char* text;
    };
    const broken files[] = {
        {"no Z", "<?xml version=\"1.0\"?><Default_Parameters><value X=\"2\" THICKNESS=\"2\"/></Default_Parameters>"},
        {"another root", "<?xml version=\"1.0\"?><Parameters><value X=\"2\" THICKNESS=\"2\" Z=\"2\"/></Parameters>"},
        {"no value", "<?xml version=\"1.0\"?><Default_Parameters/>"},
        {"not XML", "X=2"},
    };
    for (const broken& f : files)
    {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(roveze_test::writeBytes(path, f.text));
        float bx = 7, bt = 7, bz = 7;
        EXPECT_FALSE(readDefaultParameters(path, bx, bt, bz));
        EXPECT_EQ(std::vector<float>({bx, bt, bz}), std::vector<float>({7, 7, 7}));
    }
    EXPECT_FALSE(readDefaultParameters(folder.file("missing.xml"), x, t, z));
}

TEST(attachmentDefaults, aMissingFileIsSilentAfterAPlacementAndReportedFromTheLoadButton)
{
    boxesFixture f;
    roveze_test::tempFolder folder;
    const std::string missing = folder.file("missing.xml");
    EXPECT_FALSE(applyDefaultParameters(&f.host.app, missing, false, f.boxes));
    EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty());
    EXPECT_FALSE(applyDefaultParameters(&f.host.app, missing, true, f.boxes));
    const std::vector<RIR::PLATFORM::messageBoxRecord> shown = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR));
    EXPECT_EQ(f.values(), std::vector<float>({1, 1, 1}));

    ASSERT_TRUE(writeDefaultParameters(folder.file("rect.xml"), 1.5f, 0.8f, 1.2f));
    EXPECT_TRUE(applyDefaultParameters(&f.host.app, folder.file("rect.xml"), true, f.boxes));
    EXPECT_EQ(f.values(), std::vector<float>({1.5f, 0.8f, 1.2f}));
    EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty());
}

TEST(attachmentDefaults, aBoxsDefaultButtonSetsThatBoxAlone)
{
    roveze_test::tempFolder folder;
    ASSERT_TRUE(writeDefaultParameters(folder.file("rect.xml"), 1.5f, 0.8f, 1.2f));
    struct press
    {
        const char* what;
        int box;
        bool withFile;
        std::vector<float> after;
    };
    const press cases[] = {
        {"Z with a file", 2, true, {1, 1, 1.2f}},
        {"thickness with a file", 1, true, {1, 0.8f, 1}},
        {"X without a file: the box's own default", 0, false, {1.25f, 1, 1}},
        {"Z without a file", 2, false, {1, 1, 1.75f}},
    };
    for (const press& c : cases)
    {
        SCOPED_TRACE(c.what);
        boxesFixture f;
        gSetValue* raised[] = {&f.x, &f.thickness, &f.z};
        setBoxToDefault(raised[c.box], c.withFile ? folder.file("rect.xml") : folder.file("none.xml"), f.boxes);
        EXPECT_EQ(f.values(), c.after);
    }
}

TEST(attachmentDefaults, savingAsksWithTheValuesAndTellsWhetherTheFileWasWritten)
{
    EXPECT_EQ(defaultParametersQuestion("rect", L"Save", L"Thickness", 1.5f, 0.8f, 1.2f),
              L"rect\n\nSave:\n\nX: 1.5 mm \nThickness: 0.8 mm\nZ: 1.2 mm \n");

    boxesFixture f;
    f.x.setValue(2.0f, false);
    roveze_test::tempFolder folder;
    const std::string path = folder.file("rect.xml");
    struct answer
    {
        const char* what;
        int reply;
        std::string path;
        bool written;
        std::size_t boxes;
    };
    const answer cases[] = {
        {"No keeps the file away", RIR::PLATFORM::IDNO, path, false, 1},
        {"Yes writes it", RIR::PLATFORM::IDYES, path, true, 2},
        {"a folder that is not there", RIR::PLATFORM::IDYES, folder.file("none/rect.xml"), false, 2},
    };
    for (const answer& c : cases)
    {
        SCOPED_TRACE(c.what);
        RIR::PLATFORM::queueMessageBoxAnswers({c.reply});
        saveDefaultParameters(&f.host.app, c.path, "rect.am", f.boxes);
        const std::vector<RIR::PLATFORM::messageBoxRecord> shown = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(shown.size(), c.boxes);
        EXPECT_EQ(shown[0].text.substr(0, 6), "rect\n\n");
        float x = 0, t = 0, z = 0;
        EXPECT_EQ(readDefaultParameters(c.path, x, t, z), c.written);
        if (c.boxes > 1)
        {
            EXPECT_EQ(shown[1].type & 0xF0u, unsigned(c.written ? RIR::PLATFORM::MB_ICONINFORMATION
                                                                : RIR::PLATFORM::MB_ICONERROR));
        }
        EXPECT_EQ(x, c.written ? 2.0f : 0.0f);
    }
    RIR::PLATFORM::clearMessageBoxAnswers();
}

} // namespace
