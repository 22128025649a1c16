#include "tests/support/tempFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace roveze_test
{

tempFolder::tempFolder()
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path candidate =
            fs::temp_directory_path() / ("roveze_test_" + std::to_string(stamp) + "_" +
                                         std::to_string(thread % 100000) + "_" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(candidate, ec))
        {
            root = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

tempFolder::~tempFolder()
{
    std::error_code ec;
    fs::remove_all(root, ec);
}

std::string tempFolder::file(const std::string& name) const
{
    return root + "/" + name;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace roveze_test
