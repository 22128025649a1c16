// The main road's stretches, shared by the road and its variants: each step works the real program as a
// person does (tests/support/programDriver.h) and fails with its name, the screenshot of where it stopped,
// its widget map and what the program wrote; every step keeps its screenshot, named after the road.
#pragma once

#include "tests/support/fakeTools.h"
#include "tests/support/programDriver.h"

#include "engine/gui/widget.h"

#include <gtest/gtest.h>

#include <array>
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

// The crowns of an arch as the landmarks name them, from the right second molar round to the left one.
std::vector<std::string> archTeeth(const std::string& arch);

// A screenshot when the step ends, however it ends, named by the road, the step's number and name; failures
// inside it carry the step's name, and a step that the program refused names the refusal.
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
    ::testing::ScopedTrace trace;
    std::string refusalBefore;
};

int modeOf(const std::string& path);
// The rows of a query on the patient database, read by SQLite's own shell.
std::string query(const std::string& database, const std::string& sql);
// The files the program must have written at its first start.
void expectFirstStartFiles(const programDriver& d);
// The two generated arch scans, made at test time beside the build's programs, copied into the data folder
// where the scanner leaves its objects, and listed in its data.xml as two arch scans.
bool placeArchScans(const programDriver& d, std::string& why);

// Where a person clicks on each crown of the generated scans ("lower 6 right top": arch, rank from the
// central incisor, side, kind), in the scans' coordinates.
struct landmarks
{
    bool read(std::string& why);
    // Once the local origin is accepted the models stand in its frame, made from the three points clicked
    // (p0 and p2 the ends, p1 the front): the middle of p0 and p2 becomes the origin, the axis from p0 to p2
    // the x axis, the arch's height the y axis, then a half turn about x.
    void placeInFrame(const std::string& n0, const std::string& n1, const std::string& n2);
    std::map<std::string, std::array<float, 3>> points;
};

// The crown's number (FDI) of a tooth as the landmarks name it ("upper 6 right": 17).
int crownNumber(const std::string& tooth);
// Clicks the landmarks one after the other where the view of that kind shows them (double clicks where the
// editor adds a point on a double click), each once the one before has been taken.
// Only views that inView accepts serve when it is given; with held, each click is made with that key held.
bool clickLandmarks(programDriver& d, const landmarks& marks, const std::string& viewKind,
                    const std::vector<std::string>& names, std::string& why, bool twice = false,
                    const std::function<bool(const drawnView&)>& inView = {}, const std::string& held = {});
// Clicks the tree entry of that caption in the load-models slot on that half of the window.
bool clickTreeEntry(programDriver& d, const std::string& caption, bool rightHalf, std::string& why);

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

    void firstStart();
    void secondStart();
    void database();
    void loadModels();
    void localOrigin();
    void cutAndClose();
    void teethMeasures();
    void segmentation();
    void base();
    void setup();
    void exports();
    void saveQuitReopen();
    // The case C-00001 opened from the database window.
    void reopenCase();
};

} // namespace road
} // namespace roveze_test
