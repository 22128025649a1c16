// A virtual X server of the test's own, for tests that start a program and grab the whole screen as a
// user sees it: no window of another test lies on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roveze_test
{

class privateDisplay
{
public:
    // Starts the server with one screen of width x height pixels at 24 bits and a white root window, and
    // waits until it takes connections (or has ended).
    privateDisplay(int width, int height);
    // Ends the server.
    ~privateDisplay();
    privateDisplay(const privateDisplay&) = delete;
    privateDisplay& operator=(const privateDisplay&) = delete;

    // The display name (":N"), empty when the server did not start.
    const std::string& name() const { return display; }
    // The whole screen as RGBA rows from the bottom up, as writePngArtefact takes them, without the
    // mouse pointer; false when it could not be grabbed.
    bool grab(std::vector<std::uint8_t>& rgba) const;

    const int width, height;

private:
    int server = -1;
    std::string display;
};

} // namespace roveze_test
