#include "engine/system/workPieces.h"

#include "engine/system/parallelTasks.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

void forEachPiece(std::size_t count, std::size_t pieceSize, const std::function<void(std::size_t, std::size_t)>& work,
                  unsigned threads)
{
    if (count == 0)
        return;
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    const std::size_t pieces = (count + pieceSize - 1) / pieceSize;
    if (threads == 0)
        threads = taskThreads(MAX_THREADS);
    const std::size_t helpers = std::min<std::size_t>(threads, pieces) - 1;
    std::atomic<std::size_t> next(0);
    const auto takePieces = [&] {
        for (std::size_t k = next++; k < pieces; k = next++)
            work(k * pieceSize, std::min(count, (k + 1) * pieceSize));
    };
    // A helper that cannot be started runs deferred, at its get, and then finds every piece taken.
    std::vector<std::future<void>> started;
    started.reserve(helpers);
    for (std::size_t h = 0; h < helpers; ++h)
        started.push_back(std::async(std::launch::async | std::launch::deferred, takePieces));
    takePieces();
    for (std::future<void>& f : started)
        f.get();
}

} // namespace SYSTEM
} // namespace RIR
