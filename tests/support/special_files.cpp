#include "support/special_files.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

// Long enough for any reader that does not wait to be done.
constexpr auto patience = std::chrono::seconds(5);

std::string made_fifo(std::string path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + path);
    return path;
}

}

Fifo::Fifo(std::string path)
    : m_path(made_fifo(std::move(path)))
    , m_watch([this] { watch(); })
{
}

Fifo::~Fifo()
{
    (void)blocked();
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

bool Fifo::blocked()
{
    {
        std::lock_guard const lock(m_mutex);
        m_stop = true;
    }
    m_stop_changed.notify_all();
    if (m_watch.joinable())
        m_watch.join();
    return m_blocked;
}

void Fifo::watch()
{
    std::unique_lock lock(m_mutex);
    if (m_stop_changed.wait_for(lock, patience, [&] { return m_stop; }))
        return;
    // Someone is still at it: a writer that comes and goes lets a waiting
    // reader's open return, and its reads find the end at once.
    while (!m_stop) {
        int const writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
            m_blocked = true;
        }
        m_stop_changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return m_stop; });
    }
}

void link_to_endless_file(const std::string& path)
{
    std::filesystem::create_symlink("/dev/zero", path);
}

void make_sparse_file(const std::string& path, std::uint64_t bytes)
{
    int const file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0 || ::ftruncate(file, static_cast<off_t>(bytes)) != 0)
        throw std::runtime_error("cannot make the file " + path);
    ::close(file);
}

}
