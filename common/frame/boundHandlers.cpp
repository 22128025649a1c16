#include "common/frame/boundHandlers.h"

void boundHandlers::clear()
{
    for (entry& e : entries)
        if (!e.alive.expired())
            e.target->unRegisterInputEventCallBack(e.type, e.handler);
    entries.clear();
}
