// Plays an AVI file in the GUI: the video stream is decoded on the main thread, at most one frame per
// GUI update as time goes on, stretched into a named 24-bit texture and drawn as one textured quad over
// the whole widget; the audio stream is fed by a worker thread into a source of the window's audio
// renderer through 8 rotating buffers. play, pause and stop drive it; it loops by default.
// The quad is the picture box's, showing the whole frame texture.
#pragma once

#include "engine/gui/picturebox.h"
#include "engine/media/aviFiles.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace MEDIA
{
class aviFile;
}
namespace SYSTEM
{
class thread;
}

namespace GUI
{

class videobox : public picturebox
{
public:
    enum PLAY_STATE : int
    {
        PS_IDLE = 0,
        PS_PLAY_REQUESTED = 1,
        PS_PLAYING = 2,
        PS_PAUSED = 3,
        PS_STOPPED = 4,
    };

    // Class 19, no margins, at least 2 x 2.
    explicit videobox(SYSTEM::winBase* window);
    // Ends the worker and releases the reader; the quad goes to the discard lists.
    ~videobox() override;

    // Releases what was open, then opens the file's first video and audio stream. The frame texture is
    // the entry textureName of the window's texture storage, made width x height x 24 bits when there is
    // none (an existing one keeps its size). False when the file cannot be read or the texture made;
    // everything is then released.
    bool openFromFile(const std::string& fileName, const std::string& textureName, unsigned width, unsigned height);
    // From idle the next update starts at frame 0; from paused or stopped it goes on playing. Always true.
    bool play();
    // False when no file is open.
    bool pause();
    // Opens the same file again (rewinding video and audio); the next update shows black. Always true.
    bool stop();
    void setLoop(bool on) { loop = on; }
    bool isLoop() const { return loop; }
    bool isPlay() const { return playState == PS_PLAY_REQUESTED || playState == PS_PLAYING; }
    bool isPause() const { return playState == PS_PAUSED; }
    bool isStop() const { return playState == PS_IDLE || playState == PS_STOPPED; }
    const std::string& getOpenFileName() const { return openFileName; }
    int getPlayState() const { return playState; }
    int getCurrentFrame() const { return currentFrame; }
    int getElapsedMs() const { return elapsedMs; }
    // Whether a worker exists (a file is open) and whether it is held now.
    bool hasAudioWorker() const { return audioWorker != nullptr; }
    bool isAudioHeld() const;
    unsigned getAudioSource() const { return audioSource; }

    // The four state colours again, each followed by the enabled hook.
    bool config() override;
    // Keeps the window redrawing; advances the playback by the update's elapsed time.
    void updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update) override;
    // Uploads a decoded frame, then draws the quad with the frame texture.
    void render(RENDERING::renderingContext* ctx) override;
    // Only the common attributes.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;

protected:
    const std::type_info& holdingClass() const override { return typeid(videobox); }
    // The reader of the next file.
    virtual MEDIA::aviFile* makeReader();

private:
    void init();
    void release();
    // Body of the worker: fills and refills the audio buffers until it is ended.
    void decodeAudio();
    bool readAudioData(PLATFORM::PAVISTREAM stream, std::vector<unsigned char>& data, long& position, long& bytes);
    // Frame n stretched into the frame texture's pixels.
    void decodeFrame(int n);
    void holdWorker();
    void resumeWorker();
    void endWorker();
    // Sleeps while held; false once the worker is to end.
    bool workerGoesOn();

    std::unique_ptr<SYSTEM::thread> audioWorker;
    std::unique_ptr<MEDIA::aviFile> avi;
    bool frameReady = false;
    int currentFrame = -1;
    int previousFrame = -1;
    int elapsedMs = 0;
    int playState = PS_IDLE;
    bool loop = true;
    unsigned audioSource = 0;
    std::vector<unsigned> audioBuffers;
    std::string openFileName;
    // Shared with the worker.
    std::atomic<bool> workerHeld{true};
    std::atomic<bool> workerEnding{false};
};

} // namespace GUI
} // namespace RIR
