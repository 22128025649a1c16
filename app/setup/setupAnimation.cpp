#include "app/setup/setupAnimation.h"

#include "app/setup/virtualSetupModifier.h"
#include "app/shell/applicationStateManager.h"
#include "common/frame/applicationInterface.h"
#include "app/setup/vsLayerDescriptor.h"

void setupAnimation::reset()
{
    panel.started.setValue(false);
    panel.onNew();
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        nodes[arch].clear();
        segments[arch] = 0;
    }
}

void setupAnimation::render(const std::array<archView, ARCHES>& views)
{
    panel.render();
    if (panel.isStarted())
        play(views, panel.getLoopCount(), panel.getT());
}

void setupAnimation::play(const std::array<archView, ARCHES>& views, std::uint64_t loop, float t)
{
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        std::vector<std::unique_ptr<node>>& list = nodes[arch];
        if (list.size() < 2)
            continue;
        const std::uint64_t s = loop % (list.size() - 1);
        segments[arch] = s;
        if (list[s] && list[s + 1])
            playTransition(*list[s], *list[s + 1], views[arch], t);
    }
}

setupAnimation::matrix4 setupAnimation::layerMatrix(const node& n, unsigned p)
{
    return n.layer ? n.layer->getToothMatrix(p) : matrix4::IDENTITY();
}

bool setupAnimation::playTransition(node& from, const node& to, const archView& view, float t)
{
    RIR::MESH::EDITING::editMeshNode* model = view.model;
    const unsigned vn = from.mesh.vn(), fn = from.mesh.fn();
    if (!model || vn == 0 || fn == 0 || to.mesh.vn() != vn || to.mesh.fn() != fn || model->vn() != vn ||
        model->fn() != fn)
        return false;
    for (unsigned p = 0; p < TOOTH_COUNT; ++p)
        from.toothMatrices[p] =
            virtualSetupModifier::interpolatePlacement(view.centres[p], layerMatrix(from, p), layerMatrix(to, p), t);
    model->lockRender();
    for (unsigned v = 0; v < vn; ++v)
    {
        const point3 p = point3::interpolate(from.mesh.vPos(v), to.mesh.vPos(v), t);
        model->setvPos(v, p.x, p.y, p.z);
    }
    model->computeVertexFaceNormalizedNormals(true);
    model->renderData = 1;
    model->getEditMesh().invalidateAllRenderFlags();
    model->unlockRender();
    return true;
}

const setupAnimation::node* setupAnimation::currentNode(unsigned arch) const
{
    if (arch >= ARCHES || nodes[arch].empty())
        return nullptr;
    const std::uint64_t s = segments[arch] < nodes[arch].size() ? segments[arch] : 0;
    return nodes[arch][s].get();
}

void setupAnimation::publishPlaying(applicationInterface* app, bool playing)
{
    if (auto* states = dynamic_cast<applicationStateManager*>(app ? app->stateManager : nullptr))
        states->PLAY_ANIMATION_STARTED.setValue(playing);
}
