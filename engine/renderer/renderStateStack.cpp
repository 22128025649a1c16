#include "engine/renderer/renderStateStack.h"

#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/textureInstance.h"

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

namespace
{

using RS = renderstate::RENDER_STATE;

bool inRange(int id, RS first, int count)
{
    return id >= first && id < first + count;
}

// Calls set with s when it is of class S.
template <class S, class Set> bool sendAs(renderstate* s, Set set)
{
    S* typed = dynamic_cast<S*>(s);
    if (!typed)
        return false;
    set(*typed);
    return true;
}

} // namespace

template <class S> S& renderStateStack::addDefault(int id)
{
    defaults.push_back(std::make_unique<S>());
    S& s = static_cast<S&>(*defaults.back());
    slots[id].push_back({&s, false});
    ++floors[id];
    return s;
}

renderStateStack::renderStateStack(RENDERING::renderer* render_) : render(render_)
{
    addDefault<alphastate>(renderstate::RS_ALPHA);
    for (int i = 0; i < clipPlaneCount; ++i)
        addDefault<clipPlanestate>(renderstate::RS_CLIP_PLANE + i).plane = clipPlanestate::CLIP_PLANE(i);
    addDefault<blendstate>(renderstate::RS_BLEND);
    addDefault<cullstate>(renderstate::RS_CULL);
    addDefault<lightingstate>(renderstate::RS_LIGHTING);
    for (int i = 0; i < lightCount; ++i)
        addDefault<lightstate>(renderstate::RS_LIGHT + i).lightIndex = static_cast<unsigned int>(i);
    addDefault<colorMaterialstate>(renderstate::RS_COLOR_MATERIAL);
    addDefault<materialstate>(renderstate::RS_MATERIAL);
    for (int i = 0; i < textureUnitCount; ++i)
        addDefault<INSTANCING::textureInstance>(renderstate::RS_TEXTURE + i).unit = i;
    addDefault<zbufferstate>(renderstate::RS_ZBUFFER);
    addDefault<colorbufferstate>(renderstate::RS_COLOR_BUFFER);
    addDefault<viewportstate>(renderstate::RS_VIEWPORT);
    addDefault<scissorstate>(renderstate::RS_SCISSOR);
    addDefault<wireframestate>(renderstate::RS_WIREFRAME);
    addDefault<pointSizestate>(renderstate::RS_POINT_SIZE);
    addDefault<fogState>(renderstate::RS_FOG);
    // The default render target brings its own scissor and viewport on top of the slots' defaults;
    // they are not floors of their slots (clear removes them).
    auto& target = addDefault<INSTANCING::renderTargetInstance>(renderstate::RS_RENDER_TARGET);
    slots[renderstate::RS_SCISSOR].push_back({&target.scissor, false});
    slots[renderstate::RS_VIEWPORT].push_back({&target.viewport, false});
    screen = &target;
}

renderStateStack::~renderStateStack() = default;

bool renderStateStack::pushState(renderstate::RENDER_STATE id, renderstate* state, bool apply)
{
    return pushState(static_cast<int>(id), state, apply);
}

bool renderStateStack::pushState(int id, renderstate* state, bool apply)
{
    if (!isSlot(id))
        return false;
    std::vector<entry>& slot = slots[id];
    if (!state)
    {
        if (!slot.empty())
            slot.push_back({slot.back().state, slot.back().refused});
        return false;
    }
    slot.push_back({state, false});
    if (id == renderstate::RS_RENDER_TARGET)
        return pushRenderTarget(slot.back(), apply);
    return apply ? send(id, slot.back(), true) : true;
}

bool renderStateStack::pushRenderTarget(entry& e, bool apply)
{
    auto* target = dynamic_cast<INSTANCING::renderTargetInstance*>(e.state);
    if (!target)
        return false;
    if (apply)
        sendRenderTarget(*target, true);
    pushState(renderstate::RS_SCISSOR, &target->scissor, apply);
    pushState(renderstate::RS_VIEWPORT, &target->viewport, apply);
    return true;
}

void renderStateStack::sendRenderTarget(INSTANCING::renderTargetInstance& target, bool clearTarget)
{
    if (!render)
        return;
    if (target.getTarget() != INSTANCING::renderTargetInstance::RT_SCREEN)
    {
        const CORE::renderTargetPointer& t = target.getSharedResource();
        if (t && !t->isCached())
            t->cache();
    }
    render->beginScene(target);
    if (clearTarget)
        render->clear(target);
}

void renderStateStack::popState(renderstate::RENDER_STATE id, bool apply)
{
    popState(static_cast<int>(id), apply);
}

void renderStateStack::popState(int id, bool apply)
{
    if (!isSlot(id))
        return;
    std::vector<entry>& slot = slots[id];
    if (id == renderstate::RS_RENDER_TARGET)
    {
        popRenderTarget(apply);
        return;
    }
    if (slot.size() > floors[id])
        slot.pop_back();
    if (!apply)
        return;
    if (id == renderstate::RS_VIEWPORT || id == renderstate::RS_SCISSOR)
    {
        if (entry* e = topAccepted(id))
            send(id, *e, false);
        return;
    }
    applyCurrentState(id, false);
}

void renderStateStack::popRenderTarget(bool apply)
{
    std::vector<entry>& slot = slots[renderstate::RS_RENDER_TARGET];
    // The bottom default keeps the scissor and viewport it brought.
    if (slot.size() > floors[renderstate::RS_RENDER_TARGET] &&
        dynamic_cast<INSTANCING::renderTargetInstance*>(slot.back().state))
    {
        popState(renderstate::RS_VIEWPORT, apply);
        popState(renderstate::RS_SCISSOR, apply);
    }
    if (slot.size() > floors[renderstate::RS_RENDER_TARGET])
        slot.pop_back();
    if (!apply)
        return;
    applyCurrentState(renderstate::RS_RENDER_TARGET, false);
    // Selecting a target sets the renderer's rectangles to the target's own: the viewport and scissor
    // in force before the push are sent once more, so that what is drawn next is clipped as before.
    for (renderstate::RENDER_STATE id : {renderstate::RS_VIEWPORT, renderstate::RS_SCISSOR})
        if (entry* e = topAccepted(id))
            send(id, *e, false);
}

bool renderStateStack::applyCurrentState(renderstate::RENDER_STATE id, bool clearTarget)
{
    return applyCurrentState(static_cast<int>(id), clearTarget);
}

bool renderStateStack::applyCurrentState(int id, bool clearTarget)
{
    if (!isSlot(id) || slots[id].empty())
        return true;
    if (id == renderstate::RS_RENDER_TARGET)
    {
        auto* target = dynamic_cast<INSTANCING::renderTargetInstance*>(slots[id].back().state);
        if (!target)
            return false;
        sendRenderTarget(*target, clearTarget);
        return true;
    }
    return send(id, slots[id].back(), true);
}

bool renderStateStack::send(int id, entry& e, bool compute)
{
    if (!render)
        return true;
    renderer& r = *render;
    renderstate* s = e.state;
    switch (id)
    {
    case renderstate::RS_ALPHA:
        return sendAs<alphastate>(s, [&](alphastate& t) { r.setAlphaState(t); });
    case renderstate::RS_BLEND:
        return sendAs<blendstate>(s, [&](blendstate& t) { r.setBlendState(t); });
    case renderstate::RS_CULL:
        return sendAs<cullstate>(s, [&](cullstate& t) { r.setCullState(t); });
    case renderstate::RS_LIGHTING:
        return sendAs<lightingstate>(s, [&](lightingstate& t) { r.setLightingState(t); });
    case renderstate::RS_FOG:
        return sendAs<fogState>(s, [&](fogState& t) { r.setFogState(t); });
    case renderstate::RS_COLOR_MATERIAL:
        return sendAs<colorMaterialstate>(s, [&](colorMaterialstate& t) { r.setColorMaterialState(t); });
    case renderstate::RS_MATERIAL:
        return sendAs<materialstate>(s, [&](materialstate& t) { r.setMaterialState(t); });
    case renderstate::RS_POINT_SIZE:
        return sendAs<pointSizestate>(s, [&](pointSizestate& t) { r.setPointSizeState(t); });
    case renderstate::RS_COLOR_BUFFER:
        return sendAs<colorbufferstate>(s, [&](colorbufferstate& t) { r.setColorBufferState(t); });
    case renderstate::RS_ZBUFFER:
        return sendAs<zbufferstate>(s, [&](zbufferstate& t) { r.setZbufferState(t); });
    case renderstate::RS_WIREFRAME:
        return sendAs<wireframestate>(s, [&](wireframestate& t) { r.setWireFrameState(t); });
    case renderstate::RS_VIEWPORT:
    {
        viewportstate* v = dynamic_cast<viewportstate*>(s);
        if (!v)
            return false;
        if (compute)
            e.refused = !v->computeSize(r);
        if (!e.refused)
            r.setViewportState(*v);
        return !e.refused;
    }
    case renderstate::RS_SCISSOR:
    {
        scissorstate* v = dynamic_cast<scissorstate*>(s);
        if (!v)
            return false;
        if (compute)
            e.refused = !v->computeSize(r);
        if (!e.refused)
            r.setScissorState(*v);
        return !e.refused;
    }
    default:
        break;
    }
    if (inRange(id, renderstate::RS_LIGHT, lightCount))
        return sendAs<lightstate>(s, [&](lightstate& t) { r.setLightState(t); });
    // A texture not yet cached is cached before the unit is set.
    if (inRange(id, renderstate::RS_TEXTURE, textureUnitCount))
        return sendAs<INSTANCING::textureInstance>(s, [&](INSTANCING::textureInstance& t) {
            const SYSTEM::sharedPointer<TEXTURE::texture>& texture = t.getSharedResource();
            if (texture && !texture->isCached())
                texture->cache();
            r.setTextureState(t);
        });
    if (inRange(id, renderstate::RS_CLIP_PLANE, clipPlaneCount))
        return sendAs<clipPlanestate>(s, [&](clipPlanestate& t) { r.setClipPlaneState(t); });
    return true;
}

renderStateStack::entry* renderStateStack::topAccepted(int id)
{
    std::vector<entry>& slot = slots[id];
    for (auto e = slot.rbegin(); e != slot.rend(); ++e)
        if (!e->refused)
            return &*e;
    return nullptr;
}

template <class S> const S& renderStateStack::topOf(int id) const
{
    if (isSlot(id))
        for (auto e = slots[id].rbegin(); e != slots[id].rend(); ++e)
            if (const S* s = dynamic_cast<const S*>(e->state))
                return *s;
    static const S none;
    return none;
}

const alphastate& renderStateStack::getCurrentAlphaState() const
{
    return topOf<alphastate>(renderstate::RS_ALPHA);
}

const blendstate& renderStateStack::getCurrentBlendState() const
{
    return topOf<blendstate>(renderstate::RS_BLEND);
}

const cullstate& renderStateStack::getCurrentCullState() const
{
    return topOf<cullstate>(renderstate::RS_CULL);
}

const lightingstate& renderStateStack::getCurrentLightingState() const
{
    return topOf<lightingstate>(renderstate::RS_LIGHTING);
}

const fogState& renderStateStack::getCurrentFogState() const
{
    return topOf<fogState>(renderstate::RS_FOG);
}

const lightstate& renderStateStack::getCurrentLightState(lightstate::LIGHT_SOURCE light) const
{
    const int i = static_cast<int>(light);
    return topOf<lightstate>(i >= 0 && i < lightCount ? renderstate::RS_LIGHT + i : -1);
}

const colorMaterialstate& renderStateStack::getCurrentColorMaterialState() const
{
    return topOf<colorMaterialstate>(renderstate::RS_COLOR_MATERIAL);
}

const materialstate& renderStateStack::getCurrentMaterialState() const
{
    return topOf<materialstate>(renderstate::RS_MATERIAL);
}

const INSTANCING::textureInstance& renderStateStack::getCurrentTextureState(std::int32_t unit) const
{
    return topOf<INSTANCING::textureInstance>(unit >= 0 && unit < textureUnitCount ? renderstate::RS_TEXTURE + unit
                                                                                    : -1);
}

const INSTANCING::renderTargetInstance& renderStateStack::getCurrentRenderTargetState() const
{
    return topOf<INSTANCING::renderTargetInstance>(renderstate::RS_RENDER_TARGET);
}

const colorbufferstate& renderStateStack::getCurrentColorBufferState() const
{
    return topOf<colorbufferstate>(renderstate::RS_COLOR_BUFFER);
}

const zbufferstate& renderStateStack::getCurrentZbufferState() const
{
    return topOf<zbufferstate>(renderstate::RS_ZBUFFER);
}

const viewportstate& renderStateStack::getCurrentViewportState() const
{
    return topOf<viewportstate>(renderstate::RS_VIEWPORT);
}

const scissorstate& renderStateStack::getCurrentScissorState() const
{
    return topOf<scissorstate>(renderstate::RS_SCISSOR);
}

const wireframestate& renderStateStack::getCurrentWireFrameState() const
{
    return topOf<wireframestate>(renderstate::RS_WIREFRAME);
}

const clipPlanestate& renderStateStack::getCurrentClipPlaneState(clipPlanestate::CLIP_PLANE plane) const
{
    const int i = static_cast<int>(plane);
    return topOf<clipPlanestate>(i >= 0 && i < clipPlaneCount ? renderstate::RS_CLIP_PLANE + i : -1);
}

std::size_t renderStateStack::getDepth(int id) const
{
    return isSlot(id) ? slots[id].size() : 0;
}

void renderStateStack::clear()
{
    for (int id = 0; id < slotCount; ++id)
        slots[id].resize(floors[id]);
}

void renderStateStack::setScreenArea(int x, int y, int width, int height)
{
    if (screen)
    {
        // The target's own viewport and scissor read these; their computed rectangles follow at once,
        // as a pop sends them without computing again.
        screen->x.setValue(x);
        screen->y.setValue(y);
        screen->width.setValue(width);
        screen->height.setValue(height);
        screen->viewport.computeSize(screen->viewport);
        screen->scissor.computeSize(screen->scissor);
    }
    // The slot defaults are what the stack falls back to once clear has taken the target's pair away.
    if (floors[renderstate::RS_VIEWPORT] > 0)
        if (auto* v = dynamic_cast<viewportstate*>(slots[renderstate::RS_VIEWPORT].front().state))
            v->set(x, y, width, height, v->clipToParent.cV(), v->viewportType);
    if (floors[renderstate::RS_SCISSOR] > 0)
        if (auto* s = dynamic_cast<scissorstate*>(slots[renderstate::RS_SCISSOR].front().state))
            s->set(x, y, width, height, s->scissorEnable.cV(), s->clipToParent.cV());
    applyCurrentState(renderstate::RS_RENDER_TARGET, false);
    applyCurrentState(renderstate::RS_SCISSOR, false);
    applyCurrentState(renderstate::RS_VIEWPORT, false);
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
