#include "engine/gui/videobox.h"

#include "engine/media/aviFile.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/thread.h"
#include "engine/system/updateContext.h"
#include "engine/system/winBase.h"
#include "platform/kernelObjects.h"

#include <cstring>
#include <new>

namespace RIR
{
namespace GUI
{

namespace
{

const int AUDIO_BUFFER_COUNT = 8;
const long FALLBACK_SAMPLES = 4096;

RENDERING::audioRenderer* audioOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    return ctx ? ctx->audioRenderer : nullptr;
}

CORE::textureStorage* storageOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    return ctx ? ctx->textureStorage.get() : nullptr;
}

// Nearest-neighbour stretch of an uncompressed packed bitmap (1, 4, 8, 16, 24 or 32 bits, bottom-up or
// top-down) into a 24-bit picture of rows bottom-up, each rowBytes long. Other depths leave it as it is.
void stretchFrame(const PLATFORM::BITMAPINFOHEADER& src, unsigned char* dst, int dw, int dh, unsigned rowBytes)
{
    const int sw = src.biWidth, sh = src.biHeight < 0 ? -src.biHeight : src.biHeight, bits = src.biBitCount;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return;
    const unsigned char* palette = reinterpret_cast<const unsigned char*>(&src) + src.biSize;
    const unsigned entries = src.biClrUsed ? src.biClrUsed : (bits <= 8 ? 1u << bits : 0u);
    const unsigned char* pixels = palette + entries * 4;
    const std::size_t srcRow = (std::size_t(sw) * bits + 31) / 32 * 4;
    std::vector<int> column(static_cast<std::size_t>(dw));
    for (int x = 0; x < dw; x++)
        column[std::size_t(x)] = int(std::int64_t(x) * sw / dw);
    for (int y = 0; y < dh; y++)
    {
        const int sy = int(std::int64_t(y) * sh / dh);
        const unsigned char* row = pixels + srcRow * std::size_t(src.biHeight < 0 ? sh - 1 - sy : sy);
        unsigned char* out = dst + std::size_t(rowBytes) * std::size_t(y);
        for (int x = 0; x < dw; x++, out += 3)
        {
            const int sx = column[std::size_t(x)];
            if (bits >= 24)
            {
                std::memcpy(out, row + std::size_t(sx) * (bits / 8), 3);
                continue;
            }
            if (bits == 16)
            {
                const unsigned v = row[sx * 2] | unsigned(row[sx * 2 + 1]) << 8;
                out[0] = static_cast<unsigned char>((v & 31) * 255 / 31);
                out[1] = static_cast<unsigned char>((v >> 5 & 31) * 255 / 31);
                out[2] = static_cast<unsigned char>((v >> 10 & 31) * 255 / 31);
                continue;
            }
            const int perByte = 8 / bits;
            const unsigned byte = row[sx / perByte];
            const unsigned index = byte >> ((perByte - 1 - sx % perByte) * bits) & ((1u << bits) - 1);
            if (index < entries)
                std::memcpy(out, palette + index * 4, 3);
        }
    }
}

} // namespace

videobox::videobox(SYSTEM::winBase* window) : picturebox(window)
{
    widgetClass = WC_VIDEOBOX;
    margin = MATH::point4<float>(0, 0, 0, 0);
    minSize = MATH::point3<float>(2, 2, minSize.z);
}

videobox::~videobox()
{
    release();
}

MEDIA::aviFile* videobox::makeReader()
{
    return new MEDIA::aviFile;
}

bool videobox::config()
{
    picturebox::config();
    onEnabledChange();
    return true;
}

bool videobox::openAttrib(IO::XML::xmlElement& element)
{
    return widget::openAttrib(element);
}

bool videobox::saveAttrib(IO::XML::xmlElement* element) const
{
    return widget::saveAttrib(element);
}

// Life of a file ------------------------------------------------------------------------------------

void videobox::init()
{
    workerHeld = true;
    workerEnding = false;
    audioWorker = std::make_unique<SYSTEM::thread>(SYSTEM::makeSharedDelegate<&videobox::decodeAudio>(this), true);
    audioWorker->setPriority(SYSTEM::thread::PRIORITY_NORMAL);
    audioBuffers.clear();
    audioSource = 0;
    avi.reset(makeReader());
    playState = PS_IDLE;
    if (RENDERING::audioRenderer* audio = audioOf(window))
    {
        audio->genSources(1, &audioSource);
        audioBuffers.assign(AUDIO_BUFFER_COUNT, 0u);
        audio->genBuffers(AUDIO_BUFFER_COUNT, audioBuffers.data());
    }
}

void videobox::release()
{
    holdWorker();
    RENDERING::audioRenderer* audio = audioOf(window);
    // The worker ends before the source, the buffers and the reader it uses go.
    endWorker();
    if (audio && audioSource != 0)
    {
        audio->sourceStop(audioSource);
        audio->deleteSources(1, &audioSource);
    }
    audioSource = 0;
    if (audio && !audioBuffers.empty())
        audio->deleteBuffers(int(audioBuffers.size()), audioBuffers.data());
    audioBuffers.clear();
    avi.reset();
}

bool videobox::openFromFile(const std::string& fileName, const std::string& textureName, unsigned width,
                            unsigned height)
{
    release();
    init();
    CORE::textureStorage* textures = storageOf(window);
    if (!avi || !avi->openFromFile(fileName) || !textures || textureName.empty())
    {
        release();
        return false;
    }
    if (!textures->isValid(textureName) &&
        !textures->loadEmptyTexture(width, height, 24, textureName, TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR, 1.0f,
                                    CORE::textureServer::SRS_MANUAL))
    {
        release();
        return false;
    }
    showTexture(textureName);
    openFileName = fileName;
    return true;
}

// Playback ------------------------------------------------------------------------------------------

bool videobox::play()
{
    resumeWorker();
    if (playState == PS_IDLE)
        playState = PS_PLAY_REQUESTED;
    else
    {
        playState = PS_PLAYING;
        if (RENDERING::audioRenderer* audio = audioOf(window))
            if (audioSource != 0)
                audio->sourcePlay(audioSource);
    }
    return true;
}

bool videobox::pause()
{
    if (!audioWorker)
        return false;
    if (RENDERING::audioRenderer* audio = audioOf(window))
        if (audioSource != 0)
            audio->sourcePause(audioSource);
    holdWorker();
    playState = PS_PAUSED;
    return true;
}

bool videobox::stop()
{
    TEXTURE::texture* t = texture.getTexture();
    if (!openFileName.empty() && t)
    {
        const std::string file = openFileName, name = texture.getResourceId();
        openFromFile(file, name, unsigned(t->getWidth()), unsigned(t->getHeight()));
    }
    else
    {
        release();
        init();
    }
    playState = PS_STOPPED;
    return true;
}

void videobox::updateWidget(RENDERING::renderingContext*, SYSTEM::updateContext* update)
{
    refreshWindow();
    if (playState == PS_PLAY_REQUESTED)
    {
        currentFrame = 0;
        elapsedMs = 0;
        decodeFrame(0);
        resumeWorker();
        if (RENDERING::audioRenderer* audio = audioOf(window))
            if (audioSource != 0)
                audio->sourcePlay(audioSource);
        playState = PS_PLAYING;
    }
    else if (playState == PS_PLAYING && avi)
    {
        previousFrame = currentFrame;
        elapsedMs += update ? int(update->updateElapsedTime.cV()) : 0;
        const int period = avi->getMillisecondsPerFrame(0);
        currentFrame = period > 0 ? elapsedMs / period : 0;
        if (currentFrame >= avi->getTotalFrames(0))
        {
            currentFrame = 0;
            elapsedMs = 0;
            previousFrame = -1;
            stop();
            if (loop)
                play();
        }
        if (currentFrame != previousFrame)
            decodeFrame(currentFrame);
    }
    else if (playState == PS_STOPPED)
    {
        playState = PS_IDLE;
        if (TEXTURE::texture* t = texture.getTexture())
            if (unsigned char* pixels = t->getMemStart())
            {
                std::memset(pixels, 0, std::size_t(t->getRowBytes()) * std::size_t(t->getHeight()));
                frameReady = true;
            }
        currentFrame = previousFrame = -1;
        elapsedMs = 0;
    }
}

void videobox::decodeFrame(int n)
{
    TEXTURE::texture* t = texture.getTexture();
    const PLATFORM::BITMAPINFOHEADER* frame = avi && n >= 0 ? avi->getVideoFrame(0, unsigned(n), nullptr) : nullptr;
    unsigned char* pixels = t && t->getColorBits() == 24 ? t->getMemStart() : nullptr;
    if (!frame || !pixels)
        return;
    stretchFrame(*frame, pixels, t->getWidth(), t->getHeight(), t->getRowBytes());
    frameReady = true;
}

void videobox::render(RENDERING::renderingContext* ctx)
{
    if (frameReady)
        if (TEXTURE::texture* t = texture.getTexture())
        {
            frameReady = false;
            t->updateTexture();
        }
    picturebox::render(ctx);
}

// The audio worker ----------------------------------------------------------------------------------

bool videobox::isAudioHeld() const
{
    return workerHeld;
}

void videobox::holdWorker()
{
    workerHeld = true;
}

void videobox::resumeWorker()
{
    if (!audioWorker)
        return;
    workerHeld = false;
    if (audioWorker->isSuspend())
        audioWorker->resume();
}

void videobox::endWorker()
{
    if (!audioWorker)
        return;
    workerEnding = true;
    // A worker never started ends with its thread object; a started one is waited for.
    if (!audioWorker->isSuspend())
        PLATFORM::waitForSingleObject(audioWorker->getHandleThread(), PLATFORM::INFINITE);
    audioWorker.reset();
}

bool videobox::workerGoesOn()
{
    while (workerHeld && !workerEnding)
        SYSTEM::thread::sleep(5);
    return !workerEnding;
}

bool videobox::readAudioData(PLATFORM::PAVISTREAM stream, std::vector<unsigned char>& data, long& position,
                             long& bytes)
{
    long size = 0, samples = 0;
    if (PLATFORM::aviStreamRead(stream, position, PLATFORM::AVISTREAMREAD_CONVENIENT, nullptr, 0, &size, &samples) !=
        PLATFORM::AVIERR_OK)
        return false;
    if ((size <= 0 || samples <= 0) &&
        PLATFORM::aviStreamRead(stream, position, FALLBACK_SAMPLES, nullptr, 0, &size, &samples) != PLATFORM::AVIERR_OK)
        return false;
    if (size <= 0 || samples <= 0)
        return false;
    try
    {
        data.resize(std::size_t(size));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    long read = 0, readSamples = 0;
    if (PLATFORM::aviStreamRead(stream, position, samples, data.data(), size, &read, &readSamples) != PLATFORM::AVIERR_OK)
        return false;
    position += readSamples;
    bytes = read;
    return true;
}

void videobox::decodeAudio()
{
    RENDERING::audioRenderer* audio = audioOf(window);
    PLATFORM::PAVISTREAM stream =
        avi && avi->getAudioStreamCount() > 0 ? avi->getAudioDecompressStreams(0) : nullptr;
    const PLATFORM::WAVEFORMATEX* format = stream ? avi->getAudioFormat(0) : nullptr;
    if (!stream || !format || !audio || audioBuffers.size() != AUDIO_BUFFER_COUNT)
        return;
    const auto layout = static_cast<RENDERING::audioRenderer::BUFFER_FORMAT>((format->nChannels > 1 ? 2 : 0) +
                                                                              (format->wBitsPerSample > 8 ? 1 : 0));
    const int rate = int(format->nSamplesPerSec);
    long position = PLATFORM::aviStreamStart(stream);
    const long last = position + PLATFORM::aviStreamLength(stream) - 1;
    std::vector<unsigned char> data;
    long bytes = 0;
    bool ended = false;
    // A chunk that cannot be read ends the stream here (the previous chunk is queued once more).
    auto refill = [&](unsigned id) {
        const bool read = readAudioData(stream, data, position, bytes);
        audio->bufferData(id, layout, data.data(), int(bytes), rate);
        ended = !read || position >= last;
    };
    for (unsigned id : audioBuffers)
        if (workerGoesOn())
            refill(id);
    audio->sourceQueueBuffers(audioSource, AUDIO_BUFFER_COUNT, audioBuffers.data());
    audio->sourcePlay(audioSource);
    int queued = AUDIO_BUFFER_COUNT;
    while (workerGoesOn())
    {
        const int processed = audio->getBuffersProcessed(audioSource);
        if (processed < 1)
        {
            SYSTEM::thread::sleep(10);
            continue;
        }
        for (int i = 0; i < processed && queued > 0; i++)
        {
            unsigned id = 0;
            audio->sourceUnqueueBuffers(audioSource, 1, &id);
            if (!ended)
            {
                refill(id);
                audio->sourceQueueBuffers(audioSource, 1, &id);
            }
            else if (--queued == 0)
                audio->sourceStop(audioSource);
        }
        if (queued == 0)
            break;
    }
    // Played out: stays until it is ended.
    while (workerGoesOn())
        SYSTEM::thread::sleep(10);
}

} // namespace GUI
} // namespace RIR
