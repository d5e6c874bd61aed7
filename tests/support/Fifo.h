// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// A named pipe nobody writes to, for checking that a reader never waits on one.
class Fifo {
public:
    explicit Fifo(std::string path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::string& Path() const { return mPath; }

    // Runs f on a thread and waits for it at most seconds. A run still waiting then (blocked in
    // opening or reading the pipe) is released by a writer that opens and closes the pipe, so a
    // fault fails the test instead of hanging it. True when f ended by itself in time.
    bool EndsWithoutAWriter(const std::function<void()>& f, int seconds = 10) const;

private:
    std::string mPath;
};
