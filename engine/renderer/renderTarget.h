// What a render-target instance can draw into besides the window: a resource of the render-target
// storage that the renderer caches as an off-screen framebuffer.
#pragma once

#include "engine/renderer/sharedResource.h"

namespace RIR
{
namespace RENDERING
{

class renderTarget : public CORE::resourceBase
{
public:
    explicit renderTarget(renderer* render) : CORE::resourceBase(render) {}
    ~renderTarget() override = default;

    bool cache() override = 0;
    bool isCached() const override = 0;
    bool discard() override = 0;
    bool clear() override = 0;

protected:
    renderTarget() = default;
};

} // namespace RENDERING
} // namespace RIR
