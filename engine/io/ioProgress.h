// Progress of the mesh codecs through a reporter that may be null (internal to the file formats).
#pragma once

#include "engine/system/callBack.h"

#include <cstdint>

namespace RIR
{
namespace IO
{
namespace detail
{

inline void setProgress(SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->setValue(percent);
}

// Reports percent only when it differs from the reporter's value, so that long loops do not
// flood it (its updates may cross processes).
inline void stepProgress(SYSTEM::callBack* progress, std::uint64_t percent)
{
    if (progress && float(percent) != progress->value.cV())
        progress->setValue(float(percent));
}

// The codecs report at every 5000th record.
constexpr std::uint64_t PROGRESS_STRIDE = 5000;

} // namespace detail
} // namespace IO
} // namespace RIR
