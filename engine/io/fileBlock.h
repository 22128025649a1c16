// A whole file read into memory, released with its owner (internal to the file formats).
#pragma once

#include "engine/io/ioFile.h"

#include <cstddef>
#include <cstdlib>
#include <string>

namespace RIR
{
namespace IO
{
namespace detail
{

class fileBlock
{
public:
    fileBlock() = default;
    ~fileBlock() { std::free(block); }
    fileBlock(const fileBlock&) = delete;
    fileBlock& operator=(const fileBlock&) = delete;

    // False when the file cannot be opened or read.
    bool read(const std::string& path)
    {
        std::free(block);
        block = nullptr;
        length = 0;
        return ioFile::readFromFile(path, block, length, true);
    }
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(block); }
    const char* chars() const { return static_cast<const char*>(block); }
    std::size_t size() const { return length; }

private:
    void* block = nullptr;
    unsigned long length = 0;
};

} // namespace detail
} // namespace IO
} // namespace RIR
