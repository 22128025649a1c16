// The compound file under a workbook, read whole into memory and written back the same (over
// libgsf). Only kits/xls includes this.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace EXCEL
{

// One entry of the file: a storage with its entries in the file's order, or a stream with its bytes.
struct compoundEntry
{
    std::string name;
    bool isStorage = false;
    std::vector<std::uint8_t> bytes;
    std::vector<compoundEntry> children;
    std::array<std::uint8_t, 16> classId{};
};

// The whole file, its root storage as root. False, root untouched, when the file cannot be opened, is no
// compound file, or one of its streams cannot be read whole.
bool readCompoundFile(const std::string& path, compoundEntry& root);

// The tree as the bytes of a compound file. False, bytes untouched, when the library refuses a name or a
// write.
bool writeCompoundFile(const compoundEntry& root, std::vector<std::uint8_t>& bytes);

} // namespace EXCEL
