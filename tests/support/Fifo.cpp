// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

// Keeps a named pipe on disk for the object's lifetime and checks that a function ends although
// nobody writes to it. The function runs on a detached thread; when time runs out, the write end
// is opened briefly until that thread finishes.
Fifo::Fifo(std::string path) : mPath(std::move(path)) {
    if (::mkfifo(mPath.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + mPath);
}

Fifo::~Fifo() {
    ::unlink(mPath.c_str());
}

bool Fifo::EndsWithoutAWriter(const std::function<void()>& f, int seconds) const {
    // Shared with the thread, which may still be inside set_value when this method returns.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([f, done] {
        f();
        done->set_value();
    }).detach();
    if (ended.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) return true;
    // Let the blocked reader through: open for writing (it has a reader now), then close.
    for (int i = 0;
         i < 100 && ended.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
         ++i) {
        // Without a reader, O_NONBLOCK makes this open fail at once instead of blocking, and the
        // loop tries again within 50 ms.
        const int fd = ::open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        ended.wait_for(std::chrono::milliseconds(50));
    }
    // Returning before f ends would let it outlive objects it captured by reference.
    ended.wait();
    return false;
}
