#include "app/setup/gSetup.h"

#include "engine/io/ioFile.h"
#include "platform/fileSystem.h"
#include "tests/app/setup/stageExportFixture.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/commandOutput.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{

using namespace setup_test;

// The values a progress reporter takes, in order.
struct progressLog
{
    void changed() { values.push_back(progress->value.cV()); }
    RIR::SYSTEM::callBack* progress = nullptr;
    std::vector<float> values;
};

// The members of an archive's central directory: each name with its general-purpose flags, and its whole
// record there but for the time and date.
struct member
{
    std::string name;
    unsigned flags = 0;
    std::string timeless;
};
std::vector<member> membersOf(const std::string& archive)
{
    const std::string bytes = roveze_test::readBytes(archive);
    const auto u16 = [&](std::size_t at)
    { return unsigned(static_cast<unsigned char>(bytes[at])) | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8; };
    std::vector<member> members;
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos && at + 46 <= bytes.size();
         at = bytes.find("PK\x01\x02", at + 4))
    {
        std::string record = bytes.substr(at, 46 + u16(at + 28) + u16(at + 30) + u16(at + 32));
        record.replace(12, 4, 4, '\0');
        members.push_back({bytes.substr(at + 46, u16(at + 28)), u16(at + 8), record});
    }
    return members;
}

// The ".ocd" files left in the application's scratch folder.
std::size_t temporariesLeft(stageCase& k)
{
    std::string scratch;
    std::vector<RIR::PLATFORM::folderEntry> left;
    if (k.app.getScratchFolder(scratch))
        RIR::PLATFORM::findMatching(scratch + "/*.ocd", left);
    return left.size();
}

// The archive holds one member per written stage of both arches, named as the STL files with the
// UTF-8 flag, in stage order; the temporaries are gone, and the progress rests at 99 after packing
// until the job ends.
TEST(gSetupZip, theArchiveHoldsOneMemberPerStage)
{
    stageCase k;
    k.tools.addTooth(0, 0, cubeNode());
    k.tools.addTooth(1, 0, cubeNode());
    k.addStages(0, 2);
    k.addStages(1, 1);
    const std::string archive = k.out + "/M\xC3\xBCller.zip";
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", archive + "\n", 0);
    progressLog log;
    log.progress = &k.app.stateManager->progress;
    log.progress->changeDelegate = RIR::SYSTEM::makeSharedDelegate<&progressLog::changed>(&log);
    stageParts parts;
    parts.teeth = true;
    k.setup.exportStagesZip(L"M\u00FCller", parts);
    log.progress->changeDelegate = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>();

    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Written:\n" + archive);
    EXPECT_NE(tools.arguments("zenity").find("--filename=M\xC3\xBCller.zip\n"), std::string::npos);
    bool tested = false;
    roveze_test::commandOutput("unzip -t '" + archive + "'", &tested);
    EXPECT_TRUE(tested) << "unzip is missing (scripts/install-deps installs it)";
    const std::vector<member> members = membersOf(archive);
    const std::vector<std::string> expected = {"M\xC3\xBCller - Upper - 01 - Stage.stl",
                                               "M\xC3\xBCller - Upper - 02 - Stage.stl",
                                               "M\xC3\xBCller - Lower - 01 - Stage.stl"};
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        EXPECT_EQ(members[i].name, expected[i]);
        EXPECT_NE(members[i].flags & 0x800u, 0u) << "UTF-8 flag";
    }
    const std::string listed = roveze_test::commandOutput("zipinfo -1 '" + archive + "'");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 3);
    EXPECT_EQ(temporariesLeft(k), 0u);
    ASSERT_GE(log.values.size(), 2u);
    EXPECT_EQ(log.values[log.values.size() - 2], 99.0f);
    EXPECT_EQ(log.values.back(), 100.0f);
    EXPECT_FALSE(k.busy());
}

// A stage whose temporary cannot be written (a folder stands at its place in the scratch folder) is no
// member of the archive, and a box of its own names it (1259, error icon) after the archive's.
TEST(gSetupZip, aStageThatCannotBeWrittenIsLeftOutAndNamed)
{
    stageCase k;
    k.tools.addTooth(0, 0, cubeNode());
    k.addStages(0, 3);
    std::string scratch;
    ASSERT_TRUE(k.app.getScratchFolder(scratch));
    ASSERT_TRUE(fs::create_directories(scratch + "/F - Upper - 02 - Stage.ocd/inside"));
    const std::string archive = k.out + "/F.zip";
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", archive + "\n", 0);
    stageParts parts;
    parts.teeth = true;
    k.setup.exportStagesZip(L"F", parts);

    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Written:\n" + archive);
    EXPECT_EQ(boxes[1].text, k.text(1259) + "\nF - Upper - 02 - Stage.stl");
    EXPECT_EQ(boxes[1].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR));
    std::vector<std::string> names;
    for (const member& m : membersOf(archive))
        names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"F - Upper - 01 - Stage.stl", "F - Upper - 03 - Stage.stl"}));
    EXPECT_EQ(temporariesLeft(k), 1u) << "the folder that stood there, alone";
    EXPECT_TRUE(fs::exists(scratch + "/F - Upper - 02 - Stage.ocd/inside"));
}

// Packed on several threads, the stage archive holds the members of the one packed stage after stage: the
// same names in the same order with the same directory records but for their times (the temporaries'
// times), and the same content; the job tells the same, and a stage that cannot be written is left out and
// named either way.
TEST(gSetupZip, severalThreadsPackTheSameMembers)
{
    stageCase k;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        std::unique_ptr<editMeshNode> tooth(new editMeshNode);
        tooth->getEditMesh().makeSphere(40, 30);
        k.tools.addTooth(arch, 0, std::move(tooth));
        k.tools.addTooth(arch, 1, cubeNode());
        k.addStage(arch, 0);
        for (unsigned s = 1; s <= 9 - 4 * arch; ++s)
        {
            setupStageRecord& stage = k.addStage(arch, s == 3 ? 1 : 2);
            for (std::size_t t = 0; t < setupStageRecord::TOOTH_COUNT; ++t)
                stage.toothMatrices[t] = shifted(100.0f * float(t + 1) + 2.5f * float(s));
        }
    }
    std::string scratch;
    ASSERT_TRUE(k.app.getScratchFolder(scratch));
    ASSERT_TRUE(fs::create_directories(scratch + "/F - Lower - 02 - Stage.ocd/inside"));
    stageParts parts;
    parts.teeth = true;
    std::vector<std::vector<RIR::PLATFORM::messageBoxRecord>> told;
    std::vector<std::vector<member>> packed;
    std::vector<std::vector<std::string>> contents;
    for (unsigned threads : {1u, 4u})
    {
        k.setup.setStageThreads(threads);
        const std::string archive = k.out + "/F" + std::to_string(threads) + ".zip";
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", archive + "\n", 0);
        k.setup.exportStagesZip(L"F", parts);
        told.push_back(k.boxes());
        ASSERT_FALSE(told.back().empty());
        told.back()[0].text.replace(told.back()[0].text.find(archive), archive.size(), "the archive");
        packed.push_back(membersOf(archive));
        contents.emplace_back();
        for (const member& m : packed.back())
        {
            void* data = nullptr;
            unsigned long size = 0;
            ASSERT_TRUE(RIR::IO::ioFile::readFromZipFile(archive, m.name, data, size)) << m.name;
            contents.back().emplace_back(static_cast<const char*>(data), size);
            std::free(data);
        }
    }
    ASSERT_EQ(packed[0].size(), 13u) << "9 upper and 5 lower stages, one of them not written";
    ASSERT_EQ(packed[1].size(), packed[0].size());
    for (std::size_t i = 0; i < packed[0].size(); ++i)
    {
        SCOPED_TRACE(packed[0][i].name);
        EXPECT_EQ(packed[1][i].name, packed[0][i].name);
        EXPECT_TRUE(packed[1][i].timeless == packed[0][i].timeless)
            << "flags, method, checksum, sizes, attributes";
        EXPECT_TRUE(contents[1][i] == contents[0][i]);
    }
    ASSERT_EQ(told[0].size(), 2u);
    EXPECT_EQ(told[0][1].text, k.text(1259) + "\nF - Lower - 02 - Stage.stl");
    ASSERT_EQ(told[1].size(), told[0].size());
    for (std::size_t i = 0; i < told[0].size(); ++i)
    {
        EXPECT_EQ(told[1][i].text, told[0][i].text);
        EXPECT_EQ(told[1][i].type, told[0][i].type);
    }
    EXPECT_EQ(temporariesLeft(k), 1u) << "the folder that stood there, alone";
}

// An archive that cannot be written shows 59, leaves no temporary and keeps a file of its name as it
// was; a cancel writes and shows nothing.
TEST(gSetupZip, aFailedArchiveKeepsWhatWasThere)
{
    struct row
    {
        const char* what;
        const char* target;
        bool full; // the disk fills while packing
        bool cancel;
    };
    const row rows[] = {
        {"a folder that is not there", "missing/a.zip", false, false},
        {"a full disk over an earlier archive", "out/a.zip", true, false},
        {"cancelled", "out/a.zip", false, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        k.tools.addTooth(0, 0, cubeNode());
        // Thirty small stages: each temporary fits under the limit, their archive does not.
        k.addStages(0, 30);
        const std::string archive = k.dir.file(r.target);
        if (fs::exists(fs::path(archive).parent_path()))
        {
            ASSERT_TRUE(roveze_test::writeBytes(archive, "earlier archive"));
        }
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", archive + "\n", r.cancel ? 1 : 0);
        stageParts parts;
        parts.teeth = true;
        {
            std::unique_ptr<roveze_test::fileSizeLimit> full(r.full ? new roveze_test::fileSizeLimit(4000) : nullptr);
            k.setup.exportStagesZip(L"F", parts);
        }
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
        if (r.cancel)
        {
            EXPECT_TRUE(boxes.empty());
        }
        else
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Not written.");
        }
        EXPECT_EQ(temporariesLeft(k), 0u);
        EXPECT_FALSE(fs::exists(k.dir.file("missing")));
        if (fs::exists(k.out + "/a.zip"))
        {
            EXPECT_EQ(roveze_test::readBytes(k.out + "/a.zip"), "earlier archive");
        }
        EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(k.out), fs::directory_iterator())),
                  r.full || r.cancel ? 1u : 0u);
        EXPECT_FALSE(k.busy());
        EXPECT_EQ(k.progress(), 100.0f);
    }
}

} // namespace
