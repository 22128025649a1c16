// A resource kind that counts what is done to it, its server, client, storage and instance types, and a
// loader that fills the storage the way the storages of the real kinds do.
#pragma once

#include "engine/renderer/resourceInstance.h"
#include "engine/renderer/resourceStorage.h"
#include "engine/renderer/sharedResource.h"

#include <functional>
#include <string>
#include <vector>

namespace roveze_test
{

// What happened to the resources of a test, in order: "cache:a", "discard:a", "clear:a", "delete:a".
struct resourceLog
{
    std::vector<std::string> events;
    int count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
};

class countingResource : public RIR::CORE::resourceBase
{
public:
    countingResource(resourceLog* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    ~countingResource() override { log->events.push_back("delete:" + name); }

    bool cache() override
    {
        log->events.push_back("cache:" + name);
        if (onCache)
            onCache();
        cached = hasData;
        return cached;
    }
    bool isCached() const override { return cached; }
    bool discard() override
    {
        log->events.push_back("discard:" + name);
        const bool was = cached;
        if (onDiscard)
            onDiscard();
        // Written after the callback, so that a resource ended by its own callback is caught.
        cached = false;
        return was;
    }
    bool clear() override
    {
        log->events.push_back("clear:" + name);
        if (onClear)
            onClear();
        cached = false;
        hasData = false;
        return true;
    }

    resourceLog* log;
    std::string name;
    bool cached = false;
    bool hasData = true;
    // Run from inside cache, discard and clear, to reach back into storages and servers.
    std::function<void()> onCache;
    std::function<void()> onDiscard;
    std::function<void()> onClear;
};

using resourcePtr = RIR::SYSTEM::sharedPointer<countingResource>;
using server = RIR::CORE::sharedResourceServer<resourcePtr>;
using client = RIR::CORE::sharedResourceClient<resourcePtr>;
using serverPtr = RIR::SYSTEM::sharedPointer<server>;

class testStorage : public RIR::CORE::resourceStorage<serverPtr>
{
public:
    explicit testStorage(resourceLog* log_, RIR::RENDERING::renderer* render = nullptr)
        : resourceStorage(render), log(log_)
    {
    }

    // A new resource named after the id in a new server with the given mode; false for a used id.
    bool load(const std::string& id, server::SRS_MEMORY_MANAGEMENT mode = server::SRS_AUTOMATIC)
    {
        if (isValid(id))
            return false;
        serverPtr s(new server(resourcePtr(new countingResource(log, id))));
        s->setMemoryManagement(mode);
        return addEntry(id, s);
    }
    countingResource* resource(const std::string& id)
    {
        return getEntry(id) ? getEntry(id)->getSharedResource().get() : nullptr;
    }

    resourceLog* log;
};

class instance : public RIR::CORE::resourceInstance<testStorage, client, resourcePtr>
{
public:
    using resourceInstance::resourceInstance;
    // Opened so that tests can give the client a delegate of their own or look at its links.
    roveze_test::client& getClient() { return this->client; }
};

} // namespace roveze_test
