#include "platform/events.h"

#include "platform/kernelObjectTable.h"

#include <chrono>

namespace RIR
{
namespace PLATFORM
{

namespace
{

class eventObject : public KERNEL::object
{
public:
    eventObject(bool manualReset, bool initialState) : manual(manualReset), signalled(initialState) {}

    std::uint32_t wait(std::uint32_t milliseconds) override
    {
        std::unique_lock<std::mutex> guard(lock);
        auto ready = [this] { return signalled; };
        if (milliseconds == INFINITE)
            changed.wait(guard, ready);
        else if (!changed.wait_for(guard, std::chrono::milliseconds(milliseconds), ready))
            return WAIT_TIMEOUT;
        if (!manual)
            signalled = false;
        return WAIT_OBJECT_0;
    }
    std::uint32_t holder() const override { return 0; }

    void set(bool state)
    {
        std::lock_guard<std::mutex> guard(lock);
        signalled = state;
        if (!state)
            return;
        if (manual)
            changed.notify_all();
        else
            changed.notify_one();
    }

private:
    const bool manual;
    bool signalled;
    std::mutex lock;
    std::condition_variable changed;
};

bool setState(HANDLE event, bool state)
{
    std::shared_ptr<eventObject> e = KERNEL::findAs<eventObject>(event);
    if (!e)
    {
        setLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    e->set(state);
    return true;
}

} // namespace

HANDLE createEvent(bool manualReset, bool initialState)
{
    return KERNEL::add(std::make_shared<eventObject>(manualReset, initialState));
}

bool setEvent(HANDLE event)
{
    return setState(event, true);
}

bool resetEvent(HANDLE event)
{
    return setState(event, false);
}

} // namespace PLATFORM
} // namespace RIR
