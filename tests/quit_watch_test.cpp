// The quit signals while the program waits on a message box that shows in a
// process of its own, as SDL's does: a logout or a shutdown must end both.

#include "platform/os/quit_watch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t s_flag = 0;

// As SDL's handler does: a flag that nobody reads while the box is up.
void raise_flag(int)
{
    s_flag = 1;
}

constexpr int failure_status = 3;

// The waiting program: sets up as the program does, starts the "box", tells
// the test its process id and waits for it to close.
[[noreturn]] void run_program(int report)
{
    std::signal(SIGTERM, raise_flag);
    std::signal(SIGINT, raise_flag);
    platform::QuitWatch const watch(failure_status);
    pid_t const box = fork();
    if (box == 0) {
        for (;;)
            pause();
    }
    (void)!write(report, &box, sizeof box);
    int status = 0;
    while (waitpid(box, &status, 0) == -1 && errno == EINTR) { }
    // Closing the box ends the program with its failure status.
    _exit(failure_status);
}

// Whether the process is gone (or a zombie nobody reaps, as in a container
// without an init that reaps), waiting up to about ten seconds.
bool ended(pid_t pid)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string const stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::size_t const name_end = stat.rfind(") ");
        if (stat.empty() || (name_end != std::string::npos && stat.compare(name_end + 2, 1, "Z") == 0))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The program's status once it has ended, waiting up to about ten seconds; -1 if it has not.
int status_of(pid_t pid)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

TEST(QuitWatch, AQuitSignalEndsTheProgramAndTheBoxItWaitsOn)
{
    for (int const quit : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(strsignal(quit));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t const program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            close(report[0]);
            run_program(report[1]);
        }
        close(report[1]);
        pid_t box = 0;
        ASSERT_EQ(read(report[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        close(report[0]);

        kill(program, quit);
        int const status = status_of(program);
        if (status == -1) {
            kill(box, SIGKILL);
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            FAIL() << "the signal did not end the program";
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), failure_status);
        EXPECT_TRUE(ended(box)) << "the box stayed";
        kill(box, SIGKILL);
    }
}

// Once the watch has ended, the signals are the program's own again.
TEST(QuitWatch, GivesTheSignalsBackWhenItEnds)
{
    struct sigaction before { };
    sigaction(SIGTERM, nullptr, &before);
    {
        platform::QuitWatch const watch(failure_status);
        struct sigaction during { };
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after { };
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}
