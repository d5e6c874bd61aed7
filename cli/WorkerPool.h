// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Work spread over worker processes, results taken in input order. Each worker is a fork of the
// calling process, so it has its own copy of the engine's one state and of every setting the
// caller installed before the call; item i goes to worker i mod jobs.
namespace WorkerPool {

// What one item gives back: any bytes (the caller encodes what it needs).
using Work = std::function<std::string(long item)>;
// Receives item 0, then 1, and so on, as soon as each is there.
using Deliver = std::function<void(long item, const std::string& result)>;

// Runs work(i) for i = 0..count-1 on jobs workers (1: in this process, without a fork) and hands
// the results to deliver in item order. False with a message when a worker could not be started
// or stopped before its last item; the items before that one have been delivered.
bool RunInOrder(long count, int jobs, const Work& work, const Deliver& deliver, std::string& error);

}  // namespace WorkerPool
