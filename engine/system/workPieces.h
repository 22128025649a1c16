// A loop shared out between the calling thread and a few threads of its own, for work whose items
// are independent of each other (each item writes only its own results).
#pragma once

#include <cstddef>
#include <functional>

namespace RIR
{
namespace SYSTEM
{

constexpr unsigned MAX_THREADS = 8;

// Calls work(begin, end) for the consecutive pieces of 0..count-1, each at most pieceSize items
// long, and returns when every piece is done. The pieces are taken one at a time by the calling
// thread and by up to threads - 1 threads started for the loop (none for a single piece; when no
// thread can be started, the calling thread does every piece); in which order they run, and on
// which thread, is not defined. threads 0 takes the machine's cores, at most MAX_THREADS.
void forEachPiece(std::size_t count, std::size_t pieceSize, const std::function<void(std::size_t, std::size_t)>& work,
                  unsigned threads = 0);

} // namespace SYSTEM
} // namespace RIR
