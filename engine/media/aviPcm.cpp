// Audio of AVI files converted to 8-bit (unsigned) or 16-bit (signed) PCM with the same channels and rate.
#include "engine/media/aviFileObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RIR
{
namespace PLATFORM
{
namespace AVI
{

namespace
{

const std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The tail of the sub-format identifier shared by the standard wave formats.
const std::uint8_t SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::int32_t decodeMuLaw(std::uint8_t value)
{
    value = static_cast<std::uint8_t>(~value);
    std::int32_t magnitude = ((value & 0x0F) << 3) + 0x84;
    magnitude <<= (value & 0x70) >> 4;
    return (value & 0x80) ? 0x84 - magnitude : magnitude - 0x84;
}

std::int32_t decodeALaw(std::uint8_t value)
{
    value ^= 0x55;
    std::int32_t magnitude = (value & 0x0F) << 4;
    int segment = (value & 0x70) >> 4;
    if (segment == 0)
        magnitude += 8;
    else
    {
        magnitude += 0x108;
        if (segment > 1)
            magnitude <<= segment - 1;
    }
    return (value & 0x80) ? magnitude : -magnitude;
}

// One value of the source as a signed 32-bit full-scale number.
std::int32_t decodeValue(const pcmConversion& plan, const std::uint8_t* p)
{
    switch (plan.sourceTag)
    {
    case WAVE_FORMAT_ALAW:
        return decodeALaw(p[0]) * 65536;
    case WAVE_FORMAT_MULAW:
        return decodeMuLaw(p[0]) * 65536;
    case WAVE_FORMAT_IEEE_FLOAT:
    {
        float f;
        std::memcpy(&f, p, 4);
        if (!(f == f))
            return 0;
        double scaled = std::max(-1.0, std::min(1.0, static_cast<double>(f))) * 2147483647.0;
        return static_cast<std::int32_t>(scaled);
    }
    default:
        break;
    }
    switch (plan.sourceContainer)
    {
    case 1:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] ^ 0x80) << 24);
    case 2:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(readLE16(p)) << 16);
    case 3:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 24);
    default:
        return static_cast<std::int32_t>(readLE32(p));
    }
}

} // namespace

bool planPcmConversion(const std::vector<std::uint8_t>& sourceFormat, const WAVEFORMATEX& target,
                       pcmConversion& plan)
{
    if (sourceFormat.size() < 16)
        return false;
    const std::uint8_t* p = sourceFormat.data();
    std::uint16_t tag = readLE16(p);
    unsigned channels = readLE16(p + 2);
    std::uint32_t rate = readLE32(p + 4);
    unsigned blockAlign = readLE16(p + 12);
    unsigned bits = readLE16(p + 14);
    if (tag == WAVE_FORMAT_EXTENSIBLE)
    {
        if (sourceFormat.size() < 40 || std::memcmp(p + 26, SUBFORMAT_TAIL, sizeof(SUBFORMAT_TAIL)) != 0)
            return false;
        tag = readLE16(p + 24);
    }
    if (channels < 1 || channels > 16 || rate == 0 || blockAlign % channels != 0)
        return false;
    unsigned container = blockAlign / channels;
    bool known =
        (tag == WAVE_FORMAT_PCM && container >= 1 && container <= 4 && bits >= 1 && bits <= container * 8) ||
        (tag == WAVE_FORMAT_IEEE_FLOAT && container == 4) ||
        ((tag == WAVE_FORMAT_ALAW || tag == WAVE_FORMAT_MULAW) && container == 1);
    if (!known)
        return false;
    if (target.wFormatTag != WAVE_FORMAT_PCM || target.nChannels != channels ||
        target.nSamplesPerSec != rate || (target.wBitsPerSample != 8 && target.wBitsPerSample != 16) ||
        target.nBlockAlign != channels * target.wBitsPerSample / 8)
        return false;
    plan.sourceTag = tag;
    plan.channels = channels;
    plan.sourceContainer = container;
    plan.targetBits = target.wBitsPerSample;
    return true;
}

void convertToPcm(const pcmConversion& plan, const std::uint8_t* source, std::size_t blocks,
                  std::uint8_t* target)
{
    std::size_t values = blocks * plan.channels;
    for (std::size_t i = 0; i < values; ++i, source += plan.sourceContainer)
    {
        std::int32_t value = decodeValue(plan, source);
        if (plan.targetBits == 8)
            *target++ = static_cast<std::uint8_t>((value >> 24) + 128);
        else
        {
            std::uint16_t half = static_cast<std::uint16_t>(value >> 16);
            *target++ = static_cast<std::uint8_t>(half);
            *target++ = static_cast<std::uint8_t>(half >> 8);
        }
    }
}

pcmStream::pcmStream(std::shared_ptr<streamObject> sourceStream, const WAVEFORMATEX& target,
                     const pcmConversion& conversion)
    : source(std::move(sourceStream)), plan(conversion)
{
    WAVEFORMATEX format = target;
    format.cbSize = 0;
    formatBytes.resize(sizeof(format));
    std::memcpy(formatBytes.data(), &format, sizeof(format));
    sourceBlock = plan.channels * plan.sourceContainer;
    targetBlock = plan.channels * plan.targetBits / 8;
}

AVISTREAMINFO pcmStream::getInfo() const
{
    AVISTREAMINFO info = source->getInfo();
    info.dwSampleSize = targetBlock;
    info.dwSuggestedBufferSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        info.dwSuggestedBufferSize / sourceBlock * targetBlock + targetBlock, 0xFFFFFFFFu));
    return info;
}

long pcmStream::read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                     long* samplesRead)
{
    if (long checked = beginRead(samples, buffer, bufferSize, bytes, samplesRead); checked != AVIERR_OK)
        return checked;
    long total = length();
    if (startSample < 0 || startSample >= total)
        return AVIERR_NODATA;
    if (samples == AVISTREAMREAD_CONVENIENT)
        samples = 4096;
    long wanted = std::min(samples, total - startSample);
    wanted = std::min<long>(wanted, 0x7FFFFFFF / targetBlock);
    if (buffer)
    {
        wanted = std::min<long>(wanted, bufferSize / targetBlock);
        if (wanted == 0)
        {
            if (bytes)
                *bytes = targetBlock;
            return AVIERR_BUFFERTOOSMALL;
        }
        // Converted a piece at a time, so that a long read needs no second buffer of its size.
        std::vector<std::uint8_t> piece;
        auto* out = static_cast<std::uint8_t*>(buffer);
        long done = 0;
        while (done < wanted)
        {
            long step = std::min<long>(wanted - done, 65536);
            piece.resize(static_cast<std::size_t>(step) * sourceBlock);
            long got = 0, gotBytes = 0;
            long result = source->read(startSample + done, step, piece.data(),
                                       static_cast<long>(piece.size()), &gotBytes, &got);
            if (result != AVIERR_OK || got <= 0 || got > step)
                return result != AVIERR_OK ? result : AVIERR_FILEREAD;
            convertToPcm(plan, piece.data(), static_cast<std::size_t>(got), out);
            out += static_cast<std::size_t>(got) * targetBlock;
            done += got;
        }
    }
    if (bytes)
        *bytes = wanted * static_cast<long>(targetBlock);
    if (samplesRead)
        *samplesRead = wanted;
    return AVIERR_OK;
}

} // namespace AVI
} // namespace PLATFORM
} // namespace RIR
