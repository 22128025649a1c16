#include "engine/renderer/node.h"

#include <algorithm>
#include <vector>

namespace RIR
{
namespace SG
{

template <class Visit> void node::forEachEnabledChild(Visit visit)
{
    // A visit may relink or destroy any child: walk a snapshot and check each entry against the live list
    // before touching it.
    const std::vector<SYSTEM::linker*> children(slaves.begin(), slaves.end());
    for (SYSTEM::linker* child : children)
    {
        if (std::find(slaves.begin(), slaves.end(), child) == slaves.end())
            continue;
        node* n = dynamic_cast<node*>(child);
        if (n && !n->disabled.cV())
            visit(n);
    }
}

void node::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    if (updateCallBack)
        updateCallBack->invoke(context, updateContext);
    forEachEnabledChild([&](node* child) { child->update(context, updateContext); });
}

void node::render(RENDERING::renderingContext* context)
{
    if (renderCallBack)
        renderCallBack->invoke(context);
    forEachEnabledChild([&](node* child) { child->render(context); });
}

} // namespace SG
} // namespace RIR
