// Records the input events that reach widgets' delegates: who received which event number, at which
// position, from which source widget.
#pragma once

#include "engine/gui/widget.h"
#include "engine/system/inputEvent.h"

#include <list>
#include <ostream>
#include <string>
#include <vector>

namespace roveze_test
{

struct loggedEvent
{
    std::string widget;
    int type;
    float x, y;
    bool operator==(const loggedEvent& o) const
    {
        return widget == o.widget && type == o.type && x == o.x && y == o.y;
    }
};

inline std::ostream& operator<<(std::ostream& out, const loggedEvent& e)
{
    return out << "{" << e.widget << ", " << e.type << ", " << e.x << ", " << e.y << "}";
}

class eventLog
{
public:
    // One listener per watched widget, so that every entry names the widget whose delegate ran.
    struct listener
    {
        eventLog* log;
        std::string name;
        void onEvent(const RIR::SYSTEM::INPUT::inputEvent* e) { log->entries.push_back({name, e->type, e->x, e->y}); }
    };

    // Registers on every event number of w, after the delegates w's class registered.
    void watch(RIR::GUI::widget* w, const std::string& name)
    {
        listeners.push_back({this, name});
        RIR::SYSTEM::INPUT::inputEventDelegate d =
            RIR::SYSTEM::INPUT::inputEventDelegate::create<&listener::onEvent>(&listeners.back(), nullptr);
        for (int t = 0; t < RIR::SYSTEM::INPUT::EVENT_NONE; t++)
            w->registerInputEventCallBack(static_cast<RIR::SYSTEM::INPUT::EVENT_TYPE>(t), d);
    }
    // The event numbers received by one widget, in order.
    std::vector<int> typesOf(const std::string& name) const
    {
        std::vector<int> out;
        for (const loggedEvent& e : entries)
            if (e.widget == name)
                out.push_back(e.type);
        return out;
    }

    std::vector<loggedEvent> entries;

private:
    std::list<listener> listeners;
};

} // namespace roveze_test
