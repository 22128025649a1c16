#include "engine/renderer/node.h"

namespace RIR
{
namespace SG
{

node::node(const node& other)
    : linker(other), disabled(other.disabled), updateCallBack(other.updateCallBack),
      renderCallBack(other.renderCallBack), id(other.id)
{
}

node& node::operator=(const node& other)
{
    if (this == &other)
        return *this;
    linker::operator=(other);
    disabled = other.disabled;
    updateCallBack = other.updateCallBack;
    renderCallBack = other.renderCallBack;
    id = other.id;
    return *this;
}

template <class Visit> void node::forEachEnabledChild(Visit visit)
{
    // The host is taken once: a node visited again below the shell's children (the target linked
    // there too) walks its own children, so the lending cannot recurse without end.
    node* owner = shellHost ? static_cast<node*>(shellHost) : this;
    shellHost = nullptr;

    // A visit may relink or destroy any child, and make a new one where a destroyed child lived: only the
    // children listed now, and still listed when their turn comes, are visited. A listed slave is alive.
    owner->forEachSlaveListedNow(
        [&visit](SYSTEM::linker* child)
        {
            node* n = dynamic_cast<node*>(child);
            if (n && !n->disabled.cV())
                visit(n);
            return true;
        });
}

void node::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    // A share of its own keeps the delegate alive should the callback replace it.
    if (const SYSTEM::sharedPointer<SYSTEM::delegate> callback = updateCallBack)
        callback->invoke(context, updateContext);
    forEachEnabledChild([&](node* child) { child->update(context, updateContext); });
}

void node::render(RENDERING::renderingContext* context)
{
    if (const SYSTEM::sharedPointer<SYSTEM::delegate> callback = renderCallBack)
        callback->invoke(context);
    forEachEnabledChild([&](node* child) { child->render(context); });
}

bool shellNode::lendsTarget() const
{
    return target && !bypass.cV() && !target->shellHost;
}

void shellNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    if (!lendsTarget())
        return node::update(context, updateContext);
    node* lent = target;
    lent->shellHost = this;
    lent->update(context, updateContext);
    lent->shellHost = nullptr;
}

void shellNode::render(RENDERING::renderingContext* context)
{
    if (!lendsTarget())
        return node::render(context);
    node* lent = target;
    lent->shellHost = this;
    lent->render(context);
    lent->shellHost = nullptr;
}

} // namespace SG
} // namespace RIR
