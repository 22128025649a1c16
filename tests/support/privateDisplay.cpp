#include "tests/support/privateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace roveze_test
{

namespace
{

// The descriptor on which the server writes its display number once it takes connections.
const int readyDescriptor = 3;

// An X error of the grab fails it instead of ending the process.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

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
    // Read from the server itself: no process to start for each grab.
    Display* server = XOpenDisplay(display.c_str());
    if (!server)
        return false;
    XErrorHandler before = XSetErrorHandler(ignoreError);
    XImage* image = XGetImage(server, DefaultRootWindow(server), 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    XSetErrorHandler(before);
    const bool readable =
        image && image->bits_per_pixel == 32 && image->width == width && image->height == height;
    if (readable)
    {
        const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
        int shifts[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
            while (masks[c] && !((masks[c] >> shifts[c]) & 1ul))
                ++shifts[c];
        // The server's rows run from the top down, the artefact's from the bottom up.
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
        {
            const char* row = image->data + std::ptrdiff_t(y) * image->bytes_per_line;
            std::uint8_t* out = &rgba[std::size_t(height - 1 - y) * std::size_t(width) * 4];
            for (int x = 0; x < width; ++x, out += 4)
            {
                const auto* b = reinterpret_cast<const unsigned char*>(row + std::ptrdiff_t(x) * 4);
                using word = unsigned long;
                const word pixel = image->byte_order == MSBFirst
                                       ? (word(b[0]) << 24) | (word(b[1]) << 16) | (word(b[2]) << 8) | b[3]
                                       : (word(b[3]) << 24) | (word(b[2]) << 16) | (word(b[1]) << 8) | b[0];
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t((pixel & masks[c]) >> shifts[c]);
                out[3] = 255;
            }
        }
    }
    if (image)
        XDestroyImage(image);
    XCloseDisplay(server);
    return readable;
}

} // namespace roveze_test
