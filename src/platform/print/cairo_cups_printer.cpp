#include "platform/print/cairo_cups_printer.h"

#include "platform/encoding/cp1251.h"
#include "platform/handle.h"
#include "platform/log.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <fontconfig/fontconfig.h>

namespace platform::print {

namespace {

// The job's name in the printer's queue.
constexpr const char* job_name = "Вельмора";

constexpr double points_per_inch = 72;
constexpr double hundredths_mm_per_inch = 2540;
// When the destination does not say.
constexpr double fallback_dpi = 300;
constexpr double lowest_dpi = 72;
constexpr double highest_dpi = 4800;
// ISO A4 in hundredths of a millimetre, the whole sheet printable, when the
// destination names no media.
constexpr int a4_width = 21000;
constexpr int a4_length = 29700;

// Faces the program asks for by their Windows names, and the metric-compatible
// faces that stand in for them here.
struct FaceSubstitute {
    std::string_view asked;
    const char* family;
};
constexpr FaceSubstitute face_substitutes[] = {
    { "Times New Roman", "Liberation Serif" },
    { "Arial", "Liberation Sans" },
    { "Courier New", "Liberation Mono" },
};

constexpr int cyrillic_charset = 204;
// A font size of 0 asks for the face at its usual size.
constexpr int usual_font_points = 10;
// Fonts are measured at this size and scaled: unhinted metrics are linear.
constexpr double measuring_size = 1000;

// ---- Handles -------------------------------------------------------------

void free_one_dest(cups_dest_t* dest)
{
    cupsFreeDests(1, dest);
}

using DestHandle = Handle<cups_dest_t, free_one_dest>;
using DestInfoHandle = Handle<cups_dinfo_t, cupsFreeDestInfo>;
using SurfaceHandle = Handle<cairo_surface_t, cairo_surface_destroy>;
using ContextHandle = Handle<cairo_t, cairo_destroy>;
using FontFaceHandle = Handle<cairo_font_face_t, cairo_font_face_destroy>;
using FontOptionsHandle = Handle<cairo_font_options_t, cairo_font_options_destroy>;
using PatternHandle = Handle<FcPattern, FcPatternDestroy>;

// The server's list of destinations, freed as a whole.
class DestList {
public:
    DestList() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    ~DestList() { cupsFreeDests(m_count, m_dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;

    // The user's default (LPDEST, PRINTER, lpoptions), else the server's.
    cups_dest_t* default_dest() const { return cupsGetDest(nullptr, nullptr, m_count, m_dests); }

private:
    int m_count { 0 };
    cups_dest_t* m_dests { nullptr };
};

std::string cups_error()
{
    return cupsLastErrorString() ? cupsLastErrorString() : "неизвестная ошибка";
}

void warn(std::string_view what)
{
    log_warning(std::string("печать: ") + std::string(what));
}

// ---- The destination -----------------------------------------------------

DestHandle default_destination()
{
    // libcups settles on a server once per thread; forget it, so that each
    // document goes to the server that CUPS_SERVER or client.conf names now.
    cupsSetServer(nullptr);
    DestList list;
    cups_dest_t* chosen = list.default_dest();
    if (!chosen)
        return {};
    cups_dest_t* copy = nullptr;
    int const count = cupsCopyDest(chosen, 0, &copy);
    if (count != 1) {
        cupsFreeDests(count, copy);
        return {};
    }
    return DestHandle(copy);
}

// Where the page lies on the sheet, and how many printer pixels it holds.
struct PageGeometry {
    double dpi { fallback_dpi };
    double sheet_width { 0 }; // points
    double sheet_height { 0 };
    double left { 0 }; // points from the sheet's edges to the printable area
    double top { 0 };
    int width { 0 }; // printable area in printer pixels
    int height { 0 };
};

double destination_dpi(cups_dest_t* dest, cups_dinfo_t* info)
{
    ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    if (!attribute || ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
        return fallback_dpi;
    int vertical = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int const horizontal = ippGetResolution(attribute, 0, &vertical, &units);
    // One resolution serves both directions: the page is drawn with square pixels.
    double const dpi = units == IPP_RES_PER_CM ? horizontal * 2.54 : horizontal;
    if (dpi < lowest_dpi || dpi > highest_dpi)
        return fallback_dpi;
    return dpi;
}

bool usable_media(const cups_size_t& media)
{
    return media.width > 0 && media.length > 0 && media.left >= 0 && media.right >= 0 && media.top >= 0
        && media.bottom >= 0 && media.left + media.right < media.width
        && media.top + media.bottom < media.length;
}

// The media the destination prints on unless told otherwise: the user's choice
// (lpoptions), else the printer's default, with that size's margins.
// cupsGetDestMediaDefault alone would not do: it knows only the user's choice
// and otherwise guesses US Letter.
bool default_media(cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& media)
{
    const char* name = cupsGetOption("media", dest->num_options, dest->options);
    if (!name) {
        ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
        if (attribute && ippGetCount(attribute) > 0)
            name = ippGetString(attribute, 0, nullptr);
    }
    if (name && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &media)
        && usable_media(media))
        return true;
    return cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &media)
        && usable_media(media);
}

PageGeometry page_geometry(cups_dest_t* dest, cups_dinfo_t* info)
{
    cups_size_t media {};
    if (!default_media(dest, info, media)) {
        log_debug(LogChannel::Print, "the destination names no media; using A4");
        media = {};
        media.width = a4_width;
        media.length = a4_length;
    }

    PageGeometry page;
    page.dpi = destination_dpi(dest, info);
    auto const points = [](int hundredths) { return hundredths * points_per_inch / hundredths_mm_per_inch; };
    // Whole pixels only: the last partial one lies outside the printable area.
    auto const pixels = [&](int hundredths) {
        return static_cast<int>(std::floor(hundredths * page.dpi / hundredths_mm_per_inch + 1e-6));
    };
    page.sheet_width = points(media.width);
    page.sheet_height = points(media.length);
    page.left = points(media.left);
    page.top = points(media.top);
    page.width = pixels(media.width - media.left - media.right);
    page.height = pixels(media.length - media.top - media.bottom);
    return page;
}

// Hands the finished PDF to the destination as one job.
bool submit_job(cups_dest_t* dest, cups_dinfo_t* info, const std::string& pdf)
{
    int job_id = 0;
    ipp_status_t const created
        = cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &job_id, job_name, 0, nullptr);
    if (created > IPP_STATUS_OK_CONFLICTING || job_id <= 0) {
        warn("принтер " + std::string(dest->name) + " отказался от задания (" + cups_error() + ")");
        return false;
    }
    bool sent = cupsStartDestDocument(
                    CUPS_HTTP_DEFAULT, dest, info, job_id, job_name, CUPS_FORMAT_PDF, 0, nullptr, 1)
        == HTTP_STATUS_CONTINUE;
    if (sent)
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    // The server's answer ends the request either way.
    ipp_status_t const finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        std::string const reason = cups_error();
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job_id);
        warn("документ не удалось отправить на " + std::string(dest->name) + " (" + reason + ")");
        return false;
    }
    log_debug(LogChannel::Print, "job " + std::to_string(job_id) + " sent to " + dest->name);
    return true;
}

// ---- Fonts ---------------------------------------------------------------

// The face for a Windows face name and character set, through fontconfig.
FontFaceHandle load_font_face(std::string_view name, int charset)
{
    std::string family(name);
    for (const FaceSubstitute& substitute : face_substitutes) {
        if (substitute.asked == name)
            family = substitute.family;
    }
    PatternHandle pattern(FcPatternCreate());
    if (!pattern)
        return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (charset == cyrillic_charset)
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return {};
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    // The face from its file alone, so that no hinting setting of the desktop's
    // bends the outlines or rounds the advances on paper.
    PatternHandle face_pattern(FcPatternCreate());
    if (!face_pattern)
        return {};
    FcPatternAddString(face_pattern.get(), FC_FILE, file);
    FcPatternAddInteger(face_pattern.get(), FC_INDEX, index);
    FontFaceHandle face(cairo_ft_font_face_create_for_pattern(face_pattern.get()));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    log_debug(
        LogChannel::Print, "font \"" + std::string(name) + "\" is " + reinterpret_cast<const char*>(file));
    return face;
}

}

// ---- The document --------------------------------------------------------

class CairoCupsPrinter::Document {
public:
    // Null when there is nothing to print on; says why in the log.
    static std::unique_ptr<Document> open();

    Document(DestHandle dest, DestInfoHandle info, const PageGeometry& page)
        : m_dest(std::move(dest))
        , m_info(std::move(info))
        , m_page(page)
    {
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const PageGeometry& page() const { return m_page; }

    // Each drawing call answers false once cairo has failed.
    bool set_font(const FontRequest& request);
    int font_height() const { return m_cell_height; }
    int text_width(std::string_view cp1251) const;
    bool text_out(int x, int y, std::string_view cp1251);
    void move_to(int x, int y);
    bool line_to(int x, int y);

    // Ends the PDF and sends it; false when that fails or the printer refuses.
    bool finish_and_submit();

private:
    bool start_drawing();
    bool drawing_ok() const { return cairo_status(m_cairo.get()) == CAIRO_STATUS_SUCCESS; }
    static cairo_status_t write_pdf(void* closure, const unsigned char* data, unsigned int length);

    DestHandle m_dest;
    DestInfoHandle m_info;
    PageGeometry m_page;
    // Declared before the surface, which writes into it until destroyed.
    std::string m_pdf;
    SurfaceHandle m_surface;
    ContextHandle m_cairo;
    FontFaceHandle m_face;
    std::string m_face_name; // what m_face was found for
    int m_face_charset { 0 };
    double m_ascent { 0 }; // printer pixels from the top of the cell to the baseline
    int m_cell_height { 0 };
    int m_pen_x { 0 };
    int m_pen_y { 0 };
};

std::unique_ptr<CairoCupsPrinter::Document> CairoCupsPrinter::Document::open()
{
    DestHandle dest = default_destination();
    if (!dest) {
        warn("нет принтера по умолчанию (" + cups_error() + ")");
        return nullptr;
    }
    DestInfoHandle info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) {
        warn("принтер " + std::string(dest->name) + " не отвечает (" + cups_error() + ")");
        return nullptr;
    }
    PageGeometry const page = page_geometry(dest.get(), info.get());
    log_debug(LogChannel::Print,
        std::string("printing on ") + dest->name + ": " + std::to_string(page.width) + " x "
            + std::to_string(page.height) + " pixels at " + std::to_string(std::lround(page.dpi)) + " dpi");
    auto document = std::make_unique<Document>(std::move(dest), std::move(info), page);
    if (!document->start_drawing())
        return nullptr;
    return document;
}

bool CairoCupsPrinter::Document::start_drawing()
{
    m_surface.reset(cairo_pdf_surface_create_for_stream(
        &Document::write_pdf, this, m_page.sheet_width, m_page.sheet_height));
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) {
        warn(std::string("cairo не может начать PDF (")
            + cairo_status_to_string(cairo_surface_status(m_surface.get())) + ")");
        return false;
    }
    m_cairo.reset(cairo_create(m_surface.get()));
    if (!drawing_ok()) {
        warn(std::string("cairo не может рисовать (") + cairo_status_to_string(cairo_status(m_cairo.get()))
            + ")");
        return false;
    }
    // Printer pixels from the corner of the printable area.
    cairo_translate(m_cairo.get(), m_page.left, m_page.top);
    cairo_scale(m_cairo.get(), points_per_inch / m_page.dpi, points_per_inch / m_page.dpi);

    FontOptionsHandle options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cairo.get(), options.get());

    // The default pen and text colour: black, one pixel.
    cairo_set_source_rgb(m_cairo.get(), 0, 0, 0);
    cairo_set_line_width(m_cairo.get(), 1);
    cairo_set_line_cap(m_cairo.get(), CAIRO_LINE_CAP_BUTT);
    return drawing_ok();
}

cairo_status_t CairoCupsPrinter::Document::write_pdf(
    void* closure, const unsigned char* data, unsigned int length)
{
    try {
        static_cast<Document*>(closure)->m_pdf.append(reinterpret_cast<const char*>(data), length);
    } catch (const std::exception&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool CairoCupsPrinter::Document::set_font(const FontRequest& request)
{
    bool const same_face = m_face && request.name == m_face_name && request.charset == m_face_charset;
    if (!same_face) {
        m_face = load_font_face(request.name, request.charset);
        m_face_name = request.name;
        m_face_charset = request.charset;
    }
    if (m_face) {
        cairo_set_font_face(m_cairo.get(), m_face.get());
    } else {
        warn("не найден шрифт «" + request.name + "»; печать шрифтом с засечками по умолчанию");
        cairo_select_font_face(m_cairo.get(), "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }

    cairo_set_font_size(m_cairo.get(), measuring_size);
    cairo_font_extents_t extents {};
    cairo_font_extents(m_cairo.get(), &extents);
    double cell_per_em = (extents.ascent + extents.descent) / measuring_size;
    if (!(cell_per_em > 0))
        cell_per_em = 1;
    double const ascent_per_em = extents.ascent / measuring_size;

    // Negative: the cell's height (internal leading included); positive: the em.
    int const points = request.size == 0 ? usual_font_points : std::abs(request.size);
    double const asked = points * m_page.dpi / points_per_inch;
    double const em = request.size < 0 ? asked / cell_per_em : asked;
    cairo_set_font_size(m_cairo.get(), em);
    m_ascent = em * ascent_per_em;
    m_cell_height = static_cast<int>(std::lround(em * cell_per_em));
    return drawing_ok();
}

int CairoCupsPrinter::Document::text_width(std::string_view cp1251) const
{
    std::string const utf8 = cp1251_to_utf8(cp1251);
    cairo_text_extents_t extents {};
    cairo_text_extents(m_cairo.get(), utf8.c_str(), &extents);
    return static_cast<int>(std::lround(extents.x_advance));
}

bool CairoCupsPrinter::Document::text_out(int x, int y, std::string_view cp1251)
{
    std::string const utf8 = cp1251_to_utf8(cp1251);
    cairo_new_path(m_cairo.get());
    cairo_move_to(m_cairo.get(), x, y + m_ascent);
    cairo_show_text(m_cairo.get(), utf8.c_str());
    cairo_new_path(m_cairo.get());
    return drawing_ok();
}

void CairoCupsPrinter::Document::move_to(int x, int y)
{
    m_pen_x = x;
    m_pen_y = y;
}

bool CairoCupsPrinter::Document::line_to(int x, int y)
{
    // Through the centres of the pixels, so that a level line covers one row.
    cairo_new_path(m_cairo.get());
    cairo_move_to(m_cairo.get(), m_pen_x + 0.5, m_pen_y + 0.5);
    cairo_line_to(m_cairo.get(), x + 0.5, y + 0.5);
    cairo_stroke(m_cairo.get());
    move_to(x, y);
    return drawing_ok();
}

bool CairoCupsPrinter::Document::finish_and_submit()
{
    if (!drawing_ok()) {
        warn(std::string("ошибка cairo при рисовании (") + cairo_status_to_string(cairo_status(m_cairo.get()))
            + ")");
        return false;
    }
    m_cairo.reset();
    cairo_surface_finish(m_surface.get());
    cairo_status_t const status = cairo_surface_status(m_surface.get());
    if (status != CAIRO_STATUS_SUCCESS || m_pdf.empty()) {
        warn(std::string("cairo не может закончить PDF (") + cairo_status_to_string(status) + ")");
        return false;
    }
    return submit_job(m_dest.get(), m_info.get(), m_pdf);
}

// ---- The printer ---------------------------------------------------------

std::unique_ptr<CairoCupsPrinter> CairoCupsPrinter::create()
{
    return std::unique_ptr<CairoCupsPrinter>(new CairoCupsPrinter());
}

CairoCupsPrinter::~CairoCupsPrinter() = default;

bool CairoCupsPrinter::printing() const
{
    return m_document != nullptr;
}

bool CairoCupsPrinter::begin_doc()
{
    if (m_document)
        return false;
    try {
        std::unique_ptr<Document> document = Document::open();
        if (!document || !document->set_font(m_font))
            return false;
        m_page_width = document->page().width;
        m_page_height = document->page().height;
        m_document = std::move(document);
        return true;
    } catch (const std::exception& error) {
        warn(std::string("документ не удалось начать (") + error.what() + ")");
        return false;
    }
}

bool CairoCupsPrinter::end_doc()
{
    std::unique_ptr<Document> document = std::move(m_document);
    if (!document)
        return false;
    try {
        return document->finish_and_submit();
    } catch (const std::exception& error) {
        warn(std::string("документ не удалось отправить (") + error.what() + ")");
        return false;
    }
}

void CairoCupsPrinter::abort()
{
    m_document.reset();
}

void CairoCupsPrinter::set_font(std::string_view name, int charset, int size)
{
    try {
        m_font = FontRequest { std::string(name), charset, size };
        if (m_document && !m_document->set_font(m_font)) {
            warn("ошибка cairo при выборе шрифта");
            m_document.reset();
        }
    } catch (const std::exception& error) {
        warn(std::string("шрифт не удалось выбрать (") + error.what() + ")");
        m_document.reset();
    }
}

int CairoCupsPrinter::font_height() const
{
    return m_document ? m_document->font_height() : 0;
}

int CairoCupsPrinter::text_width(std::string_view cp1251) const
{
    if (!m_document)
        return 0;
    try {
        return m_document->text_width(cp1251);
    } catch (const std::exception&) {
        return 0;
    }
}

void CairoCupsPrinter::text_out(int x, int y, std::string_view cp1251)
{
    if (!m_document)
        return;
    try {
        if (m_document->text_out(x, y, cp1251))
            return;
        warn("ошибка cairo при выводе текста");
    } catch (const std::exception& error) {
        warn(std::string("текст не удалось вывести (") + error.what() + ")");
    }
    m_document.reset();
}

void CairoCupsPrinter::move_to(int x, int y)
{
    if (m_document)
        m_document->move_to(x, y);
}

void CairoCupsPrinter::line_to(int x, int y)
{
    if (m_document && !m_document->line_to(x, y)) {
        warn("ошибка cairo при рисовании линии");
        m_document.reset();
    }
}

}
