#include "app/segmentation/toothRoots.h"

#include "app/attachments/iprDescriptor.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/cadengine/borderExtrusion.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/renderer/renderingContext.h"

using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

// The settings' tooth colour; the default tooth material's without settings.
RIR::CORE::color toothColour(const applicationInterface& app)
{
    return app.settings ? app.settings->FaceMaterialTooth.frontAmbient.cV()
                        : RIR::CORE::color(200, 200, 200, 255);
}

// up as a row vector through the rotation (3 x 3) part of frame.
point3<float> rotated(const point3<float>& up, const matrix4<float>& frame)
{
    point3<float> out(0, 0, 0);
    for (int c = 0; c < 3; ++c)
        out[c] = up.x * frame(0, c) + up.y * frame(1, c) + up.z * frame(2, c);
    return out;
}

// The box of the live faces' corners (the node's reference box), computed without touching the node.
RIR::MATH::axisAlignedBox3<float> faceBox(const editMeshNode& node)
{
    const RIR::MESH::editMesh& m = node.getEditMesh();
    RIR::MATH::axisAlignedBox3<float> box;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                box.add(m.vPos(m.F2V(f, k)));
    return box;
}

// Extrudes a tooth with faces and colours the result; rooted is expected empty.
void extrudeRoot(const applicationInterface& app, const editMeshNode& tooth, const point3<float>& up,
                 const matrix4<float>& frame, float length, editMeshNode& rooted)
{
    if (tooth.fn() > 0)
    {
        const point3<float> origin = faceBox(tooth).getCenter();
        point3<float> axis = rotated(up, frame);
        axis.normalize();
        // Whatever the extrusion reports, the tooth with what it made is the rooted model.
        (void)RIR::CADENGINE::borderExtrudeAndSmooth(tooth, origin, -axis, length, rooted, false, false);
    }
    rooted.setVertexColor(toothColour(app));
}

// The last position of slot in the tooth list; -1 when it is not there.
int positionOf(const toothSegmentationDescriptor& descriptor, unsigned slot)
{
    int found = -1;
    for (std::size_t k = 0; k < descriptor.toothIds.size(); ++k)
        if (descriptor.toothIds[k] == int(slot))
            found = int(k);
    return found;
}

// The reduced tooth of position at, drawn as the main window draws, with its root.
void storeReducedTooth(applicationInterface& app, const toothSegmentationDescriptor& descriptor,
                       iprDescriptor& reductions, const point3<float>& up, unsigned slot, unsigned at,
                       const editMeshNode& tooth)
{
    editMeshNode* reduced = reductions.teeth.getModel(at);
    editMeshNode* rooted = reductions.rootedTeeth.getModel(at);
    if (!reduced || !rooted)
        return;
    reduced->clone(&tooth);
    if (winMainInterface* win = app.getWinMainInterface())
        if (RIR::RENDERING::renderingContext* context = win->getRenderingContext())
            reduced->setRender(context->renderer);
    rooted->clear();
    buildToothRoot(app, *reduced, up, descriptor.localOrigoMatrices[slot], descriptor.roots[slot].length.cV(),
                   *rooted);
}

} // namespace

void buildToothRoot(applicationInterface& app, const editMeshNode& tooth, const point3<float>& up,
                    const matrix4<float>& frame, float length, editMeshNode& rooted)
{
    rooted.clear();
    extrudeRoot(app, tooth, up, frame, length, rooted);
}

void buildToothRoots(applicationInterface& app, toothSegmentationDescriptor& descriptor, unsigned arch)
{
    const point3<float> up(0, arch == 0 ? 1.0f : -1.0f, 0);
    for (unsigned k = 0; k < toothSegmentationDescriptor::SLOT_COUNT; ++k)
    {
        editMeshNode* tooth = descriptor.teeth.getModel(k);
        editMeshNode* rooted = descriptor.rootedTeeth.getModel(k);
        if (!rooted)
            continue;
        rooted->clear();
        // Only the listed positions hold teeth.
        if (!tooth || tooth->fn() == 0 || k >= descriptor.toothIds.size())
            continue;
        const unsigned slot = unsigned(descriptor.toothIds[k]);
        extrudeRoot(app, *tooth, up, descriptor.localOrigoMatrices[slot], descriptor.roots[slot].length.cV(),
                    *rooted);
    }
}

void storeToothPairValue(applicationInterface& app, toothSegmentationDescriptor& descriptor,
                         iprDescriptor& reductions, const point3<float>& up, unsigned slotA,
                         const editMeshNode& toothA, unsigned slotB, const editMeshNode& toothB, float value)
{
    const int a = positionOf(descriptor, slotA), b = positionOf(descriptor, slotB);
    if (a < 0 || b < 0)
        return;
    bool stored = false;
    for (iprRecord& record : reductions.records)
        if ((record.toothAbsIndex0 == slotA && record.toothAbsIndex1 == slotB) ||
            (record.toothAbsIndex0 == slotB && record.toothAbsIndex1 == slotA))
        {
            record.thickness = value;
            stored = true;
            break;
        }
    if (!stored)
    {
        iprRecord record;
        record.toothAbsIndex0 = slotA;
        record.toothAbsIndex1 = slotB;
        record.thickness = value;
        reductions.records.push_back(record);
    }
    storeReducedTooth(app, descriptor, reductions, up, slotA, unsigned(a), toothA);
    storeReducedTooth(app, descriptor, reductions, up, slotB, unsigned(b), toothB);
}
