// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <string>

namespace roveze_test
{

class tempFolder
{
public:
    tempFolder();
    ~tempFolder();
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;

    const std::string& path() const { return root; }
    // path() + "/" + name.
    std::string file(const std::string& name) const;

private:
    std::string root;
};

// Writes bytes to a file, replacing it; false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string readBytes(const std::string& path);

} // namespace roveze_test
