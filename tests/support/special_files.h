#pragma once

// Files that are not plain files, and files far larger than any the program
// reads, made by a test where the data should be.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace test {

// A FIFO at `path`, removed again when it goes. A reader that opens it and
// waits for a writer (as a plain open does) is set free after a few seconds
// by a writer that opens it and closes it at once, so that a test of such a
// reader fails instead of hanging; blocked() tells whether that was needed.
class Fifo {
public:
    explicit Fifo(std::string path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    // Ends the watch; true when a reader had to be set free.
    bool blocked();

private:
    void watch();

    std::string const m_path;
    std::mutex m_mutex;
    std::condition_variable m_stop_changed;
    bool m_stop { false };
    bool m_blocked { false };
    std::thread m_watch; // last: starts once the rest is ready
};

// A symbolic link at `path` to /dev/zero: a file whose bytes never end, and
// never hold a line end either.
void link_to_endless_file(const std::string& path);

// A file of `bytes` zero bytes at `path` that takes no room on the disk.
void make_sparse_file(const std::string& path, std::uint64_t bytes);

}
