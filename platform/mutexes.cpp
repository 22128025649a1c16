#include "platform/mutexes.h"

#include "platform/kernelObjectTable.h"
#include "platform/runtimeFolder.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// The start of a named mutex's file. Byte 0 of the file is locked while a process sets the file up;
// every open handle holds a shared lock on byte 1, so a file that nobody holds is stale and set up anew.
struct section
{
    std::uint32_t magic;
    std::uint32_t size;
    pthread_mutex_t mutex;
};
const std::uint32_t sectionMagic = 0x524D5458u;

bool initMutex(pthread_mutex_t* m, bool shared)
{
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return false;
    bool ok =
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
        pthread_mutexattr_setpshared(&attr, shared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE) == 0 &&
        pthread_mutex_init(m, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

bool lockByte(int fd, short type, off_t byte, bool waitForIt)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    for (;;)
    {
        if (fcntl(fd, waitForIt ? F_OFD_SETLKW : F_OFD_SETLK, &l) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether another open file description holds a lock on the byte.
bool byteLockedByOthers(int fd, off_t byte)
{
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// A file name that stands for exactly one mutex name.
std::string fileNameOf(const std::string& name)
{
    std::string encoded;
    for (unsigned char c : name)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.')
            encoded += static_cast<char>(c);
        else
        {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            encoded += hex;
        }
    }
    if (encoded.size() > 160)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : name)
            h = (h ^ c) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof(hex), "-%016llx", static_cast<unsigned long long>(h));
        encoded = encoded.substr(0, 160) + hex;
    }
    return "roveze-mutex-" + encoded;
}

// Objects destroyed while one of our threads still owned them stay where the robust-mutex bookkeeping
// of that thread can still reach them.
std::vector<void*>& keptWhileOwned()
{
    static std::vector<void*>* kept = new std::vector<void*>;
    return *kept;
}
std::mutex keptLock;

class mutexObject : public KERNEL::object
{
public:
    mutexObject() = default;
    mutexObject(const mutexObject&) = delete;
    mutexObject& operator=(const mutexObject&) = delete;
    ~mutexObject() override;

    bool initUnnamed();
    // Opens or creates the named file; existed tells whether another handle held it.
    bool initNamed(const std::string& name, bool create, bool& existed);

    std::uint32_t wait(std::uint32_t milliseconds) override;
    std::uint32_t holder() const override { return owner.load(); }
    bool release();

    std::string key;

private:
    std::uint32_t acquired(int result);

    pthread_mutex_t* m = nullptr;
    int fd = -1;
    section* mapped = nullptr;
    std::atomic<std::uint32_t> owner{0};
    int depth = 0; // touched only by the owner
};

struct namedRegistry
{
    std::mutex lock;
    std::map<std::string, std::weak_ptr<mutexObject>> open;
};

namedRegistry& registry()
{
    static namedRegistry* r = new namedRegistry;
    return *r;
}

mutexObject::~mutexObject()
{
    if (!key.empty())
    {
        namedRegistry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.open.find(key);
        if (it != r.open.end() && it->second.expired())
            r.open.erase(it);
    }
    if (owner.load() != 0)
    {
        std::lock_guard<std::mutex> guard(keptLock);
        keptWhileOwned().push_back(mapped ? static_cast<void*>(mapped) : static_cast<void*>(m));
        return; // the file descriptor stays open with it
    }
    if (mapped)
        munmap(mapped, sizeof(section));
    else if (m)
    {
        pthread_mutex_destroy(m);
        delete m;
    }
    if (fd >= 0)
        close(fd);
}

bool mutexObject::initUnnamed()
{
    m = new pthread_mutex_t;
    if (initMutex(m, false))
        return true;
    delete m;
    m = nullptr;
    return false;
}

bool mutexObject::initNamed(const std::string& name, bool create, bool& existed)
{
    existed = false;
    std::string folder = runtimeFolder();
    if (folder.empty())
        return false;
    std::string path = folder + "/" + fileNameOf(name);
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return false;
    if (!lockByte(fd, F_WRLCK, 0, true))
        return false;
    existed = byteLockedByOthers(fd, 1);
    bool ok = existed || create;
    if (ok && !existed)
        ok = ftruncate(fd, 0) == 0 && ftruncate(fd, sizeof(section)) == 0;
    if (ok)
    {
        void* p = mmap(nullptr, sizeof(section), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ok = p != MAP_FAILED;
        mapped = ok ? static_cast<section*>(p) : nullptr;
    }
    if (ok && !existed)
    {
        ok = initMutex(&mapped->mutex, true);
        mapped->size = sizeof(section);
        mapped->magic = ok ? sectionMagic : 0;
    }
    ok = ok && mapped->magic == sectionMagic && mapped->size == sizeof(section) &&
         lockByte(fd, F_RDLCK, 1, false);
    lockByte(fd, F_UNLCK, 0, false);
    if (ok)
        m = &mapped->mutex;
    return ok;
}

std::uint32_t mutexObject::acquired(int result)
{
    if (result == EOWNERDEAD)
    {
        pthread_mutex_consistent(m);
        depth = 0;
    }
    else if (result != 0)
    {
        if (result == EBUSY || result == ETIMEDOUT)
            return WAIT_TIMEOUT;
        setLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    ++depth;
    owner.store(KERNEL::currentThreadId());
    return result == EOWNERDEAD ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

// The thread sanitizer does not see pthread_mutex_clocklock, so under it a timed wait takes the wall
// clock's pthread_mutex_timedlock instead (its order checks then see every acquisition).
#if defined(__SANITIZE_THREAD__)
constexpr clockid_t WAIT_CLOCK = CLOCK_REALTIME;
int timedLock(pthread_mutex_t* m, const struct timespec* until) { return pthread_mutex_timedlock(m, until); }
#else
constexpr clockid_t WAIT_CLOCK = CLOCK_MONOTONIC;
int timedLock(pthread_mutex_t* m, const struct timespec* until) { return pthread_mutex_clocklock(m, CLOCK_MONOTONIC, until); }
#endif

std::uint32_t mutexObject::wait(std::uint32_t milliseconds)
{
    int r = pthread_mutex_trylock(m);
    if (r != EBUSY || milliseconds == 0)
        return acquired(r);
    struct timespec until;
    clock_gettime(WAIT_CLOCK, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L)
    {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    KERNEL::setBlockedOn(this);
    do
        r = milliseconds == INFINITE ? pthread_mutex_lock(m) : timedLock(m, &until);
    while (r == EINTR);
    std::uint32_t result = acquired(r);
    KERNEL::setBlockedOn(nullptr);
    return result;
}

bool mutexObject::release()
{
    if (owner.load() != KERNEL::currentThreadId())
    {
        setLastError(ERROR_NOT_OWNER);
        return false;
    }
    // The owner is cleared before unlocking, so that the next owner's mark is never overwritten.
    if (--depth == 0)
        owner.store(0);
    if (pthread_mutex_unlock(m) == 0)
        return true;
    if (depth++ == 0)
        owner.store(KERNEL::currentThreadId());
    setLastError(ERROR_NOT_OWNER);
    return false;
}

HANDLE openNamed(const std::string& name, bool create)
{
    namedRegistry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::string key = fileNameOf(name);
    auto it = r.open.find(key);
    if (it != r.open.end())
        if (std::shared_ptr<mutexObject> o = it->second.lock())
        {
            setLastError(ERROR_ALREADY_EXISTS);
            return KERNEL::add(o);
        }
    auto o = std::make_shared<mutexObject>();
    bool existed = false;
    if (!o->initNamed(name, create, existed))
    {
        setLastError(create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    o->key = key;
    r.open[key] = o;
    setLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return KERNEL::add(o);
}

} // namespace

HANDLE createMutex(const std::string& name)
{
    if (!name.empty())
        return openNamed(name, true);
    auto o = std::make_shared<mutexObject>();
    if (!o->initUnnamed())
    {
        setLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    setLastError(ERROR_SUCCESS);
    return KERNEL::add(o);
}

HANDLE openMutex(const std::string& name)
{
    if (name.empty())
    {
        setLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return openNamed(name, false);
}

bool releaseMutex(HANDLE mutex)
{
    std::shared_ptr<mutexObject> o = KERNEL::findAs<mutexObject>(mutex);
    if (!o)
    {
        setLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return o->release();
}

} // namespace PLATFORM
} // namespace RIR
