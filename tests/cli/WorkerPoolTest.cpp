// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "cli/WorkerPool.h"

namespace {

// Items that take longer the lower their number, so later ones are ready first.
std::string SlowFirst(long i) {
    ::usleep(static_cast<useconds_t>((40 - i % 40) * 200));
    return "item " + std::to_string(i) + std::string(static_cast<std::size_t>(i * 37), 'x');
}

TEST(WorkerPool, DeliversInItemOrderWhateverTheNumberOfWorkers) {
    for (const int jobs : {1, 2, 5, 16}) {
        std::vector<long> order;
        std::string error;
        bool same = true;
        const bool ran = WorkerPool::RunInOrder(
            60, jobs, SlowFirst,
            [&](long i, const std::string& result) {
                order.push_back(i);
                same = same && result == SlowFirst(i);
            },
            error);
        EXPECT_TRUE(ran) << error;
        ASSERT_EQ(order.size(), 60u) << jobs;
        for (long i = 0; i < 60; ++i)
            EXPECT_EQ(order[static_cast<std::size_t>(i)], i) << jobs;
        EXPECT_TRUE(same) << jobs;
    }
}

// A worker that dies takes its items with it: those before the first lost one are delivered,
// and the run says where it stopped.
TEST(WorkerPool, AWorkerThatStopsEndsTheRunAtItsFirstLostItem) {
    std::vector<long> delivered;
    std::string error;
    const bool ran = WorkerPool::RunInOrder(
        10, 3,
        [](long i) -> std::string {
            if (i == 4) throw std::runtime_error("lost");
            return std::to_string(i);
        },
        [&](long i, const std::string&) { delivered.push_back(i); }, error);
    EXPECT_FALSE(ran);
    EXPECT_EQ(delivered, (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(error, "a worker stopped before item 5");
}

}  // namespace
