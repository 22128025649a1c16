// The proximity and collision colouring of the models of a model holder whose records are all
// objPositionData, measured by the colour-ramp panel's distance object. Each record's flag set says
// how it takes part: a first member of pairs (its vertices are measured), a second member (it is
// measured against), and whether its placement changed since the distance object last registered it.
// Proximity is measured on the caller's thread; the solid-intersection test runs on its own worker
// with "BUSY" set.
#pragma once

#include "common/tools/objManipulator.h"

#include <functional>
#include <utility>
#include <vector>

class applicationStateManagerInterface;
class gToolboxColorRamp;

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class objPositionColoring
{
public:
    using pairList = std::vector<std::pair<objPositionData*, objPositionData*>>;
    using recordList = std::vector<objPositionData*>;

    explicit objPositionColoring(winPlugin& holder);
    // Waits for the worker of the last test before it goes.
    virtual ~objPositionColoring();
    objPositionColoring(const objPositionColoring&) = delete;
    objPositionColoring& operator=(const objPositionColoring&) = delete;

    // The ramp's distance object forgets every model and the main models are painted in its base
    // colour; every paired model is registered at its current placement, the pairs' changed bits are
    // cleared and the ramp is marked dirty. The ramp is the one postIntersection colours through.
    void initDistanceComputation(gToolboxColorRamp& ramp);
    // Appends every ordered pair of distinct paired models (first member, second member) and every
    // changed model met on the way, once; the changed bit of each listed model is cleared.
    void findPair(pairList& pairs, recordList& changed);
    // computeCollision, only while the colouring is shown and either the distances are dirty or a
    // test was requested.
    void onFrame(gToolboxColorRamp& ramp, applicationStateManagerInterface* states);
    // While the colouring is shown: nothing in intersection mode without a request; otherwise the
    // changed models are registered at their placements, then either a new test is started on the
    // worker or the proximity of every pair is measured and the models recoloured. While the last
    // test's worker still runs (it uses the distance object) nothing is measured and a new request
    // is refused.
    void computeCollision(gToolboxColorRamp& ramp, applicationStateManagerInterface* states);
    // The worker's job: the test over every registered model, then postIntersection.
    void delegateIntersection();
    // On the worker: every paired main model recoloured and given its depth, finishIntersection,
    // then the progress at 100 and "BUSY" cleared under the GUI mutex.
    virtual void postIntersection();
    // Called on the worker after the results are written; nothing here.
    virtual void finishIntersection() {}
    // The GUI whose mutex the worker holds while it clears "BUSY" (the main thread's rules read it); none here.
    virtual RIR::GUI::guiControllerInterface* gui() const { return nullptr; }
    // True while the worker of the last test has not returned.
    bool workerRunning() const;
    // Waits for the worker of the last test, then deletes it.
    void deleteWorker();

    RIR::SYSTEM::thread* intersectionThread = nullptr;

private:
    static bool paired(const objPositionData* r);
    static void takeChange(objPositionData* r, recordList& changed);
    void startTest(gToolboxColorRamp& on, applicationStateManagerInterface* with);
    // For each group in order: its main models (main true), then its auxiliary models.
    void forEachModel(const std::function<void(objPositionData*, bool main)>& f);
    // Every paired main model, group by group.
    void forEachPairedMainModel(const std::function<void(objPositionData*)>& f);

    winPlugin& holder;
    gToolboxColorRamp* ramp = nullptr;
    applicationStateManagerInterface* states = nullptr;
};
