#pragma once

#include "platform/services/printer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// A printer made on the first begin_doc(), so that the printing libraries are
// loaded only once a reader prints. Until then it answers as a printer
// outside a document, and it remembers the font set meanwhile. When the
// printer cannot be made, begin_doc() fails as when there is no printer (one
// warning in the log) and the next begin_doc() tries again.
class DeferredPrinter final : public Printer {
public:
    // Makes the printer, or returns null with `error` saying why.
    using Factory = std::function<std::unique_ptr<Printer>(std::string& error)>;

    explicit DeferredPrinter(Factory factory);

    bool printing() const override;
    bool begin_doc() override;
    bool end_doc() override;
    void abort() override;

    int page_width() const override;
    int page_height() const override;

    void set_font(std::string_view name, int charset, int size) override;
    int font_height() const override;
    int text_width(std::string_view cp1251) const override;
    void text_out(int x, int y, std::string_view cp1251) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;

    // Whether the printer has been made.
    bool made() const { return m_printer != nullptr; }

private:
    struct FontRequest {
        std::string name;
        int charset { 0 };
        int size { 0 };
    };

    Factory m_factory;
    std::unique_ptr<Printer> m_printer;
    std::optional<FontRequest> m_font;
    bool m_warned { false };
};

}
