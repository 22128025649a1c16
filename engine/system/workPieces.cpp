#include "engine/system/workPieces.h"

#include "engine/system/dependentTasks.h"
#include "engine/system/parallelTasks.h"

#include <algorithm>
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
    // Pieces wait for no other piece: the dependent-task runner shares them out as they come free.
    runDependentTasks(std::vector<std::vector<std::size_t>>(pieces), threads,
                      [&](std::size_t k) { work(k * pieceSize, std::min(count, (k + 1) * pieceSize)); });
}

} // namespace SYSTEM
} // namespace RIR
