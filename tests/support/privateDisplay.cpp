#include "tests/support/privateDisplay.h"

#include "platform/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace roveze_test
{

namespace
{

// The descriptor on which the server writes its display number once it takes connections.
const int readyDescriptor = 3;

} // namespace

privateDisplay::privateDisplay(int width_, int height_) : width(width_), height(height_)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string descriptor = std::to_string(readyDescriptor);
    // A white root: a program's window, black where nothing is drawn yet, is told from the screen behind it.
    std::vector<std::string> words = {"Xvfb", "-displayfd", descriptor,  "-screen", "0",
                                      screen, "-wr",        "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], readyDescriptor);
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned)
        server = pid;
    // The number and a line end once the server is ready; nothing but the end of the pipe when it ended.
    std::string number;
    char c = 0;
    ssize_t n = 0;
    while (spawned && ((n = read(ready[0], &c, 1)) == 1 || (n < 0 && errno == EINTR)))
    {
        if (n != 1)
            continue;
        if (c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (c == '\n' && !number.empty())
        display = ":" + number;
}

privateDisplay::~privateDisplay()
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    int status = 0;
    while (waitpid(server, &status, 0) < 0 && errno == EINTR)
    {
    }
}

bool privateDisplay::grab(std::vector<std::uint8_t>& rgba) const
{
    if (display.empty())
        return false;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string frame;
    int exitCode = -1;
    if (!RIR::PLATFORM::runAndCapture("ffmpeg",
                                      {"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "x11grab",
                                       "-draw_mouse", "0", "-video_size", size, "-i", display, "-frames:v",
                                       "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"},
                                      frame, exitCode) ||
        exitCode != 0)
        return false;
    const std::size_t row = std::size_t(width) * 4;
    if (frame.size() != row * std::size_t(height))
        return false;
    // The grab comes from the top down.
    rgba.resize(frame.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[std::size_t(height - 1 - y) * row], &frame[std::size_t(y) * row], row);
    return true;
}

} // namespace roveze_test
