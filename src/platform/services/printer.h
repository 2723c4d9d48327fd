#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system's default printer, drawn on like a canvas, one document at a time.
// All coordinates are printer pixels.
class Printer {
public:
    virtual ~Printer() = default;

    // True from begin_doc() until the job has been handed over or has failed.
    virtual bool printing() const = 0;

    // Starts a document on the default destination; false when there is no
    // printer to print on (no server, no default destination).
    [[nodiscard]] virtual bool begin_doc() = 0;
    // Hands the job to the printer; false when the destination refused it.
    // Either way printing() is false afterwards.
    [[nodiscard]] virtual bool end_doc() = 0;
    // Drops the document; printing() is false afterwards.
    virtual void abort() = 0;

    // Printable area of the page in printer pixels (valid after begin_doc()).
    virtual int page_width() const = 0;
    virtual int page_height() const = 0;

    // Font: face name (e.g. "Times New Roman"), character set (204 Cyrillic),
    // size in points, negative meaning a character cell height without the
    // internal leading subtracted.
    virtual void set_font(std::string_view name, int charset, int size) = 0;
    // The font's cell height in printer pixels.
    virtual int font_height() const = 0;
    virtual int text_width(std::string_view cp1251) const = 0;
    // Text with its cell's top-left corner at x, y.
    virtual void text_out(int x, int y, std::string_view cp1251) = 0;
    virtual void move_to(int x, int y) = 0;
    // A line from the pen position to x, y with the default pen (black, one pixel).
    virtual void line_to(int x, int y) = 0;
};

}
