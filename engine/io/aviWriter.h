// Writes AVI files frame by frame from 24-bit bitmaps: the writer handle and its four operations.
#pragma once

#include "engine/media/aviFiles.h"
#include "platform/windowCapture.h"

#include <string>

namespace RIR
{
namespace IO
{

// One file being written. The audio stream is never made here.
struct aviWriterHandle
{
    PLATFORM::PAVIFILE file = nullptr;
    PLATFORM::WAVEFORMATEX audioFormat;
    long framePeriod = 0; // milliseconds
    PLATFORM::PAVISTREAM audio = nullptr;
    PLATFORM::PAVISTREAM video = nullptr;
    PLATFORM::PAVISTREAM compressed = nullptr;
    long framesWritten = 0;
    bool error = false;
};

// A new file that replaces any file at the path when it is closed; until then the old file stays. Null
// when it cannot be created or the period is below 1.
[[nodiscard]] aviWriterHandle* openAviWriter(const std::string& path, long framePeriodMs,
                                             const PLATFORM::WAVEFORMATEX* audio);
// Sets up the compression of the video stream from the bitmap's format: the options given (none: no
// compression) or, with showDialog, the system's chooser, which this system does not have (the same result
// as a cancelled chooser). 0 or an AVIERR_ code; a failure sets the handle's error flag.
[[nodiscard]] long chooseAviCompression(aviWriterHandle* handle, PLATFORM::HBITMAP bitmap,
                                        const PLATFORM::AVICOMPRESSOPTIONS* options, bool showDialog,
                                        PLATFORM::HWND parent);
// Appends the bitmap's pixels as the next key frame. 0 or an AVIERR_ code; a failure sets the error flag,
// after which every frame is refused with AVIERR_ERROR.
[[nodiscard]] long appendAviFrame(aviWriterHandle* handle, PLATFORM::HBITMAP bitmap);
// Writes the index, closes the file, puts it in place of the old one and frees the handle. 0 or an
// AVIERR_ code of the closing writes; on failure the old file stays.
[[nodiscard]] long closeAviWriter(aviWriterHandle* handle);
// Frees the handle without finishing: the new file is removed and the old one stays.
void abandonAviWriter(aviWriterHandle* handle);

} // namespace IO
} // namespace RIR
