// Printing: the page shown goes to the default printer as plain text, with a
// centred title, a rule under it and the page's lines.

#include "app/form1.h"

#include "platform/encoding/cp1251.h"
#include "platform/services/printer.h"
#include "reader/page_layout.h"

#include <algorithm>

namespace {

constexpr int CyrillicCharset = 204;

}

void TForm1::PreparePrint()
{
    for (std::string& line : PrintLines)
        line.clear();
    int const n = std::min(LinesPerPage - 1, LastLine - LinesPerPage * CurPage);
    for (int j = 0; j <= n; ++j) {
        const std::string& line = PageLines[LinesPerPage * CurPage + j];
        if (line.find('_') == std::string::npos)
            PrintLines[j] = line;
        else
            scan_page_line(line, nullptr, PrintLines[j], [](const LinkMarkup&) {});
    }
}

void TForm1::Print()
{
    static const std::string title = platform::utf8_to_cp1251("Вельмора");
    platform::Printer& printer = m_services.printer;
    if (printer.printing())
        return;
    PreparePrint();
    if (!printer.begin_doc())
        return;
    int const W = printer.page_width();
    int const H = printer.page_height();
    printer.set_font("Times New Roman", CyrillicCharset, -22);
    printer.text_out(W / 2 - printer.text_width(title) / 2, (H / 100) * 4, title);
    printer.move_to(W / 15, (H / 100) * 8);
    printer.line_to(W - W / 15, (H / 100) * 8);
    printer.set_font("Times New Roman", CyrillicCharset, -14);
    int const h = printer.font_height();
    int const n = std::min(LinesPerPage - 1, LastLine - LinesPerPage * CurPage);
    for (int i = 0; i <= n; ++i)
        printer.text_out(W / 12, (H / 100) * 12 + i * h, PrintLines[i]);
    if (!printer.end_doc())
        printer.abort();
}
