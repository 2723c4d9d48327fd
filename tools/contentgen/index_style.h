#pragma once

// How index keywords are worded. The index is a column of keywords a reader
// reaches by typing their first letters, so each keyword names a thing (a
// noun phrase, not a bare adjective or a phrase cut short), is typed as it
// is written (е, never ё), and keywords of one kind follow one pattern: an
// aspect of a subject is written "Subject: aspect" («Гипертония: массаж»,
// «Спорт: запреты»), the subject a noun phrase and each aspect worded one way.

#include "content_sources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// Whether a Russian word (lower case) has an adjective's ending: «лечебный»,
// «точечная», «спортивные», «тибетско-монгольский».
bool looks_adjectival(std::string_view lower_word);

// What is wrong with the wording of one keyword, or nothing.
std::optional<std::string> keyword_wording_problem(std::string_view keyword);

// What breaks one pattern across the index: an aspect worded two ways, a
// subject put after «Массаж при …» where the index writes «…: массаж», and
// two entries on one line of which one only repeats the other's words. Each
// problem is reported at the later entry, in reading order.
std::vector<Problem> index_pattern_problems(const std::vector<IndexSource>& index);

}
