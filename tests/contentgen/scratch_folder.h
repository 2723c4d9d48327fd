#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace contentgen_test {

// A fresh folder under the system's temporary folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        auto const* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "velmora-contentgen-" + std::to_string(static_cast<long>(getpid())) + "-"
            + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void write(const std::string& relative, std::string_view contents) const
    {
        auto const file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << contents;
    }

    void remove(const std::string& relative) const { std::filesystem::remove(m_path / relative); }

private:
    std::filesystem::path m_path;
};

}
