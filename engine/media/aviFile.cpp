#include "engine/media/aviFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace RIR
{
namespace MEDIA
{

using namespace PLATFORM;

aviFile::aviFile()
{
    aviFileInit();
}

aviFile::~aviFile()
{
    release();
    aviFileExit();
}

int aviFile::getWidth(unsigned video) const
{
    return video < videoStreams.size() ? videoStreams[video].width : 0;
}

int aviFile::getHeight(unsigned video) const
{
    return video < videoStreams.size() ? videoStreams[video].height : 0;
}

int aviFile::getTotalFrames(unsigned video) const
{
    return video < videoStreams.size() ? videoStreams[video].totalFrames : 0;
}

int aviFile::getMillisecondsPerFrame(unsigned video) const
{
    return video < videoStreams.size() ? videoStreams[video].millisecondsPerFrame : 0;
}

const AVISTREAMINFO* aviFile::getVideoStreamInfo(unsigned video) const
{
    return video < videoStreams.size() ? &videoStreams[video].info : nullptr;
}

const BITMAPINFOHEADER* aviFile::getVideoFormat(unsigned video) const
{
    if (video >= videoStreams.size() || videoStreams[video].format.empty())
        return nullptr;
    return reinterpret_cast<const BITMAPINFOHEADER*>(videoStreams[video].format.data());
}

const WAVEFORMATEX* aviFile::getAudioFormat(unsigned audio) const
{
    return audio < audioStreams.size() && audioStreams[audio].pcm ? &audioStreams[audio].pcmFormat : nullptr;
}

PAVISTREAM aviFile::getAudioDecompressStreams(unsigned audio) const
{
    return audio < audioStreams.size() ? audioStreams[audio].pcm : nullptr;
}

bool aviFile::openFromFile(const std::string& path)
{
    PAVIFILE file = nullptr;
    if (aviFileOpen(&file, path, OF_READ) != AVIERR_OK)
        return false;
    files.push_back(file);
    std::size_t firstVideo = videoStreams.size();
    std::size_t firstAudio = audioStreams.size();
    for (long i = 0;; ++i)
    {
        audioStream audio;
        if (aviFileGetStream(file, &audio.stream, streamtypeAUDIO, i) != AVIERR_OK)
            break;
        audioStreams.push_back(audio);
    }
    for (long i = 0;; ++i)
    {
        videoStream video;
        if (aviFileGetStream(file, &video.stream, streamtypeVIDEO, i) != AVIERR_OK)
            break;
        aviStreamInfo(video.stream, &video.info, sizeof(video.info));
        video.width = video.info.rcFrame.right - video.info.rcFrame.left;
        video.height = video.info.rcFrame.bottom - video.info.rcFrame.top;
        video.totalFrames = static_cast<int>(std::max(0L, aviStreamLength(video.stream)));
        long duration = aviStreamSampleToTime(video.stream, video.totalFrames);
        video.millisecondsPerFrame =
            video.totalFrames > 0 && duration > 0 ? static_cast<int>(duration / video.totalFrames) : 0;
        videoStreams.push_back(video);
    }
    for (std::size_t i = firstVideo; i < videoStreams.size(); ++i)
    {
        videoStreams[i].frames = aviStreamGetFrameOpen(videoStreams[i].stream, nullptr);
        if (!videoStreams[i].frames)
        {
            release();
            return false;
        }
    }
    bool audioOk = true;
    for (std::size_t i = firstAudio; i < audioStreams.size() && audioOk; ++i)
        audioOk = makePcmStream(audioStreams[i]);
    bool videoOk = true;
    for (std::size_t i = firstVideo; i < videoStreams.size() && videoOk; ++i)
        videoOk = readVideoStream(videoStreams[i]);
    if (audioOk && videoOk)
        return true;
    release();
    return false;
}

bool aviFile::makePcmStream(audioStream& audio)
{
    long size = 0;
    if (aviStreamReadFormat(audio.stream, 0, nullptr, &size) != AVIERR_OK || size <= 0)
        return false;
    // Short formats (without the bit depth or the extra size) read as zeros there.
    std::vector<unsigned char> bytes(
        std::max<std::size_t>(static_cast<std::size_t>(size), sizeof(WAVEFORMATEX)), 0);
    if (aviStreamReadFormat(audio.stream, 0, bytes.data(), &size) != AVIERR_OK)
        return false;
    WAVEFORMATEX format;
    std::memcpy(&format, bytes.data(), sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.wBitsPerSample = format.wBitsPerSample < 12 ? 8 : 16;
    format.nBlockAlign = static_cast<std::uint16_t>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    AVICOMPRESSOPTIONS options;
    options.fccType = streamtypeAUDIO;
    options.lpFormat = &format;
    options.cbFormat = 16;
    if (aviMakeCompressedStream(&audio.pcm, audio.stream, &options) != AVIERR_OK)
        return false;
    audio.pcmFormat = format;
    return true;
}

bool aviFile::readVideoStream(videoStream& video)
{
    long size = 0;
    if (aviStreamReadFormat(video.stream, 0, nullptr, &size) != AVIERR_OK || size <= 0)
        return false;
    std::size_t bytes = std::max<std::size_t>(static_cast<std::size_t>(size), sizeof(BITMAPINFOHEADER));
    video.format.assign((bytes + 7) / 8, 0);
    return aviStreamReadFormat(video.stream, 0, video.format.data(), &size) == AVIERR_OK;
}

void aviFile::release()
{
    for (audioStream& audio : audioStreams)
    {
        aviStreamRelease(audio.pcm);
        aviStreamRelease(audio.stream);
    }
    for (videoStream& video : videoStreams)
    {
        aviStreamGetFrameClose(video.frames);
        aviStreamRelease(video.stream);
    }
    for (PAVIFILE file : files)
        aviFileRelease(file);
    audioStreams.clear();
    videoStreams.clear();
    files.clear();
}

BITMAPINFOHEADER* aviFile::getVideoFrame(unsigned video, unsigned frame, BITMAPINFOHEADER** out)
{
    BITMAPINFOHEADER* bitmap = nullptr;
    if (video < videoStreams.size() && frame <= 0x7FFFFFFFu)
        bitmap = aviStreamGetFrame(videoStreams[video].frames, static_cast<long>(frame));
    if (out)
        *out = bitmap;
    return bitmap;
}

BITMAPINFOHEADER* aviFile::getVideoFrameAtTime(unsigned video, unsigned milliseconds, BITMAPINFOHEADER** out)
{
    if (out)
        *out = nullptr;
    if (video >= videoStreams.size())
        return nullptr;
    long frame = aviStreamTimeToSample(videoStreams[video].stream, static_cast<long>(milliseconds));
    if (frame < 0 || frame >= videoStreams[video].totalFrames)
        return nullptr;
    return getVideoFrame(video, static_cast<unsigned>(frame), out);
}

unsigned char* aviFile::extractAudioStream(unsigned audio, unsigned long* bytes)
{
    if (audio >= audioStreams.size())
        return nullptr;
    PAVISTREAM stream = audioStreams[audio].stream;
    long samples = aviStreamLength(stream);
    long size = 0;
    if (samples <= 0 || aviStreamRead(stream, 0, samples, nullptr, 0, &size, nullptr) != AVIERR_OK ||
        size <= 0)
        return nullptr;
    auto* data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    if (!data)
        return nullptr;
    long got = 0;
    if (aviStreamRead(stream, 0, samples, data, size, &got, nullptr) != AVIERR_OK || got != size)
    {
        std::free(data);
        return nullptr;
    }
    if (bytes)
        *bytes = static_cast<unsigned long>(size);
    return data;
}

} // namespace MEDIA
} // namespace RIR
