// Progress reporter handed to long operations: a percentage from 0 to 100 mapped into its own range.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/mutex.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace SYSTEM
{

// What the reporter drives of an attached progress bar (the GUI's progress bar implements it):
// the looping animation shown while no percentage is known.
class progressLoop
{
public:
    virtual void startLoopValue(unsigned long value) = 0;
    virtual void stopLoopValue(float value) = 0;

protected:
    ~progressLoop() = default;
};

// How updates are serialised: directly, or each one under the reporter's mutex.
enum CALLBACK_ACCESS_MODE : std::int32_t
{
    CALLBACK_ACCESS_DIRECT = 0,
    // Any other value serialises as well.
    CALLBACK_ACCESS_SYNCHRONIZED = 1
};

// The copy-data message of a reporter bound to another window: dwData 0, cbData 12, and these
// three little-endian fields packed: the value after the update, then the id and the echo.
struct interprocessProgress
{
    float value = 0;
    std::uint32_t id = 0;
    std::uint32_t echo = 0;
};
static_assert(sizeof(interprocessProgress) == 12, "the progress message is 12 bytes on the wire");

// Each update maps the percentage, stores it in value (notifying its listeners and slaves), runs the
// change delegate, then sends the copy-data message when a target is set; in a synchronised mode all
// of it runs under the mutex, which is waited for at most 5000 ms. Percentages outside 0 to 100 are
// clamped (not-a-number counts as 0). A progress bar, a change delegate and a target are optional.
class callBack
{
public:
    // value 0, range 0 to 100, direct access.
    callBack();
    callBack(CALLBACK_ACCESS_MODE mode, float value, float minimum, float maximum);
    callBack(const callBack&) = delete;
    callBack& operator=(const callBack&) = delete;
    virtual ~callBack();

    // Adds percent of the range to the value, limited to the range. False only when a synchronised
    // update could not take the mutex (nothing changes then).
    virtual bool incrementOf(float percent);
    // value = (maximum - minimum) * percent / 100 + minimum. False as incrementOf.
    virtual bool setValue(float percent);
    // Forwarded to the progress bar when one is attached.
    virtual void startLoopValue(unsigned long value);
    virtual void stopLoopValue(float value);

    void setAccessMode(CALLBACK_ACCESS_MODE mode) { accessMode = mode; }
    CALLBACK_ACCESS_MODE getAccessMode() const { return accessMode; }

    // The receiving window: a window of this process by handle, or the window that serves copy-data
    // under a name (platform/copyData.h) in this or another process. Setting one target drops the
    // other; null or an empty name sends nothing. The target must exist while the reporter reports.
    void setInterprocessCommunicationsHandle(PLATFORM::HWND window);
    void setInterprocessCommunicationsName(const std::string& windowName);
    // The id and the echo repeated in every message; the wire keeps their low 32 bits.
    void setInterprocessCommunicationsId(unsigned long id);
    void setInterprocessCommunicationsEcho(unsigned long echo);

    // Reads a progress message as a receiver gets it; false when it is not one (dwData not 0, not
    // exactly 12 bytes).
    static bool readInterprocessMessage(const PLATFORM::COPYDATASTRUCT& data, interprocessProgress& message);

    field<float> value;
    field<float> minimum;
    field<float> maximum;
    // Invoked without arguments after every change of the value.
    sharedPointer<delegate> changeDelegate;
    progressLoop* progressBar = nullptr;

protected:
    // The synchronised forms: wait at most milliseconds for the mutex, update, release. False,
    // nothing changed, when the mutex was not acquired; a mutex left by an owner that ended is
    // acquired all the same, so it is released once before returning false.
    virtual bool syncIncrementOf(float percent, unsigned long milliseconds);
    virtual bool syncSetValue(float percent, unsigned long milliseconds);
    virtual void sendInterprocessMessage();

    // Serialises the updates of the synchronised modes.
    mutex syncMutex;

private:
    void applyIncrement(float percent);
    void applyValue(float percent);
    void afterChange();
    // Waits for the mutex, applies the update and releases; false when the mutex was not acquired.
    bool underMutex(void (callBack::*apply)(float), float percent, unsigned long milliseconds);

    CALLBACK_ACCESS_MODE accessMode = CALLBACK_ACCESS_DIRECT;
    interprocessProgress message;
    PLATFORM::HWND targetWindow = nullptr;
    std::string targetName;
};

} // namespace SYSTEM
} // namespace RIR
