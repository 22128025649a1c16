// Scene-graph node: the base of everything placed in a window's graph (state nodes, transform and camera
// nodes, cameras, resource instances, mesh nodes). Its children are the nodes linked to it as slaves.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/linker.h"
#include "engine/system/sharedPointer.h"

#include <string>

namespace RIR
{
namespace SYSTEM
{
class updateContext;
}
namespace RENDERING
{
class renderingContext;
}

namespace SG
{

class node : public SYSTEM::linker
{
public:
    node() = default;
    // A copy carries the flag value, the callbacks and the name, never the links (see linker).
    node(const node& other) = default;
    node& operator=(const node& other) = default;
    ~node() override = default;

    // Runs the update callback (rendering context, update context), then updates every child whose
    // disabled flag is clear, in slave order.
    virtual void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext);
    // Runs the render callback (rendering context), then renders the children as update does.
    virtual void render(RENDERING::renderingContext* context);

    const std::string& getId() const { return id; }
    void setId(const std::string& name) { id = name; }

    // When true, the node's parent skips it (and so its whole subtree) in both traversals.
    SYSTEM::field<bool> disabled;
    // Optional; an empty pointer is skipped.
    SYSTEM::sharedPointer<SYSTEM::delegate> updateCallBack;
    SYSTEM::sharedPointer<SYSTEM::delegate> renderCallBack;

private:
    // Calls visit on every enabled child. A child that leaves this node's slave list (or is destroyed)
    // during the walk is not visited any more.
    template <class Visit> void forEachEnabledChild(Visit visit);

    std::string id;
};

} // namespace SG
} // namespace RIR
