#include "app/setup/timeLineDescriptor.h"

#include "engine/io/xmlNode.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using RIR::IO::XML::xmlElement;

// A time line of two stages whose model files exist in dir.
void fill(timeLineDescriptor& line, const roveze_test::tempFolder& dir)
{
    for (const char* name : {"tlm_1.tmp", "tlm_2.tmp"})
    {
        ASSERT_TRUE(roveze_test::writeBytes(dir.file(name), "stage"));
        line.stages.push_back(std::make_unique<timeLineStage>());
        line.stages.back()->modelFile = dir.file(name);
    }
    line.layerAttachments.resize(2);
    line.layerAttachments[1].push_back(std::make_unique<stageItemNode>());
}

TEST(timeLineDescriptor, resetOpenAndTheEndOfTheRecordDeleteTheStageFilesAndNothingIsWritten)
{
    struct endCase
    {
        const char* how;
        void (*end)(std::unique_ptr<timeLineDescriptor>&);
    };
    const endCase cases[] = {
        {"reset", [](std::unique_ptr<timeLineDescriptor>& l) { l->reset(); }},
        {"open", [](std::unique_ptr<timeLineDescriptor>& l) { EXPECT_TRUE(l->openFromXML(nullptr)); }},
        {"destructor", [](std::unique_ptr<timeLineDescriptor>& l) { l.reset(); }},
    };
    for (const endCase& c : cases)
    {
        SCOPED_TRACE(c.how);
        roveze_test::tempFolder dir;
        std::unique_ptr<timeLineDescriptor> line(new timeLineDescriptor());
        EXPECT_FALSE(line->isComputed());
        fill(*line, dir);
        EXPECT_TRUE(line->isComputed());
        xmlElement parent("Setup");
        EXPECT_TRUE(line->saveToXML(&parent, dir.path(), nullptr));
        EXPECT_EQ(parent.getSlavesCount(), 0);
        c.end(line);
        EXPECT_FALSE(std::filesystem::exists(dir.file("tlm_1.tmp")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("tlm_2.tmp")));
        if (line)
        {
            EXPECT_TRUE(line->stages.empty());
            EXPECT_TRUE(line->layerAttachments.empty());
            EXPECT_FALSE(line->isComputed());
        }
    }
}

} // namespace
