#pragma once

// A file in memory with a path, for readers that take only a path: the
// input is written into it for every run, no disk involved.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz {

class MemoryFile {
public:
    MemoryFile()
        : m_fd(memfd_create("fuzz-input", 0))
    {
        if (m_fd < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }

    // The file now holds exactly `data`; returns its path.
    const std::string& hold(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(m_fd, 0) != 0)
            std::abort();
        for (std::size_t done = 0; done < size;) {
            ssize_t const wrote = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0)
                std::abort();
            done += static_cast<std::size_t>(wrote);
        }
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

}
