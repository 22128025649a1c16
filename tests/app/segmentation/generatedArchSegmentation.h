// The separation of a generated arch as a person does it: the arch placed as the local origin places it,
// eight clicks round each crown's foot joined by the drawing step's paths, the outlines merged as the
// acceptance step merges them and the segmentation job run on a worker; and how well each tooth the job
// cut matches the generator's crown labels.
#pragma once

#include "app/segmentation/cutToothPolylineParam.h"
#include "app/segmentation/gwCutToothAcceptPolyline.h"
#include "app/segmentation/gwCutToothDrawPolyline.h"
#include "app/segmentation/outlineNetwork.h"
#include "app/shell/applicationSettings.h"
#include "common/cadengine/crownFoot.h"
#include "common/cadengine/cutAndClose.h"
#include "common/case/modelSet.h"
#include "common/tools/gwCutClose.h"
#include "tests/common/cadengine/generatorScans.h"
#include "tests/app/segmentation/segmentationJobFixture.h"
#include "tests/support/archScans.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace segmentation_test
{

using point3f = RIR::MATH::point3<float>;

const char* const ARCH_NAMES[2] = {"upper", "lower"};
const unsigned CLICKS = 8;

// One arch of a generated pair in the frame the local origin gives (the occlusal axis along y: the upper's
// crowns towards -y, the lower's towards +y), with its face labels and its landmarks placed with it.
struct placedArch
{
    unsigned arch = 0;
    editMeshNode node;
    std::vector<int> labels;
    // By "RANK SIDE KIND", as the generator names them.
    std::map<std::string, point3f> marks;
    // The crowns' FDI numbers in slot order.
    std::vector<int> crowns;

    point3f up() const { return point3f(0, arch == 0 ? 1.0f : -1.0f, 0); }
    static unsigned slotOf(unsigned arch, int fdi)
    {
        unsigned long found = 0;
        const unsigned slot = workSheet::getCrownIndexFromNumber(workSheet::CROWN_NUMERATION_FDI, unsigned(fdi), found);
        return found == arch ? slot : workSheet::NOT_A_CROWN;
    }
    // "RANK SIDE " of the crown fdi.
    static std::string toothName(int fdi)
    {
        const int quadrant = fdi / 10;
        return std::to_string(fdi % 10 - 1) + (quadrant == 1 || quadrant == 4 ? " right " : " left ");
    }
    const point3f& mark(int fdi, const std::string& kind) const { return marks.at(toothName(fdi) + kind); }
};

// The generator's canonical frame (occlusal +z lower, -z upper) into the local origin's: (x, y, z) ->
// (x, z, -y).
inline point3f canonicalToPlaced(const point3f& p)
{
    return point3f(p.x, p.z, -p.y);
}

// The arch of the pair in folder (0 upper, 1 lower), taken back from its own frame; false with why.
inline bool placeGeneratedArch(const std::string& folder, unsigned arch, placedArch& out, std::string& why)
{
    roveze_test::archScan scan;
    roveze_test::archFrames frames;
    roveze_test::archLandmarks marks;
    if (!roveze_test::readArchScan(folder, ARCH_NAMES[arch], scan, why) ||
        !roveze_test::readArchFrames(folder + "/frames.txt", frames, why) ||
        !roveze_test::readArchLandmarks(folder + "/landmarks.txt", marks, why))
        return false;
    if (scan.labels.size() != scan.faceCount())
    {
        why = "a label count other than the face count";
        return false;
    }
    // The frame takes the canonical frame into the scan's: p = R c + t, so c = R^T (p - t).
    const std::array<double, 16>& m = arch == 0 ? frames.upper : frames.lower;
    auto place = [&m](const point3f& p)
    {
        const double d[3] = {p.x - m[3], p.y - m[7], p.z - m[11]};
        point3f c;
        for (int k = 0; k < 3; ++k)
            c[k] = float(m[k] * d[0] + m[4 + k] * d[1] + m[8 + k] * d[2]);
        return canonicalToPlaced(c);
    };
    out = placedArch();
    out.arch = arch;
    RIR::MESH::editMesh& mesh = out.node.getEditMesh();
    for (const point3f& p : scan.positions)
        mesh.addVertex(place(p));
    for (std::size_t f = 0; f < scan.faceCount(); ++f)
        mesh.addTriFace(scan.indices[3 * f], scan.indices[3 * f + 1], scan.indices[3 * f + 2], true);
    mesh.computeEdges(false);
    mesh.computeVE(true);
    mesh.computeBBox();
    out.labels = scan.labels;
    const std::string prefix = std::string(ARCH_NAMES[arch]) + " ";
    for (const auto& mark : marks)
        if (mark.first.compare(0, prefix.size(), prefix) == 0)
            out.marks[mark.first.substr(prefix.size())] = place(mark.second.position);
    for (int label : out.labels)
        if (label && std::find(out.crowns.begin(), out.crowns.end(), label) == out.crowns.end())
            out.crowns.push_back(label);
    std::sort(out.crowns.begin(), out.crowns.end(),
              [arch](int a, int b) { return placedArch::slotOf(arch, a) < placedArch::slotOf(arch, b); });
    return true;
}

// The arch as the program has it after loading and cut-and-close at the plane it starts with: cleaned as
// the loader cleans a scan, cut FOOT_MARGIN under the lowest crown foot and closed into a solid; its labels
// and landmarks stay the scan's. False with why.
inline bool closeAtStartPlane(const placedArch& scan, placedArch& out, std::string& why)
{
    out.arch = scan.arch;
    out.marks = scan.marks;
    out.crowns = scan.crowns;
    out.labels = scan.labels;
    editMeshNode cut;
    cut.clone(&scan.node);
    modelSet::applyALotOfFilter(&cut, 4294967295u, false, true, 40, 80, 8, 1000, 5, nullptr);
    const point3f occlusal = scan.up() * -1.0f;
    float foot = 0;
    if (!RIR::CADENGINE::lowestCrownFoot({&cut.getEditMesh()}, occlusal, foot))
    {
        why = "no crown foot found";
        return false;
    }
    roveze_test::cutAcross(cut, occlusal, foot - gwCutClose::FOOT_MARGIN);
    std::vector<unsigned char> flags;
    RIR::CADENGINE::CUT_CLOSING reason = RIR::CADENGINE::CUT_CLOSING::NOT_SOUND;
    if (RIR::CADENGINE::cutAndClose(cut, occlusal, out.node, flags, reason) != RIR::CADENGINE::HOLE_FILLING_OK)
    {
        why = "not closed (reason " + std::to_string(int(reason)) + ")";
        return false;
    }
    RIR::MESH::editMesh& m = out.node.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
    return true;
}

// The drawing step's path region for crown fdi, prepared as the step prepares it from the tooth's measure.
inline void preparePathFor(placedArch& a, int fdi, cutToothPolylineParam& param)
{
    gwCutToothDrawPolyline::preparePath(param, a.node, placedArch::slotOf(a.arch, fdi), a.mark(fdi, "mesial"),
                                        a.mark(fdi, "distal"), a.up());
    param.simplifyTolerance = applicationSettings().PolylineSimplify.cV();
}

// The outline a person draws round crown fdi on node (the placed arch or a copy of it): the eight clicks
// round its foot, each joined to the next by the drawing step's path, the last to the first.
inline polylineDescriptor drawnOutline(placedArch& a, int fdi, editMeshNode& node)
{
    cutToothPolylineParam param;
    preparePathFor(a, fdi, param);
    polylineDescriptor line;
    line.meshes.assign(1, &node);
    for (unsigned k = 0; k < CLICKS; ++k)
    {
        std::vector<point3f> path;
        computeToothPath(param, a.mark(fdi, "ring" + std::to_string(k)),
                         a.mark(fdi, "ring" + std::to_string((k + 1) % CLICKS)), path);
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            line.controlPoints.emplace_back(path[i], 0u, 0u);
    }
    line.updateControlPoint();
    return line;
}

// The separation of every crown of the arch: the drawing step's outlines handed over to W (the arch copy as
// its gum) and to S; then the acceptance step's first merge, and the job run on a worker.
struct separation
{
    explicit separation(placedArch& placed) : a(placed)
    {
        setArch(app.sheet, a.node);
        app.sheet.crownSet.setValue(a.arch);
        app.sheet.getOrthoModelSet(0)->getMesh(a.arch, false)->clone(&a.node);
        editMeshNode* gum = w.gingiva.getModel(0);
        gum->clone(&a.node);
        for (int fdi : a.crowns)
        {
            const unsigned slot = placedArch::slotOf(a.arch, fdi);
            w.toothIds.push_back(int(slot));
            w.userPolylines[slot] = drawnOutline(a, fdi, *gum);
        }
        S().toothIds = w.toothIds;
        for (int slot : w.toothIds)
            S().userPolylines[unsigned(slot)] = w.userPolylines[unsigned(slot)];
        job.app = &app;
        job.working = &w;
    }
    toothSegmentationDescriptor& S() { return app.sheet.getOrthoModelSet(0)->setups[a.arch].segmentation; }
    void merge()
    {
        mergeDrawnOutlines(w, gwCutToothAcceptPolyline::MERGE_START, applicationSettings().PolylineSimplify.cV(),
                           nullptr);
    }
    SEGMENTATION_RESULT run() { return runOnWorker(app, job, boxes); }

    placedArch& a;
    caseApplication app;
    toothSegmentationDescriptor w;
    segmentationJob job;
    std::vector<RIR::PLATFORM::messageBoxRecord> boxes;
};

inline float faceArea(const RIR::MESH::editMesh& m, unsigned f)
{
    const point3f a = m.vPos(m.F2V(f, 0));
    return (m.vPos(m.F2V(f, 1)) - a).cross(m.vPos(m.F2V(f, 2)) - a).length() * 0.5f;
}

// The intersection over the union, by area, of the arch's faces labelled fdi and those on tooth's surface
// (their centres within 0.05 of it).
inline float toothIoU(const placedArch& a, int fdi, editMeshNode& tooth, float* extra = nullptr, float* missed = nullptr)
{
    const RIR::MESH::editMesh& m = a.node.getEditMesh();
    if (tooth.fn() == 0)
        return 0;
    const RIR::MATH::axisAlignedBox3<float> box = tooth.computedBoundingBoxRef(true);
    auto nearBox = [&box](const point3f& c)
    {
        for (int k = 0; k < 3; ++k)
            if (c[k] < box.min[k] - 0.1f || c[k] > box.max[k] + 0.1f)
                return false;
        return true;
    };
    float common = 0, either = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const point3f c = roveze_test::faceCentre(m, f);
        const bool labelled = a.labels[f] == fdi;
        bool cut = false;
        if (nearBox(c))
        {
            float distance = 0;
            point3f closest;
            unsigned face = 0;
            cut = tooth.getClosestPoint(c, 0.05f, distance, closest, face);
        }
        const float area = faceArea(m, f);
        common += labelled && cut ? area : 0;
        either += labelled || cut ? area : 0;
        if (extra && cut && !labelled) *extra += area;
        if (missed && labelled && !cut) *missed += area;
    }
    return either > 0 ? common / either : 0;
}

// The vertices of crown fdi's foot line: those of its labelled faces that also belong to another face.
inline std::vector<point3f> footLine(const placedArch& a, int fdi)
{
    const RIR::MESH::editMesh& m = a.node.getEditMesh();
    std::vector<unsigned char> own(m.vn(), 0), other(m.vn(), 0);
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            (a.labels[f] == fdi ? own : other)[m.F2V(f, k)] = 1;
    std::vector<point3f> line;
    for (unsigned v = 0; v < m.vn(); ++v)
        if (own[v] && other[v])
            line.push_back(m.vPos(v));
    return line;
}

// How far a path point that lies on a crown's face is from that crown's foot line, at most: 0 for a path
// that keeps to the feet and the gum, several millimetres for one over a chewing surface.
inline float farthestOnCrowns(placedArch& a, const std::vector<point3f>& path)
{
    std::map<int, std::vector<point3f>> feet;
    float farthest = 0;
    for (const point3f& p : path)
    {
        float distance = 0;
        point3f closest;
        unsigned face = 0;
        if (!a.node.getClosestPoint(p, 0.1f, distance, closest, face) || a.labels[face] == 0)
            continue;
        const int crown = a.labels[face];
        if (!feet.count(crown))
            feet[crown] = footLine(a, crown);
        float nearest = std::numeric_limits<float>::max();
        for (const point3f& q : feet[crown])
            nearest = std::min(nearest, (q - p).length());
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

} // namespace segmentation_test
