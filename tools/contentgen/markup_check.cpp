#include "markup_check.h"

#include "platform/encoding/cp1251.h"

namespace contentgen {

namespace {

// Where the UTF-8 character that starts at `pos` ends.
std::size_t next_character(std::string_view text, std::size_t pos)
{
    platform::next_utf8_character(text, pos);
    return pos;
}

std::string fault_message(content::MarkupFault fault)
{
    switch (fault) {
    case content::MarkupFault::None:
        break;
    case content::MarkupFault::NoLetter:
        return "link markup has no kind letter after its opening \"_\"";
    case content::MarkupFault::NoUnderscoreAfterLetter:
        return "link markup needs \"_\" right after its kind letter";
    case content::MarkupFault::EmptyTarget:
        return "link has an empty target";
    case content::MarkupFault::TargetNotClosed:
        return "link markup ends before the \"_\" that closes its target";
    case content::MarkupFault::EmptyCaption:
        return "link has an empty caption";
    case content::MarkupFault::CaptionNotClosed:
        return "link markup ends before the \"_\" that closes its caption";
    }
    return {};
}

}

MarkupScan scan_markup(std::string_view line)
{
    MarkupScan scan;
    // Characters up to `counted`, for the columns of the links.
    std::size_t counted = 0;
    std::size_t column = 1;
    auto on_text = [&](std::string_view text) { scan.shown.append(text); };
    auto on_markup = [&](std::size_t open, const content::MarkupRead& markup) {
        for (; counted < open; counted = next_character(line, counted))
            ++column;
        scan.shown.append(markup.caption);
        if (markup.closed)
            ++scan.closed_links;
        content::MarkupFault const fault = content::markup_fault(line, open, markup);
        if (fault != content::MarkupFault::None) {
            if (scan.error.empty()) {
                scan.error = fault_message(fault);
                scan.error_column = column;
            }
            return;
        }
        scan.links.push_back({ std::string(markup.letter), content::markup_kind(markup.letter),
            std::string(markup.target), std::string(markup.caption), column });
    };
    content::scan_link_markup(line, on_text, on_markup, next_character);
    return scan;
}

}
