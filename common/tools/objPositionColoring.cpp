#include "common/tools/objPositionColoring.h"

#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwToolContainer.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "csg/Velkar.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;
using MESH::ALGO::MEASUREMENT::distance;

objPositionColoring::objPositionColoring(winPlugin& holder) : holder(holder) {}

objPositionColoring::~objPositionColoring()
{
    deleteWorker();
}

bool objPositionColoring::paired(const objPositionData* r)
{
    return r->userFlags.isFlagSet(objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR);
}

void objPositionColoring::takeChange(objPositionData* r, recordList& changed)
{
    if (r->userFlags.isFlagSet(objPositionData::PLACEMENT_CHANGED))
        changed.push_back(r);
    r->userFlags.clearFlag(objPositionData::PLACEMENT_CHANGED);
}

void objPositionColoring::forEachModel(const std::function<void(objPositionData*, bool)>& f)
{
    for (std::size_t g = 0; g < holder.getGroupCount(); ++g)
    {
        for (std::size_t i = 0; i < holder.getModelsCount(g); ++i)
            f(static_cast<objPositionData*>(holder.getModelData(i, g)), true);
        for (std::size_t i = 0; i < holder.getAuxModelsCount(g); ++i)
            f(static_cast<objPositionData*>(holder.getAuxModelData(i, g)), false);
    }
}

void objPositionColoring::forEachPairedMainModel(const std::function<void(objPositionData*)>& f)
{
    for (std::size_t g = 0; g < holder.getGroupCount(); ++g)
        for (std::size_t i = 0; i < holder.getModelsCount(g); ++i)
        {
            objPositionData* r = static_cast<objPositionData*>(holder.getModelData(i, g));
            if (paired(r))
                f(r);
        }
}

void objPositionColoring::initDistanceComputation(gToolboxColorRamp& on)
{
    // A test run on the caller's thread ends in postIntersection too, which colours through this ramp
    // (a running worker already has it).
    if (!workerRunning())
        ramp = &on;
    on.distanceMap.clear();
    forEachModel([&](objPositionData* r, bool main) {
        MESH::EDITING::editMeshNode* node = r->mesh;
        if (!node)
            return;
        node->computedBoundingBoxRef(true);
        node->computeVertexFaceNormalizedNormals(true);
        node->checkState();
        if (main)
            node->setVertexColor(on.baseColor.cV());
        if (!paired(r))
            return;
        on.distanceMap.addModel(node);
        // Registered where the model stands now: its changed bit is cleared below.
        on.distanceMap.updateModel(node, r->getTra());
    });
    pairList pairs;
    recordList changed;
    findPair(pairs, changed);
    on.needsUpdate.setValue(true);
}

void objPositionColoring::findPair(pairList& pairs, recordList& changed)
{
    recordList candidates;
    forEachModel([&](objPositionData* r, bool) {
        if (paired(r))
            candidates.push_back(r);
    });
    for (objPositionData* a : candidates)
    {
        if (!a->userFlags.isFlagSet(objPositionData::FIRST_OF_PAIR))
            continue;
        takeChange(a, changed);
        for (objPositionData* b : candidates)
            if (b != a && b->userFlags.isFlagSet(objPositionData::SECOND_OF_PAIR))
            {
                takeChange(b, changed);
                pairs.emplace_back(a, b);
            }
    }
}

void objPositionColoring::onFrame(gToolboxColorRamp& on, applicationStateManagerInterface* with)
{
    if (on.shown.cV() && (on.needsUpdate.cV() || on.intersectRequested.cV()))
        computeCollision(on, with);
}

void objPositionColoring::computeCollision(gToolboxColorRamp& on, applicationStateManagerInterface* with)
{
    distance& d = on.distanceMap;
    const bool intersection = d.distanceMode.cV() == 0;
    if (!on.shown.cV() || (intersection && !on.intersectRequested.cV()))
        return;
    if (workerRunning())
    {
        if (intersection)
            on.intersectRequested.setValue(false);
        return;
    }
    pairList pairs;
    recordList changed;
    findPair(pairs, changed);
    d.resetDistance();
    for (objPositionData* r : changed)
        d.updateModel(r->mesh, r->getTra());
    if (intersection)
    {
        d.resetDistance();
        on.intersectRequested.setValue(false);
        startTest(on, with);
        return;
    }
    for (auto& p : pairs)
        d.updateDistance(p.first->mesh, p.second->mesh, p.first->minDistance);
    on.needsUpdate.setValue(false);
    forEachModel([&](objPositionData* r, bool) {
        if (paired(r))
            d.updateColor(r->mesh, d.aboveColor.cV(), false);
    });
}

void objPositionColoring::startTest(gToolboxColorRamp& on, applicationStateManagerInterface* with)
{
    deleteWorker();
    ramp = &on;
    states = with;
    // The depths are the booleans' intersections.
    MESH::EDITING::MODIFIER::Velkar::installSolidIntersectionBoolean();
    intersectionThread =
        new SYSTEM::thread(SYSTEM::makeSharedDelegate<&objPositionColoring::delegateIntersection>(this), true);
    if (states)
    {
        states->setBusy(true);
        states->progress.setValue(1.0f);
    }
    intersectionThread->resume();
}

void objPositionColoring::delegateIntersection()
{
    // "BUSY" was raised before the worker started and is cleared by postIntersection, under the GUI mutex.
    if (ramp && states)
        ramp->distanceMap.computeSolidIntersection(&states->progress, nullptr);
    postIntersection();
}

void objPositionColoring::postIntersection()
{
    if (ramp)
    {
        distance& d = ramp->distanceMap;
        // The models stay in view while the test runs: each is recoloured under its render mutex.
        forEachPairedMainModel([&](objPositionData* r) {
            r->mesh->lockRender();
            d.updateColor(r->mesh, d.aboveColor.cV(), true);
            r->mesh->unlockRender();
        });
        forEachPairedMainModel([&](objPositionData* r) { d.getMinMaxValue(r->mesh, r->intersectionDepth); });
    }
    finishIntersection();
    if (states)
        underGuiMutex(gui(), [this] {
            states->progress.setValue(100.0f);
            states->setBusy(false);
        });
}

bool objPositionColoring::workerRunning() const
{
    return intersectionThread && intersectionThread->isCreate() && !intersectionThread->isSuspend() &&
           PLATFORM::waitForSingleObject(intersectionThread->getHandleThread(), 0) == PLATFORM::WAIT_TIMEOUT;
}

void objPositionColoring::deleteWorker()
{
    if (intersectionThread && intersectionThread->isCreate() && !intersectionThread->isSuspend())
        PLATFORM::waitForSingleObject(intersectionThread->getHandleThread(), PLATFORM::INFINITE);
    delete intersectionThread;
    intersectionThread = nullptr;
}
