#include "tests/e2e/mainRoadSteps.h"

#include "platform/fileSystem.h"
#include "platform/processes.h"
#include "tests/support/outputChecks.h"
#include "tests/support/tempFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace roveze_test
{
namespace road
{

float dot(const V& u, const V& v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

V cross(const V& u, const V& v)
{
    return V{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

V minus(const V& u, const V& v)
{
    return V{u[0] - v[0], u[1] - v[1], u[2] - v[2]};
}

V unit(const V& u)
{
    const float n = std::sqrt(dot(u, u));
    return V{u[0] / n, u[1] / n, u[2] / n};
}

std::vector<std::string> archTeeth(const std::string& arch)
{
    std::vector<std::string> teeth;
    for (int rank = 6; rank >= 0; --rank)
        teeth.push_back(arch + " " + std::to_string(rank) + " right");
    for (int rank = 0; rank <= 6; ++rank)
        teeth.push_back(arch + " " + std::to_string(rank) + " left");
    return teeth;
}

roadStep::roadStep(programDriver& d, const std::string& road, int number, const std::string& name)
    : driver(d), name(road + "_" + (number < 10 ? "0" : "") + std::to_string(number) + "_" + name),
      trace(__FILE__, __LINE__, "step " + this->name), refusalBefore(d.refusal())
{
}

roadStep::~roadStep()
{
    driver.awaitFrames();
    const std::string shot = driver.screenshot(name);
    const std::string map = driver.keepMap(name);
    if (!::testing::Test::HasFailure())
        return;
    const std::string refusal = driver.refusal() != refusalBefore ? driver.refusal() : std::string();
    ADD_FAILURE() << "step " << name << " stopped"
                  << (refusal.empty() ? std::string() : " at the program's refusal \"" + refusal + "\"")
                  << "; the screen: " << (shot.empty() ? "not grabbed" : shot) << ", its widgets: " << map
                  << ", what the program wrote: " << driver.keepLog(name);
}

int modeOf(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? int(s.st_mode & 0777) : -1;
}

std::string query(const std::string& database, const std::string& sql)
{
    std::string rows;
    int exitCode = -1;
    RIR::PLATFORM::runAndCapture("sqlite3", {"sqlite3", database, sql}, rows, exitCode);
    return exitCode == 0 ? rows : "(sqlite3 failed)";
}

void expectFirstStartFiles(const programDriver& d)
{
    const std::string data = d.dataHome() + "/ZelvarData";
    EXPECT_EQ(modeOf(data), 0700);
    EXPECT_EQ(modeOf(data + "/OrthoData"), 0700);
    EXPECT_GE(modeOf(data + "/db.dat"), 0) << "no patient database";
    for (const std::string& settings : {d.programFolder() + "/application.settings.xml",
                                        d.programFolder() + "/config/exporter/settings.xml"})
    {
        std::string complaint;
        EXPECT_TRUE(checkWellFormedXml(settings, complaint)) << settings << ": " << complaint;
    }
}

bool placeArchScans(const programDriver& d, std::string& why)
{
    namespace fs = std::filesystem;
    const fs::path scans =
        fs::path(RIR::PLATFORM::executablePath()).parent_path().parent_path() / "e2e-scans";
    std::string output;
    int exitCode = -1;
    if (!RIR::PLATFORM::runAndCapture("python3",
                                      {"python3",
                                       std::string(ROVEZE_SOURCE_DIR) + "/scripts/generate-arch-scans",
                                       scans.string(), "--landmarks", (scans / "landmarks.txt").string()},
                                      output, exitCode) ||
        exitCode != 0)
    {
        why = "the arch scans could not be generated: " + output;
        return false;
    }
    const fs::path data = fs::path(d.dataHome()) / "ZelvarData";
    std::error_code e;
    for (const char* name : {"upper.stl", "lower.stl"})
        if (!fs::copy_file(scans / name, data / name, fs::copy_options::overwrite_existing, e))
        {
            why = std::string("cannot place ") + name + ": " + e.message();
            return false;
        }
    if (!roveze_test::writeBytes((data / "data.xml").string(),
                                 "<root><ARC Caption=\"Upper scan\" FileName=\"upper.stl\"/>"
                                 "<ARC Caption=\"Lower scan\" FileName=\"lower.stl\"/></root>"))
    {
        why = "cannot write data.xml";
        return false;
    }
    return true;
}

bool landmarks::read(std::string& why)
{
    const std::string path =
        (std::filesystem::path(RIR::PLATFORM::executablePath()).parent_path().parent_path() / "e2e-scans" /
         "landmarks.txt")
            .string();
    std::istringstream lines(roveze_test::readBytes(path));
    std::string arch, side, kind;
    int rank = 0;
    float x, y, z;
    while (lines >> arch >> rank >> side >> kind >> x >> y >> z)
        points[arch + " " + std::to_string(rank) + " " + side + " " + kind] = {x, y, z};
    if (points.empty())
        why = "no landmarks in " + path;
    return !points.empty();
}

void landmarks::placeInFrame(const std::string& n0, const std::string& n1, const std::string& n2)
{
    const V p0 = points.at(n0), p1 = points.at(n1), p2 = points.at(n2);
    const V m{(p0[0] + p2[0]) / 2, (p0[1] + p2[1]) / 2, (p0[2] + p2[2]) / 2};
    const V a = unit(minus(p2, p0));
    V b = unit(minus(p1, m));
    const V c = unit(cross(a, b));
    b = unit(cross(a, c));
    for (auto& entry : points)
    {
        const V q = minus(entry.second, m);
        entry.second = V{dot(q, a), -dot(q, c), -dot(q, b)};
    }
}

// Whether a widget hides what lies behind it: not the frames, panels and pictures the views stand in.
static bool covers(const shownWidget& w)
{
    using namespace RIR::GUI;
    for (const WIDGET_CLASS frame : {WC_PANEL, WC_PICTUREBOX, WC_WIDGET, WC_WINDOW, WC_CANVAS})
        if (w.widgetClass == int(frame))
            return false;
    return true;
}

// Waits for a view that found accepts to be drawn alike in two frames one after the other.
static bool awaitStillView(programDriver& d, const std::function<bool(const drawnView&)>& found,
                           drawnView& out)
{
    const auto bound = std::chrono::steady_clock::now() + programDriver::PATIENCE;
    drawnView before;
    if (!d.awaitFrames() || !d.awaitView(found, before))
        return false;
    while (std::chrono::steady_clock::now() < bound)
    {
        if (!d.awaitFrames() || !d.awaitView(found, out))
            return false;
        if (std::equal(std::begin(out.m), std::end(out.m), std::begin(before.m)) && out.x == before.x &&
            out.y == before.y && out.width == before.width && out.height == before.height)
            return true;
        before = out;
    }
    return false;
}

int crownNumber(const std::string& tooth)
{
    std::istringstream words(tooth);
    std::string arch, side;
    int rank = 0;
    words >> arch >> rank >> side;
    const int quadrant = arch == "upper" ? (side == "right" ? 1 : 2) : (side == "right" ? 4 : 3);
    return quadrant * 10 + rank + 1;
}

bool clickLandmarks(programDriver& d, const landmarks& marks, const std::string& viewKind,
                    const std::vector<std::string>& names, std::string& why, bool twice,
                    const std::function<bool(const drawnView&)>& inView, const std::string& held)
{
    for (const std::string& name : names)
    {
        // The view once the camera is at rest and shows the point: a step that has just come may still be
        // moving or framing it.
        const auto found = marks.points.find(name);
        if (found == marks.points.end())
        {
            why = "no landmark \"" + name + "\"";
            return false;
        }
        roveze_test::drawnView view;
        int left = 0, top = 0;
        bool shown = false;
        const auto bound = std::chrono::steady_clock::now() + programDriver::PATIENCE;
        while (!shown && std::chrono::steady_clock::now() < bound)
        {
            if (!awaitStillView(
                    d, [&](const drawnView& v) { return v.kind == viewKind && (!inView || inView(v)); },
                    view))
            {
                why = "no " + viewKind + " came to rest";
                return false;
            }
            shown = d.onScreen(view, found->second[0], found->second[1], found->second[2], left, top);
        }
        if (!shown)
        {
            why = "the landmark \"" + name + "\" is not on the screen";
            return false;
        }
        // A person sees the point is hidden behind a widget drawn over the model (a measure's label, a
        // panel).
        for (const shownWidget& cover : d.widgets())
            if (covers(cover) && left >= cover.left && left < cover.left + cover.width && top >= cover.top &&
                top < cover.top + cover.height)
            {
                why = "the landmark \"" + name + "\" lies under \"" + cover.name + "\"";
                return false;
            }
        if (!(held.empty() ? d.clickPixel(left, top, why, twice) : d.clickPixelHolding(held, left, top, why)))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    }
    return true;
}

bool clickTreeEntry(programDriver& d, const std::string& caption, bool rightHalf, std::string& why)
{
    shownWidget desktop;
    if (!d.awaitNamed("GUICONTROLLER_WIDGET_DESKTOP", desktop))
    {
        why = "no desktop";
        return false;
    }
    const int half = desktop.width / 2;
    return d.clickFirst(
        [&](const shownWidget& w)
        { return w.caption == caption && w.widgetClass == ITEM_CLASS && (w.left >= half) == rightHalf; },
        "the tree entry \"" + caption + "\"", why);
}

void caseRoad::firstStart()
{
    std::string why;
    shownWidget w;
    const roadStep step(d, name, 1, "firstStart");
    // The program's news on the road; any other notice is a refusal that fails the step at once.
    d.acceptNotices({"The case has been saved.", "The file was written: "});
    // Yes to the close question.
    ASSERT_TRUE(d.start(why, "Yes")) << why;
    // The main window, captioned from the language table.
    ASSERT_TRUE(d.awaitNamed("gItemFile", w)) << "no main window";
    EXPECT_EQ(w.caption, "File");
    expectFirstStartFiles(d);
    EXPECT_EQ(d.log().find("could not be obtained"), std::string::npos)
        << "a module of the program is missing";
    ASSERT_TRUE(d.click("gExit", why)) << why;
    int exitCode = -1;
    ASSERT_TRUE(d.awaitEnd(exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

void caseRoad::secondStart()
{
    std::string why;
    shownWidget w;
    const roadStep step(d, name, 2, "secondStart");
    const std::string database = d.dataHome() + "/ZelvarData/db.dat";
    struct stat before;
    ASSERT_EQ(stat(database.c_str(), &before), 0);
    ASSERT_TRUE(d.start(why)) << why;
    ASSERT_TRUE(d.awaitNamed("gItemFile", w)) << "no main window";
    expectFirstStartFiles(d);
    EXPECT_NE(d.log().find("zelvarFolderData exists: " + d.dataHome() + "/ZelvarData"), std::string::npos)
        << "the second start did not take the data folder the first one made";
}

void caseRoad::database()
{
    std::string why;
    shownWidget w;
    const roadStep step(d, name, 3, "database");
    ASSERT_TRUE(placeArchScans(d, why)) << why;
    ASSERT_TRUE(d.click("gItemNew", why)) << why;
    ASSERT_TRUE(d.click("gDBAddSurgery", why)) << why;
    ASSERT_TRUE(d.fill("gDBsName", "Riverside", why)) << why;
    ASSERT_TRUE(d.click("gDBInsert", why)) << why;
    ASSERT_TRUE(d.click("gDBAddDoctor", why)) << why;
    ASSERT_TRUE(d.fill("gDBdName", "Ada", why)) << why;
    ASSERT_TRUE(d.fill("gDBdSecondName", "Lovell", why)) << why;
    ASSERT_TRUE(d.click("gDBInsert", why)) << why;
    ASSERT_TRUE(d.click("gDBAddPatient", why)) << why;
    ASSERT_TRUE(d.fill("gDBpName", "Mira", why)) << why;
    ASSERT_TRUE(d.fill("gDBpSecondName", "Castell", why)) << why;
    ASSERT_TRUE(d.click("gDBInsert", why)) << why;
    const std::string database = d.dataHome() + "/ZelvarData/db.dat";
    const auto bound = std::chrono::steady_clock::now() + programDriver::PATIENCE;
    std::string rows;
    while ((rows = query(database, "select count(*) from surgeries; select count(*) from doctors; "
                                   "select count(*) from patients;")) != "1\n1\n1\n" &&
           std::chrono::steady_clock::now() < bound)
    {
    }
    EXPECT_EQ(rows, "1\n1\n1\n") << "surgery, doctor and patient in the database";
    // The surgery is chosen as the only one, the doctor and the patient as the first of their all-lists:
    // Manage attaches each to the case, Next opens it.
    ASSERT_TRUE(d.click("gDBSelect", why)) << why;
    ASSERT_TRUE(d.click("gDBselectDadd", why)) << why;
    ASSERT_TRUE(d.click("gDBselectPcomboboxAll", why)) << why;
    ASSERT_TRUE(d.clickCaption("P-001 Mira Castell", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.click("gDBselectPadd", why)) << why;
    ASSERT_TRUE(d.click("gDBNext", why)) << why;
    ASSERT_TRUE(d.awaitNamed("gwLoadModelsPreviewModel0", w))
        << "the case did not open at the load-models step";
}

void caseRoad::loadModels()
{
    std::string why;
    shownWidget w;
    // The upper scan into the upper slot, the lower one into the lower slot; Next loads them and goes on
    // to the local origin.
    const roadStep step(d, name, 4, "loadModels");
    ASSERT_TRUE(clickTreeEntry(d, "Upper scan", false, why)) << why;
    ASSERT_TRUE(clickTreeEntry(d, "Lower scan", true, why)) << why;
    ASSERT_TRUE(d.click("gLMNext", why)) << why;
    ASSERT_TRUE(d.awaitNamed("localOrigoGuess_gToolbox", w)) << "the scans were not loaded";
    ASSERT_TRUE(d.awaitGone("gLMNext")) << "the load-models step stayed on the screen";
    EXPECT_EQ(d.log().find("Load the models of both arches."), std::string::npos);
}

void caseRoad::localOrigin()
{
    std::string why;
    shownWidget w;
    // Three points on the lower arch, as the guess asks: the right second molar's top, the right central
    // incisor's outer face as high as that, the left second molar's top (a frame level with the scans'
    // base); Next places the frame, whose own Next accepts it and saves the case.
    const roadStep step(d, name, 5, "localOrigin");
    ASSERT_TRUE(marks.read(why)) << why;
    ASSERT_TRUE(clickLandmarks(d, marks, "polylineControlPointPositionModifier",
                               {"lower 6 right top", "lower 0 right front", "lower 6 left top"}, why))
        << why;
    ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.awaitNamed("localOrigo_gToolbox", w)) << "the guess did not lead to the placement";
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.awaitGone("localOrigo_gToolbox")) << "the placement was not accepted";
    marks.placeInFrame("lower 6 right top", "lower 0 right front", "lower 6 left top");
}

void caseRoad::cutAndClose()
{
    std::string why;
    // Each arch alone on the screen, the set-up tab's cut-and-close with its plane where it starts: Next
    // cuts the scan's base away and closes the opening.
    const roadStep step(d, name, 6, "cutAndClose");
    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;
    for (const char* shown : {"gShowUp", "gShowDown"})
    {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(d.click(shown, why)) << why;
        ASSERT_TRUE(d.clickFirst([](const shownWidget& s) { return s.icon == "RES_CUT_CLOSE32"; },
                                 "the cut-and-close item", why))
            << why;
        ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitGone("gwWizardContainerCutClose_Next")) << "the cut did not end";
    }
    EXPECT_EQ(d.log().find("could not be closed into a solid"), std::string::npos);
    ASSERT_TRUE(d.click("gShowUpDown", why)) << why;
}

void caseRoad::teethMeasures()
{
    std::string why;
    shownWidget w;
    // The widths of the fourteen teeth of each arch, the arch alone on the screen: two points a tooth
    // from the right second molar round to the left one. The first measure is set to the second
    // molar's slot (the list offers the third molar's first); each measure after it offers the next.
    const roadStep step(d, name, 7, "teethMeasures");
    ASSERT_TRUE(d.clickCaption("Analysis", -1, why)) << why;
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(arch);
        ASSERT_TRUE(d.click(arch == "upper" ? "gShowUp" : "gShowDown", why)) << why;
        ASSERT_TRUE(d.click("gItemMeasures", why)) << why;
        ASSERT_TRUE(d.awaitNamed("teethMeasures_gToolbox", w)) << "no teeth measures";
        const std::vector<std::string> teeth = archTeeth(arch);
        for (std::size_t i = 0; i < teeth.size(); ++i)
        {
            SCOPED_TRACE(teeth[i]);
            ASSERT_TRUE(clickLandmarks(d, marks, "polylineControlPointPositionModifier",
                                       {teeth[i] + " mesial", teeth[i] + " distal"}, why))
                << why;
            if (i > 0)
                continue;
            ASSERT_TRUE(d.clickFirst([](const shownWidget& s) { return s.widgetClass == COMBOBOX_CLASS; },
                                     "the first measure's tooth list", why))
                << why;
            int entries = 0;
            ASSERT_TRUE(d.clickFirst([&](const shownWidget& s)
                                     { return s.icon == "RES_TOOTH_1_16" && ++entries == 2; },
                                     "the list's second tooth", why))
                << why;
            // The measures' labels stand over the next teeth: hidden while the points are clicked.
            ASSERT_TRUE(d.click("teethMeasures_gItemShowHideLabel", why)) << why;
        }
        ASSERT_TRUE(d.click("teethMeasures_gItemShowHideLabel", why)) << why;
        // Each measure's list shows its slot and the width taken: every click was a point of its own tooth.
        ASSERT_TRUE(d.awaitFrames());
        d.screenshot(name + "_07_teethMeasures_" + arch);
        std::map<int, float> shown;
        for (const shownWidget& s : d.widgets())
        {
            int slot = 0;
            float width = 0;
            char unit[3] = {};
            if (std::sscanf(s.caption.c_str(), "%d - %f %2s", &slot, &width, unit) == 3 &&
                std::string(unit) == "mm")
                shown[slot] = width;
        }
        for (const std::string& tooth : teeth)
        {
            const std::array<float, 3> m = marks.points.at(tooth + " mesial"),
                                       n = marks.points.at(tooth + " distal");
            const V gap = minus(V{m[0], m[1], m[2]}, V{n[0], n[1], n[2]});
            const auto at = shown.find(crownNumber(tooth));
            ASSERT_NE(at, shown.end()) << "no measure of " << tooth;
            EXPECT_NEAR(at->second, std::sqrt(dot(gap, gap)), 0.3f) << tooth;
        }
        ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitGone("teethMeasures_gToolbox")) << "the measures were not taken";
    }
}

void caseRoad::segmentation()
{
    std::string why;
    shownWidget w;
    // Each arch alone: its fourteen measured crowns outlined one after the other (eight double clicks round
    // each crown's foot, the program joining them along the creases), the outlines merged into one network
    // and the arch cut along it into teeth and gum.
    const roadStep step(d, name, 8, "segmentation");
    ASSERT_TRUE(d.clickCaption("Position", -1, why)) << why;
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(arch);
        ASSERT_TRUE(d.click(arch == "upper" ? "gShowUp" : "gShowDown", why)) << why;
        ASSERT_TRUE(d.clickFirst([](const shownWidget& s) { return s.icon == "RES_SELECT_TEETH32"; },
                                 "the outline step's item", why))
            << why;
        ASSERT_TRUE(d.awaitNamed("gwCutToothDrawPolyline_gWidgetgroup", w)) << "no outline drawing";
        for (const std::string& tooth : archTeeth(arch))
        {
            SCOPED_TRACE(tooth);
            std::vector<std::string> ring;
            for (int k = 0; k < 8; ++k)
                ring.push_back(tooth + " ring" + std::to_string(k));
            // Each tooth comes so close that the step's bar across the view hides its crown's side: the wheel
            // takes the view back until the whole crown shows below the bar.
            roveze_test::drawnView view;
            int middleLeft = 0, middleTop = 0;
            ASSERT_TRUE(d.awaitFrames() && d.awaitView("polylineControlPointPositionModifier", view))
                << "no outline view";
            d.middleOf(view, middleLeft, middleTop);
            ASSERT_TRUE(d.wheel(middleLeft, middleTop, -10, why)) << why;
            ASSERT_TRUE(clickLandmarks(d, marks, "polylineControlPointPositionModifier", ring, why, true))
                << why;
            ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        }
        // The merge runs on a worker; Apply comes back when it has ended.
        ASSERT_TRUE(d.await(
            [](const shownWidget& s) { return s.name == "gwCutToothAcceptPolyline_gApply" && s.enabled; }, w))
            << "the outlines were not merged";
        ASSERT_TRUE(d.awaitFrames());
        d.screenshot(name + "_08_segmentation_" + arch + "_outlines");
        // Next cuts the arch along the network on a worker (Yes to saving the case); the teeth's local
        // origins are taken as the program sets them.
        ASSERT_TRUE(d.answer("Yes"));
        ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitNamed("gwCutToothLocalOrigo_gToolbox", w)) << "the arch was not cut into teeth";
        ASSERT_TRUE(d.awaitFrames());
        d.screenshot(name + "_08_segmentation_" + arch + "_teeth");
        ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
        ASSERT_TRUE(d.awaitGone("gwCutToothLocalOrigo_gToolbox")) << "the local origins were not stored";
    }
    EXPECT_EQ(d.log().find("The cut gives nothing"), std::string::npos);
    EXPECT_EQ(d.log().find("cuts nothing off the arch"), std::string::npos);
    EXPECT_EQ(d.log().find("fewer than 8 points"), std::string::npos);
    ASSERT_TRUE(d.click("gShowUpDown", why)) << why;
}

} // namespace road
} // namespace roveze_test
