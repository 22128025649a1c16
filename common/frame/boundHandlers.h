// Event handlers that an object registers on widgets it does not own: each registration is undone when
// the object goes, on the widgets that still exist, so no widget calls into a gone object.
#pragma once

#include "engine/gui/widget.h"

#include <memory>
#include <vector>

class boundHandlers
{
public:
    boundHandlers() = default;
    ~boundHandlers() { clear(); }
    boundHandlers(const boundHandlers&) = delete;
    boundHandlers& operator=(const boundHandlers&) = delete;

    // Registers member M of obj for that event of w; nothing for a null widget.
    template <auto M, class T> void bind(RIR::GUI::widget* w, RIR::SYSTEM::INPUT::EVENT_TYPE type, T* obj)
    {
        if (!w)
            return;
        entry e{w, w->getAliveToken(), type, RIR::SYSTEM::INPUT::inputEventDelegate::create<M>(obj, nullptr)};
        w->registerInputEventCallBack(type, e.handler);
        entries.push_back(e);
    }
    // Undoes every registration on the widgets still alive.
    void clear();

private:
    struct entry
    {
        RIR::GUI::widget* target;
        std::weak_ptr<char> alive;
        RIR::SYSTEM::INPUT::EVENT_TYPE type;
        RIR::SYSTEM::INPUT::inputEventDelegate handler;
    };
    std::vector<entry> entries;
};
