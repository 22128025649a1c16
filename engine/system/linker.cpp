#include "engine/system/linker.h"

#include "engine/system/serialNumber.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

linker::linker() : serial(takeSerialNumber()) {}

linker::linker(linker* master, bool linkValue_) : serial(takeSerialNumber())
{
    if (master)
        connectTo(master, linkValue_);
}

linker::linker(const linker& other)
    : linkValue(other.linkValue), allowManySlaves(other.allowManySlaves),
      allowManyMasters(other.allowManyMasters), serial(takeSerialNumber())
{
}

linker& linker::operator=(const linker& other)
{
    if (this == &other)
        return *this;
    leaveAllLinks();
    linkValue = other.linkValue;
    allowManySlaves = other.allowManySlaves;
    allowManyMasters = other.allowManyMasters;
    return *this;
}

linker::~linker()
{
    leaveAllLinks();
}

void linker::leaveAllLinks()
{
    while (!masters.empty())
    {
        linker* m = masters.front();
        m->removeSlave(this);
        masters.eraseFirst(m);
    }
    disconnectSlaves();
}

void linker::disconnect(linker* master, bool tellMaster)
{
    if (!masters.eraseFirst(master))
        return;
    if (tellMaster)
        master->removeSlave(this);
}

void linker::disconnect(bool tellMaster)
{
    if (masters.empty())
        return;
    linker* m = masters.front();
    if (tellMaster)
        m->removeSlave(this);
    masters.eraseFirst(m);
}

void linker::disconnect(linker* master)
{
    disconnect(master, true);
}

void linker::disconnect()
{
    disconnect(true);
}

void linker::disconnectFromAllMaster()
{
    while (!masters.empty())
    {
        linker* m = masters.front();
        m->removeSlave(this);
        masters.eraseFirst(m);
    }
}

linker* linker::connect(linker* master, bool linkValue_)
{
    return connectTo(master, linkValue_);
}

linker* linker::connectBefore(linker* master, linker* slave, bool linkValue_)
{
    return connectToBefore(master, slave, linkValue_);
}

linker* linker::connectAfter(linker* master, linker* slave, bool linkValue_)
{
    return connectToAfter(master, slave, linkValue_);
}

linker* linker::getMasterFrontFirst() const
{
    return masters.empty() ? nullptr : masters.front();
}

void linker::clearSlaves()
{
    ++slaveListChanges;
    slaves.clear();
}

void linker::clearMasters()
{
    masters.clear();
}

template <class Place> linker* linker::connectWith(linker* master, bool linkValue_, Place place)
{
    if (!master || isConnectTo(master))
        return nullptr;
    // Reading and notification follow the links without a guard. A linker that
    // was never anybody's master is nobody's ancestor, so the walk up is skipped.
    if (master == this || (everMaster && master->isChildOf(this)))
        return nullptr;
    if (!place(master))
        return nullptr;
    master->everMaster = true;
    linkValue = linkValue_;
    if (!allowManyMasters)
        disconnectFromAllMaster();
    if (!isConnectTo(master))
        masters.push_back(master);
    return this;
}

linker* linker::connectTo(linker* master, bool linkValue_)
{
    return connectWith(master, linkValue_, [this](linker* m) { return m->addSlave(this); });
}

linker* linker::connectToBefore(linker* master, linker* slave, bool linkValue_)
{
    if (!slave)
        return nullptr;
    return connectWith(master, linkValue_,
                       [this, slave](linker* m) { return m->addSlaveBefore(this, slave); });
}

linker* linker::connectToAfter(linker* master, linker* slave, bool linkValue_)
{
    if (!slave)
        return nullptr;
    return connectWith(master, linkValue_,
                       [this, slave](linker* m) { return m->addSlaveAfter(this, slave); });
}

bool linker::detachFirstSlaveIfSingle()
{
    if (allowManySlaves || slaves.empty())
        return false;
    linker* first = slaves.front();
    first->disconnect(this, false);
    slaves.eraseFirst(first);
    return true;
}

bool linker::addSlave(linker* slave)
{
    ++slaveListChanges;
    detachFirstSlaveIfSingle();
    slaves.pushBackUnlisted(slave);
    return true;
}

bool linker::addSlaveBefore(linker* slave, linker* reference)
{
    ++slaveListChanges;
    detachFirstSlaveIfSingle();
    return slaves.insertBefore(slave, reference);
}

bool linker::addSlaveAfter(linker* slave, linker* reference)
{
    ++slaveListChanges;
    detachFirstSlaveIfSingle();
    return slaves.insertAfter(slave, reference);
}

void linker::removeSlave(linker* slave)
{
    ++slaveListChanges;
    slaves.eraseAll(slave);
}

void linker::disconnectSlaves()
{
    ++slaveListChanges;
    // Taken out first, so a slave that calls back finds a consistent list.
    linkList old;
    old.swap(slaves);
    for (linker* s : old)
        s->disconnect(this, false);
}

linker* linker::getFrontMaster()
{
    return masters.empty() ? nullptr : masters.front();
}
const linker* linker::getFrontMaster() const
{
    return masters.empty() ? nullptr : masters.front();
}
linker* linker::getBackMaster()
{
    return masters.empty() ? nullptr : masters.back();
}
const linker* linker::getBackMaster() const
{
    return masters.empty() ? nullptr : masters.back();
}
linker* linker::getFrontSlave()
{
    return slaves.empty() ? nullptr : slaves.front();
}
const linker* linker::getFrontSlave() const
{
    return slaves.empty() ? nullptr : slaves.front();
}
linker* linker::getBackSlave()
{
    return slaves.empty() ? nullptr : slaves.back();
}
const linker* linker::getBackSlave() const
{
    return slaves.empty() ? nullptr : slaves.back();
}

linker* linker::getMasterAtIndex(int index)
{
    return masters.at(index);
}
const linker* linker::getMasterAtIndex(int index) const
{
    return masters.at(index);
}
linker* linker::getSlaveAtIndex(int index)
{
    return slaves.at(index);
}
const linker* linker::getSlaveAtIndex(int index) const
{
    return slaves.at(index);
}

int linker::getIndexOfMaster(const linker* master) const
{
    return masters.indexOf(master);
}
int linker::getIndexOfSlave(const linker* slave) const
{
    return slaves.indexOf(slave);
}
int linker::getMastersCount() const
{
    return static_cast<int>(masters.size());
}
int linker::getSlavesCount() const
{
    return static_cast<int>(slaves.size());
}

bool linker::isConnected() const
{
    return !masters.empty();
}
bool linker::isLeaf() const
{
    return slaves.empty();
}

bool linker::isConnectTo(const linker* master) const
{
    return masters.contains(master);
}

bool linker::isConnectTo(const linker* master, linkList::const_iterator& position)
{
    position = std::find(masters.begin(), masters.end(), master);
    return position != masters.end();
}

bool linker::isChildOf(const linker* ancestor) const
{
    // A chain of single masters needs no bookkeeping (the links hold no cycle).
    const linker* start = this;
    while (start->masters.size() == 1)
    {
        start = start->masters.front();
        if (start == ancestor)
            return true;
    }
    // Then depth first through the masters; each linker is visited once, so
    // graphs with many shared ancestors stay linear.
    if (start->masters.empty())
        return false;
    std::vector<const linker*> pending(start->masters.rbegin(), start->masters.rend());
    std::unordered_set<const linker*> seen;
    while (!pending.empty())
    {
        const linker* m = pending.back();
        pending.pop_back();
        if (m == ancestor)
            return true;
        if (!seen.insert(m).second)
            continue;
        pending.insert(pending.end(), m->masters.rbegin(), m->masters.rend());
    }
    return false;
}

void linker::setEnableConnection(bool linkValue_)
{
    linkValue = linkValue_;
}
bool linker::isConnectionEnabled() const
{
    return linkValue;
}

} // namespace SYSTEM
} // namespace RIR
