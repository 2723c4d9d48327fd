#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::search {

// The search indexes kept in the cache folder: one folder per data folder and
// state of its page files, "search-" key "-" digest, where the key is a hash
// of the text folder's path and the digest a hash of the page manifest. An
// index is built in a folder of its own and renamed into place only when it
// is whole, so that neither a crash nor two programs building at once leave
// a broken index where another run would open it.
class IndexCache {
public:
    IndexCache(std::string cache_folder, std::string_view text_folder, std::string_view manifest);
    ~IndexCache();
    IndexCache(const IndexCache&) = delete;
    IndexCache& operator=(const IndexCache&) = delete;

    // Where the index of these page files is kept.
    const std::string& index_folder() const { return m_index_folder; }

    // A new empty folder to build in; nothing when the cache cannot be written.
    // The folder stays locked while this object lives or until publish(), so
    // that other runs can tell it from one whose builder is gone.
    std::optional<std::string> make_build_folder() const;
    // Moves a whole index from `build_folder` into place. False when another
    // program put one there first; the build folder is removed either way.
    bool publish(const std::string& build_folder) const;
    // Removes the index kept for these page files (one that would not open).
    void discard() const;
    // Removes the indexes of the data folder's earlier page files, and build
    // folders whose builder is gone (it ended, or was killed, while building).
    void remove_stale() const;

private:
    void unlock_build_folder() const;

    std::string m_cache_folder; // ends in a slash
    std::string m_prefix; // "search-" key "-"
    std::string m_index_folder;
    mutable int m_build_lock { -1 }; // the build folder's, held while building
};

// A 64-bit FNV-1a hash: the same on every run and every machine.
std::uint64_t stable_hash(std::string_view bytes);

// A folder of its own for an index made for this run only, under the
// system's temporary folder; nothing when that cannot be written either.
std::optional<std::string> make_private_build_folder();

// Writes, beside the files of the index just built in `folder`, a list of
// their names, sizes and checksums (a file of its own, which the search
// library never reads); false when it cannot be written.
bool seal_index(const std::string& folder);
// Whether `folder` holds the files its list names, each as it was sealed,
// and nothing else. Each is opened only if it is a regular file: the search
// library opens an index's files by name, and a FIFO in place of one would
// block it for good. The library itself checks little of what it reads, and
// damaged postings may answer nothing without an error: an index is opened
// only when it is whole.
bool index_is_whole(const std::string& folder);

}
