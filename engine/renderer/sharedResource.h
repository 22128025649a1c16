// GPU-backed resources shared between the users of one rendering context. A server holds a resource
// through a shared pointer; clients link to the server as its slaves and see the server's resource. When
// the last client leaves, a server in automatic mode releases the resource's GPU copy and keeps its CPU
// data, so that the next use caches it again.
//
//   storage --id--> sharedPointer<server> --P--> resource
//                        ^   ^
//                 client-+   +-client        (linker slaves of the server)
//
// The storage of servers by id is resourceStorage.h; what a user embeds (a client plus its id) is
// resourceInstance.h. None of these classes locks: they live on the thread of the rendering context.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/flags.h"
#include "engine/system/linker.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;
}

namespace CORE
{

// Base of every shareable resource (textures, fonts, render meshes, particle systems, render targets).
class resourceBase
{
public:
    explicit resourceBase(RENDERING::renderer* render);
    resourceBase(const resourceBase& other) = default;
    resourceBase& operator=(const resourceBase& other) = default;
    virtual ~resourceBase();

    // Creates the GPU copy from the CPU data; true on success.
    virtual bool cache();
    // True while a GPU copy exists.
    virtual bool isCached() const;
    // Releases the GPU copy and keeps the CPU data for a later cache.
    virtual bool discard();
    // Discards and also frees the CPU data.
    virtual bool clear();

    // Private resources belong to the engine itself and are never written to a resource descriptor.
    bool isPrivate() const { return privateResource; }
    void setPrivate(bool isPrivate) { privateResource = isPrivate; }

protected:
    resourceBase();

    // State bits of the resource kinds; clear at construction.
    SYSTEM::flags<int> stateFlags;
    // The renderer the resource is cached with; not owned, null from the default constructor.
    RENDERING::renderer* render = nullptr;
    bool privateResource = false;
};

// What servers and clients share: a linker whose master/slave links carry the server-client relation.
// P is SYSTEM::sharedPointer<R> for a resource class R derived from resourceBase.
template <class P> class sharedResource : public SYSTEM::linker
{
public:
    using pointer_type = P;

    sharedResource() = default;
    // Already linked as a slave of master (null: unlinked); linkValue makes it see the master's resource.
    sharedResource(sharedResource* master, bool linkValue) : SYSTEM::linker(master, linkValue) {}
    // Copies the link flags, never the links (see linker).
    sharedResource(const sharedResource& other) : SYSTEM::linker(other) {}
    // Assigning would drop every link without telling the users on either side.
    sharedResource& operator=(const sharedResource&) = delete;
    ~sharedResource() override = default;

    // True when getSharedResource holds no object.
    virtual bool isNull() const { return getSharedResource().isNull(); }
    // Same object and same count block as getSharedResource.
    virtual bool operator==(const P& resource) const { return getSharedResource() == resource; }
    // Both sides see the same object through the same count block.
    virtual bool operator==(const sharedResource& other) const
    {
        return getSharedResource() == other.getSharedResource();
    }
    bool operator!=(const P& resource) const { return !(*this == resource); }
    bool operator!=(const sharedResource& other) const { return !(*this == other); }

    // What an unlinked object sees: always empty. A write through the writable form reaches no later
    // call.
    virtual P& getSharedResource()
    {
        scratch = P();
        return scratch;
    }
    virtual const P& getSharedResource() const { return noResource; }

private:
    P noResource;
    P scratch;
};

template <class P> class sharedResourceServer : public sharedResource<P>
{
public:
    // When the server lets the GPU copy of its resource go.
    enum SRS_MEMORY_MANAGEMENT : std::int32_t
    {
        // Whenever no client is linked.
        SRS_AUTOMATIC = 0,
        // Never by itself; any value other than SRS_AUTOMATIC acts as this one.
        SRS_MANUAL = 1,
    };

    sharedResourceServer() = default;
    sharedResourceServer(sharedResource<P>* master, bool linkValue) : sharedResource<P>(master, linkValue) {}
    // One more share of resource; automatic mode.
    explicit sharedResourceServer(const P& resource) : resource(resource) {}
    // Shares the resource and copies the mode; the clients stay with other.
    sharedResourceServer(const sharedResourceServer& other)
        : sharedResource<P>(other), resource(other.resource), memoryManagement(other.memoryManagement)
    {
    }
    // The clients are unlinked before the resource is released, so nothing sees a half-destroyed server.
    ~sharedResourceServer() override { this->disconnectSlaves(); }

    P& getSharedResource() override { return resource; }
    const P& getSharedResource() const override { return resource; }

    // Stores the mode, then releases the GPU copy at once when the mode is automatic and no client is
    // linked.
    void setMemoryManagement(SRS_MEMORY_MANAGEMENT mode)
    {
        memoryManagement = mode;
        releaseIfUnused();
    }
    SRS_MEMORY_MANAGEMENT getMemoryManagement() const { return memoryManagement; }

    // The linked clients in slave order, copied.
    std::vector<SYSTEM::linker*> getSlaveList() const { return {this->slaves.begin(), this->slaves.end()}; }

protected:
    // A client leaves: every entry of it goes, then the GPU copy is released when it was the last one.
    void removeSlave(SYSTEM::linker* slave) override
    {
        SYSTEM::linker::removeSlave(slave);
        releaseIfUnused();
    }

private:
    void releaseIfUnused()
    {
        if (resource.isNull() || !this->isLeaf() || memoryManagement != SRS_AUTOMATIC)
            return;
        // discard may reach the storage and end this server; the resource lives until it returns, and
        // nothing of the server is touched afterwards.
        P keep = resource;
        keep->discard();
    }

    P resource;
    SRS_MEMORY_MANAGEMENT memoryManagement = SRS_AUTOMATIC;
};

// A user's link to a server. It belongs to at most one server at a time: linking to another one leaves
// the first.
template <class P> class sharedResourceClient : public sharedResource<P>
{
public:
    sharedResourceClient() { this->allowManyMasters = false; }
    sharedResourceClient(sharedResource<P>* master, bool linkValue) : sharedResource<P>(master, linkValue)
    {
        this->allowManyMasters = false;
    }
    // Unlinked; shares other's rename delegate.
    sharedResourceClient(const sharedResourceClient& other)
        : sharedResource<P>(other), renameDelegate(other.renameDelegate)
    {
    }
    ~sharedResourceClient() override = default;

    // The server's resource while linked with the link-value flag set; otherwise empty.
    P& getSharedResource() override
    {
        if (sharedResource<P>* server = linkedServer())
            return server->getSharedResource();
        return sharedResource<P>::getSharedResource();
    }
    const P& getSharedResource() const override
    {
        if (const sharedResource<P>* server = linkedServer())
            return server->getSharedResource();
        return sharedResource<P>::getSharedResource();
    }

    // Invoked by the storage with a pointer to the std::string id the server's entry now has (empty
    // once the entry is erased). Null: nobody is told.
    void setRenameDelegate(const SYSTEM::sharedPointer<SYSTEM::delegate>& d) { renameDelegate = d; }
    const SYSTEM::sharedPointer<SYSTEM::delegate>& getRenameDelegate() const { return renameDelegate; }
    void notifyRename(const std::string& newId)
    {
        // The delegate may replace itself while it runs.
        SYSTEM::sharedPointer<SYSTEM::delegate> d = renameDelegate;
        if (d)
            d->invoke(&newId);
    }

protected:
    // The new link is made whole before the former server is left: leaving may release the former
    // resource, and whatever that release reaches (the storage, the new entry) meets consistent links.
    SYSTEM::linker* connectTo(SYSTEM::linker* master, bool linkValue) override
    {
        return switchServer(master, [&] { return SYSTEM::linker::connectTo(master, linkValue); });
    }
    SYSTEM::linker* connectToBefore(SYSTEM::linker* master, SYSTEM::linker* slave, bool linkValue) override
    {
        return switchServer(master,
                            [&] { return SYSTEM::linker::connectToBefore(master, slave, linkValue); });
    }
    SYSTEM::linker* connectToAfter(SYSTEM::linker* master, SYSTEM::linker* slave, bool linkValue) override
    {
        return switchServer(master, [&] { return SYSTEM::linker::connectToAfter(master, slave, linkValue); });
    }

private:
    template <class Link> SYSTEM::linker* switchServer(SYSTEM::linker* master, Link link)
    {
        // Leaving one server may end another; a server made at its address meanwhile is not left.
        const std::vector<SYSTEM::linkerRef> former = this->masters.record();
        this->allowManyMasters = true;
        SYSTEM::linker* linked = link();
        this->allowManyMasters = false;
        if (!linked)
            return nullptr;
        for (const SYSTEM::linkerRef& m : former)
            if (m.item != master && this->masters.holds(m))
                this->disconnect(m.item);
        return linked;
    }

    // Masters are linkers; only one that is a shared resource of the same kind can serve.
    sharedResource<P>* linkedServer()
    {
        return this->linkValue ? dynamic_cast<sharedResource<P>*>(this->getFrontMaster()) : nullptr;
    }
    const sharedResource<P>* linkedServer() const
    {
        return this->linkValue ? dynamic_cast<const sharedResource<P>*>(this->getFrontMaster()) : nullptr;
    }

    SYSTEM::sharedPointer<SYSTEM::delegate> renameDelegate;
};

} // namespace CORE
} // namespace RIR
