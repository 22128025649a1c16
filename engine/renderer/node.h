// Scene-graph node: the base of everything placed in a window's graph (state nodes, transform and camera
// nodes, cameras, resource instances, mesh nodes), and the shell node that lends another node's
// behaviour to its own children. A node's children are the nodes linked to it as slaves, its parents
// its masters.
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

class shellNode;

// Both traversals are depth first, children in slave-list order; a node under several parents is
// visited once under each. Slaves that are not nodes are passed over.
//
// A callback or a node's own work may link, unlink and destroy nodes while a traversal runs: the
// children of a node are those listed when its walk over them begins, less those that have left the
// list (or been destroyed) before their turn; children linked meanwhile are first visited by the next
// traversal. The nodes whose update or render is running (the node, the nodes above it, a shell that
// lends its children) must stay alive until their call returns.
class node : public SYSTEM::linker
{
public:
    node() = default;
    // A copy carries the flag value, the callbacks and the name, never the links (see linker).
    node(const node& other);
    node& operator=(const node& other);
    ~node() override = default;

    // Runs the update callback (rendering context, update context), then updates every child whose
    // disabled flag is clear, in slave order.
    virtual void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext);
    // Runs the render callback (rendering context), then renders the children as update does.
    virtual void render(RENDERING::renderingContext* context);

    const std::string& getId() const { return id; }
    // The scene-graph controller names the nodes it stores.
    void setId(const std::string& name) { id = name; }

    // The shell whose children this node is about to visit in place of its own; null outside a shell's
    // traversal and once the visit of the children has begun.
    const shellNode* getShellHost() const { return shellHost; }

    // When true, the node's parent skips it (and so its whole subtree) in both traversals.
    SYSTEM::field<bool> disabled;
    // Optional; an empty pointer is skipped.
    SYSTEM::sharedPointer<SYSTEM::delegate> updateCallBack;
    SYSTEM::sharedPointer<SYSTEM::delegate> renderCallBack;

private:
    friend class shellNode;

    // Calls visit on every enabled child, of the shell host when there is one, else of this node.
    template <class Visit> void forEachEnabledChild(Visit visit);

    std::string id;
    // Not owned.
    shellNode* shellHost = nullptr;
};

// A shell lends its target to its own children: the target runs its callback and its work around the
// visit of children (a state node pushes and pops its state, a transform its matrix), but the children
// visited are the shell's. With no target, or bypass set, the shell is a plain node.
class shellNode : public node
{
public:
    shellNode() = default;
    ~shellNode() override = default;

    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    void render(RENDERING::renderingContext* context) override;

    // Not owned: whoever sets it keeps the target alive while the shell refers to it.
    node* target = nullptr;
    SYSTEM::field<bool> bypass;

private:
    // False without a target, with bypass set, and while the target is already lent to a shell whose
    // traversal has not reached its children yet (a shell that is its own target, or two shells that
    // target each other), so a traversal always ends.
    bool lendsTarget() const;
};

} // namespace SG
} // namespace RIR
