// Sets an environment variable for the lifetime of the object and puts the old state back afterwards.
#pragma once

#include <cstdlib>
#include <string>

namespace roveze_test
{

// Null value: the variable is removed.
class environmentSetting
{
public:
    environmentSetting(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            oldValue = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~environmentSetting()
    {
        if (hadValue)
            setenv(name, oldValue.c_str(), 1);
        else
            unsetenv(name);
    }
    environmentSetting(const environmentSetting&) = delete;
    environmentSetting& operator=(const environmentSetting&) = delete;

private:
    const char* name;
    bool hadValue = false;
    std::string oldValue;
};

} // namespace roveze_test
