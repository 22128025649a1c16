#include "app/shell/applicationSettings.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"
#include "tests/support/colorCompare.h"
#include "tests/support/commandOutput.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using roveze_test::isColor;
using roveze_test::tempFolder;

namespace
{

std::string settingsFile(const std::string& rootAttributes, const std::string& children,
                         const std::string& root = "settings")
{
    return "<?xml version=\"1.0\" ?>\n<!--Settings-->\n<" + root + " " + rootAttributes + ">" + children + "</" +
           root + ">\n";
}

const char* const ORDERED_CHILDREN[] = {
    "COLOR_DEFAULT_BK0", "COLOR_DEFAULT_BK1", "COLOR_BK0", "COLOR_BK1", "AboutWindowSettings",
    "FaceMaterialDefaultColor", "FaceMaterial", "FaceMaterialFixed", "FaceMaterialFloating", "FaceMaterialPutty",
    "FaceMaterialScanHolder", "FaceMaterialWaxup", "FaceMaterialTooth", "FaceMaterialGengiva",
    "FaceMaterialClearAligner", "FaceMaterialSB", "FaceMaterialNaturalColor", "FaceMaterialSelectedTooth",
    "FaceMaterialLabel3D", "FaceMaterialAttachment", "FaceMaterialBracket", "FaceMaterialSelectedAttachment",
    "LIGHT", "EdgeColor", "PointColor", "SelFaceColor", "ToothMovementOutOfRange", "MATERIAL_BLEND_ANTAGONIST",
    "MATERIAL_BLEND_BASE"};

// The root's attributes, in the writer's name order.
const char* const ROOT_ATTRIBUTES[] = {"AlignerClearance", "BackgroundTheme",  "CrownNumeration",
                                       "CustomizationId",  "HelpFilename",     "Language",
                                       "MaxFnImportModel", "PolylineSimplify", "ToothMaxMovement",
                                       "ZelvarFolderData"};

} // namespace

TEST(applicationSettings, defaultsOfTheProgram)
{
    applicationSettings s;
    EXPECT_EQ(s.PolylineSimplify.cV(), 0.3f);
    EXPECT_EQ(s.FaceMaterialSB.backShininess.cV(), 102.0f);
    for (const auto& [m, r, g, b] : {std::make_tuple(&s.MATERIAL_BLEND_ANTAGONIST, 255, 200, 128),
                                     std::make_tuple(&s.MATERIAL_BLEND_BASE, 128, 200, 255)})
    {
        EXPECT_TRUE(isColor(m->frontAmbient.cV(), r, g, b, 155));
        EXPECT_TRUE(isColor(m->backDiffuse.cV(), r, g, b, 155));
        EXPECT_TRUE(isColor(m->backEmissive.cV(), 0, 0, 0, 0));
        EXPECT_EQ(m->frontShininess.cV(), 20.0f);
        EXPECT_EQ(m->backShininess.cV(), 0.0f);
    }
    // The defaults leave what is not stored, and New only the volatile values.
    s.meshShading.setValue(0ul);
    s.CustomizationId = "VARNOLIX";
    s.trackballVisible.setValue(true);
    s.PolylineSimplify.setValue(2.0f);
    s.setDefaultValue();
    EXPECT_EQ(s.meshShading.cV(), 0ul);
    EXPECT_EQ(s.CustomizationId, "VARNOLIX");
    EXPECT_FALSE(s.trackballVisible.cV());
    EXPECT_EQ(s.PolylineSimplify.cV(), 0.3f);
    s.meshShading.setValue(1ul);
    s.trackballVisible.setValue(true);
    s.PolylineSimplify.setValue(2.0f);
    s.onNew();
    EXPECT_FALSE(s.trackballVisible.cV());
    EXPECT_EQ(s.meshShading.cV(), 1ul);
    EXPECT_EQ(s.PolylineSimplify.cV(), 2.0f);
}

TEST(applicationSettings, readingFiles)
{
    tempFolder folder;
    const std::string path = folder.file("application.settings.xml");
    const std::string defaultFolder = applicationSettingsInterface::defaultZelvarFolderData();
    struct fileCase
    {
        const char* what;
        bool present;
        std::string content;
        bool read;
        std::function<void(const applicationSettings&)> check;
    };
    const auto allDefaults = [&](const applicationSettings& s) {
        EXPECT_EQ(s.BackgroundTheme.cV(), "bk1.png");
        EXPECT_EQ(s.MaxFnImportModel.cV(), 180000u);
        EXPECT_EQ(s.PolylineSimplify.cV(), 0.3f);
        EXPECT_TRUE(isColor(s.MATERIAL_BLEND_BASE.frontDiffuse.cV(), 128, 200, 255, 155));
    };
    const fileCase cases[] = {
        {"no file", false, "", false, allDefaults},
        {"root Settings", true,
         settingsFile("BackgroundTheme=\"x.png\" PolylineSimplify=\"2\"",
                      "<MATERIAL_BLEND_BASE><FrontDiffuse Red=\"1\" Green=\"2\" Blue=\"3\" Alpha=\"4\"/>"
                      "</MATERIAL_BLEND_BASE>",
                      "Settings"),
         false, allDefaults},
        {"Language -3", true, settingsFile("Language=\"-3\" MaxFnImportModel=\"5000\" PolylineSimplify=\"0.75\"", ""),
         true,
         [](const applicationSettings& s) {
             EXPECT_EQ(s.Language, 0);
             EXPECT_EQ(s.MaxFnImportModel.cV(), 5000u);
             EXPECT_EQ(s.PolylineSimplify.cV(), 0.75f);
         }},
        {"the aligners' clearance", true, settingsFile("Language=\"1\" AlignerClearance=\"0\"", ""), true,
         [](const applicationSettings& s) { EXPECT_EQ(s.AlignerClearance.cV(), 0.0f); }},
        {"a clearance below 0", true, settingsFile("Language=\"1\" AlignerClearance=\"-0.1\"", ""), true,
         [](const applicationSettings& s) { EXPECT_EQ(s.AlignerClearance.cV(), 0.05f); }},
        {"a clearance that is no number", true, settingsFile("Language=\"1\" AlignerClearance=\"wide\"", ""), true,
         [](const applicationSettings& s) { EXPECT_EQ(s.AlignerClearance.cV(), 0.05f); }},
        {"no MaxFnImportModel", true, settingsFile("Language=\"1\"", ""), true,
         [](const applicationSettings& s) {
             EXPECT_EQ(s.Language, 1);
             EXPECT_EQ(s.MaxFnImportModel.cV(), 180000u);
             // Texts that are missing read as empty, numbers keep their defaults.
             EXPECT_EQ(s.BackgroundTheme.cV(), "");
             EXPECT_EQ(s.PolylineSimplify.cV(), 0.3f);
         }},
        {"missing data folder", true, settingsFile("ZelvarFolderData=\"" + folder.file("none") + "\"", ""), true,
         [&](const applicationSettings& s) {
             std::string data;
             s.getZelvarFolderData(data);
             EXPECT_EQ(data, defaultFolder);
         }},
        {"two LIGHT", true,
         settingsFile("", "<LIGHT><LightAmbient Red=\"1\" Green=\"1\" Blue=\"1\" Alpha=\"1\"/></LIGHT>"
                          "<LIGHT><LightDiffuse Red=\"2\" Green=\"3\" Blue=\"4\" Alpha=\"5\"/></LIGHT>"),
         true,
         [](const applicationSettings& s) {
             EXPECT_TRUE(isColor(s.LightAmbient, 0, 0, 0, 255));
             EXPECT_TRUE(isColor(s.LightDiffuse, 2, 3, 4, 5));
         }},
        {"only FrontDiffuse", true,
         settingsFile("", "<FaceMaterialTooth><FrontDiffuse Red=\"9\" Green=\"8\" Blue=\"7\" Alpha=\"6\"/>"
                          "</FaceMaterialTooth><MATERIAL_BLEND_BASE><FrontDiffuse Red=\"1\" Green=\"2\" "
                          "Blue=\"3\" Alpha=\"4\"/></MATERIAL_BLEND_BASE>"),
         true,
         [](const applicationSettings& s) {
             EXPECT_TRUE(isColor(s.FaceMaterialTooth.frontDiffuse.cV(), 9, 8, 7, 6));
             EXPECT_TRUE(isColor(s.FaceMaterialTooth.frontAmbient.cV(), 200, 200, 200, 255));
             EXPECT_TRUE(isColor(s.FaceMaterialTooth.backDiffuse.cV(), 200, 200, 200, 255));
             EXPECT_TRUE(isColor(s.MATERIAL_BLEND_BASE.frontDiffuse.cV(), 1, 2, 3, 4));
             EXPECT_TRUE(isColor(s.MATERIAL_BLEND_BASE.frontAmbient.cV(), 128, 200, 255, 155));
             EXPECT_EQ(s.MATERIAL_BLEND_BASE.frontShininess.cV(), 20.0f);
             EXPECT_TRUE(isColor(s.MATERIAL_BLEND_ANTAGONIST.frontDiffuse.cV(), 255, 200, 128, 155));
         }},
    };
    for (const fileCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::remove(path.c_str());
        if (c.present)
        {
            ASSERT_TRUE(roveze_test::writeBytes(path, c.content));
        }
        applicationSettings s;
        // What a previous file left is replaced by the defaults before the read.
        s.BackgroundTheme.setValue("old.png");
        s.PolylineSimplify.setValue(9.0f);
        s.MATERIAL_BLEND_BASE.frontDiffuse.setValue(RIR::CORE::color(0, 0, 0, 0));
        EXPECT_EQ(s.readFromXmlFile(path), c.read);
        c.check(s);
    }
}

// After a start without a file the rewritten file holds every key: a well-formed document that opens
// with the declaration, then the comment, and the root's 9 attributes and 29 children in their order.
TEST(applicationSettings, theRewriteHoldsEveryKeyInOrder)
{
    tempFolder folder;
    const std::string path = folder.file("application.settings.xml");
    applicationSettings s;
    EXPECT_FALSE(s.readFromXmlFile(path));
    ASSERT_TRUE(s.writeToXmlFile(path));

    bool wellFormed = false;
    const std::string printed = roveze_test::commandOutput("xmllint --noout '" + path + "'", &wellFormed);
    EXPECT_TRUE(wellFormed) << printed;
    const std::string bytes = roveze_test::readBytes(path);
    EXPECT_EQ(bytes.substr(0, bytes.find("<settings")), "<?xml version=\"1.0\" ?>\n<!--Settings-->\n");

    xmlDocument doc;
    ASSERT_TRUE(doc.readFromFile(path));
    const xmlElement* root = findChildElement(doc, "settings");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> attributes, children;
    for (int i = 0; i < root->getAttributesCount(); ++i)
        attributes.push_back(root->getAttribute(i)->getName());
    for (int i = 0; root->getChildNode(i); ++i)
        if (const xmlElement* child = childElementAt(*root, i))
            children.push_back(child->getValue());
    EXPECT_EQ(attributes, std::vector<std::string>(std::begin(ROOT_ATTRIBUTES), std::end(ROOT_ATTRIBUTES)));
    EXPECT_EQ(children, std::vector<std::string>(std::begin(ORDERED_CHILDREN), std::end(ORDERED_CHILDREN)));

    // Read back, the file gives the same values.
    applicationSettings again;
    again.PolylineSimplify.setValue(0.5f);
    ASSERT_TRUE(again.writeToXmlFile(path));
    ASSERT_TRUE(s.readFromXmlFile(path));
    EXPECT_EQ(s.PolylineSimplify.cV(), 0.5f);

    // A folder that does not exist: false.
    EXPECT_FALSE(s.writeToXmlFile(folder.file("none/application.settings.xml")));
}
