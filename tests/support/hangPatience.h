// How long a test waits for the program's work before it calls the work hung.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace roveze_test
{

// ctest ends a test at its bound against a hang, which the test gets as ROVEZE_TEST_TIMEOUT
// (cmake/Tests.cmake; 300 s when run by hand). A wait gives up a minute before it, so that the test still
// says what it waited for: on a loaded machine, and under ThreadSanitizer, a job may take most of that time.
inline std::chrono::seconds hangPatience()
{
    const char* bound = std::getenv("ROVEZE_TEST_TIMEOUT");
    long seconds = bound ? std::strtol(bound, nullptr, 10) : 0;
    if (seconds <= 0)
        seconds = 300;
    return std::chrono::seconds(std::max(seconds - 60, seconds / 2));
}

} // namespace roveze_test
