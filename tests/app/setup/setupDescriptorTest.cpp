#include "app/setup/setupDescriptor.h"

#include "engine/io/xmlDocument.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/app/setup/setupFixtures.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace
{

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

const xmlElement* child(const RIR::IO::XML::xmlNode& parent, const std::string& name)
{
    return RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElement(parent, name);
}

// What the command prints.
std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The canonical form (XML C14N) of the element at xpath in file.
std::string canonical(const std::string& file, const std::string& xpath)
{
    return commandOutput("xmllint --noblanks --xpath '" + xpath + "' '" + file + "' | xmllint --c14n -");
}

// A set-up with a segmented tooth and a virtual set-up that uses every kind of record.
void fillSetup(setupDescriptor& setup)
{
    documents_test::segment(setup.segmentation, 2, 2, 2, 0.0f);
    virtualSetupDescriptor& vs = setup.virtualSetup;
    vs.toothMaxMovement[1] = 1.25f;
    vs.labels.emplace_back();
    setup_test::place(vs.labels.back(), "", 1, 0.5f);
    vs.labels.back().prefix = "Label \xC3\xA4";
    for (const wchar_t* caption : {L"Stufe \u0394 \u4E2D\u6587", L"second"})
    {
        vs.layers.emplace_back();
        vsLayerDescriptor& layer = vs.layers.back();
        layer.caption = caption;
        layer.toothManipulatorState[0] = setup_test::moved(float(vs.layers.size()));
        layer.toothExtracted[2] = 1;
        layer.attachments.emplace_back();
        setup_test::place(layer.attachments.back(), "a.am", 0, 0.25f);
        layer.brackets.emplace_back();
        setup_test::place(layer.brackets.back(), "b.bm", 1, 0.5f);
        layer.brackets.back().brand = "Brand";
        layer.brackets.back().model = "Model";
        layer.ipr.records.push_back({1, 2, 0.125f});
    }
}

// The set-up saved as "Setup" under "Case" into file (its models into dir).
void saveCase(setupDescriptor& setup, const roveze_test::tempFolder& dir, const std::string& file)
{
    xmlDocument doc;
    EXPECT_TRUE(setup.saveToXML(xmlElement("Case").connect(&doc, true), dir.path(), "Setup", nullptr));
    EXPECT_TRUE(doc.writeToFile(dir.file(file)));
}

TEST(setupDescriptor, aSetupAndItsVirtualSetupSavedOpenedAndSavedAgainAreCanonicallyEqual)
{
    roveze_test::tempFolder dir;
    setupDescriptor first;
    fillSetup(first);
    saveCase(first, dir, "first.xml");

    xmlDocument reread;
    ASSERT_TRUE(reread.readFromFile(dir.file("first.xml")));
    setupDescriptor second;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(second.openFromXML(child(*child(reread, "Case"), "Setup")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "found id: 1 2 -> 0.125\nfound id: 1 2 -> 0.125\n");
    saveCase(second, dir, "second.xml");

    for (const char* xpath : {"/Case/Setup", "/Case/Setup/VirtualSetup"})
    {
        SCOPED_TRACE(xpath);
        const std::string once = canonical(dir.file("first.xml"), xpath);
        ASSERT_NE(once.find("Stufe"), std::string::npos) << "xmllint is needed (libxml2-utils)";
        EXPECT_EQ(canonical(dir.file("second.xml"), xpath), once);
    }
    // The caption's characters themselves, not numeric references to their low bytes.
    EXPECT_NE(canonical(dir.file("second.xml"), "/Case/Setup").find("\xCE\x94 \xE4\xB8\xAD\xE6\x96\x87"),
              std::string::npos);
    const auto parts = RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(*child(*child(reread, "Case"), "Setup"), "");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->getValue(), "toothSegmentation");
    EXPECT_EQ(parts[1]->getValue(), "ClearAligner");
    EXPECT_EQ(parts[2]->getValue(), "VirtualSetup");
}

TEST(setupDescriptor, aReadResetsTheTimeLineTakesTheAlignersNamesAndASetupWithoutVirtualSetupReadsEmpty)
{
    roveze_test::tempFolder dir;
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("tlm_1.tmp"), "stage"));
    xmlDocument source;
    ASSERT_TRUE(source.readFrom("<Setup><ClearAligner ClearAligner0=\"c.m\"/></Setup>"));
    setupDescriptor d;
    fillSetup(d);
    d.timeLine.stages.push_back(std::make_unique<timeLineStage>());
    d.timeLine.stages.back()->modelFile = dir.file("tlm_1.tmp");
    d.clearAligner.thickness = 0.7f;
    ASSERT_TRUE(d.openFromXML(child(source, "Setup")));
    EXPECT_TRUE(d.virtualSetup.layers.empty());
    EXPECT_TRUE(d.virtualSetup.labels.empty());
    EXPECT_EQ(d.virtualSetup.toothMaxMovement[1].cV(), virtualSetupDescriptor::NO_LIMIT);
    EXPECT_TRUE(d.timeLine.stages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("tlm_1.tmp")));
    // The aligners' names are read (their meshes when the case loads them); the thickness is not stored.
    ASSERT_EQ(d.clearAligner.models.modelCount(), 1u);
    EXPECT_EQ(d.clearAligner.models.getFilename(0), "c.m");
    EXPECT_TRUE(d.clearAligner.isComputed());
    EXPECT_EQ(d.clearAligner.thickness.cV(), 0.0f);
    d.clearAligner.reset();
    // An empty set-up still writes its element with sixteen limits and an empty label list.
    xmlElement parent("Mesh0");
    ASSERT_TRUE(d.saveToXML(&parent, dir.path(), "Setup", nullptr));
    const xmlElement* vs = child(*child(parent, "Setup"), "VirtualSetup");
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(*child(*vs, "ToothMaxMovement"), "")
                  .size(),
              16u);
    ASSERT_NE(child(*vs, "Label"), nullptr);
    EXPECT_EQ(child(*vs, "Label")->getSlavesCount(), 0);
    // Without aligners the element is there, empty.
    ASSERT_NE(child(*child(parent, "Setup"), "ClearAligner"), nullptr);
    EXPECT_EQ(child(*child(parent, "Setup"), "ClearAligner")->getSlavesCount(), 0);
}

TEST(setupDescriptor, copyToCopiesEveryPartAndHandsTheTargetsOldFileNamesToTheList)
{
    setupDescriptor from, to;
    from.virtualSetup.layers.emplace_back();
    from.virtualSetup.layers.back().caption = L"one";
    to.virtualSetup.layers.resize(3);
    from.clearAligner.thickness = 0.4f;
    roveze_test::box(*from.virtualSetup.layers.back().ipr.teeth.getModel(3), 0.0f);
    from.segmentation.toothIds = {4};
    roveze_test::box(*from.segmentation.teeth.getModel(0), 0.0f);
    from.segmentation.teeth.setFilename(0, "from.m");
    to.segmentation.teeth.setFilename(0, "tooth.m");
    to.segmentation.plugs.setFilename(2, "plug.m");
    to.segmentation.gingiva.setFilename(0, "gum.m");
    std::vector<std::string> files{"queued.m"};
    from.copyTo(to, files);
    EXPECT_EQ(files, (std::vector<std::string>{"queued.m", "tooth.m", "plug.m", "gum.m"}));
    EXPECT_EQ(to.segmentation.toothIds, std::vector<int>{4});
    EXPECT_EQ(to.segmentation.teeth.getModel(0)->fn(), 12u);
    EXPECT_TRUE(to.segmentation.teeth.getFilename(0).empty());
    ASSERT_EQ(to.virtualSetup.layers.size(), 1u);
    EXPECT_EQ(to.virtualSetup.layers.front().caption, L"one");
    EXPECT_EQ(to.virtualSetup.layers.front().ipr.teeth.getModel(3)->fn(), 12u);
    EXPECT_EQ(to.clearAligner.thickness.cV(), 0.4f);
}

TEST(setupDescriptor, aModelThatCannotBeWrittenFailsBothSavesAndTheVirtualSetupIsStillWritten)
{
    roveze_test::tempFolder dir;
    xmlDocument source;
    ASSERT_TRUE(source.readFrom("<Setup><VirtualSetup x=\"1\"/></Setup>"));
    setupDescriptor d;
    ASSERT_TRUE(d.openFromXML(child(source, "Setup")));
    roveze_test::box(*d.segmentation.gingiva.getModel(0), 0.0f);
    // A folder that cannot be made: its parent is a file.
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("plain"), "a file"));
    const std::string missing = dir.file("plain/folder");
    xmlElement parent("Mesh0");
    EXPECT_FALSE(d.saveToXML(&parent, missing, "Setup", nullptr));
    std::vector<std::string> files;
    EXPECT_FALSE(d.saveCopyToXML(&parent, missing, files, "Setup", nullptr));
    EXPECT_TRUE(files.empty());
    const auto setups = RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(parent, "Setup");
    ASSERT_EQ(setups.size(), 2u);
    for (const xmlElement* setup : setups)
        EXPECT_NE(child(*setup, "VirtualSetup"), nullptr);
    EXPECT_TRUE(d.saveToXML(&parent, dir.path(), "Setup", nullptr));
}

// Eight corners, or the three of a damaged file.
std::string toothState(unsigned points)
{
    std::string corners;
    for (unsigned i = 0; i < points; ++i)
        corners += "<POINT3 X=\"" + std::to_string(i) + "\" Y=\"1\" Z=\"2\"/>";
    return "<globalManipulatorState><ReferenceManipShape>" + corners + "</ReferenceManipShape><ManipShape>" + corners +
           "</ManipShape></globalManipulatorState>";
}

TEST(setupDescriptor, namesThatLeaveTheFolderAndToothStatesWithoutEightPointsAreRefused)
{
    roveze_test::tempFolder root;
    const std::string folder = root.file("case");
    std::filesystem::create_directories(folder + "/a");
    ASSERT_TRUE(roveze_test::writeBytes(root.file("x.m"), "beside the case"));
    ASSERT_TRUE(roveze_test::writeBytes(root.file("abs.m"), "elsewhere"));
    const std::map<std::string, std::string> before = documents_test::outside(documents_test::listing(root.path()), folder);
    struct hostile
    {
        std::string name;
        bool read;
    };
    const hostile cases[] = {
        {"../x.m", false}, {root.file("abs.m"), false}, {"a/b.m", false}, {"..\\x.m", false}, {"t.m", true},
    };
    for (const hostile& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<xmlDocument> doc = setup_test::parse(
            "<Setup><toothSegmentation><ToothId Id0=\"3\"/><Teeth Model0=\"" + c.name +
            "\"/></toothSegmentation><VirtualSetup><LayerDescriptor><ToothManipulatorState>" + toothState(3) +
            toothState(8) + "</ToothManipulatorState></LayerDescriptor></VirtualSetup></Setup>");
        setupDescriptor d;
        EXPECT_EQ(d.openFromXML(child(*doc, "Setup")), c.read);
        EXPECT_EQ(d.segmentation.teeth.getFilename(0), c.read ? c.name : "");
        EXPECT_EQ(d.segmentation.toothIds.size(), c.read ? 1u : 0u);
        ASSERT_EQ(d.virtualSetup.layers.size(), c.read ? 1u : 0u);
        if (c.read)
        {
            // The damaged state is reset to the unit cube; the whole one is taken.
            EXPECT_EQ(d.virtualSetup.layers.front().toothManipulatorState[0], vsLayerDescriptor::globalManipulatorState());
            EXPECT_EQ(d.virtualSetup.layers.front().toothManipulatorState[1].manipShape.size(), 8u);
            EXPECT_EQ(d.virtualSetup.layers.front().toothManipulatorState[1].manipShape[7].x, 7.0f);
        }
        EXPECT_TRUE(d.areNamesConfined(folder));
        d.segmentation.teeth.loadModels(nullptr, folder, nullptr, false);
        xmlElement parent("Mesh0");
        d.saveToXML(&parent, folder, "Setup", nullptr);
        EXPECT_EQ(documents_test::outside(documents_test::listing(root.path()), folder), before);
    }
}

} // namespace
