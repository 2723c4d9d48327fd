#include "platform/services/deferred_printer.h"

#include "platform/log.h"

namespace platform {

DeferredPrinter::DeferredPrinter(Factory factory)
    : m_factory(std::move(factory))
{
}

bool DeferredPrinter::printing() const
{
    return m_printer && m_printer->printing();
}

bool DeferredPrinter::begin_doc()
{
    if (!m_printer) {
        std::string error;
        m_printer = m_factory(error);
        if (!m_printer) {
            if (!m_warned)
                log_warning("печать недоступна: " + error);
            m_warned = true;
            return false;
        }
        if (m_font)
            m_printer->set_font(m_font->name, m_font->charset, m_font->size);
    }
    return m_printer->begin_doc();
}

bool DeferredPrinter::end_doc()
{
    return m_printer && m_printer->end_doc();
}

void DeferredPrinter::abort()
{
    if (m_printer)
        m_printer->abort();
}

int DeferredPrinter::page_width() const
{
    return m_printer ? m_printer->page_width() : 0;
}

int DeferredPrinter::page_height() const
{
    return m_printer ? m_printer->page_height() : 0;
}

void DeferredPrinter::set_font(std::string_view name, int charset, int size)
{
    if (m_printer)
        m_printer->set_font(name, charset, size);
    else
        m_font = FontRequest { std::string(name), charset, size };
}

int DeferredPrinter::font_height() const
{
    return m_printer ? m_printer->font_height() : 0;
}

int DeferredPrinter::text_width(std::string_view cp1251) const
{
    return m_printer ? m_printer->text_width(cp1251) : 0;
}

void DeferredPrinter::text_out(int x, int y, std::string_view cp1251)
{
    if (m_printer)
        m_printer->text_out(x, y, cp1251);
}

void DeferredPrinter::move_to(int x, int y)
{
    if (m_printer)
        m_printer->move_to(x, y);
}

void DeferredPrinter::line_to(int x, int y)
{
    if (m_printer)
        m_printer->line_to(x, y);
}

}
