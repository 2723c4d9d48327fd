// The chapter catalogue in CP1251: each chapter's status title and its
// sub-topics' captions, converted once.

#include "navigation/chapter_catalogue.h"

#include "content/chapter_catalogue.h"
#include "platform/encoding/cp1251.h"

#include <array>
#include <string_view>

namespace {

using content::Catalogue;

using ConvertedCatalogue = std::array<ChapterEntry, content::ChapterCount + 1>;

const ConvertedCatalogue& converted_catalogue()
{
    static const ConvertedCatalogue chapters = [] {
        ConvertedCatalogue out;
        for (std::size_t i = 0; i < Catalogue.size(); ++i) {
            out[i].status_title = platform::utf8_to_cp1251(Catalogue[i].title);
            out[i].topic_count = Catalogue[i].topic_count;
            for (std::string_view caption : Catalogue[i].captions)
                out[i].captions.push_back(platform::utf8_to_cp1251(caption));
        }
        return out;
    }();
    return chapters;
}

}

const ChapterEntry& chapter_entry(int chapter)
{
    return converted_catalogue().at(static_cast<std::size_t>(chapter));
}
