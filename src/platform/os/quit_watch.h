#pragma once

#include <memory>
#include <thread>

namespace platform {

// While one lives, a quit signal (SIGTERM; SIGINT unless it was ignored when
// the watch began) ends the program at once with `status`, and with it the
// processes the program has started. It is for the moments when the program
// waits on something that takes no heed of signals: a message box, which
// shows in a process of its own and would stay on the screen after the
// program. One watch at a time.
class QuitWatch {
public:
    explicit QuitWatch(int status);
    // The signals go back to the handlers they had before.
    ~QuitWatch();

    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;

private:
    struct PreviousHandlers;

    void watch() const;

    int m_status;
    int m_read_end { -1 };
    int m_write_end { -1 };
    std::unique_ptr<PreviousHandlers> m_previous;
    std::thread m_thread; // waits for a byte on the pipe: a signal's, or the end of the watch
};

}
