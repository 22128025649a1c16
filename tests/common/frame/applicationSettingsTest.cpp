#include "common/frame/applicationSettingsInterface.h"

#include "engine/io/xmlDocument.h"
#include "tests/support/colorCompare.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace RIR;
using RIR::CORE::color;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::RENDERING::RENDERSTATE::materialstate;
using roveze_test::isColor;
using roveze_test::tempFolder;

namespace
{

// A program's settings file: the common keys on the root "SETTINGS".
class fileSettings : public applicationSettingsInterface
{
public:
    bool readFromXmlFile(const std::string& path) override { return readCommonFile(path, "SETTINGS"); }
    bool writeToXmlFile(const std::string& path) const override { return writeCommonFile(path, "SETTINGS"); }
};

// The common keys as they are written.
std::string written(const applicationSettingsInterface& s)
{
    xmlDocument doc;
    xmlElement* root = xmlElement("SETTINGS").connect(&doc, true);
    EXPECT_TRUE(s.writeCommonAttribs(root));
    return doc.writeTo();
}

bool readElement(applicationSettingsInterface& s, const std::string& xml)
{
    xmlDocument doc;
    if (!doc.readFrom(xml))
        return false;
    return s.readCommonAttribs(static_cast<xmlElement*>(doc.getChildNode(0)));
}

bool sameMaterial(const materialstate& a, const materialstate& b)
{
    return a.frontEmissive.cV() == b.frontEmissive.cV() && a.frontAmbient.cV() == b.frontAmbient.cV() &&
           a.frontDiffuse.cV() == b.frontDiffuse.cV() && a.frontSpecular.cV() == b.frontSpecular.cV() &&
           a.frontShininess.cV() == b.frontShininess.cV() && a.backEmissive.cV() == b.backEmissive.cV() &&
           a.backAmbient.cV() == b.backAmbient.cV() && a.backDiffuse.cV() == b.backDiffuse.cV() &&
           a.backSpecular.cV() == b.backSpecular.cV() && a.backShininess.cV() == b.backShininess.cV();
}

std::vector<materialstate*> allMaterials(applicationSettingsInterface& s)
{
    return {&s.FaceMaterial,          &s.FaceMaterialFixed,         &s.FaceMaterialFloating,
            &s.FaceMaterialNaturalColor, &s.FaceMaterialPutty,      &s.FaceMaterialScanHolder,
            &s.FaceMaterialWaxup,     &s.FaceMaterialTooth,         &s.FaceMaterialGengiva,
            &s.FaceMaterialClearAligner, &s.FaceMaterialSB,         &s.FaceMaterialSelectedTooth,
            &s.FaceMaterialLabel3D,   &s.FaceMaterialAttachment,    &s.FaceMaterialBracket,
            &s.FaceMaterialSelectedAttachment};
}

} // namespace

TEST(applicationSettings, defaults)
{
    applicationSettingsInterface s;
    EXPECT_EQ(s.Language, 0);
    EXPECT_EQ(s.CrownNumeration.cV(), 0ul);
    EXPECT_EQ(s.MaxFnImportModel.cV(), 180000u);
    EXPECT_EQ(s.BackgroundTheme.cV(), "bk1.png");
    EXPECT_TRUE(isColor(s.COLOR_BK0.cV(), 179, 209, 237, 255));
    EXPECT_TRUE(isColor(s.SelFaceColor, 255, 50, 50, 150));
    EXPECT_TRUE(sameMaterial(s.FaceMaterialSelectedAttachment, s.FaceMaterialSelectedTooth));
    EXPECT_EQ(s.FaceMaterialSB.frontShininess.cV(), 102.0f);
    EXPECT_EQ(s.FaceMaterialSB.backShininess.cV(), 102.0f);
    EXPECT_EQ(s.FaceMaterialSelectedTooth.backShininess.cV(), 0.0f);
    EXPECT_TRUE(isColor(s.FaceMaterial.frontDiffuse.cV(), 180, 180, 180, 255));
    EXPECT_TRUE(isColor(s.FaceMaterial.backSpecular.cV(), 0, 0, 0, 0));
    EXPECT_TRUE(isColor(s.FaceMaterialFixed.frontDiffuse.cV(), 255, 200, 200, 255));
    EXPECT_EQ(s.meshShading.cV(), 1ul);
    EXPECT_EQ(s.meshRenderFlags.cV().getMask(), int(MESH::meshInterface::RENDER_FACES));
    std::string folder, cases;
    s.getZelvarFolderData(folder);
    s.getOrthoFolderData(cases);
    EXPECT_EQ(folder.substr(folder.size() - 11), "/ZelvarData");
    EXPECT_EQ(cases, "OrthoData");
}

TEST(applicationSettings, readingTheCommonKeys)
{
    tempFolder existing;
    struct readCase
    {
        std::string xml;
        std::function<void(const applicationSettingsInterface&, const std::string& printed)> check;
    };
    const std::string kept = "/kept/folder";
    const readCase cases[] = {
        {"<S/>",
         [&](const applicationSettingsInterface& s, const std::string& printed) {
             EXPECT_EQ(s.Language, 0);
             EXPECT_EQ(s.CrownNumeration.cV(), 0ul);
             EXPECT_EQ(s.BackgroundTheme.cV(), "");
             EXPECT_EQ(s.HelpFilename.cV(), "");
             EXPECT_EQ(s.CustomizationId, "");
             EXPECT_EQ(s.MaxFnImportModel.cV(), 5u);
             EXPECT_EQ(s.ToothMaxMovement.cV(), 9.0f);
             EXPECT_EQ(printed, "no zelvarFolderData default: " + kept + "\n");
         }},
        {"<S Language=\"-3\" CrownNumeration=\"7\"/>",
         [](const applicationSettingsInterface& s, const std::string&) {
             EXPECT_EQ(s.Language, 0);
             EXPECT_EQ(s.CrownNumeration.cV(), 0ul);
         }},
        {"<S Language=\"abc\" MaxFnImportModel=\"many\" ToothMaxMovement=\"far\" CrownNumeration=\"1\"/>",
         [](const applicationSettingsInterface& s, const std::string&) {
             EXPECT_EQ(s.Language, 0);
             EXPECT_EQ(s.MaxFnImportModel.cV(), 5u);
             EXPECT_EQ(s.ToothMaxMovement.cV(), 9.0f);
             EXPECT_EQ(s.CrownNumeration.cV(), 1ul);
         }},
        {"<S ZelvarFolderData=\"/no/such/folder\"/>",
         [&](const applicationSettingsInterface& s, const std::string& printed) {
             std::string folder;
             s.getZelvarFolderData(folder);
             EXPECT_EQ(folder, kept);
             EXPECT_EQ(printed, "zelvarFolderData no exists default: " + kept + "\n");
         }},
        {"<S ZelvarFolderData=\"" + existing.path() + "\"/>",
         [&](const applicationSettingsInterface& s, const std::string& printed) {
             std::string folder;
             s.getZelvarFolderData(folder);
             EXPECT_EQ(folder, existing.path());
             EXPECT_EQ(printed, "zelvarFolderData exists: " + existing.path() + "\n");
         }},
        {"<S><EdgeColor Red=\"10\"/><PointColor Red=\"1\"/><PointColor Green=\"2\"/></S>",
         [](const applicationSettingsInterface& s, const std::string&) {
             EXPECT_TRUE(isColor(s.EdgeColor, 10, 0, 0, 0));
             EXPECT_TRUE(isColor(s.PointColor, 0, 2, 0, 0));
         }},
        {"<S><LIGHT><LightAmbient Red=\"1\" Green=\"1\" Blue=\"1\" Alpha=\"1\"/></LIGHT>"
         "<LIGHT><LightDiffuse Red=\"2\" Green=\"2\" Blue=\"2\" Alpha=\"2\"/><Other/></LIGHT></S>",
         [](const applicationSettingsInterface& s, const std::string&) {
             EXPECT_TRUE(isColor(s.LightAmbient, 0, 0, 0, 255));
             EXPECT_TRUE(isColor(s.LightDiffuse, 2, 2, 2, 2));
         }},
        {"<S><AboutWindowSettings EnableCustomColor=\"3\"><COLOR_BK1 Red=\"9\" Green=\"8\" Blue=\"7\" Alpha=\"6\"/>"
         "</AboutWindowSettings><FaceMaterialTooth FrontShininess=\"55\"/><COLOR_BK0 Red=\"4\"/></S>",
         [](const applicationSettingsInterface& s, const std::string&) {
             EXPECT_TRUE(s.AboutWindowSettings.EnableCustomColor.cV());
             EXPECT_TRUE(isColor(s.AboutWindowSettings.COLOR_BK0.cV(), 0, 0, 0, 255));
             EXPECT_TRUE(isColor(s.AboutWindowSettings.COLOR_BK1.cV(), 9, 8, 7, 6));
             EXPECT_EQ(s.FaceMaterialTooth.frontShininess.cV(), 55.0f);
             EXPECT_TRUE(isColor(s.COLOR_BK0.cV(), 4, 0, 0, 0));
         }},
    };
    for (const readCase& c : cases)
    {
        applicationSettingsInterface s;
        s.setZelvarFolderData(kept);
        s.Language = 2;
        s.CrownNumeration.setValue(1ul);
        s.MaxFnImportModel.setValue(5u);
        s.ToothMaxMovement.setValue(9.0f);
        s.CustomizationId = "X";
        testing::internal::CaptureStdout();
        const bool read = readElement(s, c.xml);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(read) << c.xml;
        SCOPED_TRACE(c.xml);
        c.check(s, printed);
    }

    // An element the settings do not know changes nothing.
    applicationSettingsInterface plain, withUpdate;
    ASSERT_TRUE(readElement(plain, "<S BackgroundTheme=\"t\"/>"));
    ASSERT_TRUE(readElement(withUpdate, "<S BackgroundTheme=\"t\"><ApplicationUpdateInterface v=\"1\"/></S>"));
    EXPECT_EQ(written(withUpdate), written(plain));
}

TEST(applicationSettings, everyStoredValueSurvivesWriteAndRead)
{
    tempFolder folder;
    fileSettings s;
    s.Language = 2;
    s.CrownNumeration.setValue(1ul);
    s.CustomizationId = "VARNOLIX";
    s.AboutWindowSettings.EnableCustomColor.setValue(true);
    s.AboutWindowSettings.COLOR_BK0.setValue(color(1, 2, 3, 4));
    s.AboutWindowSettings.COLOR_BK1.setValue(color(5, 6, 7, 8));
    s.MaxFnImportModel.setValue(1234u);
    s.COLOR_DEFAULT_BK0.setValue(color(9, 10, 11, 12));
    s.COLOR_DEFAULT_BK1.setValue(color(13, 14, 15, 16));
    s.COLOR_BK0.setValue(color(17, 18, 19, 20));
    s.COLOR_BK1.setValue(color(21, 22, 23, 24));
    s.FaceMaterialDefaultColor.setValue(color(25, 26, 27, 28));
    s.BackgroundTheme.setValue("theme & <more>.png");
    s.HelpFilename.setValue("help.pdf");
    s.ToothMovementOutOfRange.setValue(color(29, 30, 31, 32));
    int n = 33;
    for (materialstate* m : allMaterials(s))
    {
        auto next = [&n] { n += 4; return color(CORE::color(n % 256, (n + 1) % 256, (n + 2) % 256, (n + 3) % 256)); };
        m->set(next(), next(), next(), next(), float(n % 128), next(), next(), next(), next(), float(n % 100));
    }
    s.LightAmbient = color(40, 41, 42, 43);
    s.LightDiffuse = color(44, 45, 46, 47);
    s.LightSpecular = color(48, 49, 50, 51);
    s.EdgeColor = color(52, 53, 54, 55);
    s.PointColor = color(56, 57, 58, 59);
    s.SelFaceColor = color(60, 61, 62, 63);
    s.ToothMaxMovement.setValue(2.5f);
    s.setZelvarFolderData(folder.path());
    const std::string path = folder.file("application.settings.xml");
    ASSERT_TRUE(s.writeToXmlFile(path));

    fileSettings back;
    ASSERT_TRUE(back.readFromXmlFile(path));
    EXPECT_EQ(written(back), written(s));
    EXPECT_EQ(back.Language, 2);
    EXPECT_EQ(back.CustomizationId, "VARNOLIX");
    EXPECT_EQ(back.BackgroundTheme.cV(), "theme & <more>.png");
    std::vector<materialstate*> written = allMaterials(s), read = allMaterials(back);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(sameMaterial(*written[i], *read[i])) << i;

    // The children come in their fixed order.
    xmlDocument doc;
    ASSERT_TRUE(doc.readFromFile(path));
    const RIR::IO::XML::xmlNode* root = doc.findNode("SETTINGS");
    ASSERT_NE(root, nullptr);
    const char* order[] = {"COLOR_DEFAULT_BK0", "COLOR_DEFAULT_BK1", "COLOR_BK0", "COLOR_BK1", "AboutWindowSettings",
                           "FaceMaterialDefaultColor", "FaceMaterial", "FaceMaterialFixed", "FaceMaterialFloating",
                           "FaceMaterialPutty", "FaceMaterialScanHolder", "FaceMaterialWaxup", "FaceMaterialTooth",
                           "FaceMaterialGengiva", "FaceMaterialClearAligner", "FaceMaterialSB",
                           "FaceMaterialNaturalColor", "FaceMaterialSelectedTooth", "FaceMaterialLabel3D",
                           "FaceMaterialAttachment", "FaceMaterialBracket", "FaceMaterialSelectedAttachment", "LIGHT",
                           "EdgeColor", "PointColor", "SelFaceColor", "ToothMovementOutOfRange"};
    ASSERT_EQ(root->getSlavesCount(), int(sizeof(order) / sizeof(order[0])));
    for (int i = 0; i < root->getSlavesCount(); ++i)
        EXPECT_EQ(root->getChildNode(i)->getValue(), order[i]);
}

TEST(applicationSettings, aFileThatIsNotXmlGivesDefaultsAndIsRewrittenWhole)
{
    tempFolder folder;
    const std::string path = folder.file("application.settings.xml");
    ASSERT_TRUE(roveze_test::writeBytes(path, "not a settings file <"));
    fileSettings s, defaults;
    s.Language = 3;
    s.MaxFnImportModel.setValue(7u);
    EXPECT_FALSE(s.readFromXmlFile(path));
    EXPECT_EQ(written(s), written(defaults));
    ASSERT_TRUE(s.writeToXmlFile(path));
    const std::string content = roveze_test::readBytes(path);
    EXPECT_EQ(content.find("not a settings file"), std::string::npos);
    fileSettings back;
    ASSERT_TRUE(back.readFromXmlFile(path));
    EXPECT_EQ(written(back), written(defaults));

    // A file that cannot be saved leaves nothing behind.
    EXPECT_FALSE(s.writeToXmlFile(folder.file("missing/application.settings.xml")));
    EXPECT_TRUE(roveze_test::readBytes(folder.file("missing/application.settings.xml")).empty());
}

TEST(applicationSettings, renderFlagsKeepSomethingDrawn)
{
    using M = MESH::meshInterface;
    struct flagCase
    {
        int before;
        M::RENDER_FLAGS toggled;
        int after;
    };
    const flagCase cases[] = {
        {M::RENDER_FACES, M::RENDER_FACES, M::RENDER_FACES},
        {M::RENDER_FACES | M::RENDER_EDGES, M::RENDER_EDGES, M::RENDER_FACES},
        {M::RENDER_EDGES, M::RENDER_POINTS, M::RENDER_EDGES | M::RENDER_POINTS},
        {M::RENDER_POINTS | M::RENDER_VERTEX_COLORS, M::RENDER_POINTS, M::RENDER_FACES | M::RENDER_VERTEX_COLORS},
    };
    for (const flagCase& c : cases)
    {
        applicationSettingsInterface s;
        s.meshRenderFlags.setValue(SYSTEM::flags<int>(c.before));
        s.setMeshRenderFlags(c.toggled);
        EXPECT_EQ(s.meshRenderFlags.cV().getMask(), c.after) << c.before << " " << c.toggled;
    }
    applicationSettingsInterface s;
    s.trackballVisible.setValue(true);
    s.meshRenderFlags.setValue(SYSTEM::flags<int>(M::RENDER_EDGES));
    s.onNew();
    EXPECT_FALSE(s.trackballVisible.cV());
    EXPECT_EQ(s.meshShading.cV(), 0ul);
    EXPECT_EQ(s.meshRenderFlags.cV().getMask(), M::RENDER_EDGES | M::RENDER_FACES);
}
