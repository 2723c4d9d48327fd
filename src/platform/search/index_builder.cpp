#include "platform/search/index_builder.h"

#include "content/link_markup.h"
#include "content/page_files.h"
#include "platform/search/page_record.h"
#include "platform/search/page_words.h"
#include "platform/text_file.h"

#include <unordered_map>

namespace platform::search {

namespace {

// The stems of the words met so far: a pack uses a few thousand words many
// times over, and stemming each once saves most of the stemmer's work.
class StemCache {
public:
    const std::string& stem_term(std::string_view word)
    {
        auto found = m_terms.find(std::string(word));
        if (found == m_terms.end())
            found = m_terms.emplace(std::string(word), std::string(StemPrefix) + m_stemmer(std::string(word))).first;
        return found->second;
    }

private:
    Xapian::Stem m_stemmer { "russian" };
    std::unordered_map<std::string, std::string> m_terms;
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
    PageIndexer(Xapian::WritableDatabase& database, Spelling spelling)
        : m_database(database)
        , m_spelling(spelling)
    {
    }

    void add_page(const PageFile& file)
    {
        PageRecord record;
        record.chapter = file.page.chapter;
        record.topic = file.page.topic;
        Xapian::Document document;
        document.add_boolean_term(page_term(record.chapter, record.topic));
        std::optional<std::vector<std::string>> lines;
        if (file.path)
            lines = TextFile::read_head(*file.path, content::PageFileLines, content::MaxPageLineBytes);
        Xapian::termpos position = 1;
        std::string shown;
        for (const std::string& line : lines.value_or(std::vector<std::string>())) {
            shown_text(line, shown);
            record.first_word.push_back(position);
            for_each_word(shown, [&](WordSpan, std::string_view word) {
                if (word.size() <= MaxWordBytes)
                    add_word(document, word, position);
                ++position;
            });
            record.lines.push_back(shown);
        }
        document.set_data(encode_page_record(record));
        m_database.add_document(document);
    }

    void add_spelling()
    {
        if (m_spelling != Spelling::Kept)
            return;
        for (const auto& [word, count] : m_word_counts)
            m_database.add_spelling(word, count);
    }

private:
    void add_word(Xapian::Document& document, std::string_view word, Xapian::termpos position)
    {
        document.add_posting(m_stems.stem_term(word), position);
        m_word.assign(word);
        document.add_term(m_word);
        // Numbers are no words to suggest.
        if (!(word[0] >= '0' && word[0] <= '9'))
            ++m_word_counts[m_word];
    }

    Xapian::WritableDatabase& m_database;
    Spelling m_spelling;
    StemCache m_stems;
    std::string m_word;
    std::unordered_map<std::string, Xapian::termcount> m_word_counts;
};

}

std::string page_term(int chapter, int topic)
{
    return "Q" + std::to_string(chapter) + "b" + std::to_string(topic);
}

bool build_index(Xapian::WritableDatabase& database, const std::vector<PageFile>& files,
    const std::string& manifest, Spelling spelling, const std::atomic<bool>* cancel)
{
    PageIndexer indexer(database, spelling);
    database.begin_transaction();
    for (const PageFile& file : files) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            database.cancel_transaction();
            return false;
        }
        indexer.add_page(file);
    }
    indexer.add_spelling();
    database.set_metadata(ManifestKey, manifest);
    database.commit_transaction();
    return true;
}

}
