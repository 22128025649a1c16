// The proximity and collision colouring of the models of a model holder, measured by the colour-ramp
// panel's distance object. Each record's flag set says how it takes part: bit 1 a first member of
// pairs (its vertices are measured), bit 2 a second member (it is measured against), bit 4 its
// placement changed since the distance object last registered it. Proximity is measured on the
// caller's thread; the solid-intersection test runs on its own worker with "BUSY" set.
// Record is the holder's record type: a winPlugin::modelData with the float fields minDistance and
// intersectionDepth.
#pragma once

#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winPlugin.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

#include <utility>
#include <vector>

template <class Record> class objPositionColoring
{
public:
    enum PAIR_FLAG
    {
        FIRST_MEMBER = 1,
        SECOND_MEMBER = 2,
        PLACEMENT_CHANGED = 4,
    };
    using pairList = std::vector<std::pair<Record*, Record*>>;
    using recordList = std::vector<Record*>;

    explicit objPositionColoring(winPlugin& holder) : holder(holder) {}
    // Waits for the worker of the last test before it goes.
    virtual ~objPositionColoring() { deleteWorker(); }
    objPositionColoring(const objPositionColoring&) = delete;
    objPositionColoring& operator=(const objPositionColoring&) = delete;

    // The ramp's distance object forgets every model and the main models are painted in its base
    // colour; every paired model is registered, the pairs' changed bits are cleared and the ramp is
    // marked dirty.
    void initDistanceComputation(gToolboxColorRamp& ramp)
    {
        ramp.distanceMap.clear();
        forEachModel([&](Record* r, bool main) {
            RIR::MESH::EDITING::editMeshNode* node = r->mesh;
            if (!node)
                return;
            node->computedBoundingBoxRef(true);
            node->computeVertexFaceNormalizedNormals(true);
            node->checkState();
            if (main)
                node->setVertexColor(ramp.baseColor.cV());
            if (paired(r))
                ramp.distanceMap.addModel(node);
        });
        pairList pairs;
        recordList changed;
        findPair(pairs, changed);
        ramp.needsUpdate.setValue(true);
    }

    // Appends every ordered pair of distinct paired models (first member, second member) and every
    // changed model met on the way, once; the changed bit of each listed model is cleared.
    void findPair(pairList& pairs, recordList& changed)
    {
        recordList candidates;
        forEachModel([&](Record* r, bool) {
            if (paired(r))
                candidates.push_back(r);
        });
        for (Record* a : candidates)
        {
            if (!a->userFlags.isFlagSet(FIRST_MEMBER))
                continue;
            takeChange(a, changed);
            for (Record* b : candidates)
                if (b != a && b->userFlags.isFlagSet(SECOND_MEMBER))
                {
                    takeChange(b, changed);
                    pairs.emplace_back(a, b);
                }
        }
    }

    // One frame's work while the colouring is shown: nothing in intersection mode without a request;
    // otherwise the changed models are registered at their placements, then either a new test is
    // started on the worker or the proximity of every pair is measured and the models recoloured.
    // While the last test's worker still runs (it uses the distance object) nothing is measured and
    // a new request is refused.
    void computeCollision(gToolboxColorRamp& ramp, applicationStateManagerInterface* states)
    {
        RIR::MESH::ALGO::MEASUREMENT::distance& d = ramp.distanceMap;
        const bool intersection = d.distanceMode.cV() == 0;
        if (!ramp.shown.cV() || (intersection && !ramp.intersectRequested.cV()))
            return;
        if (workerRunning())
        {
            if (intersection)
                ramp.intersectRequested.setValue(false);
            return;
        }
        pairList pairs;
        recordList changed;
        findPair(pairs, changed);
        d.resetDistance();
        for (Record* r : changed)
            d.updateModel(r->mesh, r->getTra());
        if (intersection)
        {
            d.resetDistance();
            ramp.intersectRequested.setValue(false);
            startTest(ramp, states);
            return;
        }
        for (auto& p : pairs)
            d.updateDistance(p.first->mesh, p.second->mesh, p.first->minDistance);
        ramp.needsUpdate.setValue(false);
        forEachModel([&](Record* r, bool) {
            if (paired(r))
                d.updateColor(r->mesh, d.aboveColor.cV(), false);
        });
    }

    // A frame's measuring: computeCollision only while the colouring is shown and either the
    // distances are dirty or a test was requested.
    void onFrame(gToolboxColorRamp& ramp, applicationStateManagerInterface* states)
    {
        if (ramp.shown.cV() && (ramp.needsUpdate.cV() || ramp.intersectRequested.cV()))
            computeCollision(ramp, states);
    }

    // The worker's job: the test over every registered model, then postIntersection.
    void delegateIntersection()
    {
        if (ramp && states)
            ramp->distanceMap.computeSolidIntersection(&states->progress, &states->busy);
        postIntersection();
    }

    // On the worker: every paired main model recoloured and given its depth, finishIntersection,
    // then the progress at 100 and "BUSY" cleared.
    virtual void postIntersection()
    {
        if (ramp)
        {
            RIR::MESH::ALGO::MEASUREMENT::distance& d = ramp->distanceMap;
            forEachMainModel([&](Record* r) { d.updateColor(r->mesh, d.aboveColor.cV(), true); });
            forEachMainModel([&](Record* r) { d.getMinMaxValue(r->mesh, r->intersectionDepth); });
        }
        finishIntersection();
        if (states)
        {
            states->progress.setValue(100.0f);
            states->busy.setValue(false);
        }
    }

    // Called on the worker after the results are written; nothing here.
    virtual void finishIntersection() {}

    // True while the worker of the last test has not returned.
    bool workerRunning() const
    {
        return intersectionThread && intersectionThread->isCreate() && !intersectionThread->isSuspend() &&
               RIR::PLATFORM::waitForSingleObject(intersectionThread->getHandleThread(), 0) ==
                   RIR::PLATFORM::WAIT_TIMEOUT;
    }

    // Waits for the worker of the last test, then deletes it.
    void deleteWorker()
    {
        if (intersectionThread && intersectionThread->isCreate() && !intersectionThread->isSuspend())
            RIR::PLATFORM::waitForSingleObject(intersectionThread->getHandleThread(), RIR::PLATFORM::INFINITE);
        delete intersectionThread;
        intersectionThread = nullptr;
    }

    RIR::SYSTEM::thread* intersectionThread = nullptr;

private:
    static bool paired(const Record* r) { return r->userFlags.isFlagSet(FIRST_MEMBER | SECOND_MEMBER); }

    static void takeChange(Record* r, recordList& changed)
    {
        if (r->userFlags.isFlagSet(PLACEMENT_CHANGED))
            changed.push_back(r);
        r->userFlags.clearFlag(PLACEMENT_CHANGED);
    }

    void startTest(gToolboxColorRamp& on, applicationStateManagerInterface* with)
    {
        deleteWorker();
        ramp = &on;
        states = with;
        intersectionThread = new RIR::SYSTEM::thread(
            RIR::SYSTEM::makeSharedDelegate<&objPositionColoring::delegateIntersection>(this), true);
        if (states)
        {
            states->busy.setValue(true);
            states->progress.setValue(1.0f);
        }
        intersectionThread->resume();
    }

    // For each group in order: its main models (main true), then its auxiliary models.
    template <class F> void forEachModel(F&& f)
    {
        for (std::size_t g = 0; g < holder.getGroupCount(); ++g)
        {
            for (std::size_t i = 0; i < holder.getModelsCount(g); ++i)
                f(static_cast<Record*>(holder.getModelData(i, g)), true);
            for (std::size_t i = 0; i < holder.getAuxModelsCount(g); ++i)
                f(static_cast<Record*>(holder.getAuxModelData(i, g)), false);
        }
    }

    // Every paired main model, group by group.
    template <class F> void forEachMainModel(F&& f)
    {
        for (std::size_t g = 0; g < holder.getGroupCount(); ++g)
            for (std::size_t i = 0; i < holder.getModelsCount(g); ++i)
            {
                Record* r = static_cast<Record*>(holder.getModelData(i, g));
                if (paired(r))
                    f(r);
            }
    }

    winPlugin& holder;
    gToolboxColorRamp* ramp = nullptr;
    applicationStateManagerInterface* states = nullptr;
};
