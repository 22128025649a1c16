// Scene nodes that write what they do into one log, so a test reads a traversal as a list of steps.
#pragma once

#include "engine/renderer/node.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/updateContext.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace roveze_test
{

using sceneLog = std::vector<std::string>;

// Logs "u:name" and "r:name" for its own update and render, runs its action if it has one, then
// traverses as the node class N does.
template <class N = RIR::SG::node> struct loggingNodeOf : N
{
    loggingNodeOf(sceneLog* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    void update(RIR::RENDERING::renderingContext* c, RIR::SYSTEM::updateContext* u) override
    {
        log->push_back("u:" + name);
        N::update(c, u);
    }
    void render(RIR::RENDERING::renderingContext* c) override
    {
        log->push_back("r:" + name);
        if (action)
            action();
        N::render(c);
    }
    sceneLog* log;
    std::string name;
    // Runs during render, before the children.
    std::function<void()> action;
};
using loggingNode = loggingNodeOf<>;

// A node that sets a drawing state around its children the way state nodes do: "push:name", the
// callback and the children, "pop:name".
struct stateLikeNode : RIR::SG::node
{
    stateLikeNode(sceneLog* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    void update(RIR::RENDERING::renderingContext* c, RIR::SYSTEM::updateContext* u) override
    {
        log->push_back("push:" + name);
        node::update(c, u);
        log->push_back("pop:" + name);
    }
    void render(RIR::RENDERING::renderingContext* c) override
    {
        log->push_back("push:" + name);
        node::render(c);
        log->push_back("pop:" + name);
    }
    sceneLog* log;
    std::string name;
};

// Callback target: logs "cb:name" and the contexts it was handed.
struct callbackLog
{
    void onUpdate(RIR::RENDERING::renderingContext* c, RIR::SYSTEM::updateContext* u)
    {
        log->push_back("cb:" + name);
        seenContext = c;
        seenUpdate = u;
    }
    void onRender(RIR::RENDERING::renderingContext* c)
    {
        log->push_back("cb:" + name);
        seenContext = c;
    }
    // Gives n both callbacks bound to this target.
    void attachTo(RIR::SG::node& n)
    {
        n.updateCallBack = RIR::SYSTEM::makeSharedDelegate<&callbackLog::onUpdate>(this);
        n.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&callbackLog::onRender>(this);
    }
    sceneLog* log;
    std::string name;
    RIR::RENDERING::renderingContext* seenContext = nullptr;
    RIR::SYSTEM::updateContext* seenUpdate = nullptr;
};

// Links each child under parent, in order.
inline void linkUnder(RIR::SG::node& parent, std::initializer_list<RIR::SG::node*> children)
{
    for (RIR::SG::node* c : children)
        c->connect(&parent, false);
}

// The contexts a window hands to its traversals; nothing here draws.
struct contexts
{
    RIR::RENDERING::renderingContext rendering{nullptr, nullptr};
    RIR::SYSTEM::updateContext update;
};

} // namespace roveze_test
