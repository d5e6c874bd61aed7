// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/WorkerPool.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace WorkerPool {

namespace {

// Spreads items over forked processes and gathers the results through one pipe per worker. Each
// worker computes its share in ascending order and sends every result with its length in front.
// The parent reads the pipes in turn, which restores the item order without any sorting or
// numbering. A worker that is ahead blocks once its pipe is full, until the parent gets to it. On
// a failure the parent closes the pipes, ends the workers and waits for them.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A pipe hands over what it has, often less than asked, hence the loop. The end of the pipe counts
// as failure even after part of the bytes, which is how the parent notices that a worker is gone.
bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A result on the pipe: its length, then its bytes.
bool Send(int fd, const std::string& result) {
    const std::uint64_t size = result.size();
    return WriteAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
           WriteAll(fd, result.data(), result.size());
}

bool Receive(int fd, std::string& result) {
    std::uint64_t size = 0;
    // The length is in the machine's own byte order, as both ends run on the same machine. A
    // length of 0 is a valid empty result, distinct from a closed pipe.
    if (!ReadAll(fd, reinterpret_cast<char*>(&size), sizeof size)) return false;
    result.resize(size);
    return ReadAll(fd, result.data(), size);
}

// The worker's whole life: its items in order, then out without running the parent's exit
// handlers or flushing the parent's buffers a second time.
[[noreturn]] void RunWorker(long count, int jobs, int index, const Work& work, int fd) {
    int status = 0;
    try {
        for (long i = index; i < count; i += jobs)
            if (!Send(fd, work(i))) {
                status = 1;
                break;
            }
    } catch (...) {
        // An exception cannot cross to the parent; it sees the pipe end in place of the result.
        status = 1;
    }
    ::close(fd);
    ::_exit(status);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
};

void Stop(std::vector<Worker>& workers, bool kill) {
    for (Worker& w : workers) {
        // Closed before the wait: a worker blocked on a full pipe then fails in its write and
        // ends, instead of keeping waitpid waiting.
        if (w.fd >= 0) ::close(w.fd);
        if (w.pid > 0) {
            // The parameter hides the system function of the same name, hence the leading "::".
            if (kill) ::kill(w.pid, SIGTERM);
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    workers.clear();
}

}  // namespace

bool RunInOrder(long count, int jobs, const Work& work, const Deliver& deliver,
                std::string& error) {
    // Here an exception from work reaches the caller directly.
    if (jobs <= 1 || count <= 1) {
        for (long i = 0; i < count; ++i)
            deliver(i, work(i));
        return true;
    }
    // No worker is left without an item: 3 items on 8 jobs start 3 workers.
    const int n = static_cast<int>(std::min<long>(jobs, count));
    std::vector<Worker> workers;
    for (int k = 0; k < n; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            Stop(workers, true);
            return false;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The pipes of the workers started before belong to the parent.
            for (const Worker& w : workers)
                ::close(w.fd);
            // Passes n, not jobs, because the step must match the i % n of the reading loop. With
            // 5 items and n = 2, worker 0 does items 0, 2 and 4, and worker 1 does 1 and 3.
            RunWorker(count, n, k, work, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            Stop(workers, true);
            return false;
        }
        workers.push_back({pid, fds[0]});
    }
    std::string result;
    for (long i = 0; i < count; ++i) {
        if (!Receive(workers[static_cast<std::size_t>(i % n)].fd, result)) {
            error = "a worker stopped before item " + std::to_string(i + 1);
            Stop(workers, true);
            return false;
        }
        try {
            deliver(i, result);
        } catch (...) {
            // The workers are stopped and waited for before the exception travels on, so none
            // outlives the call.
            Stop(workers, true);
            throw;
        }
    }
    Stop(workers, false);
    return true;
}

}  // namespace WorkerPool
