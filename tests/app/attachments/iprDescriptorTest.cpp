#include "app/attachments/iprDescriptor.h"

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlDocument.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;


std::vector<iprRecord> recordsOf(const iprDescriptor& d)
{
    return std::vector<iprRecord>(d.records.begin(), d.records.end());
}

TEST(iprDescriptor, readsEveryWholeChildOfTheNestedLayerElementAndTracesIt)
{
    struct readCase
    {
        const char* layer;
        std::vector<iprRecord> records;
        const char* trace;
    };
    const readCase cases[] = {
        {"<LayerDescriptor/>", {}, ""},
        {"<LayerDescriptor><LayerDescriptor/></LayerDescriptor>", {}, ""},
        // Any child name counts; one without Thickness is skipped; both orders of a pair stay.
        {"<LayerDescriptor><LayerDescriptor><IprData ToothAbsIndex0=\"3\" ToothAbsIndex1=\"4\" Thickness=\"0.25\"/>"
         "<Other ToothAbsIndex0=\"5\" ToothAbsIndex1=\"6\"/>"
         "<Any ToothAbsIndex0=\"4\" ToothAbsIndex1=\"3\" Thickness=\"0.5\"/></LayerDescriptor></LayerDescriptor>",
         {{3, 4, 0.25f}, {4, 3, 0.5f}},
         "found id: 3 4 -> 0.25\nfound id: 4 3 -> 0.5\n"},
    };
    for (const readCase& c : cases)
    {
        SCOPED_TRACE(c.layer);
        xmlDocument doc;
        ASSERT_TRUE(doc.readFrom(c.layer));
        iprDescriptor d;
        d.records.push_back({1, 2, 9.0f});
        testing::internal::CaptureStdout();
        EXPECT_TRUE(d.openFromXML(polylineDescriptor::childElement(doc, "LayerDescriptor")));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace);
        EXPECT_EQ(recordsOf(d), c.records);
    }
}

TEST(iprDescriptor, aSavedListReadsBackInOrderAndAnEmptyOneStillWritesTheNestedElement)
{
    for (const std::vector<iprRecord>& records :
         {std::vector<iprRecord>{}, std::vector<iprRecord>{{7, 8, 0.3f}, {8, 7, 0.125f}, {0, 15, 1.0f}}})
    {
        iprDescriptor d;
        d.records.assign(records.begin(), records.end());
        xmlElement layer("LayerDescriptor");
        ASSERT_TRUE(d.saveToXML(&layer));
        const xmlElement* nested = polylineDescriptor::childElement(layer, "LayerDescriptor");
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(polylineDescriptor::childElements(*nested, "IprData").size(), records.size());
        iprDescriptor back;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(back.openFromXML(&layer));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(recordsOf(back), records);
    }
}

TEST(iprDescriptor, copyToReplacesTheTargetsRecordsAndModelsAndResetLeavesSixteenEmptyModels)
{
    iprDescriptor source;
    source.records.push_back({2, 3, 0.2f});
    roveze_test::box(*source.teeth.getModel(5), 1.0f);
    iprDescriptor target;
    target.records.push_back({9, 10, 0.4f});
    target.records.push_back({10, 11, 0.4f});
    std::vector<std::string> files;
    source.copyTo(target, files);
    EXPECT_EQ(recordsOf(target), recordsOf(source));
    EXPECT_EQ(source.records.size(), 1u);
    EXPECT_EQ(target.teeth.getModel(5)->fn(), source.teeth.getModel(5)->fn());
    EXPECT_EQ(target.rootedTeeth.modelCount(), 16u);

    target.reset();
    EXPECT_TRUE(target.records.empty());
    for (const modelDataBase* store : {&target.teeth, &target.rootedTeeth})
    {
        ASSERT_EQ(store->modelCount(), 16u);
        for (unsigned i = 0; i < 16; ++i)
            EXPECT_EQ(store->getModel(i)->fn(), 0u);
    }
}

} // namespace
