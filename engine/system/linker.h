// Node of the directed master/slave link graph under properties, scene nodes, widgets and other trees.
#pragma once

#include "engine/system/linkList.h"

#include <cstdint>

namespace RIR
{
namespace SYSTEM
{

// Every link joins a master to a slave and both ends know it: a linker is in a
// master's slave list exactly when the master is in the linker's master list.
// Neither side owns the other; a destroyed linker leaves all its peers. The
// links never form a cycle: connecting refuses a master that is this linker
// or one of its descendants.
class linker
{
public:
    linker();
    // Connected to master at once (see connect); a null master leaves it unconnected.
    linker(linker* master, bool linkValue);
    // Copies the three flags, never the links; the copy has a serial number of its own.
    linker(const linker& other);
    // Leaves every link of this linker, then takes the flags of other; the serial number stays.
    linker& operator=(const linker& other);
    virtual ~linker();

protected:
    // Leaves master if it is one of this linker's masters; tellMaster makes
    // the master drop this linker from its slaves too.
    virtual void disconnect(linker* master, bool tellMaster);
    // Leaves the first master.
    virtual void disconnect(bool tellMaster);

public:
    virtual void disconnect(linker* master);
    // Leaves the first master only.
    virtual void disconnect();
    virtual void disconnectFromAllMaster();
    // Becomes a slave of master; linkValue makes a field slave read the
    // master's value. Returns this linker, or null when refused (null master,
    // already connected to it, or a link that would close a cycle).
    virtual linker* connect(linker* master, bool linkValue);
    // As connect; the master places this linker just before or after the slave given second.
    virtual linker* connectBefore(linker* master, linker* slave, bool linkValue);
    virtual linker* connectAfter(linker* master, linker* slave, bool linkValue);

protected:
    // The first master, or null when there is none.
    virtual linker* getMasterFrontFirst() const;
    // Empty one list without telling the peers.
    virtual void clearSlaves();
    virtual void clearMasters();
    virtual linker* connectTo(linker* master, bool linkValue);
    virtual linker* connectToBefore(linker* master, linker* slave, bool linkValue);
    virtual linker* connectToAfter(linker* master, linker* slave, bool linkValue);
    // Called on the master when a slave connects. With allowManySlaves false
    // the current first slave is detached first.
    virtual bool addSlave(linker* slave);
    // False when reference is not a slave.
    virtual bool addSlaveBefore(linker* slave, linker* reference);
    virtual bool addSlaveAfter(linker* slave, linker* reference);
    // Removes every entry equal to slave; the slave itself is not told.
    virtual void removeSlave(linker* slave);

public:
    // Every slave drops this linker from its masters; the slave list is emptied.
    void disconnectSlaves();

    linker* getFrontMaster();
    const linker* getFrontMaster() const;
    linker* getBackMaster();
    const linker* getBackMaster() const;
    linker* getFrontSlave();
    const linker* getFrontSlave() const;
    linker* getBackSlave();
    const linker* getBackSlave() const;
    // Null when the index is out of range.
    linker* getMasterAtIndex(int index);
    const linker* getMasterAtIndex(int index) const;
    linker* getSlaveAtIndex(int index);
    const linker* getSlaveAtIndex(int index) const;
    // -1 when absent.
    int getIndexOfMaster(const linker* master) const;
    int getIndexOfSlave(const linker* slave) const;
    int getMastersCount() const;
    int getSlavesCount() const;
    // Grows every time the slave list may have changed (any add, remove or
    // clear), so a walk over a copy of the list can tell whether the copy is
    // still current.
    unsigned getSlaveListChanges() const { return slaveListChanges; }
    // Taken at construction from one counter for the whole process: a linker
    // made where a destroyed one lived never has that one's number.
    std::uint64_t getSerial() const { return serial; }

    // At least one master.
    bool isConnected() const;
    // No slave.
    bool isLeaf() const;
    bool isConnectTo(const linker* master) const;
    // Whether ancestor can be reached through master links.
    bool isChildOf(const linker* ancestor) const;

    void setEnableConnection(bool linkValue);
    bool isConnectionEnabled() const;

    // Calls visit with each slave listed now, in order, that is still listed
    // (the same object, see getSerial) when its turn comes; slaves added
    // meanwhile are not visited. Stops when visit answers false; after that
    // this linker is not touched again, so visit may destroy it and answer false.
    template <class Visit> void forEachSlaveListedNow(Visit visit)
    {
        const std::vector<linkerRef> turn = slaves.record();
        for (const linkerRef& s : turn)
            if (slaves.holds(s) && !visit(s.item))
                return;
    }

protected:
    // Leaves position at the found master, or at the end of the list.
    bool isConnectTo(const linker* master, linkList::const_iterator& position);

    // As a slave, take the value from the first master.
    bool linkValue = false;
    // When false, adding a slave first detaches the current first slave.
    bool allowManySlaves = true;
    // When false, connecting to a new master first leaves every current master.
    bool allowManyMasters = true;
    linkList masters;
    linkList slaves;

private:
    unsigned slaveListChanges = 0;
    // Set once a linker takes this one as its master; never cleared.
    bool everMaster = false;
    std::uint64_t serial;

    // The checks and the bookkeeping of the three connectTo forms; place asks
    // the master to take this linker.
    template <class Place> linker* connectWith(linker* master, bool linkValue, Place place);
    bool detachFirstSlaveIfSingle();
    void leaveAllLinks();
};

} // namespace SYSTEM
} // namespace RIR
