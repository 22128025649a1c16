// The main road's stretches, shared by the road and its variants: each step works the real program as a
// person does (tests/support/programDriver.h) and fails with its name, the screenshot of where it stopped,
// its widget map and what the program wrote; every step keeps its screenshot, named after the road.
#pragma once

#include "tests/support/fakeTools.h"
#include "tests/support/programDriver.h"

#include "engine/gui/widget.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace roveze_test
{
namespace road
{

const int ITEM_CLASS = int(RIR::GUI::WC_ITEM);
const int COMBOBOX_CLASS = int(RIR::GUI::WC_COMBOBOX);

// Points and directions in a view's space.
using V = std::array<float, 3>;
float dot(const V& u, const V& v);
V cross(const V& u, const V& v);
V minus(const V& u, const V& v);
V unit(const V& u);

// A turn and a move: p goes to (rows[0]·p, rows[1]·p, rows[2]·p) + shift.
struct rigidMove
{
    std::array<V, 3> rows{V{1, 0, 0}, V{0, 1, 0}, V{0, 0, 1}};
    V shift{0, 0, 0};
    V turned(const V& v) const;
    V moved(const V& p) const;
};

// For each of three points of a scan, the corner of the same scan moved (corners) that is that point: of the
// corners within reach of where placed puts it, the one round which the scan's patch, turned as placed
// turns it, fits best (tests/e2e/mainRoadFit.cpp). A scan's points lie about as far apart as a placement
// misses by, so the nearest corner is often a neighbour; the patch round it is not the scan's.
std::array<V, 3> matchingCorners(const std::vector<V>& scan, const std::array<V, 3>& points,
                                 const rigidMove& placed, const std::vector<V>& corners, float reach);

// A screenshot when the step ends, however it ends, named by the road, the step's number and name; failures
// inside it carry the step's name, the program's refusal if it refused, and its message boxes since the step
// began.
class roadStep
{
public:
    roadStep(programDriver& d, const std::string& road, int number, const std::string& name);
    ~roadStep();
    roadStep(const roadStep&) = delete;
    roadStep& operator=(const roadStep&) = delete;

private:
    programDriver& driver;
    std::string name;
    std::size_t logged;
    ::testing::ScopedTrace trace;
    std::string refusalBefore;
    std::chrono::steady_clock::time_point started;
};

int modeOf(const std::string& path);
// The rows of a query on the patient database, read by SQLite's own shell.
std::string query(const std::string& database, const std::string& sql);
// The files the program must have written at its first start.
void expectFirstStartFiles(const programDriver& d);
// The folder beside the build's programs where a road's generated pair is written.
std::string generatedPairFolder(const std::string& name);
// The generator's pair written into folder with its landmarks.txt, made with the options given.
bool generatePair(const std::string& folder, const std::vector<std::string>& options, std::string& why);
// The pair's two arch scans (upper.stl, lower.stl of the folder) copied into the data folder where the
// scanner leaves its objects, and listed in its data.xml as two arch scans.
bool placeArchScans(const programDriver& d, const std::string& pair, std::string& why);
// What admesh finds in an STL file, read from its report: false, with why, unless the surface is closed
// (no facet with a disconnected edge, none added, removed or degenerate), each edge of two facets that run
// it opposite ways, and of that many parts.
bool admeshFindsClosed(const std::string& path, int parts, std::string& why);

// Where a person clicks on each crown of a pair ("lower 6 right top": arch, rank from the central incisor,
// side, kind), in the coordinates the program shows the pair in.
struct landmarks
{
    // The lines of the generator's landmarks file: ARCH RANK SIDE KIND X Y Z, and VX VY VZ for a point
    // hidden from straight above, the direction towards the eye of a tilted view that shows it.
    bool read(const std::string& file, std::string& why);
    // The frame the local origin makes of three points (p0 and p2 the ends, p1 the front): the middle of
    // p0 and p2 becomes the origin, the axis from p0 to p2 the x axis, the arch's height the y axis, then a
    // half turn about x.
    rigidMove frameOf(const std::string& n0, const std::string& n1, const std::string& n2) const;
    // The points and directions of that arch (every arch when empty) moved.
    void move(const rigidMove& m, const std::string& arch = std::string());
    // Once the local origin is accepted the models stand in the frame of those three points.
    void placeInFrame(const std::string& n0, const std::string& n1, const std::string& n2);
    // The crowns of an arch that have a top point, from the last one on the right round to the last one on
    // the left ("upper 6 right").
    std::vector<std::string> teeth(const std::string& arch) const;
    // The last crown on that side ("lower 6 right"); empty when the side has none.
    std::string lastTooth(const std::string& arch, const std::string& side) const;
    std::map<std::string, V> points;
    std::map<std::string, V> views;
};

// The crown's number (FDI) of a tooth as the landmarks name it ("upper 6 right": 17).
int crownNumber(const std::string& tooth);
// Clicks the landmarks one after the other where the view of that kind shows them (double clicks where the
// editor adds a point on a double click), each once the one before has been taken.
// Only views that inView accepts serve when it is given; with held, each click is made with that key held.
bool clickLandmarks(programDriver& d, const landmarks& marks, const std::string& viewKind,
                    const std::vector<std::string>& names, std::string& why, bool twice = false,
                    const std::function<bool(const drawnView&)>& inView = {}, const std::string& held = {});
// The same, each point seen first from where a person sees it: a hidden one from its tilted view, the others
// from home (the arch's height, towards its crowns); the view is turned by drags when it
// looks more than five degrees away.
bool clickSeenLandmarks(programDriver& d, const landmarks& marks, const std::string& viewKind,
                        const std::vector<std::string>& names, const V& home, std::string& why,
                        bool twice = false, const std::function<bool(const drawnView&)>& inView = {},
                        const std::string& held = {});
// Turns the camera of one parallel view by drags on its ball (tests/e2e/mainRoadTurns.cpp), as a person
// turns a model, until it looks from that direction within that many degrees; no drag starts on a point of
// placed (points of the view's space put on the model before: a press there would take the point along).
bool faceFrom(programDriver& d, const std::function<bool(const drawnView&)>& inView, const V& wanted,
              std::string& why, float degrees = 8.0f, const std::vector<V>& placed = {});
// The widget of shown that hides that pixel (pixels from the window's top left), if any: not the frames,
// panels and pictures the views stand in.
const shownWidget* coverAt(const std::vector<shownWidget>& shown, int left, int top);
// The set-up's stages shown, as they show once a stage is chosen in a list: the upper arch's last stage
// (its list is the first), the lower shown at the stage its list holds.
bool showSetUpStages(programDriver& d, std::string& why);
// Clicks the tree entry of that caption in the load-models slot on that half of the window.
bool clickTreeEntry(programDriver& d, const std::string& caption, bool rightHalf, std::string& why);
// Types text into a number field in place of what it shows: a Backspace at a time, each once the field shows
// the one before, then the text; Return accepts it and the field then shows accepted (any text when empty).
bool retype(programDriver& d, const std::string& field, const std::string& text, const std::string& accepted,
            std::string& why);

// The road's steps in their order, each on the program as the step before left it; a step's fatal failure
// ends it (callers wrap each in ASSERT_NO_FATAL_FAILURE).
struct caseRoad
{
    programDriver& d;
    // Names the screenshots, maps and logs the steps keep in artefacts/.
    std::string name;
    landmarks marks;
    // Stands in for the desktop's file chooser in the exports (first on PATH before the program starts).
    fakeTools* desktop = nullptr;
    // The folder of the pair (upper.stl, lower.stl, landmarks.txt); empty: the generated pair in occlusion,
    // made by the database step.
    std::string pair;
    // The arches come each in a frame of its own: the local origin places the lower one, the articulator
    // brings the upper one onto it (each kind of view then turned to where a person sees each point).
    bool ownFrames = false;

    void firstStart();
    void secondStart();
    void database();
    void loadModels();
    void localOrigin();
    // The upper arch moved in the articulator until it stands over the lower one in the working frame, its
    // crowns towards the lower crowns.
    void articulator();
    void cutAndClose();
    void teethMeasures();
    void segmentation();
    void base();
    void setup();
    // The staged arches' clear aligners made, shown and exported (tests/e2e/mainRoadAligners.cpp).
    void aligners();
    void exports();
    void saveQuitReopen();
    // The steps from cut-and-close on to the reopened case, the road stopping at the first that fails.
    void cutToReopen();
    // The case C-00001 opened from the database window.
    void reopenCase();

    // The view of a step whose editor adds a point at a click turned until it looks from the crowns' side,
    // and what its drags added cleared with that item.
    void turnToCrowns(const V& crowns, const std::string& clear);
    // Where an arch's crowns are seen from: the lower from above, the upper from below; none (no turning)
    // on the pair in occlusion.
    V home(const std::string& arch) const;
};

} // namespace road
} // namespace roveze_test
