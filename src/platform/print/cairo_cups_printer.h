#pragma once

#include "platform/services/printer.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::print {

// The default destination of the CUPS server, drawn on with cairo. A document is
// one PDF page of the destination's default media, held in memory and handed to
// the destination as one job by end_doc(). Coordinates are printer pixels at the
// destination's resolution, with 0,0 at the corner of the printable area.
//
// Nothing here throws: a failure at any step ends the document and leaves
// printing() false, with one warning in the log.
class CairoCupsPrinter final : public Printer {
public:
    // Never fails: the server is looked up afresh by each begin_doc(), so the
    // program starts alike with or without a printer.
    static std::unique_ptr<CairoCupsPrinter> create();
    ~CairoCupsPrinter() override;

    CairoCupsPrinter(const CairoCupsPrinter&) = delete;
    CairoCupsPrinter& operator=(const CairoCupsPrinter&) = delete;

    bool printing() const override;

    [[nodiscard]] bool begin_doc() override;
    [[nodiscard]] bool end_doc() override;
    void abort() override;

    int page_width() const override { return m_page_width; }
    int page_height() const override { return m_page_height; }

    // The font is remembered across documents; outside a document the
    // measuring calls answer 0 and the drawing calls do nothing.
    void set_font(std::string_view name, int charset, int size) override;
    int font_height() const override;
    int text_width(std::string_view cp1251) const override;
    void text_out(int x, int y, std::string_view cp1251) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;

private:
    CairoCupsPrinter() = default;

    struct FontRequest {
        std::string name;
        int charset { 0 };
        int size { 0 };
    };

    // The destination, the page being drawn and the PDF it is written into;
    // defined beside the code, which alone sees cairo and CUPS.
    class Document;

    FontRequest m_font { "Times New Roman", 1, 10 };
    std::unique_ptr<Document> m_document; // present exactly while printing
    int m_page_width { 0 }; // of the last document begun
    int m_page_height { 0 };
};

}
