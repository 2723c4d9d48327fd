# Writes OUTPUT, the header that holds the stamp of the interface the program
# shares with its loadable modules: a digest of the program's version, the
# compiler, and the platform headers named in HEADERS ("|" between them, each
# relative to SOURCE_DIR), whose types cross between the two. The header is
# rewritten only when the stamp changes.
string(REPLACE "|" ";" headers "${HEADERS}")
list(SORT headers)
set(interface "${VERSION}\n${COMPILER}\n")
foreach(header ${headers})
    file(READ "${SOURCE_DIR}/${header}" text)
    string(APPEND interface "${header}\n${text}\n")
endforeach()
string(SHA256 digest "${interface}")
string(SUBSTRING "${digest}" 0 16 stamp)
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#pragma once

// Made by the build (platform/os/module_stamp.cmake): the stamp of the
// interface between the program and its modules, a digest of the program's
// version, the compiler and the platform headers.

#include <cstdint>

namespace platform {

inline constexpr std::uint64_t ModuleInterfaceStamp = 0x${stamp}ull;

}
")
