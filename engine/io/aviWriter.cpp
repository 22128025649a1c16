#include "engine/io/aviWriter.h"

#include <cstring>

namespace RIR
{
namespace IO
{

using namespace PLATFORM;

namespace
{

// Makes the video stream for frames of the bitmap's size when the handle has none.
long ensureVideoStream(aviWriterHandle* handle, HBITMAP bitmap)
{
    if (handle->video)
        return AVIERR_OK;
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.fccHandler = 0;
    info.dwScale = static_cast<std::uint32_t>(handle->framePeriod);
    info.dwRate = 1000;
    info.dwSuggestedBufferSize = bitmap->header.biSizeImage;
    info.rcFrame = RECT{0, 0, bitmap->header.biWidth, bitmap->header.biHeight};
    return aviFileCreateStream(handle->file, &handle->video, info);
}

long setBitmapFormat(aviWriterHandle* handle, HBITMAP bitmap)
{
    // Header and colour table (none for 24 bits).
    long size = static_cast<long>(bitmap->header.biSize + bitmap->header.biClrUsed * 4);
    return aviStreamSetFormat(handle->compressed, 0, &bitmap->header, size);
}

long failed(aviWriterHandle* handle, long result)
{
    handle->error = true;
    return result;
}

} // namespace

aviWriterHandle* openAviWriter(const std::string& path, long framePeriodMs, const WAVEFORMATEX* audio)
{
    if (framePeriodMs < 1)
        return nullptr;
    aviFileInit();
    PAVIFILE file = nullptr;
    if (aviFileOpen(&file, path, OF_WRITE | OF_CREATE) != AVIERR_OK)
    {
        aviFileExit();
        return nullptr;
    }
    auto* handle = new aviWriterHandle;
    handle->file = file;
    if (audio)
        handle->audioFormat = *audio;
    handle->framePeriod = framePeriodMs;
    return handle;
}

long chooseAviCompression(aviWriterHandle* handle, HBITMAP bitmap, const AVICOMPRESSOPTIONS* options,
                          bool showDialog, HWND)
{
    if (!handle)
        return AVIERR_BADHANDLE;
    if (handle->error)
        return AVIERR_ERROR;
    if (handle->compressed)
        return AVIERR_COMPRESSOR;
    if (!isDIBSection(bitmap))
        return failed(handle, AVIERR_BADPARAM);
    long result = ensureVideoStream(handle, bitmap);
    if (result != AVIERR_OK)
        return failed(handle, result);
    AVICOMPRESSOPTIONS chosen;
    if (options)
        chosen = *options;
    if (showDialog && !aviSaveOptions(handle->video, &chosen))
        return failed(handle, AVIERR_USERABORT);
    result = aviMakeCompressedStream(&handle->compressed, handle->video, &chosen);
    if (result != AVIERR_OK)
        return failed(handle, result);
    result = setBitmapFormat(handle, bitmap);
    return result == AVIERR_OK ? AVIERR_OK : failed(handle, result);
}

long appendAviFrame(aviWriterHandle* handle, HBITMAP bitmap)
{
    if (!handle)
        return AVIERR_BADHANDLE;
    if (!isDIBSection(bitmap))
        return AVIERR_BADPARAM;
    if (handle->error)
        return AVIERR_ERROR;
    long result = ensureVideoStream(handle, bitmap);
    if (result != AVIERR_OK)
        return failed(handle, result);
    if (!handle->compressed)
    {
        AVICOMPRESSOPTIONS uncompressed;
        uncompressed.fccType = streamtypeVIDEO;
        uncompressed.fccHandler = FOURCC_DIB;
        result = aviMakeCompressedStream(&handle->compressed, handle->video, &uncompressed);
        if (result == AVIERR_OK)
            result = setBitmapFormat(handle, bitmap);
        if (result != AVIERR_OK)
            return failed(handle, result);
    }
    result = aviStreamWrite(handle->compressed, handle->framesWritten, 1, bitmap->bits.data(),
                            static_cast<long>(bitmap->header.biSizeImage), AVIIF_KEYFRAME, nullptr, nullptr);
    if (result != AVIERR_OK)
        return failed(handle, result);
    ++handle->framesWritten;
    return AVIERR_OK;
}

namespace
{

// Frees the handle; with finish the file is completed and put in place first.
long releaseAviWriter(aviWriterHandle* handle, bool finish)
{
    if (!handle)
        return AVIERR_BADHANDLE;
    aviStreamRelease(handle->audio);
    aviStreamRelease(handle->compressed);
    aviStreamRelease(handle->video);
    const long result = finish ? aviFileFinish(handle->file) : AVIERR_OK;
    aviFileRelease(handle->file);
    aviFileExit();
    delete handle;
    return result;
}

} // namespace

long closeAviWriter(aviWriterHandle* handle)
{
    return releaseAviWriter(handle, true);
}

void abandonAviWriter(aviWriterHandle* handle)
{
    releaseAviWriter(handle, false);
}

} // namespace IO
} // namespace RIR
