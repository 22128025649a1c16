#include "tests/e2e/mainRoadSteps.h"

#include "platform/fileSystem.h"
#include "platform/processes.h"
#include "tests/support/commandOutput.h"
#include "tests/support/outputChecks.h"
#include "tests/support/tempFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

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

V rigidMove::turned(const V& v) const
{
    return V{dot(rows[0], v), dot(rows[1], v), dot(rows[2], v)};
}

V rigidMove::moved(const V& p) const
{
    const V r = turned(p);
    return V{r[0] + shift[0], r[1] + shift[1], r[2] + shift[2]};
}

// The message boxes in what the program wrote ("[caption] text", a text running on until the next box or
// the end).
static std::string messageBoxes(const std::string& log)
{
    std::string boxes;
    const std::string caption = "[Roveze] ";
    for (std::size_t at = log.find(caption); at != std::string::npos; at = log.find(caption, at + 1))
        if (at == 0 || log[at - 1] == '\n')
        {
            const std::size_t end = log.find('\n' + caption, at);
            boxes += "\n  " + log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
    return boxes;
}

roadStep::roadStep(programDriver& d, const std::string& road, int number, const std::string& name)
    : driver(d), name(road + "_" + (number < 10 ? "0" : "") + std::to_string(number) + "_" + name),
      logged(d.log().size()), trace(__FILE__, __LINE__, "step " + this->name), refusalBefore(d.refusal()),
      started(std::chrono::steady_clock::now())
{
}

roadStep::~roadStep()
{
    driver.awaitFrames();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "[road] step " << name << ": " << std::lround(took.count()) << " s" << std::endl;
    const std::string shot = driver.screenshot(name);
    const std::string map = driver.keepMap(name);
    if (!::testing::Test::HasFailure())
        return;
    const std::string refusal = driver.refusal() != refusalBefore ? driver.refusal() : std::string();
    const std::string log = driver.log();
    const std::string boxes = messageBoxes(log.substr(std::min(logged, log.size())));
    ADD_FAILURE() << "step " << name << " stopped"
                  << (refusal.empty() ? std::string() : " at the program's refusal \"" + refusal + "\"")
                  << "; the screen: " << (shot.empty() ? "not grabbed" : shot) << ", its widgets: " << map
                  << ", what the program wrote: " << driver.keepLog(name)
                  << "; the program's messages in the step:" << (boxes.empty() ? " none" : boxes);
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

std::string generatedPairFolder(const std::string& name)
{
    return (std::filesystem::path(RIR::PLATFORM::executablePath()).parent_path().parent_path() / name)
        .string();
}

bool generatePair(const std::string& folder, const std::vector<std::string>& options, std::string& why)
{
    std::vector<std::string> command{"python3",
                                     std::string(ROVEZE_SOURCE_DIR) + "/scripts/generate-arch-scans", folder,
                                     "--landmarks", folder + "/landmarks.txt"};
    command.insert(command.end(), options.begin(), options.end());
    std::string output;
    int exitCode = -1;
    if (!RIR::PLATFORM::runAndCapture("python3", command, output, exitCode) || exitCode != 0)
    {
        why = "the arch scans could not be generated: " + output;
        return false;
    }
    return true;
}

bool placeArchScans(const programDriver& d, const std::string& pair, std::string& why)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(d.dataHome()) / "ZelvarData";
    std::error_code e;
    for (const char* name : {"upper.stl", "lower.stl"})
        if (!fs::copy_file(fs::path(pair) / name, data / name, fs::copy_options::overwrite_existing, e))
        {
            why = std::string("cannot place ") + name + " of " + pair + ": " + e.message();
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

// The number after a label of admesh's report ("Number of parts       :     1"), in the column of the
// original file; -1 when the report has no such line.
static long admeshFigure(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    const std::size_t colon = at == std::string::npos ? at : report.find(':', at);
    return colon == std::string::npos ? -1 : std::strtol(report.c_str() + colon + 1, nullptr, 10);
}

bool admeshFindsClosed(const std::string& path, int parts, std::string& why)
{
    const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
    if (report.find("ADMesh") == std::string::npos)
    {
        why = "admesh is missing (scripts/install-deps installs it): " + report;
        return false;
    }
    const std::pair<const char*, long> wanted[] = {
        {"Number of parts", parts}, {"Total disconnected facets", 0},
        {"Degenerate facets", 0},   {"Facets removed", 0},
        {"Facets added", 0},        {"Facets reversed", 0},
        {"Backwards edges", 0}};
    for (const auto& w : wanted)
        if (admeshFigure(report, w.first) != w.second)
        {
            why = path + ": admesh counts " + std::to_string(admeshFigure(report, w.first)) + " for \"" +
                  w.first + "\", not " + std::to_string(w.second) + ":\n" + report;
            return false;
        }
    if (admeshFigure(report, "Number of facets") <= 0)
    {
        why = path + ": admesh finds no facet:\n" + report;
        return false;
    }
    return true;
}

bool landmarks::read(const std::string& file, std::string& why)
{
    std::istringstream lines(roveze_test::readBytes(file));
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string arch, side, kind;
        int rank = 0;
        V p, v;
        if (!(fields >> arch >> rank >> side >> kind >> p[0] >> p[1] >> p[2]))
            continue;
        const std::string name = arch + " " + std::to_string(rank) + " " + side + " " + kind;
        points[name] = p;
        if (fields >> v[0] >> v[1] >> v[2])
            views[name] = unit(v);
    }
    if (points.empty())
        why = "no landmarks in " + file;
    return !points.empty();
}

rigidMove landmarks::frameOf(const std::string& n0, const std::string& n1, const std::string& n2) const
{
    const V p0 = points.at(n0), p1 = points.at(n1), p2 = points.at(n2);
    const V m{(p0[0] + p2[0]) / 2, (p0[1] + p2[1]) / 2, (p0[2] + p2[2]) / 2};
    const V a = unit(minus(p2, p0));
    V b = unit(minus(p1, m));
    const V c = unit(cross(a, b));
    b = unit(cross(a, c));
    rigidMove frame;
    frame.rows = {a, V{-c[0], -c[1], -c[2]}, V{-b[0], -b[1], -b[2]}};
    const V r = frame.turned(m);
    frame.shift = V{-r[0], -r[1], -r[2]};
    return frame;
}

void landmarks::move(const rigidMove& m, const std::string& arch)
{
    const auto ofArch = [&](const std::string& name)
    { return arch.empty() || name.rfind(arch + " ", 0) == 0; };
    for (auto& entry : points)
        if (ofArch(entry.first))
            entry.second = m.moved(entry.second);
    for (auto& entry : views)
        if (ofArch(entry.first))
            entry.second = m.turned(entry.second);
}

void landmarks::placeInFrame(const std::string& n0, const std::string& n1, const std::string& n2)
{
    move(frameOf(n0, n1, n2));
}

std::vector<std::string> landmarks::teeth(const std::string& arch) const
{
    std::vector<std::string> found;
    for (const std::string side : {"right", "left"})
    {
        std::vector<std::string> onSide;
        for (int rank = 0; rank < 8; ++rank)
        {
            const std::string tooth = arch + " " + std::to_string(rank) + " " + side;
            if (points.count(tooth + " top"))
                onSide.push_back(tooth);
        }
        if (side == std::string("right"))
            std::reverse(onSide.begin(), onSide.end());
        found.insert(found.end(), onSide.begin(), onSide.end());
    }
    return found;
}

std::string landmarks::lastTooth(const std::string& arch, const std::string& side) const
{
    for (int rank = 7; rank >= 0; --rank)
    {
        const std::string tooth = arch + " " + std::to_string(rank) + " " + side;
        if (points.count(tooth + " top"))
            return tooth;
    }
    return std::string();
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

const shownWidget* coverAt(const std::vector<shownWidget>& shown, int left, int top)
{
    for (const shownWidget& cover : shown)
        if (covers(cover) && left >= cover.left && left < cover.left + cover.width && top >= cover.top &&
            top < cover.top + cover.height)
            return &cover;
    return nullptr;
}

// Waits for a view that found accepts once the program has read the input sent and shows its views at rest,
// or has handled the press aimed at it before (programDriver::awaitAimedView).
static bool awaitStillView(programDriver& d, const std::function<bool(const drawnView&)>& found,
                           drawnView& out)
{
    return d.awaitAimedView(found, out);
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
        const auto ofKind = [&](const drawnView& v) { return v.kind == viewKind && (!inView || inView(v)); };
        // The view the press before was aimed at first, then as later maps show it.
        for (bool first = true; !shown && std::chrono::steady_clock::now() < bound; first = false)
        {
            if (!(first ? awaitStillView(d, ofKind, view) : d.awaitRestingView(ofKind, view)))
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
        const std::vector<shownWidget> onTop = d.widgets();
        if (const shownWidget* cover = coverAt(onTop, left, top))
        {
            why = "the landmark \"" + name + "\" lies under \"" + cover->name + "\"";
            return false;
        }
        if (!(held.empty() ? d.clickInView(left, top, why, twice)
                           : d.clickPixelHolding(held, left, top, why)))
            return false;
    }
    return true;
}

bool clickSeenLandmarks(programDriver& d, const landmarks& marks, const std::string& viewKind,
                        const std::vector<std::string>& names, const V& home, std::string& why, bool twice,
                        const std::function<bool(const drawnView&)>& inView, const std::string& held)
{
    const auto ofKind = [&](const drawnView& v) { return v.kind == viewKind && (!inView || inView(v)); };
    std::vector<V> placed;
    for (const std::string& name : names)
    {
        const auto tilted = marks.views.find(name);
        const V wanted = tilted == marks.views.end() ? home : tilted->second;
        if (dot(wanted, wanted) > 0.0f && !faceFrom(d, ofKind, wanted, why, 5.0f, placed))
        {
            why = "\"" + name + "\" could not be seen: " + why;
            return false;
        }
        if (!clickLandmarks(d, marks, viewKind, {name}, why, twice, inView, held))
            return false;
        placed.push_back(marks.points.at(name));
    }
    return true;
}

namespace
{
bool fieldShows(programDriver& d, const std::string& field, const std::string& text)
{
    shownWidget w;
    const std::string shown = text.empty() ? "-" : text;
    return d.await([&](const shownWidget& s) { return s.name == field && s.caption == shown; }, w,
                   std::chrono::seconds(10));
}
} // namespace

bool retype(programDriver& d, const std::string& field, const std::string& text, const std::string& accepted,
            std::string& why)
{
    shownWidget w;
    if (!d.awaitNamed(field, w) || !d.click(field, why) || !d.awaitFrames())
        return false;
    std::string shown = w.caption == "-" ? std::string() : w.caption;
    while (!shown.empty())
    {
        shown.pop_back();
        if (!d.key("BackSpace") || !fieldShows(d, field, shown))
        {
            why = "\"" + field + "\" was not emptied";
            return false;
        }
    }
    // The field takes every character of a pass in turn, but one Backspace a pass.
    if (!d.type(text) || !fieldShows(d, field, text))
    {
        why = "\"" + field + "\" did not show \"" + text + "\"";
        return false;
    }
    if (!d.key("Return") || (accepted.empty() ? !d.awaitFrames(4) : !fieldShows(d, field, accepted)))
    {
        why = "\"" + field + "\" did not accept " + text;
        return false;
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
    if (pair.empty())
    {
        // A folder of the road's own: roads run side by side, and one writing the scans while another copies
        // them gives that one a half-written file.
        pair = generatedPairFolder("e2e-scans-" + name);
        ASSERT_TRUE(generatePair(pair, {}, why)) << why;
    }
    ASSERT_TRUE(placeArchScans(d, pair, why)) << why;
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

void caseRoad::turnToCrowns(const V& crowns, const std::string& clear)
{
    std::string why;
    ASSERT_TRUE(faceFrom(
        d, [](const drawnView& v) { return v.kind == "polylineControlPointPositionModifier"; }, crowns, why,
        5.0f))
        << why;
    ASSERT_TRUE(d.click(clear, why)) << why;
    ASSERT_TRUE(d.awaitFrames());
}

V caseRoad::home(const std::string& arch) const
{
    return ownFrames ? V{0.0f, arch == "upper" ? -1.0f : 1.0f, 0.0f} : V{0.0f, 0.0f, 0.0f};
}

namespace
{
// The three points the local origin takes on an arch: the last crowns' tops and a central incisor's outer
// face.
std::array<std::string, 3> originPoints(const landmarks& marks, const std::string& arch)
{
    const std::string front =
        marks.points.count(arch + " 0 right front") ? arch + " 0 right front" : arch + " 0 left front";
    return {marks.lastTooth(arch, "right") + " top", front, marks.lastTooth(arch, "left") + " top"};
}

bool hasPoints(const landmarks& marks, const std::array<std::string, 3>& names, std::string& why)
{
    for (const std::string& n : names)
        if (!marks.points.count(n))
        {
            why = "the landmarks have no \"" + n + "\"";
            return false;
        }
    return true;
}
} // namespace

void caseRoad::localOrigin()
{
    std::string why;
    shownWidget w;
    // Three points on the lower arch, as the guess asks: the right last molar's top, the right central
    // incisor's outer face as high as that, the left last molar's top (a frame level with the scans'
    // base), each seen from the side the crowns face; Next places the frame, whose own Next accepts it and
    // saves the case.
    const roadStep step(d, name, 5, "localOrigin");
    ASSERT_TRUE(marks.read(pair + "/landmarks.txt", why)) << why;
    const std::array<std::string, 3> at = originPoints(marks, "lower");
    ASSERT_TRUE(hasPoints(marks, at, why)) << why;
    if (ownFrames)
    {
        ASSERT_NO_FATAL_FAILURE(
            turnToCrowns(marks.frameOf(at[0], at[1], at[2]).rows[1], "localOrigoGuess_gClear"));
    }
    ASSERT_TRUE(clickLandmarks(d, marks, "polylineControlPointPositionModifier", {at[0], at[1], at[2]}, why))
        << why;
    ASSERT_TRUE(d.awaitFrames());
    d.screenshot(name + "_05_localOrigin_points");
    ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.awaitNamed("localOrigo_gToolbox", w)) << "the guess did not lead to the placement";
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.awaitGone("localOrigo_gToolbox")) << "the placement was not accepted";
    marks.placeInFrame(at[0], at[1], at[2]);
}

namespace
{
const std::string ARCH_PANEL = "gwWizardContainerArticulator_gwArchToolbox_";
const float DEGREE = 3.14159265358979f / 180.0f;

float rounded(float value, float step)
{
    return std::round(value / step) * step;
}

// The turn of the rows of r about x, y and z by those angles, one after the other about the axes as the
// turns before left them: y first, then x, then z (their product Ry Rx Rz).
std::array<V, 3> turnYXZ(float y, float x, float z)
{
    const float cy = std::cos(y), sy = std::sin(y), cx = std::cos(x), sx = std::sin(x), cz = std::cos(z),
                sz = std::sin(z);
    const std::array<V, 3> ry{V{cy, 0, sy}, V{0, 1, 0}, V{-sy, 0, cy}},
        rx{V{1, 0, 0}, V{0, cx, -sx}, V{0, sx, cx}}, rz{V{cz, -sz, 0}, V{sz, cz, 0}, V{0, 0, 1}};
    const auto times = [](const std::array<V, 3>& a, const std::array<V, 3>& b)
    {
        std::array<V, 3> c{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        return c;
    };
    return times(times(ry, rx), rz);
}
} // namespace

namespace
{
// The corners of a binary STL file's faces, three a face in the file's order.
bool stlCorners(const std::string& path, std::vector<V>& corners, std::string& why)
{
    const std::string bytes = roveze_test::readBytes(path);
    std::uint32_t count = 0;
    if (bytes.size() >= 84)
        std::memcpy(&count, bytes.data() + 80, 4);
    if (bytes.size() < 84 || bytes.size() != 84 + 50 * std::size_t(count))
    {
        why = path + " is no binary STL file";
        return false;
    }
    corners.resize(3 * std::size_t(count));
    for (std::size_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k)
            std::memcpy(corners[3 * f + k].data(), bytes.data() + 84 + 50 * f + 12 + 12 * k, 12);
    return true;
}

// The turn and move that takes three points onto three others, made from the frames they span.
rigidMove moveOnto(const std::array<V, 3>& from, const std::array<V, 3>& to)
{
    const auto frame = [](const std::array<V, 3>& p)
    {
        const V a = unit(minus(p[1], p[0]));
        const V c = unit(cross(a, minus(p[2], p[0])));
        return std::array<V, 3>{a, cross(c, a), c};
    };
    const std::array<V, 3> f = frame(from), t = frame(to);
    rigidMove m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.rows[i][j] = t[0][i] * f[0][j] + t[1][i] * f[1][j] + t[2][i] * f[2][j];
    m.shift = minus(to[0], m.turned(from[0]));
    return m;
}

// The corner nearest to a point, and how far it lies.
V nearestCorner(const std::vector<V>& corners, const V& p, float& distance)
{
    V best = p;
    float least = 1e30f;
    for (const V& c : corners)
        if (dot(minus(c, p), minus(c, p)) < least)
        {
            least = dot(minus(c, p), minus(c, p));
            best = c;
        }
    distance = std::sqrt(least);
    return best;
}
} // namespace

void caseRoad::articulator()
{
    std::string why;
    shownWidget w;
    // The upper arch's frame (the same three points as the lower's) brought onto the lower's, 1 mm above
    // it: the arch panel's turns about the arch's own y, x and z axes and its moves along them, typed into
    // its boxes (each box moves the arch by what is typed over what it shows); Next, with Yes, moves the
    // case's upper arch so.
    const roadStep step(d, name, 5, "articulator");
    const std::array<std::string, 3> at = originPoints(marks, "upper");
    ASSERT_TRUE(hasPoints(marks, at, why)) << why;
    const rigidMove wanted = marks.frameOf(at[0], at[1], at[2]);
    const std::array<V, 3>& r = wanted.rows;
    const float x = rounded(std::asin(std::clamp(-r[1][2], -1.0f, 1.0f)) / DEGREE, 0.001f),
                y = rounded(std::atan2(r[0][2], r[2][2]) / DEGREE, 0.001f),
                z = rounded(std::atan2(r[1][0], r[1][1]) / DEGREE, 0.001f);
    rigidMove made;
    made.rows = turnYXZ(y * DEGREE, x * DEGREE, z * DEGREE);
    const V shift{wanted.shift[0], wanted.shift[1] + 1.0f, wanted.shift[2]};
    // Along the turned arch's own axes.
    V along{};
    for (int k = 0; k < 3; ++k)
        along[k] = rounded(
            made.rows[0][k] * shift[0] + made.rows[1][k] * shift[1] + made.rows[2][k] * shift[2], 0.001f);
    made.shift = made.turned(along);

    ASSERT_TRUE(d.clickCaption("Home", -1, why)) << why;
    ASSERT_TRUE(d.click("gItemArticulator", why)) << why;
    ASSERT_TRUE(d.click(ARCH_PANEL + "gArchCombobox", why)) << why;
    ASSERT_TRUE(d.click(ARCH_PANEL + "gItemUpper", why)) << why;
    const std::pair<int, float> typed[] = {{1, y},        {0, x},        {2, z},
                                           {3, along[0]}, {4, along[1]}, {5, along[2]}};
    for (const auto& box : typed)
    {
        const std::string field = ARCH_PANEL + "gToothMovement_" + std::to_string(box.first) + "_gTextedit";
        SCOPED_TRACE(field);
        ASSERT_TRUE(d.await([&](const shownWidget& s) { return s.name == field && s.enabled; }, w))
            << "the arch panel's box";
        // The panel shows five boxes at a time: the wheel over its scroll bar brings the last one up.
        for (int turn = 0; turn < 4 && !w.reached; ++turn)
        {
            shownWidget panel, bar;
            ASSERT_TRUE(d.awaitNamed(ARCH_PANEL + "gArchToolbox", panel));
            ASSERT_TRUE(d.await(
                [&](const shownWidget& s)
                {
                    return s.widgetClass == int(RIR::GUI::WC_SCROLLBAR) && s.reached &&
                           s.left >= panel.left && s.left < panel.left + panel.width && s.top >= panel.top &&
                           s.top < panel.top + panel.height;
                },
                bar))
                << "the arch panel's scroll bar";
            ASSERT_TRUE(d.wheel(bar.left + bar.width / 2, bar.top + bar.height / 2, 2, why)) << why;
            ASSERT_TRUE(d.awaitFrames() && d.awaitNamed(field, w));
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", std::strtof(w.caption.c_str(), nullptr) + box.second);
        ASSERT_TRUE(retype(d, field, text, std::string(), why)) << why;
    }
    ASSERT_TRUE(d.awaitFrames());
    d.screenshot(name + "_05_articulator_moved");
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.clickCaption("Next", ITEM_CLASS, why)) << why;
    ASSERT_TRUE(d.awaitGone(ARCH_PANEL + "gArchCombobox")) << "the movement was not applied";
    marks.move(made, "upper");

    // The models written by the model STL export: the upper one stands where the road means it, each crown's
    // top on one of its corners.
    ASSERT_NE(desktop, nullptr) << "no file chooser stands in";
    const std::string placed = d.home().file("placed");
    std::error_code e;
    std::filesystem::create_directories(placed, e);
    desktop->answer("zenity", placed + "\n", 0);
    const std::size_t before = d.log().size();
    ASSERT_TRUE(d.clickFirst([](const shownWidget& s)
                             { return s.widgetClass == ITEM_CLASS && s.icon == "RES_EXPORT_STL32"; },
                             "the model STL export", why))
        << why;
    const std::string upper = placed + "/C-00001/Upper arch.stl";
    ASSERT_TRUE(d.awaitLogged("The file was written: " + upper, before)) << "the models were not written";
    ASSERT_TRUE(d.awaitFrames(4));
    std::vector<V> now;
    ASSERT_TRUE(stlCorners(upper, now, why)) << why;
    // The boxes read three decimals, and the local origin was placed from clicked points: where the arch
    // stands differs by a few tenths of a millimetre from where the road means it. The road takes where it
    // stands, as a person sees it, from three crowns' tops found on the written model (each a corner of the
    // scan, told from its neighbours by the scan round it).
    landmarks given;
    ASSERT_TRUE(given.read(pair + "/landmarks.txt", why)) << why;
    const std::vector<std::string> teeth = marks.teeth("upper");
    const std::array<std::string, 3> tops{teeth.front() + " top", teeth[teeth.size() / 2] + " top",
                                          teeth.back() + " top"};
    std::array<V, 3> wasAt, meantAt;
    for (int k = 0; k < 3; ++k)
    {
        wasAt[k] = given.points.at(tops[k]);
        meantAt[k] = marks.points.at(tops[k]);
    }
    std::vector<V> scan;
    ASSERT_TRUE(stlCorners(pair + "/upper.stl", scan, why)) << why;
    marks.move(moveOnto(meantAt, matchingCorners(scan, wasAt, moveOnto(wasAt, meantAt), now, 3.0f)), "upper");
    std::string off;
    for (const std::string& tooth : teeth)
    {
        float distance = 0;
        nearestCorner(now, marks.points.at(tooth + " top"), distance);
        if (distance > 0.01f)
            off += " " + tooth + " " + std::to_string(distance) + " mm;";
    }
    if (!off.empty())
    {
        std::filesystem::copy_file(upper, "artefacts/" + name + "_05_articulator_upper.stl",
                                   std::filesystem::copy_options::overwrite_existing, e);
    }
    EXPECT_TRUE(off.empty()) << "the upper crowns' tops are off the written model:" << off;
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

namespace
{
// A measure's list as it shows: "17 - 9.52 mm" is the tooth 17 measured 9.52 mm wide.
bool measureShown(const shownWidget& s, int& number, float& width)
{
    char unit[3] = {};
    return std::sscanf(s.caption.c_str(), "%d - %f %2s", &number, &width, unit) == 3 &&
           std::string(unit) == "mm";
}

// The measure slot of a crown: the right side's from its last molar (18 or 48 in slot 0) to the central
// incisor, then the left side's.
int measureSlot(int crown)
{
    const int quadrant = crown / 10, rank = crown % 10;
    return quadrant == 1 || quadrant == 4 ? 8 - rank : 7 + rank;
}

// The shown list of the new measure (one not among those measured, with its width taken) set to that tooth.
void chooseMeasuredTooth(programDriver& d, const std::set<int>& measured, int number)
{
    std::string why;
    ASSERT_TRUE(d.awaitFrames());
    const std::vector<shownWidget> shownNow = d.widgets();
    shownWidget choice;
    int offered = 0;
    for (const shownWidget& s : shownNow)
    {
        int n = 0;
        float width = 0;
        if (measureShown(s, n, width) && width > 0 && !measured.count(n))
        {
            choice = s;
            offered = n;
        }
    }
    ASSERT_NE(offered, 0) << "no list shows the new measure";
    // A list shows its choice in a label of its own.
    const int middleLeft = choice.left + choice.width / 2, middleTop = choice.top + choice.height / 2;
    const auto list = std::find_if(shownNow.begin(), shownNow.end(),
                                   [&](const shownWidget& s)
                                   {
                                       return s.widgetClass == COMBOBOX_CLASS && s.left <= middleLeft &&
                                              middleLeft < s.left + s.width && s.top <= middleTop &&
                                              middleTop < s.top + s.height;
                                   });
    ASSERT_NE(list, shownNow.end()) << "no list holds \"" << choice.caption << "\"";
    ASSERT_TRUE(d.click(list->name, why)) << why;
    const std::string entry = std::to_string(number) + " - ";
    const auto isEntry = [](const shownWidget& s)
    { return s.widgetClass == ITEM_CLASS && s.icon == "RES_TOOTH_1_16" && s.reached; };
    // The list shows eight teeth at a time: the wheel over it brings the later ones up.
    shownWidget found;
    for (int turn = 0; turn < 4; ++turn)
    {
        if (d.await([&](const shownWidget& s) { return isEntry(s) && s.caption.rfind(entry, 0) == 0; }, found,
                    std::chrono::seconds(3)))
            break;
        shownWidget first;
        ASSERT_TRUE(d.await(isEntry, first)) << "the measure's list did not open";
        ASSERT_TRUE(d.wheel(first.left + first.width / 2, first.top + first.height / 2, 3, why)) << why;
        ASSERT_TRUE(d.awaitFrames());
    }
    ASSERT_TRUE(d.clickFirst([&](const shownWidget& s)
                             { return isEntry(s) && s.caption.rfind(entry, 0) == 0; },
                             "the tooth " + std::to_string(number) + " in the measure's list", why))
        << why;
}
} // namespace

void caseRoad::teethMeasures()
{
    std::string why;
    shownWidget w;
    // The widths of the crowns of each arch, the arch alone on the screen: two points a tooth from the
    // right last molar round to the left one. Each new measure's list offers the tooth after the highest
    // one measured (the first the right third molar); where that is not the tooth measured (the first
    // measure of an arch without third molars, the measure after a gap), the list is set to it.
    const roadStep step(d, name, 7, "teethMeasures");
    ASSERT_TRUE(d.clickCaption("Analysis", -1, why)) << why;
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(arch);
        ASSERT_TRUE(d.click(arch == "upper" ? "gShowUp" : "gShowDown", why)) << why;
        ASSERT_TRUE(d.click("gItemMeasures", why)) << why;
        ASSERT_TRUE(d.awaitNamed("teethMeasures_gToolbox", w)) << "no teeth measures";
        const std::vector<std::string> teeth = marks.teeth(arch);
        ASSERT_FALSE(teeth.empty()) << "the landmarks name no crown";
        if (ownFrames)
        {
            // The question whether to remove every measure.
            ASSERT_TRUE(d.answer("Yes"));
            ASSERT_NO_FATAL_FAILURE(turnToCrowns(home(arch), "teethMeasures_gClear"));
        }
        std::set<int> measured;
        bool labelsShown = true;
        for (std::size_t i = 0; i < teeth.size(); ++i)
        {
            SCOPED_TRACE(teeth[i]);
            ASSERT_TRUE(clickLandmarks(d, marks, "polylineControlPointPositionModifier",
                                       {teeth[i] + " mesial", teeth[i] + " distal"}, why))
                << why;
            // The list of the new measure offers the slot after the highest one measured: where that is
            // not this tooth's, the labels (the lists stand in them) come back while it is set.
            const int number = crownNumber(teeth[i]);
            if (measureSlot(number) != (i == 0 ? 0 : measureSlot(crownNumber(teeth[i - 1])) + 1))
            {
                if (!labelsShown)
                {
                    ASSERT_TRUE(d.click("teethMeasures_gItemShowHideLabel", why)) << why;
                    labelsShown = true;
                }
                ASSERT_NO_FATAL_FAILURE(chooseMeasuredTooth(d, measured, number));
            }
            measured.insert(number);
            // The measures' labels stand over the next teeth: hidden while the points are clicked.
            if (labelsShown)
            {
                ASSERT_TRUE(d.click("teethMeasures_gItemShowHideLabel", why)) << why;
                labelsShown = false;
            }
        }
        if (!labelsShown)
        {
            ASSERT_TRUE(d.click("teethMeasures_gItemShowHideLabel", why)) << why;
        }
        // Each measure's list shows its slot and the width taken: every click was a point of its own tooth.
        ASSERT_TRUE(d.awaitFrames());
        d.screenshot(name + "_07_teethMeasures_" + arch);
        std::map<int, float> shown;
        for (const shownWidget& s : d.widgets())
        {
            int slot = 0;
            float width = 0;
            if (measureShown(s, slot, width))
                shown[slot] = width;
        }
        for (const std::string& tooth : teeth)
        {
            const V gap = minus(marks.points.at(tooth + " mesial"), marks.points.at(tooth + " distal"));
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
    // Each arch alone: its measured crowns outlined one after the other (eight double clicks round each
    // crown's foot, the program joining them along the creases, a foot hidden under its crown clicked from
    // the tilted view that shows it), the outlines merged into one network and the arch cut along it into
    // teeth and gum.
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
        const std::vector<std::string> teeth = marks.teeth(arch);
        ASSERT_FALSE(teeth.empty()) << "the landmarks name no crown";
        for (const std::string& tooth : teeth)
        {
            SCOPED_TRACE(tooth);
            std::vector<std::string> ring;
            for (int k = 0; k < 8; ++k)
                ring.push_back(tooth + " ring" + std::to_string(k));
            // Each tooth comes so close that the step's bar across the view hides its crown's side: the wheel
            // takes the view back until the whole crown shows below the bar.
            roveze_test::drawnView view;
            int middleLeft = 0, middleTop = 0;
            ASSERT_TRUE(d.awaitHandled() && d.awaitView("polylineControlPointPositionModifier", view))
                << "no outline view";
            d.middleOf(view, middleLeft, middleTop);
            ASSERT_TRUE(d.wheel(middleLeft, middleTop, -10, why)) << why;
            ASSERT_TRUE(clickSeenLandmarks(d, marks, "polylineControlPointPositionModifier", ring, home(arch),
                                           why, true))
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
