#include "platform/os/quit_watch.h"

#include "platform/log.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 2> watched_signals { SIGTERM, SIGINT };
constexpr char quit_byte = 'q';
constexpr char end_byte = 'e';

// The pipe of the living watch, for the signal handler, which can reach nothing else.
std::atomic<int> s_signal_pipe { -1 };

void on_quit_signal(int)
{
    int const saved = errno;
    char const byte = quit_byte;
    (void)!write(s_signal_pipe.load(), &byte, 1);
    errno = saved;
}

// The parent process of `pid` as /proc tells it, or -1.
pid_t parent_of(const std::filesystem::path& process)
{
    std::ifstream file(process / "stat");
    std::string const stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold anything, even ") ".
    std::size_t const name_end = stat.rfind(") ");
    if (name_end == std::string::npos || name_end + 4 >= stat.size())
        return -1;
    const char* const first = stat.data() + name_end + 4;
    pid_t parent = -1;
    std::from_chars(first, stat.data() + stat.size(), parent);
    return parent;
}

// Ends every process this one has started (they ignore what a message box's
// process ignores, so nothing softer than SIGKILL).
void end_child_processes()
{
    pid_t const self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string const name = entry.path().filename().string();
        pid_t pid = 0;
        auto const [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failure != std::errc() || end != name.data() + name.size() || pid == self)
            continue;
        if (parent_of(entry.path()) == self)
            kill(pid, SIGKILL);
    }
}

}

struct QuitWatch::PreviousHandlers {
    std::array<struct sigaction, watched_signals.size()> actions {};
    std::array<bool, watched_signals.size()> taken {};
};

QuitWatch::QuitWatch(int status)
    : m_status(status)
    , m_previous(std::make_unique<PreviousHandlers>())
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        log_warning(std::string("сигналы завершения не отслеживаются: ") + std::strerror(errno));
        return;
    }
    m_read_end = ends[0];
    m_write_end = ends[1];
    s_signal_pipe.store(m_write_end);
    m_thread = std::thread([this] { watch(); });

    struct sigaction action { };
    action.sa_handler = on_quit_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < watched_signals.size(); ++i) {
        struct sigaction& previous = m_previous->actions[i];
        if (sigaction(watched_signals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        m_previous->taken[i] = sigaction(watched_signals[i], &action, nullptr) == 0;
    }
}

QuitWatch::~QuitWatch()
{
    if (!m_thread.joinable())
        return;
    for (std::size_t i = 0; i < watched_signals.size(); ++i) {
        if (m_previous->taken[i])
            sigaction(watched_signals[i], &m_previous->actions[i], nullptr);
    }
    char const byte = end_byte;
    (void)!write(m_write_end, &byte, 1);
    m_thread.join();
    s_signal_pipe.store(-1);
    close(m_read_end);
    close(m_write_end);
}

void QuitWatch::watch() const
{
    for (;;) {
        char byte = 0;
        ssize_t const got = read(m_read_end, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == end_byte)
            return;
        end_child_processes();
        _exit(m_status);
    }
}

}
