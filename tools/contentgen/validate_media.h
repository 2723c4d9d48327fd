#pragma once

// The pictures and clips against the table of key facts: for every fact of
// facts.txt that names a picture or a clip of media.txt, the words the
// picture shows (its caption and its key) or the clip speaks and shows (its
// sentences and its caption strip) contain the fact's value as written.

#include "content_sources.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// The words a picture or clip of media.txt states, one part to a line;
// nothing when the generator makes nothing of that file.
using MediaText = std::function<std::optional<std::string>(const MediaItem& item)>;

// What the generator's own drawings and lessons state.
std::optional<std::string> generated_media_text(const MediaItem& item);

// One problem, against the fact's line of facts.txt, for each picture or
// clip that does not state the fact's value. Files that media.txt does not
// list are left to the page validator, which reports them.
std::vector<Problem> validate_media(
    const ContentSources& sources, const MediaText& text_of = generated_media_text);

// The narration of every clip of media.txt and of the intro leaves espeak-ng
// no lone consonant to read as its letter's name («к» as «ка»): the
// pronunciation list gives each one its sound. One problem for each sentence
// that still has one, against speech/ru_extra.
std::vector<Problem> validate_narration(const ContentSources& sources);

// The lines a picture's caption (its subject) is set in.
using CaptionLines = std::function<std::vector<std::string>(std::string_view subject)>;

// One problem, against the picture's line of media.txt, for each caption
// line that ends where the words must stay together («к / центру»,
// «(по / часовой»).
std::vector<Problem> validate_captions(const ContentSources& sources, const CaptionLines& lines_of);

}
