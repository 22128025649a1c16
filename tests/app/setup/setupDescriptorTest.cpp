#include "app/setup/setupDescriptor.h"

#include "engine/io/xmlDocument.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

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

// A set-up read from text, saved, read again and saved again; the file of the second save.
std::string saveTwice(const std::string& text, const roveze_test::tempFolder& dir)
{
    xmlDocument source;
    EXPECT_TRUE(source.readFrom(text));
    const xmlElement* caseElement = child(source, "Case");
    setupDescriptor first;
    EXPECT_TRUE(first.openFromXML(child(*caseElement, "Setup")));
    xmlDocument saved;
    xmlElement* root = xmlElement("Case").connect(&saved, true);
    EXPECT_TRUE(first.saveToXML(root, dir.path(), "Setup", nullptr));
    EXPECT_TRUE(saved.writeToFile(dir.file("first.xml")));

    xmlDocument reread;
    EXPECT_TRUE(reread.readFromFile(dir.file("first.xml")));
    setupDescriptor second;
    EXPECT_TRUE(second.openFromXML(child(*child(reread, "Case"), "Setup")));
    xmlDocument again;
    EXPECT_TRUE(second.saveToXML(xmlElement("Case").connect(&again, true), dir.path(), "Setup", nullptr));
    EXPECT_TRUE(again.writeToFile(dir.file("second.xml")));
    return dir.file("second.xml");
}

TEST(setupDescriptor, aStoredVirtualSetupComesBackCanonicallyEqualAfterTwoSaves)
{
    roveze_test::tempFolder dir;
    const std::string virtualSetup =
        "<VirtualSetup Version=\"2\" b=\"&amp;x\"><Layer Caption=\"Stage \xC4\xAF\" Extracted=\"0000000000000001\">"
        "<Ipr a=\"3\" b=\"4\" thickness=\"0.25\"/><!-- kept note --><Name>text &lt;here&gt;</Name></Layer>"
        "<Layer Caption=\"second\"/></VirtualSetup>";
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("expected.xml"), virtualSetup));
    const std::string file = saveTwice("<Case><Setup>" + virtualSetup + "</Setup></Case>", dir);
    const std::string expected = commandOutput("xmllint --c14n '" + dir.file("expected.xml") + "'");
    ASSERT_NE(expected.find("kept note"), std::string::npos) << "xmllint is needed (libxml2-utils)";
    EXPECT_EQ(canonical(file, "/Case/Setup/VirtualSetup"), expected);
    // The segmentation comes first, then the set-up.
    xmlDocument back;
    ASSERT_TRUE(back.readFromFile(file));
    const xmlElement* setup = child(*child(back, "Case"), "Setup");
    ASSERT_NE(setup, nullptr);
    const auto parts = RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(*setup, "");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->getValue(), "toothSegmentation");
    EXPECT_EQ(parts[1]->getValue(), "VirtualSetup");
}

TEST(setupDescriptor, withoutAStoredVirtualSetupNoneIsWrittenAndResetDropsAKeptOne)
{
    roveze_test::tempFolder dir;
    const std::string file = saveTwice("<Case><Setup/></Case>", dir);
    EXPECT_EQ(roveze_test::readBytes(file).find("VirtualSetup"), std::string::npos);

    xmlDocument source;
    ASSERT_TRUE(source.readFrom("<Setup><VirtualSetup x=\"1\"/></Setup>"));
    setupDescriptor d;
    ASSERT_TRUE(d.openFromXML(child(source, "Setup")));
    ASSERT_NE(d.virtualSetup.keptElement(), nullptr);
    d.reset();
    EXPECT_EQ(d.virtualSetup.keptElement(), nullptr);
}

TEST(setupDescriptor, copyToCopiesEveryPartAndHandsTheTargetsOldFileNamesToTheList)
{
    xmlDocument source;
    ASSERT_TRUE(source.readFrom("<Setup><VirtualSetup x=\"1\"><Layer/></VirtualSetup></Setup>"));
    setupDescriptor from, to;
    ASSERT_TRUE(from.openFromXML(child(source, "Setup")));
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
    ASSERT_NE(to.virtualSetup.keptElement(), nullptr);
    EXPECT_NE(to.virtualSetup.keptElement(), from.virtualSetup.keptElement());
    EXPECT_EQ(to.virtualSetup.keptElement()->getAttributeValue("x"), "1");
    EXPECT_EQ(to.virtualSetup.keptElement()->getSlavesCount(), 1);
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

TEST(setupDescriptor, aModelNameThatLeavesTheFolderFailsTheReadAndLeavesItEmpty)
{
    xmlDocument source;
    ASSERT_TRUE(source.readFrom("<Setup><toothSegmentation><ToothId Id0=\"3\"/>"
                                "<Teeth Model0=\"../x.m\"/></toothSegmentation><VirtualSetup/></Setup>"));
    setupDescriptor d;
    EXPECT_FALSE(d.openFromXML(child(source, "Setup")));
    EXPECT_TRUE(d.segmentation.toothIds.empty());
    EXPECT_TRUE(d.segmentation.teeth.getFilename(0).empty());
    EXPECT_EQ(d.virtualSetup.keptElement(), nullptr);
}

} // namespace
