#include "platform/kernelObjectTable.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <map>

namespace RIR
{
namespace PLATFORM
{

namespace
{

thread_local std::uint32_t lastError = ERROR_SUCCESS;

struct handleTable
{
    std::mutex lock;
    std::uintptr_t next = 1;
    std::map<std::uintptr_t, std::shared_ptr<KERNEL::object>> objects;
};

handleTable& table()
{
    // Never destroyed: threads may still close handles while the process ends.
    static handleTable* t = new handleTable;
    return *t;
}

struct waitGraph
{
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::uint32_t, const KERNEL::object*> blocked;
};

waitGraph& graph()
{
    static waitGraph* g = new waitGraph;
    return *g;
}

} // namespace

namespace KERNEL
{

HANDLE add(const std::shared_ptr<object>& o)
{
    handleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    std::uintptr_t id = t.next++;
    t.objects[id] = o;
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<object> find(HANDLE handle)
{
    handleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

std::uint32_t currentThreadId()
{
    thread_local std::uint32_t id = static_cast<std::uint32_t>(syscall(SYS_gettid));
    return id;
}

std::mutex& graphLock()
{
    return graph().lock;
}

std::condition_variable& graphChanged()
{
    return graph().changed;
}

void setBlockedOn(const object* o)
{
    waitGraph& g = graph();
    std::lock_guard<std::mutex> guard(g.lock);
    if (o)
        g.blocked[currentThreadId()] = o;
    else
        g.blocked.erase(currentThreadId());
    g.changed.notify_all();
}

bool waitsFor(std::uint32_t thread, std::uint32_t target)
{
    waitGraph& g = graph();
    // A chain longer than this is a cycle that does not pass through target.
    for (int step = 0; step < 64 && thread != 0; ++step)
    {
        auto it = g.blocked.find(thread);
        if (it == g.blocked.end())
            return false;
        thread = it->second->holder();
        if (thread == target)
            return true;
    }
    return false;
}

} // namespace KERNEL

std::uint32_t getLastError()
{
    return lastError;
}

void setLastError(std::uint32_t code)
{
    lastError = code;
}

std::uint32_t waitForSingleObject(HANDLE object, std::uint32_t milliseconds)
{
    std::shared_ptr<KERNEL::object> o = KERNEL::find(object);
    if (!o)
    {
        setLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return o->wait(milliseconds);
}

bool closeHandle(HANDLE object)
{
    std::shared_ptr<KERNEL::object> o;
    {
        handleTable& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(object));
        if (it == t.objects.end())
        {
            setLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        o = it->second;
        t.objects.erase(it);
    }
    o->handleClosed();
    // The object goes here, outside the table's lock, when this was its last share.
    return true;
}

} // namespace PLATFORM
} // namespace RIR
