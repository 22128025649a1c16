// Reads AVI files: the video streams' frames as uncompressed bitmaps by index or time, and the audio
// streams as PCM through a converting stream or as stored.
#pragma once

#include "engine/media/aviFiles.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MEDIA
{

// Video stream i is the i-th stream of type video in the file, audio stream i the i-th of type audio.
// The reading operations are virtual, so that players can be driven by readers of other sources.
// Getters with an index that is not below the stream count give 0 or null.
class aviFile
{
public:
    aviFile();
    virtual ~aviFile();
    aviFile(const aviFile&) = delete;
    aviFile& operator=(const aviFile&) = delete;

    // Finds the streams, opens a frame reader per video stream and a PCM stream per audio stream.
    // False when the file cannot be read, a video stream is not uncompressed or an audio stream cannot be
    // converted to PCM; everything opened is then released. Opening again without release keeps the
    // streams of the earlier file in front of the new ones.
    virtual bool openFromFile(const std::string& path);
    virtual void release();

    virtual unsigned getVideoStreamCount() const { return static_cast<unsigned>(videoStreams.size()); }
    virtual unsigned getAudioStreamCount() const { return static_cast<unsigned>(audioStreams.size()); }

    // The frame rectangle's size, the number of frames and the frame period (0 for a stream without
    // frames), all in whole numbers.
    virtual int getWidth(unsigned video) const;
    virtual int getHeight(unsigned video) const;
    virtual int getTotalFrames(unsigned video) const;
    virtual int getMillisecondsPerFrame(unsigned video) const;
    const PLATFORM::AVISTREAMINFO* getVideoStreamInfo(unsigned video) const;

    // The stream's bitmap format as stored (header, then any colour table).
    const PLATFORM::BITMAPINFOHEADER* getVideoFormat(unsigned video) const;
    // The 8- or 16-bit PCM format of the audio stream's converting stream.
    virtual const PLATFORM::WAVEFORMATEX* getAudioFormat(unsigned audio) const;
    virtual PLATFORM::PAVISTREAM getAudioDecompressStreams(unsigned audio) const;

    // The frame as a packed bitmap (header, colour table, pixels), also stored into *out when out is not
    // null; null when there is no such frame. It belongs to the frame reader and stays valid until its
    // next call.
    virtual PLATFORM::BITMAPINFOHEADER* getVideoFrame(unsigned video, unsigned frame,
                                                      PLATFORM::BITMAPINFOHEADER** out);
    // The frame shown at that time; null from the end of the stream on.
    PLATFORM::BITMAPINFOHEADER* getVideoFrameAtTime(unsigned video, unsigned milliseconds,
                                                    PLATFORM::BITMAPINFOHEADER** out);

    // The whole audio stream as stored, in a block from malloc that the caller frees; its size goes
    // into *bytes when bytes is not null. Null when the stream is empty or cannot be read.
    unsigned char* extractAudioStream(unsigned audio, unsigned long* bytes = nullptr);

private:
    struct videoStream
    {
        PLATFORM::PAVISTREAM stream = nullptr;
        PLATFORM::AVISTREAMINFO info;
        int width = 0;
        int height = 0;
        int totalFrames = 0;
        int millisecondsPerFrame = 0;
        PLATFORM::PGETFRAME frames = nullptr;
        // 8-byte aligned, so that the header can be read in place.
        std::vector<unsigned long long> format;
    };
    struct audioStream
    {
        PLATFORM::PAVISTREAM stream = nullptr;
        PLATFORM::PAVISTREAM pcm = nullptr;
        PLATFORM::WAVEFORMATEX pcmFormat;
    };

    bool readVideoStream(videoStream& video);
    bool makePcmStream(audioStream& audio);

    std::vector<PLATFORM::PAVIFILE> files;
    std::vector<videoStream> videoStreams;
    std::vector<audioStream> audioStreams;
};

} // namespace MEDIA
} // namespace RIR
