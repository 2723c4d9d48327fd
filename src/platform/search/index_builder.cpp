#include "platform/search/index_builder.h"

#include "content/link_markup.h"
#include "content/page_files.h"
#include "platform/encoding/text_file.h"
#include "platform/search/page_record.h"
#include "platform/search/page_words.h"
#include "platform/search/spelling_words.h"

#include <algorithm>
#include <unordered_map>

namespace platform::search {

namespace {

// Pages added between commits: the library holds what is added in memory
// until it is committed, and works fastest on small batches.
constexpr std::size_t PagesPerCommit = 200;

// Looks strings up by their views.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};
template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

// A stem of the pack, once for all the words it stems.
struct Stem {
    std::string term; // with its prefix
    // Scratch of the page being added: the last page the stem was seen on and its number there.
    std::size_t page { 0 };
    std::uint32_t number { 0 };
};

// A word of the pack: its stem, and how often the pack uses it.
struct Word {
    Stem* stem { nullptr };
    Xapian::termcount uses { 0 };
};

// The words met so far and their stems: a pack uses a few thousand words
// many times over, and stemming each once saves most of the stemmer's work.
class Vocabulary {
public:
    Word& word(std::string_view folded)
    {
        auto found = m_words.find(folded);
        if (found != m_words.end())
            return found->second;
        std::string key(folded);
        std::string term = std::string(StemPrefix) + m_stemmer(key);
        auto stem = m_stems.find(term);
        if (stem == m_stems.end())
            stem = m_stems.emplace(term, Stem { term }).first;
        return m_words.emplace(std::move(key), Word { &stem->second }).first->second;
    }

    const StringMap<Word>& words() const { return m_words; }

private:
    Xapian::Stem m_stemmer { "russian" };
    StringMap<Word> m_words;
    StringMap<Stem> m_stems;
};

// The line as the page shows it: each link's markup replaced by its caption.
void shown_text(std::string_view line, std::string& shown)
{
    shown.clear();
    content::scan_link_markup(
        line, [&](std::string_view text) { shown.append(text); },
        [&](std::size_t, const content::MarkupRead& markup) { shown.append(markup.caption); });
}

class PageIndexer {
public:
    explicit PageIndexer(Xapian::WritableDatabase& database)
        : m_database(database)
    {
    }

    void add_page(const PageFile& file)
    {
        ++m_page;
        Xapian::Document document;
        document.add_boolean_term(page_term(file.page.chapter, file.page.topic));
        std::optional<std::vector<std::string>> lines;
        if (file.path)
            lines = TextFile::read_head(*file.path, content::MaxPageLines, content::MaxPageLineBytes);
        if (!lines)
            lines.emplace();
        PageRecord record { file.page.chapter, file.page.topic, {}, {}, {}, {} };
        m_word_stems.clear();
        m_page_stems.clear();
        std::string shown;
        for (std::string& line : *lines) {
            shown_text(line, shown);
            record.first_word.push_back(static_cast<std::uint32_t>(m_word_stems.size()));
            for_each_word(shown, [&](WordSpan, std::string_view word) {
                Stem* stem = nullptr;
                if (word.size() <= MaxWordBytes) {
                    Word& known = m_vocabulary.word(word);
                    known.uses += 1;
                    stem = known.stem;
                    // Words are numbered from 1 in the index.
                    document.add_posting(stem->term, static_cast<Xapian::termpos>(m_word_stems.size() + 1));
                    if (stem->page != m_page) {
                        stem->page = m_page;
                        m_page_stems.push_back(stem);
                    }
                }
                m_word_stems.push_back(stem);
            });
            line = shown;
        }
        record.lines.assign(lines->begin(), lines->end());
        number_stems(record);
        document.add_value(RecordSlot, encode_page_record(record));
        m_database.add_document(document);
    }

    // The pack's words for spelling suggestions, as one metadata entry.
    void add_spelling()
    {
        std::vector<std::pair<std::string, std::uint32_t>> words;
        words.reserve(m_vocabulary.words().size());
        for (const auto& [word, known] : m_vocabulary.words())
            words.emplace_back(word, known.uses);
        m_database.set_metadata(SpellingKey, SpellingWords::encode(std::move(words)));
    }

private:
    // The page's stems, sorted, and each word as the number of its stem.
    void number_stems(PageRecord& record)
    {
        std::sort(m_page_stems.begin(), m_page_stems.end(),
            [](const Stem* a, const Stem* b) { return a->term < b->term; });
        record.stems.reserve(m_page_stems.size());
        for (Stem* stem : m_page_stems) {
            record.stems.push_back(std::string_view(stem->term).substr(StemPrefix.size()));
            stem->number = static_cast<std::uint32_t>(record.stems.size());
        }
        record.words.reserve(m_word_stems.size());
        for (const Stem* stem : m_word_stems)
            record.words.push_back(stem ? stem->number : PageRecord::NoStem);
    }

    Xapian::WritableDatabase& m_database;
    Vocabulary m_vocabulary;
    std::size_t m_page { 0 }; // the page being added, counted from 1
    std::vector<const Stem*> m_word_stems; // the page's words' stems, null for a word not indexed
    std::vector<Stem*> m_page_stems; // the page's stems, each once
};

}

std::string page_term(int chapter, int topic)
{
    return "Q" + std::to_string(chapter) + "b" + std::to_string(topic);
}

bool build_index(Xapian::WritableDatabase& database, const std::vector<PageFile>& files,
    const std::string& manifest, const std::atomic<bool>* cancel)
{
    auto const cancelled = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
    PageIndexer indexer(database);
    std::size_t pages = 0;
    for (const PageFile& file : files) {
        if (cancelled())
            return false;
        indexer.add_page(file);
        if (++pages % PagesPerCommit == 0)
            database.commit();
    }
    indexer.add_spelling();
    if (cancelled())
        return false;
    // The manifest goes last: an index without it is never opened.
    database.set_metadata(ManifestKey, manifest);
    database.commit();
    return true;
}

}
