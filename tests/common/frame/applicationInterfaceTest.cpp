#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"

#include "engine/gui/widget.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputEvent.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/processes.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "platform/registry.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/fakeTools.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

using namespace RIR;
using RIR::RENDERING::RENDERSTATE::colorMaterialstate;
using RIR::RENDERING::RENDERSTATE::materialstate;
using roveze_test::environmentSetting;
using roveze_test::tempFolder;

namespace
{

// A program folder with a config folder, pointed at for the lifetime of the object.
struct programFolderFixture
{
    programFolderFixture() { setProgramFolder(folder.path()); mkdir(config("").c_str(), 0700); }
    ~programFolderFixture() { setProgramFolder(""); }
    std::string config(const std::string& name) const { return folder.path() + "/config/" + name; }
    void write(const std::string& name, const std::string& content) const
    {
        ASSERT_TRUE(roveze_test::writeBytes(config(name), content));
    }
    tempFolder folder;
};

std::string languageFile(const std::vector<std::string>& children, const std::string& attributes = "")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translations" + attributes + ">\n";
    for (const std::string& c : children)
        xml += "  " + c + "\n";
    return xml + "</Translations>\n";
}

class testApplication : public applicationInterface
{
public:
    testApplication() : applicationInterface("", L"Test") {}
    using applicationInterface::openTranslations;
};

} // namespace

TEST(applicationInterface, languageOrderOfTheConfigFolder)
{
    struct orderCase
    {
        std::vector<std::string> present;
        std::vector<std::string> files;
        std::vector<std::string> flags;
        std::string printed;
    };
    const orderCase cases[] = {
        {{"de.xml", "es.xml", "en.xml", "en.png", "de.png"},
         {"en.xml", "es.xml", "de.xml"},
         {"en.png", "", "de.png"},
         "found extra lang: de.xml\n"},
        {{"it.xml", "es.png"}, {"it.xml"}, {""}, ""},
        {{"DE.XML", "De.Png"}, {"DE.XML"}, {"De.Png"}, "found extra lang: de.xml\n"},
        {{"EN.xml", "notes.txt"}, {"EN.xml"}, {""}, ""},
        {{}, {}, {}, ""},
    };
    for (const orderCase& c : cases)
    {
        programFolderFixture fixture;
        for (const std::string& name : c.present)
            fixture.write(name, languageFile({}));
        std::vector<std::string> files = {"kept"}, flags = {"kept"};
        testing::internal::CaptureStdout();
        applicationInterface::getOrderLang(files, flags);
        const std::string printed = testing::internal::GetCapturedStdout();
        std::vector<std::string> wantFiles = {"kept"}, wantFlags = {"kept"};
        for (const std::string& f : c.files)
            wantFiles.push_back(fixture.config(f));
        for (const std::string& f : c.flags)
            wantFlags.push_back(f.empty() ? f : fixture.config(f));
        EXPECT_EQ(files, wantFiles);
        EXPECT_EQ(flags, wantFlags);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST(applicationInterface, translationTablesReadAtConstruction)
{
    programFolderFixture fixture;
    fixture.write("en.xml", languageFile({"<a v=\"first\"/>", "<!-- note -->", "<b/>", "<c v=\"\xC3\xA9t\xC3\xA9\"/>"}));
    fixture.write("it.xml", "<Other><t v=\"x\"/></Other>");
    fixture.write("es.xml", "not xml <");
    fixture.write("de.xml", languageFile({"<t v=\"\xE2\x82\xAC\"/>"}));
    testing::internal::CaptureStdout();
    testApplication app;
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(app.translations.size(), 4u);
    EXPECT_EQ(app.translations[0], (std::vector<std::wstring>{L"first", L"", L"\u00E9t\u00E9"}));
    EXPECT_TRUE(app.translations[1].empty());
    EXPECT_TRUE(app.translations[2].empty());
    EXPECT_EQ(app.translations[3], std::vector<std::wstring>{L"\u20AC"});
    EXPECT_NE(printed.find("openTranslations index: 0   qty: 3\n"), std::string::npos);
    EXPECT_NE(printed.find("openTranslations index: 3   qty: 1\n"), std::string::npos);
    EXPECT_EQ(printed.find("openTranslations index: 1"), std::string::npos);
    EXPECT_EQ(app.settings, nullptr);
    EXPECT_EQ(app.stateManager, nullptr);
    EXPECT_EQ(app.previewProvider, nullptr);
    EXPECT_EQ(app.database.get(), nullptr);
    EXPECT_FALSE(app.logoNode.isLoaded());
    EXPECT_EQ(std::wstring(app.getCaption()), L"Test");

    // A table read again appends; a missing file or index changes nothing.
    EXPECT_TRUE(app.openTranslations(fixture.config("de.xml"), 3));
    EXPECT_EQ(app.translations[3].size(), 2u);
    EXPECT_FALSE(app.openTranslations(fixture.config("missing.xml"), 0));
    EXPECT_FALSE(app.openTranslations(fixture.config("de.xml"), 9));
    EXPECT_EQ(app.translations[0].size(), 3u);
}

// The XML reader already refuses a file whose attribute ends in a lone lead byte (the byte takes the
// closing quote with it), so the rule is seen at the decoder the tables use.
TEST(applicationInterface, aCutShortLastSequenceIsWidenedByteByByte)
{
    std::wstring out;
    GUI::convertUtf8ToUnicode("ab\xC3", out);
    EXPECT_EQ(out, (std::wstring{L'a', L'b', wchar_t(0xC3)}));
    GUI::convertUtf8ToUnicode("\xC3\xA9", out);
    EXPECT_EQ(out, std::wstring(1, wchar_t(0xE9)));
}

TEST(applicationInterface, fontNeedUnicodeReadsTheAttribute)
{
    programFolderFixture fixture;
    fixture.write("en.xml", languageFile({}, " unicode=\"0\""));
    fixture.write("it.xml", languageFile({}, " unicode=\"2\""));
    fixture.write("es.xml", languageFile({}));
    fixture.write("de.xml", "broken <");
    const bool expected[] = {false, true, false, false, false};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(applicationInterface::fontNeedUnicode(i), expected[i]) << i;
}

TEST(applicationInterface, lookupsOutsideTheTablesAreEmpty)
{
    programFolderFixture fixture;
    std::vector<std::string> children;
    for (int id = 0; id < 170; ++id)
        children.push_back("<t v=\"text " + std::to_string(id) + "\"/>");
    fixture.write("en.xml", languageFile(children));
    fixture.write("it.xml", languageFile({"<t v=\"uno\"/>"}));
    fixture.write("es.xml", languageFile({}));
    testApplication app;
    applicationSettingsInterface settings;
    app.settings = &settings;
    EXPECT_EQ(app.getStatusString(ZDS_STATUS(16)), nullptr);
    EXPECT_EQ(app.getStatusString(ZDS_STATUS(0)), nullptr);
    EXPECT_EQ(app.getStatusString(ZDS_STATUS(25)), nullptr);
    ASSERT_NE(app.getStatusString(ZDS_STATUS(22)), nullptr);
    EXPECT_EQ(std::wstring(app.getStatusString(ZDS_STATUS(22))), L"text 169");
    EXPECT_EQ(std::wstring(app.getStatusString(ZDS_STATUS(23))), L"text 169");
    EXPECT_EQ(std::wstring(app.getStatusString(ZDS_STATUS(4))), L"text 159");
    EXPECT_EQ(std::wstring(app.getStatusString(ZDS_STATUS(24))), L"");
    settings.Language = 1;
    EXPECT_EQ(app.getTranslation(0), L"uno");
    EXPECT_EQ(app.getTranslation(1), L"");
    settings.Language = 7;
    EXPECT_EQ(app.getTranslation(0), L"");
    EXPECT_EQ(std::wstring(app.getStatusString(ZDS_STATUS(1))), L"");
}

TEST(applicationInterface, captionFromTheFirstCaptionFile)
{
    programFolderFixture fixture;
    EXPECT_EQ(applicationInterface::findCaption(), L"");
    mkdir((fixture.folder.path() + "/folder.caption").c_str(), 0700);
    EXPECT_EQ(applicationInterface::findCaption(), L"");
    ASSERT_TRUE(roveze_test::writeBytes(fixture.folder.file("Zelvar Rovez\xC3\xA9.CAPTION"), "ignored"));
    EXPECT_EQ(applicationInterface::findCaption(), L"Zelvar Rovez\u00E9");
    testApplication app;
    app.setCaption(applicationInterface::findCaption());
    EXPECT_EQ(std::wstring(app.getCaption()), L"Zelvar Rovez\u00E9");
}

TEST(applicationInterface, registryEntriesWithoutAMainWindow)
{
    tempFolder config;
    environmentSetting at("XDG_CONFIG_HOME", config.path().c_str());
    testApplication app;
    ASSERT_EQ(app.getWinMainInterface(), nullptr);
    app.setApplicationInfoIntoRegistry("Software\\Korvalis\\Zelvar Roveze", "4314");
    std::string path, version;
    ASSERT_TRUE(PLATFORM::registryGetString(PLATFORM::registryHive::LOCAL_MACHINE,
                                            "Software\\Korvalis\\Zelvar Roveze\\Path", "", path));
    EXPECT_EQ(path, PLATFORM::executablePath());
    EXPECT_FALSE(path.empty());
    ASSERT_TRUE(PLATFORM::registryGetString(PLATFORM::registryHive::LOCAL_MACHINE,
                                            "Software\\Korvalis\\Zelvar Roveze\\Version", "", version));
    EXPECT_EQ(version, "4314");
    EXPECT_FALSE(roveze_test::readBytes(PLATFORM::registryHiveFile(PLATFORM::registryHive::LOCAL_MACHINE)).empty());

    std::string scanner = "unchanged";
    EXPECT_FALSE(app.getApplicationPathFromRegistryOfNembra(scanner));
    EXPECT_EQ(scanner, "unchanged");
    ASSERT_TRUE(PLATFORM::registrySetString(PLATFORM::registryHive::LOCAL_MACHINE,
                                            "Software\\Korvalis\\Zelvar Nembra\\Path", "", "/opt/nembra/nembra"));
    EXPECT_TRUE(app.getApplicationPathFromRegistryOfNembra(scanner));
    EXPECT_EQ(scanner, "/opt/nembra/nembra");
    // A value that does not fit the reading buffer is not taken.
    ASSERT_TRUE(PLATFORM::registrySetString(PLATFORM::registryHive::LOCAL_MACHINE,
                                            "Software\\Korvalis\\Zelvar Nembra\\Path", "", std::string(4096, 'x')));
    EXPECT_FALSE(app.getApplicationPathFromRegistryOfNembra(scanner));
    EXPECT_EQ(scanner, "/opt/nembra/nembra");
    EXPECT_FALSE(app.getApplicationPathFromRegistryOfRoveze(scanner));
    EXPECT_FALSE(app.getApplicationPathFromRegistryOfCadApplication(scanner));
    EXPECT_EQ(scanner, "/opt/nembra/nembra");
}

namespace
{

// Counts the tooth preset, which the blend preset must reach through the virtual table.
class countingApplication : public testApplication
{
public:
    void changeMeshRenderingToTooth(meshInterface* mesh) const override
    {
        ++toothCalls;
        testApplication::changeMeshRenderingToTooth(mesh);
    }
    void changeMeshRenderingToNormal(meshInterface* mesh) const override
    {
        changeMeshRendering(mesh, settings->FaceMaterial, false, 255);
    }
    mutable int toothCalls = 0;
};

} // namespace

TEST(applicationInterface, renderPresets)
{
    using M = MESH::meshInterface;
    using S = applicationSettingsInterface;
    using preset = std::function<void(const applicationInterface&, M*)>;
    struct presetCase
    {
        const char* name;
        preset apply;
        materialstate S::*material;
        int alpha; // -1: the material's own
        bool blendAndCull;
        colorMaterialstate::COLOR_MATERIAL colourMaterial;
        bool vertexColours;
        bool faces;
        unsigned long shading;
        int toothCalls;
    };
    const int own = -1;
    const auto CM_OFF = colorMaterialstate::CM_OFF;
    const presetCase cases[] = {
        {"general 255", [](auto& a, M* m) { a.changeMeshRendering(m, a.settings->FaceMaterialTooth, false, 255); },
         &S::FaceMaterialTooth, 255, false, CM_OFF, false, false, 1, 0},
        {"general 128", [](auto& a, M* m) { a.changeMeshRendering(m, a.settings->FaceMaterialTooth, true, 128); },
         &S::FaceMaterialTooth, 128, true, colorMaterialstate::CM_AMBIENT, true, false, 1, 0},
        {"tooth", [](auto& a, M* m) { a.changeMeshRenderingToTooth(m); }, &S::FaceMaterialTooth, own, false, CM_OFF,
         true, false, 1, 1},
        {"tooth blend 255", [](auto& a, M* m) { a.changeMeshRenderingToToothBlend(m, 255); }, &S::FaceMaterialTooth,
         own, false, CM_OFF, true, false, 1, 1},
        {"tooth blend 100", [](auto& a, M* m) { a.changeMeshRenderingToToothBlend(m, 100); }, &S::FaceMaterialTooth,
         100, true, CM_OFF, true, false, 1, 1},
        {"aux fix", [](auto& a, M* m) { a.changeMeshRenderingTo123AlignAuxFix(m); }, &S::FaceMaterialFixed, 155, true,
         CM_OFF, true, false, 1, 0},
        {"aux mov", [](auto& a, M* m) { a.changeMeshRenderingTo123AlignAuxMov(m); }, &S::FaceMaterialFloating, 155,
         true, CM_OFF, true, false, 1, 0},
        {"putty", [](auto& a, M* m) { a.changeMeshRenderingToPutty(m); }, &S::FaceMaterialPutty, own, false, CM_OFF,
         true, true, 0, 0},
        {"bracket", [](auto& a, M* m) { a.changeMeshRenderingToBracket(m); }, &S::FaceMaterialBracket, own, false,
         CM_OFF, true, true, 0, 0},
        {"gengiva blend", [](auto& a, M* m) { a.changeMeshRenderingToGengivaBlend(m, 30); },
         &S::FaceMaterialGengiva, 30, true, CM_OFF, true, false, 1, 0},
        {"clear aligner", [](auto& a, M* m) { a.changeMeshRenderingToClearAligner(m); },
         &S::FaceMaterialClearAligner, own, false, CM_OFF, true, false, 1, 0},
        {"vertex colour", [](auto& a, M* m) { a.changeMeshRenderingWithVertexColor(m); },
         &S::FaceMaterialNaturalColor, own, false, colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, true, false, 1, 0},
        {"tooth vertex colour", [](auto& a, M* m) { a.changeMeshRenderingToToothWithVertexColor(m); },
         &S::FaceMaterialTooth, own, false, colorMaterialstate::CM_DIFFUSE, true, false, 1, 1},
        {"normal vertex colour", [](auto& a, M* m) { a.changeMeshRenderingToNormalWithVertexColor(m); },
         &S::FaceMaterial, 255, false, colorMaterialstate::CM_DIFFUSE, true, false, 1, 0},
    };
    for (const presetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        countingApplication app;
        applicationSettingsInterface settings;
        settings.EdgeColor = CORE::color(1, 2, 3, 4);
        settings.PointColor = CORE::color(5, 6, 7, 8);
        app.settings = &settings;
        MESH::EDITING::editMeshNode mesh;
        mesh.renderFlags.setValue(SYSTEM::flags<int>(M::RENDER_EDGES | M::RENDER_VERTEX_COLORS));
        mesh.shading.setValue(1ul);
        mesh.blendState.set(true, RENDERING::RENDERSTATE::blendstate::SB_ONE, RENDERING::RENDERSTATE::blendstate::DB_ONE);
        mesh.cullState.set(true, RENDERING::RENDERSTATE::cullstate::FF_CW);
        c.apply(app, &mesh);

        const materialstate& source = settings.*c.material;
        auto expect = [&](const CORE::color& got, const CORE::color& from, bool alphaByte) {
            const int a = alphaByte && c.alpha != own ? c.alpha : from.a;
            EXPECT_TRUE(got == CORE::color(from.r, from.g, from.b, std::uint8_t(a)))
                << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
        };
        expect(mesh.material.frontAmbient.cV(), source.frontAmbient.cV(), true);
        expect(mesh.material.frontDiffuse.cV(), source.frontDiffuse.cV(), true);
        expect(mesh.material.backAmbient.cV(), source.backAmbient.cV(), true);
        expect(mesh.material.backDiffuse.cV(), source.backDiffuse.cV(), true);
        expect(mesh.material.frontEmissive.cV(), source.frontEmissive.cV(), false);
        EXPECT_EQ(mesh.material.frontShininess.cV(), source.frontShininess.cV());
        EXPECT_EQ(mesh.blendState.enable, c.blendAndCull);
        EXPECT_EQ(mesh.blendState.src, RENDERING::RENDERSTATE::blendstate::SB_SRC_ALPHA);
        EXPECT_EQ(mesh.blendState.dst, RENDERING::RENDERSTATE::blendstate::DB_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(mesh.cullState.enable.cV(), c.blendAndCull);
        EXPECT_EQ(mesh.cullState.frontFace, RENDERING::RENDERSTATE::cullstate::FF_CCW);
        EXPECT_EQ(mesh.colorMaterial.mode, c.colourMaterial);
        EXPECT_EQ(mesh.colorMaterial.face, colorMaterialstate::FM_FRONT_AND_BACK);
        EXPECT_EQ(mesh.renderFlags.cV().isFlagSet(M::RENDER_VERTEX_COLORS), c.vertexColours);
        EXPECT_EQ(mesh.renderFlags.cV().isFlagSet(M::RENDER_FACES), c.faces);
        EXPECT_TRUE(mesh.renderFlags.cV().isFlagSet(M::RENDER_EDGES));
        EXPECT_EQ(mesh.shading.cV(), c.shading);
        EXPECT_TRUE(mesh.wireframeColor.cV() == settings.EdgeColor);
        EXPECT_TRUE(mesh.pointColor.cV() == settings.PointColor);
        EXPECT_EQ(app.toothCalls, c.toothCalls);
    }
    // Later changes of the settings do not reach the mesh.
    countingApplication app;
    applicationSettingsInterface settings;
    app.settings = &settings;
    MESH::EDITING::editMeshNode mesh;
    app.changeMeshRenderingToTooth(&mesh);
    settings.FaceMaterialTooth.frontDiffuse.setValue(CORE::color(1, 1, 1, 1));
    EXPECT_TRUE(mesh.material.frontDiffuse.cV() == CORE::color(200, 200, 200, 255));
    // Without a mesh or settings nothing happens.
    app.changeMeshRenderingToPutty(nullptr);
    app.settings = nullptr;
    app.changeMeshRenderingToPutty(&mesh);
    EXPECT_EQ(mesh.shading.cV(), 1ul);
}

// The language files the build makes from the tables, in the program folder.
TEST(applicationInterface, installedLanguageFilesKeepEveryTextAtItsId)
{
    std::vector<std::string> files, flags;
    applicationInterface::getOrderLang(files, flags);
    ASSERT_GE(files.size(), 3u);
    const char* codes[] = {"en", "it", "es"};
    testApplication app;
    for (unsigned i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(files[i].substr(files[i].size() - 14), std::string("/config/") + codes[i] + ".xml");
        EXPECT_TRUE(PLATFORM::pathExists(flags[i])) << flags[i];
        EXPECT_FALSE(applicationInterface::fontNeedUnicode(i));
        std::ifstream table(std::string(ROVEZE_SOURCE_DIR) + "/resources/languages/" + codes[i] + ".tsv");
        std::map<unsigned, std::wstring> texts;
        std::string line;
        while (std::getline(table, line))
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            {
                const size_t tab = line.find('\t');
                GUI::convertUtf8ToUnicode(line.substr(tab + 1), texts[unsigned(std::stoul(line.substr(0, tab)))]);
            }
        ASSERT_GT(texts.size(), 40u);
        const std::vector<std::wstring>& read = app.translations[i];
        ASSERT_EQ(read.size(), texts.rbegin()->first + 1);
        for (unsigned id = 0; id < read.size(); ++id)
        {
            const auto found = texts.find(id);
            EXPECT_EQ(read[id], found == texts.end() ? std::wstring() : found->second) << id;
        }
        for (unsigned id = 155; id <= 169; ++id)
            EXPECT_EQ(read[id].empty(), id == 158) << id;
        EXPECT_FALSE(read[359].empty());
        // The snapshot's failure texts have ids of their own; 574 and 575 are the update check's.
        for (unsigned id : {1202u, 1203u})
            EXPECT_FALSE(read[id].empty()) << id;
        for (unsigned id : {574u, 575u})
        {
            EXPECT_FALSE(read[id].empty()) << id;
            EXPECT_NE(read[id], read[1202]) << id;
            EXPECT_NE(read[id], read[1203]) << id;
        }
    }
    EXPECT_EQ(applicationInterface::findCaption(), L"Roveze");
}

TEST(applicationInterface, webLinksGoToTheDesktopOpenerAsOneArgument)
{
    roveze_test::fakeTools tools({"xdg-open"});
    testApplication app;
    GUI::widget link(nullptr);
    const std::string address = "https://example.org/a b?x=\"1\"&y=\\";
    std::wstring wide;
    GUI::convertUtf8ToUnicode(address, wide);
    link.setUserString(wide);
    SYSTEM::INPUT::inputEvent click(SYSTEM::INPUT::EVENT_TYPE(17), &link, nullptr);
    app.onWeb(&click);
    // The opener is not waited for.
    std::string seen;
    for (int i = 0; i < 1000 && seen != address + "\n"; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = tools.arguments("xdg-open");
    }
    EXPECT_EQ(seen, address + "\n");

    // What would reach the opener as an option, and events without a widget, open nothing.
    roveze_test::fakeTools second({"xdg-open"});
    link.setUserString(L"--help");
    app.onWeb(&click);
    app.onWeb(nullptr);
    SYSTEM::INPUT::inputEvent none(SYSTEM::INPUT::EVENT_TYPE(17), nullptr, nullptr);
    app.onWeb(&none);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(second.arguments("xdg-open"), "");
}

// The build tool that makes the language files: every id keeps its text, and a table that could put a
// text at the wrong id stops the build.
TEST(applicationInterface, languageTablesAreCheckedWhenTheFilesAreMade)
{
    std::string bin;
    SYSTEM::getApplicationPath(bin);
    const std::string tool = bin + "../tools/languageFile";
    ASSERT_TRUE(PLATFORM::pathExists(tool)) << tool;
    tempFolder folder;
    struct tableCase
    {
        std::string table;
        bool made;
    };
    const tableCase cases[] = {
        {"# comment\nunicode\t1\n3\tthree & <four>\n\n1\tone \"quoted\"\r\n", true},
        {"1\tone\n1\tagain\n", false},
        {"x\tnot an id\n", false},
        {"70000\ttoo far\n", false},
        {"no tab here\n", false},
    };
    for (const tableCase& c : cases)
    {
        SCOPED_TRACE(c.table);
        const std::string table = folder.file("t.tsv"), made = folder.file("t.xml");
        std::remove(made.c_str());
        ASSERT_TRUE(roveze_test::writeBytes(table, c.table));
        std::string output;
        int code = -1;
        ASSERT_TRUE(PLATFORM::runAndCapture(tool, {tool, table, made}, output, code));
        EXPECT_EQ(code == 0, c.made);
        EXPECT_EQ(PLATFORM::pathExists(made), c.made);
    }
    IO::XML::xmlDocument doc;
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("t.tsv"), cases[0].table));
    std::string output;
    int code = -1;
    ASSERT_TRUE(PLATFORM::runAndCapture(tool, {tool, folder.file("t.tsv"), folder.file("t.xml")}, output, code));
    ASSERT_TRUE(doc.readFromFile(folder.file("t.xml")));
    const IO::XML::xmlNode* root = doc.findNode("Translations");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getSlavesCount(), 4);
    const auto* top = static_cast<const IO::XML::xmlElement*>(root);
    EXPECT_EQ(top->getAttributeValue("unicode"), "1");
    const char* texts[] = {"", "one \"quoted\"", "", "three & <four>"};
    for (int id = 0; id < 4; ++id)
    {
        const auto* entry = static_cast<const IO::XML::xmlElement*>(root->getChildNode(id));
        EXPECT_EQ(entry->getAttributeValue("v"), texts[id]) << id;
        EXPECT_EQ(entry->getAttributeValue("id"), std::to_string(id));
    }
}

// One private folder per application under $TMPDIR, the same on every call, gone with the application;
// a link inside it is removed, what it points to stays.
TEST(applicationInterface, theScratchFolderIsPrivateAndGoesWithTheApplication)
{
    for (bool withTmpdir : {true, false})
    {
        SCOPED_TRACE(withTmpdir ? "TMPDIR" : "no TMPDIR");
        tempFolder temp;
        environmentSetting tmpdir("TMPDIR", withTmpdir ? temp.path().c_str() : nullptr);
        ASSERT_TRUE(roveze_test::writeBytes(temp.file("outside"), "kept"));
        std::string folder;
        {
            testApplication app;
            ASSERT_TRUE(app.getScratchFolder(folder));
            const std::string parent = withTmpdir ? temp.path() : "/tmp";
            EXPECT_EQ(folder.rfind(parent + "/", 0), 0u) << folder;
            EXPECT_EQ(folder.find('/', parent.size() + 1), std::string::npos) << "directly inside " << parent;
            struct stat st;
            ASSERT_EQ(stat(folder.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            std::string again;
            ASSERT_TRUE(app.getScratchFolder(again));
            EXPECT_EQ(again, folder);
            testApplication other;
            std::string otherFolder;
            ASSERT_TRUE(other.getScratchFolder(otherFolder));
            EXPECT_NE(otherFolder, folder);
            ASSERT_TRUE(roveze_test::writeBytes(folder + "/file", "scratch"));
            ASSERT_EQ(symlink(temp.file("outside").c_str(), (folder + "/link").c_str()), 0);
            ASSERT_EQ(symlink(temp.path().c_str(), (folder + "/folderLink").c_str()), 0);
        }
        EXPECT_FALSE(PLATFORM::pathExists(folder));
        EXPECT_EQ(roveze_test::readBytes(temp.file("outside")), "kept");
    }
    tempFolder temp;
    ASSERT_TRUE(roveze_test::writeBytes(temp.file("file"), "x"));
    environmentSetting blocked("TMPDIR", temp.file("file").c_str());
    testApplication app;
    std::string folder = "untouched";
    EXPECT_FALSE(app.getScratchFolder(folder));
    EXPECT_EQ(folder, "untouched");
}

// A worker's question waits until the main thread has shown it and answers the button chosen there; on
// the main thread the box is shown at once.
TEST(applicationInterfaceQuestion, aWorkerWaitsForTheMainThreadsAnswer)
{
    testApplication app;
    const unsigned type = PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2;
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES, PLATFORM::IDYES});
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = app.askMessageBox(499, type); });
    // The box is shown only here, by the main loop's jobs.
    while (answer == -1)
    {
        app.runPostedJobs();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(answer, PLATFORM::IDYES);
    std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    std::string text;
    GUI::convertUnicodeToUtf8(app.getTranslation(499), text);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "Test");
    EXPECT_EQ(boxes[0].type, type);

    EXPECT_EQ(app.askMessageBox(499, type), PLATFORM::IDYES);
    EXPECT_EQ(app.askMessageBox(499, type), PLATFORM::IDNO);
    EXPECT_EQ(PLATFORM::takeRecordedMessageBoxes().size(), 2u);
}
