// A case whose current arch is a sheet with bumps for crowns, and the working segmentation as the
// acceptance step hands it to the segmentation job: the arch copy as its gum, the merged outline network
// (its edges added as the step adds them, never drawn: no edge holds a connector) and one cycle per tooth.
// The job runs on a worker while this thread, the main thread, shows what it posts.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/segmentationJob.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "platform/messageBox.h"
#include "tests/common/cadengine/mergedOutlines.h"
#include "tests/common/case/caseFixtures.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace segmentation_test
{

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// An application whose open case is its own.
class caseApplication : public case_test::testApplication
{
public:
    caseApplication() { sheet.setApplication(this); }
    workSheet* getWorkSheet() override { return &sheet; }
    orthoWorkSheet sheet;
};

// The sheets of the fixtures lie in z = 0 with their crowns towards +z; an upper arch's crowns point
// down (-y) and its roots up (+y). This turns a point of a sheet into the upper arch's frame:
// (x, y, z) -> (x, -z, y).
inline point3<float> standUp(const point3<float>& p)
{
    return point3<float>(p.x, -p.z, p.y);
}

inline void standUp(editMeshNode& node)
{
    for (unsigned v = 0; v < node.vn(); ++v)
    {
        const point3<float> p = standUp(node.vPos(v));
        node.setvPos(v, p.x, p.y, p.z);
    }
    node.computeBBox();
    node.clearSpatialIndexing();
}

inline void standUp(polylineDescriptor& polyline)
{
    for (polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
        cp.position = standUp(cp.position);
}

// The case's current arch (upper) becomes arch's sheet; the set counts as loaded.
inline void setArch(orthoWorkSheet& sheet, const editMeshNode& arch)
{
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    set->getMesh(0, false)->clone(&arch);
    set->getMesh(1, false)->clone(&arch);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    sheet.crownSet.setValue(workSheet::CROWN_SET_UPPER);
}

// W of the teeth in slots, outlined round the bumps of the same positions of the sheet, merged within 0.3,
// the network stood up as gum is (gum is the stood-up sheet).
inline void accept(toothSegmentationDescriptor& w, roveze_test::bumpyArch& arch, const editMeshNode& gum,
                   const std::vector<unsigned>& bumps, const std::vector<int>& slots)
{
    w.reset();
    w.toothIds = slots;
    w.gingiva.getModel(0)->clone(&gum);
    std::vector<polylineDescriptor> pieces;
    std::vector<RIR::CADENGINE::edge> edges;
    RIR::CADENGINE::mergeMutiplePolylineDescriptor merge =
        roveze_test::mergeRecord(arch, bumps, 0.3f, pieces, edges);
    RIR::CADENGINE::mergeMutiplePolyline(merge);
    w.cycles = merge.cycles;
    w.trimLineManager.meshes = {w.gingiva.getModel(0)};
    for (polylineDescriptor& p : pieces)
        standUp(p);
    for (const polylineDescriptor& p : pieces)
        w.trimLineManager.addPolyline(p);
    for (const RIR::CADENGINE::edge& e : edges)
        w.trimLineManager.addEdge(
            RIR::CADENGINE::editorEdge(e.polylineA, e.pointA != 0, e.polylineB, e.pointB != 0));
    w.trimLineManager.enabled.setValue(false);
}

// Runs the job on a worker as the step does, showing what it posts here; the boxes shown. This thread
// sleeps between its looks at the posted jobs (a millisecond at most) and wakes as the job ends, leaving
// the cores to the job.
inline SEGMENTATION_RESULT runOnWorker(applicationInterface& app, const segmentationJob& job,
                                       std::vector<RIR::PLATFORM::messageBoxRecord>& boxes)
{
    app.stateManager->setBusy(true);
    std::mutex endLock;
    std::condition_variable endSignal;
    bool ended = false;
    SEGMENTATION_RESULT result = SEGMENTATION_NOTHING_TO_CUT;
    std::thread worker(
        [&]
        {
            const SEGMENTATION_RESULT r = segmentTeeth(job);
            {
                std::lock_guard<std::mutex> hold(endLock);
                result = r;
                ended = true;
            }
            endSignal.notify_one();
        });
    std::unique_lock<std::mutex> hold(endLock);
    while (!ended)
    {
        hold.unlock();
        app.runPostedJobs();
        hold.lock();
        endSignal.wait_for(hold, std::chrono::milliseconds(1), [&] { return ended; });
    }
    hold.unlock();
    worker.join();
    app.runPostedJobs();
    boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    return result;
}

} // namespace segmentation_test
