// A loop shared out between the calling thread and threads of its own.
#include "engine/system/workPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using RIR::SYSTEM::forEachPiece;

TEST(workPieces, everyItemOnceInPiecesOfTheGivenSizeOnSeveralThreads)
{
    struct loop
    {
        std::size_t count, pieceSize;
        unsigned threads;
        std::size_t pieces; // expected
        bool callerOnly;    // every piece on the calling thread
    };
    const loop loops[] = {
        {0, 4, 4, 0, true},         {1, 4, 4, 1, true},          {10, 4, 1, 3, true},
        {10, 0, 1, 10, true},       {8000, 100, 4, 80, false},   {8001, 100, 0, 81, false},
    };
    for (const loop& l : loops)
    {
        std::vector<int> seen(l.count, 0);
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        std::set<std::thread::id> threads;
        forEachPiece(
            l.count, l.pieceSize,
            [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i)
                    ++seen[i];
                // Work long enough that the other threads take pieces too.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::lock_guard<std::mutex> guard(lock);
                ranges.emplace_back(begin, end);
                threads.insert(std::this_thread::get_id());
            },
            l.threads);
        const std::string what = std::to_string(l.count) + " items in pieces of " + std::to_string(l.pieceSize);
        for (std::size_t i = 0; i < l.count; ++i)
            EXPECT_EQ(seen[i], 1) << what << ", item " << i;
        EXPECT_EQ(ranges.size(), l.pieces) << what;
        for (const auto& r : ranges)
        {
            EXPECT_LT(r.first, r.second) << what;
            EXPECT_LE(r.second - r.first, std::max<std::size_t>(l.pieceSize, 1)) << what;
        }
        if (l.callerOnly)
        {
            EXPECT_TRUE(threads.empty() || (threads.size() == 1 && *threads.begin() == std::this_thread::get_id()))
                << what;
        }
        else if (std::thread::hardware_concurrency() > 1)
        {
            EXPECT_GT(threads.size(), 1u) << what << ": the pieces were shared out";
        }
    }
}
