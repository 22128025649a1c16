// What a user of a shared resource embeds: the storage it draws from, the id of the entry it is connected
// to and the client linked to that entry's server. The storage keeps the id up to date when it renames
// or erases the entry.
#pragma once

#include "engine/renderer/sharedResource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RIR
{
namespace CORE
{

// S is a storage class derived from resourceStorage, C is sharedResourceClient<P>.
//
// Invariant: the id names the entry the client is linked to, or is empty; after the storage is cleared
// the id stays while the instance reports isNull. An instance never outlives its view of the storage:
// once the storage is destroyed getResourceStorage answers null and connecting fails.
template <class S, class C, class P> class resourceInstance
{
public:
    // Not connected; storage may be null (then nothing can connect).
    explicit resourceInstance(S* storage) : sourceStorage(storage), lifetime(lifetimeOf(storage))
    {
        bindRenameDelegate();
    }
    // The copy is connected to the same server as other, under the same id, and told of renames itself.
    resourceInstance(const resourceInstance& other)
        : sourceStorage(other.sourceStorage), lifetime(other.lifetime), resourceId(other.resourceId),
          client(other.client)
    {
        bindRenameDelegate();
        linkLike(other);
    }
    resourceInstance& operator=(const resourceInstance& other)
    {
        if (this == &other)
            return *this;
        client.disconnectFromAllMaster();
        sourceStorage = other.sourceStorage;
        lifetime = other.lifetime;
        resourceId = other.resourceId;
        linkLike(other);
        return *this;
    }
    // Leaves the server (which releases the GPU copy when this was its last client); a storage still
    // holding the delegate can no longer reach this instance.
    virtual ~resourceInstance()
    {
        renameDelegate->reset();
        client.disconnectFromAllMaster();
    }

    // The entry at an insertion position; false for a position out of range (see the id form).
    virtual bool connectToResourceStorage(std::uint32_t index)
    {
        S* s = getResourceStorage();
        if (!s || index >= static_cast<std::uint32_t>(s->getEntryCount()))
            return false;
        return connectToResourceStorage(s->getName(static_cast<int>(index)));
    }
    // Links the client to the server of the entry id and takes the id. False, changing nothing, without
    // a storage, for an id the storage does not hold, or when already linked to that server. Linking
    // leaves the former server, which releases its GPU copy when this was its last automatic client.
    virtual bool connectToResourceStorage(const std::string& id)
    {
        S* s = getResourceStorage();
        if (!s)
            return false;
        const std::string wanted = id;
        // Our own share: leaving the former server may reach the storage and erase this entry.
        auto server = s->getEntry(wanted);
        if (!server)
            return false;
        // Taken before linking, so that a rename or erase told while linking wins.
        std::string previous = std::move(resourceId);
        resourceId = wanted;
        if (!client.connect(server.get(), true))
        {
            resourceId = std::move(previous);
            return false;
        }
        // False when leaving the former server erased this entry on the way (the id is then empty).
        return client.isConnectTo(server.get());
    }
    // Leaves the server and empties the id; false for an instance built without storage. An instance
    // whose storage has been destroyed still leaves.
    virtual bool disconnectToResourceStorage()
    {
        if (!sourceStorage)
            return false;
        client.disconnectFromAllMaster();
        resourceId.clear();
        return true;
    }

    virtual const std::string& getResourceId() const { return resourceId; }
    virtual bool isNull() const { return client.isNull(); }
    // Null without a storage or once the storage is destroyed.
    virtual S* getResourceStorage() { return lifetime.expired() ? nullptr : sourceStorage; }
    virtual const S* getResourceStorage() const { return lifetime.expired() ? nullptr : sourceStorage; }
    // The server's resource while connected, else empty.
    virtual P& getSharedResource() { return client.getSharedResource(); }
    virtual const P& getSharedResource() const { return client.getSharedResource(); }

protected:
    resourceInstance() { bindRenameDelegate(); }

    // The storage's rename delegate: newId points to the std::string id of the entry (empty when erased).
    void delegateRenameId(void* newId)
    {
        if (newId)
            resourceId = *static_cast<const std::string*>(newId);
    }

    // Not owned.
    S* sourceStorage = nullptr;
    std::weak_ptr<const void> lifetime;
    std::string resourceId;
    C client;

private:
    static std::weak_ptr<const void> lifetimeOf(const S* s)
    {
        return s ? s->getLifetime() : std::weak_ptr<const void>();
    }

    void bindRenameDelegate()
    {
        renameDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate);
        renameDelegate->bind<&resourceInstance::delegateRenameId>(this);
        client.setRenameDelegate(renameDelegate);
    }

    void linkLike(const resourceInstance& other)
    {
        const SYSTEM::linker* server = other.client.getFrontMaster();
        if (server)
            client.connect(const_cast<SYSTEM::linker*>(server), other.client.isConnectionEnabled());
    }

    SYSTEM::sharedPointer<SYSTEM::delegate> renameDelegate;
};

} // namespace CORE
} // namespace RIR
