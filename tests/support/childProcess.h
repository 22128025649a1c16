// Runs this test program again as a child process that plays one role instead of running the tests.
#pragma once

#include <string>

namespace roveze_test
{

// Registers a role (a static object in a test file). In a child started for that role the function
// runs before any test and its result becomes the child's exit code.
class childRole
{
public:
    childRole(const char* name, int (*play)(const std::string& argument));
};

// Starts this program as a child playing role with the argument; its process id, or -1.
int startChild(const std::string& role, const std::string& argument);
// Waits for the child; its exit code, or -1 when it did not exit normally.
int waitChild(int pid);
// startChild, then waitChild.
int runChild(const std::string& role, const std::string& argument);

} // namespace roveze_test
