#include "common/frame/programFolder.h"

#include "engine/system/pathUtilities.h"

#include <mutex>

namespace
{

std::mutex folderLock;
std::string folderInstead;

} // namespace

void getProgramFolder(std::string& out)
{
    {
        std::lock_guard<std::mutex> hold(folderLock);
        out = folderInstead;
    }
    if (out.empty())
        RIR::SYSTEM::getApplicationPath(out);
}

void setProgramFolder(const std::string& folder)
{
    std::string set = RIR::SYSTEM::withForwardSlashes(folder);
    if (!set.empty() && set.back() != '/')
        set += '/';
    std::lock_guard<std::mutex> hold(folderLock);
    folderInstead = set;
}
