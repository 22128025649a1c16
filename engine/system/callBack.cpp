#include "engine/system/callBack.h"

#include "platform/copyData.h"
#include "platform/kernelObjects.h"
#include "platform/sdlMessages.h"

#include <cmath>
#include <cstring>

namespace RIR
{
namespace SYSTEM
{

namespace
{

const unsigned long syncTimeoutMs = 5000;

float clampPercent(float percent)
{
    if (std::isnan(percent) || percent < 0.0f)
        return 0.0f;
    return percent > 100.0f ? 100.0f : percent;
}

void putLittleEndian(unsigned char* out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getLittleEndian(const unsigned char* in)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(in[i]) << (8 * i);
    return v;
}

} // namespace

callBack::callBack() : callBack(CALLBACK_ACCESS_DIRECT, 0.0f, 0.0f, 100.0f) {}

callBack::callBack(CALLBACK_ACCESS_MODE mode, float value_, float minimum_, float maximum_)
    : syncMutex(true), accessMode(mode)
{
    value.setValue(value_);
    minimum.setValue(minimum_);
    maximum.setValue(maximum_);
}

callBack::~callBack() = default;

bool callBack::setValue(float percent)
{
    if (accessMode != CALLBACK_ACCESS_DIRECT)
        return syncSetValue(percent, syncTimeoutMs);
    applyValue(percent);
    return true;
}

bool callBack::incrementOf(float percent)
{
    if (accessMode != CALLBACK_ACCESS_DIRECT)
        return syncIncrementOf(percent, syncTimeoutMs);
    applyIncrement(percent);
    return true;
}

void callBack::applyValue(float percent)
{
    const float p = clampPercent(percent);
    const float low = minimum.cV();
    value.setValue((maximum.cV() - low) * (p / 100.0f) + low);
    afterChange();
}

// Adds only the percentage of the range, also for a range that does not start at 0.
void callBack::applyIncrement(float percent)
{
    const float p = clampPercent(percent);
    const float low = minimum.cV();
    const float high = maximum.cV();
    const float next = value.cV() + (p / 100.0f) * (high - low);
    value.setValue(next < low ? low : (next > high ? high : next));
    afterChange();
}

void callBack::afterChange()
{
    if (changeDelegate)
        changeDelegate->invoke();
    sendInterprocessMessage();
}

bool callBack::syncSetValue(float percent, unsigned long milliseconds)
{
    return underMutex(&callBack::applyValue, percent, milliseconds);
}

bool callBack::syncIncrementOf(float percent, unsigned long milliseconds)
{
    return underMutex(&callBack::applyIncrement, percent, milliseconds);
}

bool callBack::underMutex(void (callBack::*apply)(float), float percent, unsigned long milliseconds)
{
    const unsigned long result = syncMutex.wait(milliseconds);
    if (result != PLATFORM::WAIT_OBJECT_0)
    {
        // Acquired from an owner that ended without releasing: ours now, so give it back.
        if (result == PLATFORM::WAIT_ABANDONED)
            syncMutex.release();
        return false;
    }
    (this->*apply)(percent);
    syncMutex.release();
    return true;
}

void callBack::startLoopValue(unsigned long v)
{
    if (progressBar)
        progressBar->startLoopValue(v);
}

void callBack::stopLoopValue(float v)
{
    if (progressBar)
        progressBar->stopLoopValue(v);
}

void callBack::setInterprocessCommunicationsHandle(PLATFORM::HWND window)
{
    targetWindow = window;
    targetName.clear();
}

void callBack::setInterprocessCommunicationsName(const std::string& windowName)
{
    targetName = windowName;
    targetWindow = nullptr;
}

void callBack::setInterprocessCommunicationsId(unsigned long id)
{
    message.id = static_cast<std::uint32_t>(id);
}

void callBack::setInterprocessCommunicationsEcho(unsigned long echo)
{
    message.echo = static_cast<std::uint32_t>(echo);
}

void callBack::sendInterprocessMessage()
{
    if (!targetWindow && targetName.empty())
        return;
    message.value = value.cV();
    std::uint32_t valueBits;
    std::memcpy(&valueBits, &message.value, sizeof(valueBits));
    unsigned char bytes[sizeof(interprocessProgress)];
    putLittleEndian(bytes, valueBits);
    putLittleEndian(bytes + 4, message.id);
    putLittleEndian(bytes + 8, message.echo);

    PLATFORM::COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = sizeof(bytes);
    data.lpData = bytes;
    // The receiver's answer is not used.
    if (targetWindow)
        PLATFORM::sendMessage(targetWindow, PLATFORM::WM_COPYDATA, 0,
                              reinterpret_cast<PLATFORM::LPARAM>(&data));
    else
        PLATFORM::copyDataSend(targetName, data, nullptr);
}

bool callBack::readInterprocessMessage(const PLATFORM::COPYDATASTRUCT& data, interprocessProgress& out)
{
    if (data.dwData != 0 || data.cbData != sizeof(interprocessProgress) || !data.lpData)
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data.lpData);
    const std::uint32_t valueBits = getLittleEndian(bytes);
    std::memcpy(&out.value, &valueBits, sizeof(out.value));
    out.id = getLittleEndian(bytes + 4);
    out.echo = getLittleEndian(bytes + 8);
    return true;
}

} // namespace SYSTEM
} // namespace RIR
