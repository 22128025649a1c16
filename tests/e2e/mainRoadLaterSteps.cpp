// The road's later stretches: the virtual base, the set-up and its stages, the exports, save and reopen.
#include "tests/e2e/mainRoadSteps.h"

#include "platform/processes.h"
#include "tests/support/outputChecks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

namespace roveze_test
{
namespace road
{

namespace
{

// The path of that file in the case's folder under the data home; empty when no case folder holds it.
std::string caseFile(const programDriver& d, const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code e;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(d.dataHome()) / "ZelvarData" / "OrthoData", e))
        if (fs::exists(entry.path() / file))
            return (entry.path() / file).string();
    return std::string();
}

// The base outline of an arch on the gum, so clicked that the editor puts every point between the two ends
// of the line drawn so far: from behind the right last molar, buccal and lingual in turn at every second
// crown from the central incisor on and at the last one, to behind the left last molar (the lingual points
// of the central incisors lie too close together: the laterals' serve).
std::vector<std::string> baseOutline(const landmarks& marks, const std::string& arch)
{
    std::vector<std::string> order{marks.lastTooth(arch, "right") + " behind"};
    for (const std::string side : {"right", "left"})
    {
        std::vector<int> ranks;
        for (int rank = 0; rank < 8; ++rank)
            if (marks.points.count(arch + " " + std::to_string(rank) + " " + side + " top"))
                ranks.push_back(rank);
        std::vector<int> chosen;
        for (std::size_t k = 0; k < ranks.size(); k += 2)
            chosen.push_back(ranks[k]);
        if (!ranks.empty() && chosen.back() != ranks.back())
            chosen.push_back(ranks.back());
        if (side == std::string("right"))
            std::reverse(chosen.begin(), chosen.end());
        const bool lateral = marks.points.count(arch + " 1 " + side + " lingual") != 0;
        for (const int buccal : chosen)
        {
            const int lingual = buccal == 0 && lateral ? 1 : buccal;
            order.push_back(arch + " " + std::to_string(buccal) + " " + side + " buccal");
            order.push_back(arch + " " + std::to_string(lingual) + " " + side + " lingual");
        }
    }
    order.push_back(marks.lastTooth(arch, "left") + " behind");
    return order;
}

} // namespace

void caseRoad::base()
{
    std::string why;
    shownWidget w, desktop;
    // Both arches given the virtual base the tool offers first (the parallel style, its default border):
    // each half of the outline step turned to face its arch's crowns, the outline clicked on the gum with
    // Shift round the crowns' feet, the arches trimmed along it, the base built and taken into the case,
    // which is then saved.
    const roadStep step(d, name, 9, "base");
    ASSERT_TRUE(d.clickCaption("Home", -1, why)) << why;
    ASSERT_TRUE(d.click("gItemVirtualBase", why)) << why;
    ASSERT_TRUE(d.awaitNamed("gwDefinePolylineUp_gWidgetgroupTools", w)) << "no outline step";
    ASSERT_TRUE(d.awaitNamed("gwDefinePolylineDown_gWidgetgroupTools", w)) << "no outline step";
    ASSERT_TRUE(d.awaitNamed("GUICONTROLLER_WIDGET_DESKTOP", desktop)) << "no desktop";
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(arch);
        // The upper arch at the left, seen from below; the lower at the right, seen from above.
        const bool right = arch == "lower";
        const auto inHalf = [&](const drawnView& v)
        {
            return v.kind == "polylineControlPointPositionModifier" &&
                   (v.x + v.width / 2 >= desktop.width / 2) == right;
        };
        ASSERT_TRUE(faceFrom(d, inHalf, {0.0f, right ? 1.0f : -1.0f, 0.0f}, why)) << why;
        // Turned, the arch reaches past its half: the wheel takes the view back until it shows whole.
        drawnView view;
        int middleLeft = 0, middleTop = 0;
        ASSERT_TRUE(d.awaitView(inHalf, view)) << "no outline view";
        d.middleOf(view, middleLeft, middleTop);
        ASSERT_TRUE(d.wheel(middleLeft, middleTop, -3, why)) << why;
        ASSERT_TRUE(clickSeenLandmarks(d, marks, "polylineControlPointPositionModifier", baseOutline(marks, arch),
                                       home(arch), why, false, inHalf, "shift"))
            << why;
        const std::string clear = std::string("gwDefinePolyline") + (right ? "Down" : "Up") + "_gClear";
        ASSERT_TRUE(d.await([&](const shownWidget& s) { return s.name == clear && s.enabled; }, w))
            << "the outline took no point";
    }
    ASSERT_TRUE(d.awaitFrames());
    d.screenshot(name + "_09_base_outlines");
    // Next comes with five points on both outlines; the trim runs on a worker.
    ASSERT_TRUE(d.click("gVBNext", why)) << why;
    ASSERT_TRUE(d.awaitNamed("gwBasePosition_gToolbox", w)) << "the arches were not trimmed";
    ASSERT_TRUE(d.awaitFrames());
    d.screenshot(name + "_09_base_position");
    // The base built as the step opened (the first style, the first border) goes as it is.
    ASSERT_TRUE(d.click("gVBNext", why)) << why;
    ASSERT_TRUE(d.awaitGone("gwBasePosition_gToolbox")) << "the bases were not built";
    ASSERT_TRUE(d.click("gVBNext", why)) << why;
    ASSERT_TRUE(d.awaitGone("gVBNext")) << "the bases were not taken into the case";
    EXPECT_EQ(d.log().find("could not be trimmed along the outlines"), std::string::npos);
    EXPECT_EQ(d.log().find("The bases could not be built"), std::string::npos);
    // Saved, the case's model set carries the base and its open-mouth placements.
    ASSERT_TRUE(d.answer("OK"));
    const std::size_t saving = d.log().size();
    ASSERT_TRUE(d.click("gItemSave", why)) << why;
    ASSERT_TRUE(d.awaitLogged("The case has been saved.", saving)) << "the case was not saved";
    const std::string caseXml = caseFile(d, "case.xml");
    ASSERT_FALSE(caseXml.empty()) << "no case.xml";
    std::string complaint;
    EXPECT_TRUE(roveze_test::checkWellFormedXml(caseXml, complaint)) << complaint;
    const std::string text = roveze_test::readBytes(caseXml);
    EXPECT_NE(text.find("VirtualBase=\"1\""), std::string::npos);
    EXPECT_NE(text.find("OpendMouthUpperTransform"), std::string::npos);
    EXPECT_NE(text.find("OpendMouthLowerTransform"), std::string::npos);
}

namespace
{
const char* const TOOTH_LIST = "gwWizardContainerTeethPosition_gwToothToolbox_gTeethCombobox";
const char* const MESIAL_DISTAL = "gwWizardContainerTeethPosition_gwToothToolbox_gToothMovement_3_gTextedit";
const char* const STAGE_COUNT = "gwTimeLine__gNumberModelsgTextedit";

// The tooth of that crown number chosen in the tooth toolbox's list; the lower teeth lie in the list's
// second half, which the wheel brings up.
bool chooseTooth(programDriver& d, const std::string& number, bool lower, std::string& why)
{
    const auto entry = [](const shownWidget& s)
    { return s.widgetClass == ITEM_CLASS && s.icon == "RES_TOOTH_1_16"; };
    shownWidget first;
    if (!d.click(TOOTH_LIST, why))
        return false;
    if (!d.await([&](const shownWidget& s) { return entry(s) && s.reached; }, first))
    {
        why = "the tooth list did not open";
        return false;
    }
    if (lower &&
        (!d.wheel(first.left + first.width / 2, first.top + first.height / 2, 3, why) || !d.awaitFrames()))
        return false;
    return d.clickFirst([&](const shownWidget& s) { return entry(s) && s.caption == number; },
                        "the tooth " + number + " in the list", why);
}

// The shown arch's time line built from its set-up, its movement shown: ten stages at the default limits.
void showTimeLine(programDriver& d)
{
    std::string why;
    shownWidget w;
    ASSERT_TRUE(d.clickFirst([](const shownWidget& s) { return s.icon == "RES_BUILD_MODEL32"; },
                             "the build-models item", why))
        << why;
    ASSERT_TRUE(d.clickFirst([](const shownWidget& s)
                             { return s.icon == "RES_GROUP_TOOLS16" && s.caption == "Movement"; },
                             "the time line's movement", why))
        << why;
    ASSERT_TRUE(d.awaitNamed("gwClearAligner_gTransitionPanel", w)) << "the movement was not shown";
    EXPECT_TRUE(d.await([](const shownWidget& s) { return s.name == STAGE_COUNT && s.caption == "10"; }, w,
                        std::chrono::seconds(10)))
        << "the stages the default limits give";
    ASSERT_TRUE(d.awaitFrames());
}

std::size_t stageFiles(const programDriver& d)
{
    namespace fs = std::filesystem;
    std::size_t n = 0;
    std::error_code e;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(d.home().file("tmp"), e))
        n += f.path().filename().string().rfind("tlm_", 0) == 0 && f.path().extension() == ".tmp" ? 1 : 0;
    return n;
}
} // namespace

void caseRoad::setup()
{
    std::string why;
    shownWidget w;
    // One central incisor of each arch (11 and 41 where present), moved 2.8 mm along its mesial-distal axis
    // in the set-up's layer (an arch whose layer moves nothing cannot be stored), the set-up stored with Yes
    // to saving the case; then each arch staged on the time line within the default limits, 0.3 mm a
    // stage: ten stages.
    const roadStep step(d, name, 10, "setup");
    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;
    ASSERT_TRUE(
        d.clickFirst([](const shownWidget& s)
                     { return s.widgetClass == ITEM_CLASS && s.icon == "RES_SMILE32" && s.caption == "-"; },
                     "the set-up item", why))
        << why;
    ASSERT_TRUE(d.await([](const shownWidget& s) { return s.name == TOOTH_LIST && s.enabled; }, w))
        << "the arches were not made ready for the set-up";
    EXPECT_EQ(d.log().find("could not be prepared"), std::string::npos);
    for (const std::string arch : {"upper", "lower"})
    {
        // A central incisor: the right one, or the left one where the right is missing.
        const std::string central = marks.points.count(arch + " 0 right top") ? arch + " 0 right" : arch + " 0 left";
        const std::string tooth = std::to_string(crownNumber(central));
        SCOPED_TRACE(tooth);
        ASSERT_TRUE(chooseTooth(d, tooth, arch == "lower", why)) << why;
        ASSERT_TRUE(d.await([](const shownWidget& s)
                            { return s.name == MESIAL_DISTAL && s.enabled && s.caption == "0.000"; },
                            w))
            << "the chosen tooth's boxes";
        ASSERT_TRUE(retype(d, MESIAL_DISTAL, "2.8", "2.800", why)) << why;
    }
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.click("gwWizardContainerTeethPosition_Next", why)) << why;
    ASSERT_TRUE(d.awaitGone("gwWizardContainerTeethPosition_Next")) << "the set-up was not stored";
    EXPECT_EQ(d.log().find("cannot be stored"), std::string::npos);
    std::string layers;
    int exitCode = -1;
    EXPECT_TRUE(RIR::PLATFORM::runAndCapture(
        "xmllint",
        {"xmllint", "--xpath", "count(//LayerDescriptor[@Caption='New layer'])", caseFile(d, "case.xml")},
        layers, exitCode));
    EXPECT_EQ(layers.substr(0, layers.find_last_not_of("\n") + 1), "2") << "a layer of each arch in the saved case";

    for (const std::string arch : {"Upper", "Lower"})
    {
        SCOPED_TRACE(arch);
        ASSERT_TRUE(d.click(arch == "Upper" ? "gShowUpDown" : "gShowDown", why)) << why;
        ASSERT_NO_FATAL_FAILURE(showTimeLine(d));
        d.screenshot(name + "_10_setup_" + arch + "_timeLine");
        ASSERT_TRUE(d.answer("Yes"));
        ASSERT_TRUE(d.click("gwWizardContainerTimeLineNext", why)) << why;
        ASSERT_TRUE(d.awaitGone("gwWizardContainerTimeLineNext")) << "the arch was not staged";
        EXPECT_NE(d.log().find(arch + " arch - New layer stages 10"), std::string::npos);
    }
    EXPECT_EQ(stageFiles(d), 22u) << "eleven stage models an arch";
    ASSERT_TRUE(d.awaitFrames());
    std::size_t lists = 0;
    for (const shownWidget& s : d.widgets())
        lists += s.widgetClass == int(RIR::GUI::WC_LABEL) && s.caption == "10 - New layer" ? 1 : 0;
    EXPECT_EQ(lists, 2u) << "each arch's layer list ends on its tenth stage";
    ASSERT_TRUE(d.click("gShowUpDown", why)) << why;
}

namespace
{
const std::vector<std::string> EXPORT_FACES = {"RES_EXPORT_STL32", "RES_ZIP32", "RES_PDF32", "RES_XLS32"};
const std::vector<std::string> SEPARATION_FACES = {"RES_SELECT_TEETH32", "RES_ADJ_TEETH_POLYLINE32",
                                                   "RES_TOOTH_LOCAL_ORIGO32"};

// A button group of the ribbon, found by the icons its face can show: its arrow (the item just right of
// the face) opens its list, whose entry of that icon runs its command.
bool chooseGroupEntry(programDriver& d, const std::vector<std::string>& faces, const std::string& icon,
                      std::string& why)
{
    shownWidget face;
    if (!d.await(
            [&](const shownWidget& s)
            {
                return s.widgetClass == ITEM_CLASS && s.reached &&
                       std::find(faces.begin(), faces.end(), s.icon) != faces.end();
            },
            face))
    {
        why = "no group showing " + faces.front();
        return false;
    }
    const int middle = face.top + face.height / 2;
    if (!d.clickFirst(
            [&](const shownWidget& s)
            {
                return s.widgetClass == ITEM_CLASS && s.name != face.name &&
                       s.left >= face.left + face.width - 2 && s.left <= face.left + face.width + 8 &&
                       s.top <= middle && s.top + s.height >= middle;
            },
            "the arrow of the group showing " + face.icon, why))
        return false;
    return d.clickFirst([&](const shownWidget& s)
                        { return s.widgetClass == ITEM_CLASS && s.icon == icon && s.name != face.name; },
                        "the list entry " + icon, why);
}

// The export options window is a window of its own, outside the widget map: its Export item is clicked
// where its descriptor places it, from the window's lower right corner: the item's right end stands 11 px
// in and the command bar's middle 24 px up, so 21 px in is 10 px inside the item whatever its width.
bool confirmExportOptions(programDriver& d, std::string& why)
{
    if (!d.clickInDialog(21, 24, why))
        return false;
    const auto bound = std::chrono::steady_clock::now() + programDriver::PATIENCE;
    while (d.shownWindows() > 1)
        if (std::chrono::steady_clock::now() > bound || !d.running())
        {
            why = "the export options window stayed; the program's other windows read the pointer and presses:\n" +
                  d.dialogLines();
            return false;
        }
    return true;
}

} // namespace

bool showSetUpStages(programDriver& d, std::string& why)
{
    return d.clickFirst([](const shownWidget& s)
                        { return s.widgetClass == int(RIR::GUI::WC_LABEL) && s.caption == "10 - New layer"; },
                        "the upper arch's stage list", why) &&
           d.clickFirst([](const shownWidget& s)
                        { return s.widgetClass == ITEM_CLASS && s.icon == "RES_SMILE16" && s.caption == "10 - New layer"; },
                        "the upper arch's last stage in its list", why);
}

namespace
{

bool isExportFace(const shownWidget& s)
{
    return s.widgetClass == ITEM_CLASS && s.icon == "RES_EXPORT_STL32";
}

} // namespace

void caseRoad::exports()
{
    namespace fs = std::filesystem;
    std::string why;
    const roadStep step(d, name, 11, "exports");
    ASSERT_NE(desktop, nullptr) << "no file chooser stands in";
    const std::string out = d.home().file("exports"), stages = out + "/stages", models = out + "/models";
    std::error_code e;
    fs::create_directories(stages, e);
    fs::create_directories(models, e);
    const std::string written = "The file was written: ";
    const std::string pid = "P-001", patient = "P-001 Mira Castell", cid = "C-00001";
    const int STAGES = 10;
    std::vector<std::string> stageFiles;
    for (const char* arch : {"Upper", "Lower"})
        for (int n = 1; n <= STAGES; ++n)
            stageFiles.push_back(pid + " - " + arch + " - " + (n < 10 ? "0" : "") + std::to_string(n) +
                                 " - Stage.stl");

    // The stage files, one a stage after the first of each arch: the options as offered (the PID as the
    // name; gum, teeth, attachments, labels), then the folder.
    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;
    // The stages are exported from their own model set.
    ASSERT_TRUE(showSetUpStages(d, why)) << why;
    desktop->answer("zenity", stages + "\n", 0);
    std::size_t before = d.log().size();
    ASSERT_TRUE(d.clickFirst(isExportFace, "the stage STL export", why)) << why;
    ASSERT_TRUE(d.awaitFrames(4));
    d.screenshot(name + "_11_exports_options");
    ASSERT_TRUE(confirmExportOptions(d, why)) << why;
    ASSERT_TRUE(d.awaitLogged(written, before)) << "the stage files were not written";
    EXPECT_NE(desktop->arguments("zenity").find("--directory\n--title=Choose the folder\n"),
              std::string::npos);
    // Each stage file merges the gum with every tooth: the crowns' open feet fill the gum's holes vertex for
    // vertex, so every stage is closed as the teeth move, crowns in contact too: our own edge count (every
    // edge of two faces that run it opposite ways, which admesh does not look at), and admesh must find one
    // part, closed as it stands (no edge it has to join).
    for (const std::string& file : stageFiles)
    {
        roveze_test::stlFindings found;
        EXPECT_TRUE(roveze_test::countStlFaces(stages + "/" + file, found, why)) << file << ": " << why;
        EXPECT_GT(found.faces, 0u) << file;
        EXPECT_TRUE(roveze_test::checkClosedStl(stages + "/" + file, found, why)) << file << ": " << why;
        EXPECT_TRUE(admeshFindsClosed(stages + "/" + file, 1, why)) << why;
    }
    // The teeth move from stage to stage: an arch's first and last stages are not the same model.
    for (const char* arch : {"Upper", "Lower"})
        EXPECT_NE(roveze_test::readBytes(stages + "/" + pid + " - " + arch + " - 01 - Stage.stl"),
                  roveze_test::readBytes(stages + "/" + pid + " - " + arch + " - 10 - Stage.stl"))
            << arch;

    // The same stages packed into one archive; the temporaries go.
    desktop->answer("zenity", out + "/stages.zip\n", 0);
    before = d.log().size();
    ASSERT_TRUE(chooseGroupEntry(d, EXPORT_FACES, "RES_ZIP32", why)) << why;
    ASSERT_TRUE(confirmExportOptions(d, why)) << why;
    ASSERT_TRUE(d.awaitLogged(written + "\n" + out + "/stages.zip", before)) << "no archive";
    EXPECT_NE(desktop->arguments("zenity").find("--filename=P-001.zip\n"), std::string::npos);
    std::vector<std::string> entries;
    EXPECT_TRUE(roveze_test::listZipEntries(out + "/stages.zip", entries, why)) << why;
    EXPECT_EQ(entries, stageFiles);
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(d.home().file("tmp"), e))
        EXPECT_NE(f.path().extension(), ".ocd") << f.path();

    // The two reports, not opened.
    for (const std::string kind : {"pdf", "xls"})
    {
        SCOPED_TRACE(kind);
        const std::string file = out + "/report." + kind;
        desktop->answer("zenity", file + "\n", 0);
        const std::string asked = "The report was written.\nOpen the file?";
        before = d.log().size();
        ASSERT_TRUE(d.answer("No"));
        ASSERT_TRUE(chooseGroupEntry(d, EXPORT_FACES, kind == "pdf" ? "RES_PDF32" : "RES_XLS32", why)) << why;
        ASSERT_TRUE(d.awaitLogged(asked, before)) << "the report was not written";
        EXPECT_NE(desktop->arguments("zenity").find("--filename=" + patient + "." + kind + "\n"),
                  std::string::npos);
        if (kind == "pdf")
        {
            unsigned pages = 0;
            EXPECT_TRUE(roveze_test::countPdfPages(file, pages, why)) << why;
            EXPECT_GE(pages, 1u);
        }
        else
        {
            std::vector<roveze_test::workbookSheet> sheets;
            EXPECT_TRUE(roveze_test::readXlsSheets(file, sheets, why)) << why;
            EXPECT_FALSE(sheets.empty());
        }
    }

    // The shown models and the case's text file, in a new folder named by the case id.
    ASSERT_TRUE(d.clickCaption("Home", -1, why)) << why;
    desktop->answer("zenity", models + "\n", 0);
    const std::string folder = models + "/" + cid;
    before = d.log().size();
    ASSERT_TRUE(d.clickFirst(isExportFace, "the model STL export", why)) << why;
    ASSERT_TRUE(d.awaitLogged(written + folder + "/Upper arch.stl", before)) << "the models were not written";
    EXPECT_NE(desktop->arguments("zenity").find("--title=Choose the folder " + cid + "\n"),
              std::string::npos);
    for (const char* arch : {"/Upper arch.stl", "/Lower arch.stl"})
    {
        roveze_test::stlFindings found;
        EXPECT_TRUE(roveze_test::countStlFaces(folder + arch, found, why)) << arch << ": " << why;
        // Each arch on its base: one closed part.
        EXPECT_TRUE(roveze_test::checkClosedStl(folder + arch, found, why)) << arch << ": " << why;
        EXPECT_TRUE(admeshFindsClosed(folder + arch, 1, why)) << why;
    }
    EXPECT_NE(roveze_test::readBytes(folder + "/" + cid + ".txt").find("Case ID: " + cid), std::string::npos);
    // The job gives the window back after its notice, which the map does not show.
    ASSERT_TRUE(d.awaitFrames(4));
}

void caseRoad::reopenCase()
{
    std::string why;
    shownWidget w;
    // The case from the database window: its lists take their first entries, the patient's case is chosen.
    ASSERT_TRUE(d.click("gItemOpen", why)) << why;
    ASSERT_TRUE(d.clickFirst(
        [](const shownWidget& s) {
            return s.widgetClass == ITEM_CLASS && s.icon == "RES_CASE16" &&
                   s.caption.rfind("C-00001 - ", 0) == 0;
        },
        "the case C-00001", why))
        << why;
    ASSERT_TRUE(d.click("gDBNext", why)) << why;
    ASSERT_TRUE(d.awaitGone("gDBNext")) << "the database window stayed";
    ASSERT_TRUE(d.await([](const shownWidget& s)
                        { return s.name == "winInfo_gLabelCaseValue" && s.caption == "C-00001"; },
                        w))
        << "the case was not opened";
}

void caseRoad::saveQuitReopen()
{
    namespace fs = std::filesystem;
    std::string why;
    shownWidget w;
    const roadStep step(d, name, 12, "saveQuitReopen");
    const std::string folder = d.dataHome() + "/ZelvarData/OrthoData/C-00001",
                      caseFile = folder + "/case.xml";
    ASSERT_TRUE(fs::is_regular_file(caseFile)) << "no case folder C-00001";
    const std::string saved = "The case has been saved.";
    ASSERT_TRUE(d.clickCaption("Home", -1, why)) << why;
    std::size_t before = d.log().size();
    ASSERT_TRUE(d.click("gItemSave", why)) << why;
    ASSERT_TRUE(d.awaitLogged(saved, before)) << "the case was not saved";
    std::string complaint;
    EXPECT_TRUE(roveze_test::checkWellFormedXml(caseFile, complaint)) << complaint;
    const std::string written = roveze_test::readBytes(caseFile);
    EXPECT_NE(written.find("VirtualBase=\"1\""), std::string::npos) << "the base";
    EXPECT_NE(written.find("<OpendMouthUpperTransform"), std::string::npos);
    EXPECT_EQ(written.find("<ModelSet1"), std::string::npos) << "a derived set was written";

    // The end, and a start again.
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.click("gExit", why)) << why;
    int exitCode = -1;
    ASSERT_TRUE(d.awaitEnd(exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
    const std::size_t logged = d.log().size();
    ASSERT_TRUE(d.start(why)) << why;

    ASSERT_NO_FATAL_FAILURE(reopenCase());

    // Saved at once, the case file is the one written before the end.
    before = d.log().size();
    ASSERT_TRUE(d.click("gItemSave", why)) << why;
    ASSERT_TRUE(d.awaitLogged(saved, before));
    EXPECT_EQ(roveze_test::readBytes(caseFile), written);

    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;

    // Each arch alone: its segmentation opens the teeth's local origins, its set-up the time line.
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(arch);
        ASSERT_TRUE(d.click(arch == "upper" ? "gShowUp" : "gShowDown", why)) << why;
        ASSERT_TRUE(chooseGroupEntry(d, SEPARATION_FACES, "RES_TOOTH_LOCAL_ORIGO32", why)) << why;
        ASSERT_TRUE(d.awaitNamed("gwCutToothLocalOrigo_gToolbox", w)) << "the segmentation did not come back";
        ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitGone("gwCutToothLocalOrigo_gToolbox"));
        ASSERT_NO_FATAL_FAILURE(showTimeLine(d)) << "the set-up did not come back";
        d.screenshot(name + "_12_reopened_" + arch + "_timeLine");
        ASSERT_TRUE(d.answer("Yes"));
        ASSERT_TRUE(d.clickCaption("Cancel", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitGone("gwWizardContainerTimeLineNext")) << "the time line stayed";
    }
    const std::string since = d.log().substr(logged);
    for (const char* told :
         {"The teeth of this case are not separated yet.", "There is no set-up to show",
          "The tooth outlines of this arch are not complete.", "The case cannot be opened."})
        EXPECT_EQ(since.find(told), std::string::npos) << told;
    ASSERT_TRUE(d.click("gShowUpDown", why)) << why;
}

void caseRoad::cutToReopen()
{
    ASSERT_NO_FATAL_FAILURE(cutAndClose());
    ASSERT_NO_FATAL_FAILURE(teethMeasures());
    ASSERT_NO_FATAL_FAILURE(segmentation());
    ASSERT_NO_FATAL_FAILURE(base());
    ASSERT_NO_FATAL_FAILURE(setup());
    ASSERT_NO_FATAL_FAILURE(aligners());
    ASSERT_NO_FATAL_FAILURE(exports());
    ASSERT_NO_FATAL_FAILURE(saveQuitReopen());
}

} // namespace road
} // namespace roveze_test
