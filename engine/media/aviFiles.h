// AVI files: a portable RIFF reader and writer with the stream model of the Win32 AVI file
// functions. Video is read and written as uncompressed device-independent bitmaps; audio is read as
// stored and, through a converting stream, as 8- or 16-bit PCM (from PCM of any width, 32-bit float,
// A-law and mu-law). Every other codec is reported as missing (AVIERR_NOCOMPRESSOR).
//
// Files are outside input: every chunk size and count is checked against the file before use, and a
// damaged tail of the movie list only shortens the streams. Handles are boxes that each caller releases
// once; a stream keeps its file alive.
#pragma once

#include "platform/bitmapHeader.h"
#include "platform/winTypes.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace PLATFORM
{

constexpr std::uint32_t makeFourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

const std::uint32_t streamtypeVIDEO = makeFourCC('v', 'i', 'd', 's');
const std::uint32_t streamtypeAUDIO = makeFourCC('a', 'u', 'd', 's');
const std::uint32_t FOURCC_DIB = makeFourCC('D', 'I', 'B', ' ');

// Results: 0 or one of these codes.
enum : long
{
    AVIERR_OK = 0,
    AVIERR_UNSUPPORTED = 0x80044065L,
    AVIERR_BADFORMAT = 0x80044066L,
    AVIERR_MEMORY = 0x80044067L,
    AVIERR_BADFLAGS = 0x80044069L,
    AVIERR_BADPARAM = 0x8004406AL,
    AVIERR_BADSIZE = 0x8004406BL,
    AVIERR_BADHANDLE = 0x8004406CL,
    AVIERR_FILEREAD = 0x8004406DL,
    AVIERR_FILEWRITE = 0x8004406EL,
    AVIERR_FILEOPEN = 0x8004406FL,
    AVIERR_COMPRESSOR = 0x80044070L,
    AVIERR_NOCOMPRESSOR = 0x80044071L,
    AVIERR_READONLY = 0x80044072L,
    AVIERR_NODATA = 0x80044073L,
    AVIERR_BUFFERTOOSMALL = 0x80044074L,
    AVIERR_USERABORT = 0x800440C6L,
    AVIERR_ERROR = 0x800440C7L,
};

// Open modes.
enum : unsigned
{
    OF_READ = 0x0000,
    OF_WRITE = 0x0001,
    OF_CREATE = 0x1000,
};

// Sample flags of aviStreamWrite.
enum : std::uint32_t
{
    AVIIF_KEYFRAME = 0x00000010,
};

// A read of the number of samples that suits the stream (the rest of the chunk at that position).
const long AVISTREAMREAD_CONVENIENT = -1;

// Wave format tags.
enum : std::uint16_t
{
    WAVE_FORMAT_PCM = 1,
    WAVE_FORMAT_IEEE_FLOAT = 3,
    WAVE_FORMAT_ALAW = 6,
    WAVE_FORMAT_MULAW = 7,
};

#pragma pack(push, 1)
// The 18-byte wave format; cbSize extra bytes may follow it.
struct WAVEFORMATEX
{
    std::uint16_t wFormatTag = 0;
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint32_t nAvgBytesPerSec = 0;
    std::uint16_t nBlockAlign = 0;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "wave format layout");

// The 140-byte stream information record.
struct AVISTREAMINFO
{
    std::uint32_t fccType = 0;
    std::uint32_t fccHandler = 0;
    std::uint32_t dwFlags = 0;
    std::uint32_t dwCaps = 0;
    std::uint16_t wPriority = 0;
    std::uint16_t wLanguage = 0;
    std::uint32_t dwScale = 0;
    std::uint32_t dwRate = 0;
    std::uint32_t dwStart = 0;
    std::uint32_t dwLength = 0;
    std::uint32_t dwInitialFrames = 0;
    std::uint32_t dwSuggestedBufferSize = 0;
    std::uint32_t dwQuality = 0;
    std::uint32_t dwSampleSize = 0;
    RECT rcFrame;
    std::uint32_t dwEditCount = 0;
    std::uint32_t dwFormatChangeCount = 0;
    char szName[64] = {};
};
static_assert(sizeof(AVISTREAMINFO) == 140, "stream information layout");

// How a stream is compressed: the handler (0 or "DIB " for none) and, for audio, the wanted format.
struct AVICOMPRESSOPTIONS
{
    std::uint32_t fccType = 0;
    std::uint32_t fccHandler = 0;
    std::uint32_t dwKeyFrameEvery = 0;
    std::uint32_t dwQuality = 0;
    std::uint32_t dwBytesPerSecond = 0;
    std::uint32_t dwFlags = 0;
    void* lpFormat = nullptr;
    std::uint32_t cbFormat = 0;
    void* lpParms = nullptr;
    std::uint32_t cbParms = 0;
    std::uint32_t dwInterleaveEvery = 0;
};

struct aviFileTag;
struct aviStreamTag;
struct aviFrameTag;
typedef aviFileTag* PAVIFILE;
typedef aviStreamTag* PAVISTREAM;
typedef aviFrameTag* PGETFRAME;

// Kept for the call pattern of the library: counted, otherwise nothing to do.
void aviFileInit();
void aviFileExit();

// OF_READ opens an existing file; OF_WRITE | OF_CREATE creates one for writing that replaces any file at
// the path when it is finished.
long aviFileOpen(PAVIFILE* file, const std::string& path, unsigned mode);
// Frees the box; returns how many boxes of that file remain.
unsigned long aviFileRelease(PAVIFILE file);
// Writes the index and the final header of a file opened for writing and puts it in place of any file
// at the path; once only. AVIERR_FILEWRITE when a write failed or the file could not be put in place:
// the file at the path then keeps its old content. A written file that is released without this is
// removed, the file at the path untouched.
[[nodiscard]] long aviFileFinish(PAVIFILE file);
// The index-th stream of the type (0: any type); AVIERR_NODATA when there is none.
long aviFileGetStream(PAVIFILE file, PAVISTREAM* stream, std::uint32_t type, long index);
// A new stream of a file opened for writing; refused once samples have been written.
long aviFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO& info);

unsigned long aviStreamRelease(PAVISTREAM stream);
// Copies min(size, 140) bytes of the stream's information.
long aviStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, long size);
// First sample number and number of samples.
long aviStreamStart(PAVISTREAM stream);
long aviStreamLength(PAVISTREAM stream);
// Milliseconds at which the sample begins (rounded up), and the sample shown at a time (rounded down);
// -1 for a stream without a valid rate or a negative argument.
long aviStreamSampleToTime(PAVISTREAM stream, long sample);
long aviStreamTimeToSample(PAVISTREAM stream, long milliseconds);
// With format null: *size = the format's size. Otherwise copies at most *size bytes and sets *size to
// the number copied.
long aviStreamReadFormat(PAVISTREAM stream, long position, void* format, long* size);
long aviStreamSetFormat(PAVISTREAM stream, long position, const void* format, long size);
// Reads samples from start (AVISTREAMREAD_CONVENIENT: what suits the stream). With buffer null only the
// sizes are reported. As many whole samples as fit are read (AVIERR_BUFFERTOOSMALL when none fits);
// AVIERR_NODATA when start is outside the stream.
long aviStreamRead(PAVISTREAM stream, long start, long samples, void* buffer, long bufferSize, long* bytes,
                   long* samplesRead);
// Appends samples at the stream's end (start must equal its length).
long aviStreamWrite(PAVISTREAM stream, long start, long samples, const void* buffer, long bufferSize,
                    std::uint32_t flags, long* samplesWritten, long* bytesWritten);

// A frame reader for a video stream; wanted must be null (the stream's own uncompressed format) or equal
// to it. Null for compressed or unusable video formats.
PGETFRAME aviStreamGetFrameOpen(PAVISTREAM stream, const BITMAPINFOHEADER* wanted);
// The frame as a packed bitmap (header, colour table, pixels) owned by the reader and valid until its
// next call; an empty (dropped) frame repeats the frame before it. Null outside the stream or when the
// frame's data are short.
BITMAPINFOHEADER* aviStreamGetFrame(PGETFRAME frames, long position);
long aviStreamGetFrameClose(PGETFRAME frames);

// A stream that delivers source in the format of the options: for audio a PCM conversion (lpFormat a
// WAVEFORMATEX of tag 1 with 8 or 16 bits and the source's channels and rate); for video an uncompressed
// pass-through (handler 0 or "DIB "). Other wishes give AVIERR_NOCOMPRESSOR.
long aviMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options);

// Nothing here offers a compression chooser: false (no options chosen) after saying so on the debug trace.
bool aviSaveOptions(PAVISTREAM stream, AVICOMPRESSOPTIONS* options);

} // namespace PLATFORM
} // namespace RIR
