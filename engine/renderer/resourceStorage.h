// The per-context dictionary of shared resources: resource id -> shared pointer to the server that holds
// the resource (sharedResource.h). The storages of each resource kind derive from it and add their
// loaders; every loader builds a new resource, wraps it in a new server and adds it with addEntry.
#pragma once

#include "engine/renderer/sharedResource.h"
#include "engine/system/storage.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace RIR
{
namespace CORE
{

// T is SYSTEM::sharedPointer<sharedResourceServer<P>>.
//
// Erasing an entry releases the resource's GPU copy and CPU data and tells every client that its id is
// now empty; renaming tells every client the new id; clearing (also on destruction) releases every
// resource without telling anyone. In each case the clients that lose their server report isNull.
// Clients, their instances and resources may call back into the storage from those notifications and
// releases; each operation finishes on a consistent table.
template <class T> class resourceStorage : public storage<T>
{
public:
    using server_type = std::remove_pointer_t<decltype(std::declval<const T&>().get())>;
    using pointer_type = typename server_type::pointer_type;

    explicit resourceStorage(RENDERING::renderer* render) : render(render) {}
    // Two storages would share servers, and erasing in one would strip the other's users.
    resourceStorage(const resourceStorage&) = delete;
    resourceStorage& operator=(const resourceStorage&) = delete;
    // Instances still pointing here see no storage from now on; then everything is cleared.
    ~resourceStorage() override
    {
        alive.reset();
        resourceStorage::clear();
    }

    // Keeps the entry's position; then every client of its server is told the new id.
    bool renameEntry(const std::string& oldId, const std::string& newId) override
    {
        // Copies: either argument may be a name held by this storage.
        const std::string from = oldId;
        const std::string to = newId;
        if (!storage<T>::renameEntry(from, to))
            return false;
        T server = this->getEntry(to);
        if (server)
            notifyClients(*server, to, [&] { return this->getEntry(to) == server; });
        return true;
    }

    // Every entry, in id order: its resource cleared, its clients unlinked (ids kept, not told).
    void clear() override
    {
        while (!this->entries.empty())
        {
            const std::string id = this->entries.begin()->first;
            T server = this->entries.begin()->second;
            storage<T>::erase(id);
            releaseServer(server);
        }
        this->names.clear();
    }

    // The entry goes; its resource is cleared, every client is told its id is now empty and unlinked.
    // False for an empty id or one not held.
    bool erase(const std::string& id) override
    {
        const std::string key = id;
        if (!this->isValid(key))
            return false;
        // Taken out first, so that nobody reaches the entry while its users are told.
        T server = this->getEntry(key);
        storage<T>::erase(key);
        if (server)
        {
            releaseResource(*server);
            const std::string none;
            notifyClients(*server, none, [] { return true; });
            server->disconnectSlaves();
        }
        return true;
    }

    // The resource's own operation for the entry id; false for an empty id, one not held, or an entry
    // without a resource. discard answers true whatever the resource's discard answered.
    virtual bool cache(const std::string& id)
    {
        pointer_type resource = resourceOf(id);
        return resource && resource->cache();
    }
    virtual bool discard(const std::string& id)
    {
        pointer_type resource = resourceOf(id);
        if (!resource)
            return false;
        resource->discard();
        return true;
    }
    virtual bool isCached(const std::string& id) const
    {
        pointer_type resource = resourceOf(id);
        return resource && resource->isCached();
    }

    // The renderer of the owning context; not owned.
    virtual RENDERING::renderer* getRender() { return render; }
    virtual const RENDERING::renderer* getRender() const { return render; }

    // Expires when the storage is destroyed; instances hold it to know whether their storage is there.
    std::weak_ptr<const void> getLifetime() const { return alive; }

protected:
    resourceStorage() = default;

    RENDERING::renderer* render = nullptr;

private:
    // A copy, so that the resource outlives whatever its own operation does to the storage.
    pointer_type resourceOf(const std::string& id) const
    {
        const T& server = this->getEntry(id);
        return server ? server->getSharedResource() : pointer_type();
    }

    static void releaseResource(server_type& server)
    {
        pointer_type resource = server.getSharedResource();
        if (resource)
            resource->clear();
    }

    static void releaseServer(const T& server)
    {
        if (!server)
            return;
        releaseResource(*server);
        server->disconnectSlaves();
    }

    // Tells each client linked at the start, in slave order, that is still linked (the same client, not a
    // new one at its address) when its turn comes. A client may unlink, link or destroy others from its
    // delegate; once stillCurrent answers false a nested operation has taken over the telling.
    template <class Current>
    static void notifyClients(server_type& server, const std::string& newId, Current stillCurrent)
    {
        using client_type = sharedResourceClient<pointer_type>;
        server.forEachSlaveListedNow(
            [&](SYSTEM::linker* l)
            {
                if (!stillCurrent())
                    return false;
                if (auto* client = dynamic_cast<client_type*>(l))
                    client->notifyRename(newId);
                return true;
            });
    }

    std::shared_ptr<const void> alive = std::make_shared<int>(0);
};

} // namespace CORE
} // namespace RIR
