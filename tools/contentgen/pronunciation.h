#pragma once

// The pronunciation list of the narration (content/speech/ru_extra): words
// and phrases that espeak-ng stresses wrongly or reads as a letter's name,
// each with its phonemes in espeak-ng's notation, written in the format of
// espeak-ng's own dictionary lists so that a reader of the pages aloud can
// use the same list.

#include "content_sources.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// Reads the list; lines that are blank or start with "//" are skipped, and
// what cannot be read is added to `problems` against `file`.
std::vector<Pronunciation> parse_pronunciations(
    std::string_view text, const std::string& file, std::vector<Problem>& problems);

// The text as espeak-ng is to read it: every whole-word occurrence of a
// listed word or phrase, in any case, replaced by its phonemes in
// espeak-ng's [[ ]] brackets (longer phrases first).
std::string with_pronunciations(std::string_view utf8, std::span<const Pronunciation> list);

// The words of one consonant that espeak-ng reads as the letter's name
// («к» as «ка»), left in a text after its pronunciations are applied.
std::vector<std::string> lone_consonants(std::string_view utf8, std::span<const Pronunciation> list);

}
