// The printer against a real CUPS server of its own: cupsd with a PDF queue,
// started by scripts/cups-test-env.sh in a temporary folder. The printed
// sheet is read back with pdftotext and pdftoppm.

#include "platform/print/cairo_cups_printer.h"

#include "app/module_digests.h"

#include "platform/encoding/cp1251.h"
#include "platform/os/modules.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// fontconfig and cairo keep their configuration and font caches for the whole
// process; they are released at its end, so that the leak checker sees only
// what was really lost.
class FontLibraries : public testing::Environment {
public:
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
testing::Environment* const font_libraries = testing::AddGlobalTestEnvironment(new FontLibraries);

namespace fs = std::filesystem;
using platform::print::CairoCupsPrinter;

// tests/print/ lies two folders below the root of the source tree.
fs::path const environment_script
    = fs::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" / "cups-test-env.sh";

// The default queue of the private server: A4 with the PDF printer's margins
// (a quarter inch at the sides, half an inch at top and bottom), 600 dpi.
constexpr double sheet_width_points = 595.0;
constexpr double left_margin_points = 18.0;
constexpr double top_margin_points = 36.0;
constexpr double default_dpi = 600.0;

struct CommandResult {
    int status { -1 };
    std::string output; // standard output only
};

CommandResult run(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    result.status = pclose(pipe);
    return result;
}

std::string trimmed(std::string text)
{
    auto const first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos)
        return {};
    auto const last = text.find_last_not_of(" \t\r\n\f");
    return text.substr(first, last - first + 1);
}

bool cupsd_installed()
{
    return run("command -v cupsd >/dev/null 2>&1 || test -x /usr/sbin/cupsd").status == 0;
}

// A private cupsd for as long as the object lives.
class PrivateCupsServer {
public:
    PrivateCupsServer()
    {
        char pattern[] = "/tmp/velmora-cups-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_dir = pattern;
        CommandResult const started = run(environment_script.string() + " start " + m_dir.string());
        if (started.status == 0)
            m_socket = trimmed(started.output);
    }
    ~PrivateCupsServer()
    {
        if (m_dir.empty())
            return;
        run(environment_script.string() + " stop " + m_dir.string());
        // A server that did not start leaves its logs behind.
        if (!started())
            return;
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    bool started() const { return !m_socket.empty(); }
    const std::string& socket() const { return m_socket; }
    fs::path out_dir() const { return m_dir / "out"; }
    fs::path dir() const { return m_dir; }

    bool add_queue(const std::string& name, const std::vector<std::string>& options) const
    {
        std::string command = environment_script.string() + " queue " + m_dir.string() + " " + name;
        for (const std::string& option : options)
            command += " " + option;
        return run(command).status == 0;
    }
    // Runs a CUPS command-line tool against this server only.
    bool admin(const std::string& command) const
    {
        return run("CUPS_SERVER=" + m_socket + " " + command + " >/dev/null").status == 0;
    }

private:
    fs::path m_dir;
    std::string m_socket;
};

std::vector<fs::path> finished_jobs(const fs::path& out)
{
    std::vector<fs::path> jobs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(out, error)) {
        if (entry.path().extension() == ".pdf")
            jobs.push_back(entry.path());
    }
    return jobs;
}

// Waits (a minute at most) for the server to finish the first job since the
// out folder was emptied.
std::optional<fs::path> wait_for_job(const fs::path& out)
{
    for (int attempt = 0; attempt < 1200; ++attempt) {
        std::vector<fs::path> const jobs = finished_jobs(out);
        if (!jobs.empty())
            return jobs.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// The sheet's text, line by line, without blank lines or outer spaces.
std::vector<std::string> text_lines(const fs::path& pdf)
{
    std::istringstream text(run("pdftotext -layout '" + pdf.string() + "' -").output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (std::string const kept = trimmed(line); !kept.empty())
            lines.push_back(kept);
    }
    return lines;
}

struct WordBox {
    std::string word;
    double left, top, right, bottom; // points from the sheet's top-left corner
};

// The value of `name="..."` inside one tag, as a number; NaN when missing.
double attribute(std::string_view tag, std::string_view name)
{
    std::string const key = " " + std::string(name) + "=\"";
    std::size_t const at = tag.find(key);
    if (at == std::string_view::npos)
        return std::nan("");
    return std::strtod(std::string(tag.substr(at + key.size())).c_str(), nullptr);
}

// The words of `pdftotext -bbox`: <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
std::vector<WordBox> word_boxes(const fs::path& pdf)
{
    std::string const html = run("pdftotext -bbox '" + pdf.string() + "' -").output;
    std::string_view const open_tag = "<word ";
    std::string_view const close_tag = "</word>";
    std::vector<WordBox> words;
    for (std::size_t at = html.find(open_tag); at != std::string::npos; at = html.find(open_tag, at)) {
        std::size_t const tag_end = html.find('>', at);
        std::size_t const text_end = tag_end == std::string::npos ? tag_end : html.find(close_tag, tag_end);
        if (text_end == std::string::npos)
            break;
        std::string_view const tag(html.data() + at, tag_end - at);
        words.push_back({ html.substr(tag_end + 1, text_end - tag_end - 1), attribute(tag, "xMin"),
            attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax") });
        at = text_end + close_tag.size();
    }
    return words;
}

// The rows of the sheet from y to y + height, rendered in grey at `dpi`
// without smoothing: one byte a pixel, dark below 128.
struct GreyStrip {
    int width { 0 };
    int height { 0 };
    std::vector<unsigned char> pixels;

    bool dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

GreyStrip render_strip(const fs::path& pdf, int dpi, int y, int height)
{
    fs::path const root = pdf.parent_path() / "strip";
    run("pdftoppm -r " + std::to_string(dpi) + " -gray -aa no -aaVector no -x 0 -y " + std::to_string(y)
        + " -W 100000 -H " + std::to_string(height) + " -singlefile '" + pdf.string() + "' '" + root.string()
        + "'");
    std::ifstream file(root.string() + ".pgm", std::ios::binary);
    std::string magic;
    GreyStrip strip;
    int maximum = 0;
    file >> magic >> strip.width >> strip.height >> maximum;
    file.get();
    if (magic != "P5" || maximum != 255)
        return {};
    strip.pixels.assign(std::istreambuf_iterator<char>(file), {});
    if (strip.pixels.size() != static_cast<std::size_t>(strip.width) * strip.height)
        return {};
    return strip;
}

const PrivateCupsServer& shared_server()
{
    static PrivateCupsServer server;
    return server;
}

void use_server(const PrivateCupsServer& server)
{
    setenv("CUPS_SERVER", server.socket().c_str(), 1);
}

// What the program's print button lays out, and the metrics it met on the way.
struct PrintedSheet {
    int title_height { 0 };
    int body_height { 0 };
    int title_width { 0 };
};

PrintedSheet draw_sheet(CairoCupsPrinter& printer, const std::vector<std::string>& utf8_lines)
{
    PrintedSheet sheet;
    int const width = printer.page_width();
    int const height = printer.page_height();
    std::string const title = platform::utf8_to_cp1251("Вельмора");
    printer.set_font("Times New Roman", 204, -22);
    sheet.title_height = printer.font_height();
    sheet.title_width = printer.text_width(title);
    printer.text_out(width / 2 - sheet.title_width / 2, height / 100 * 4, title);
    printer.move_to(width / 15, height / 100 * 8);
    printer.line_to(width - width / 15, height / 100 * 8);
    printer.set_font("Times New Roman", 204, -14);
    sheet.body_height = printer.font_height();
    for (std::size_t i = 0; i < utf8_lines.size(); ++i) {
        printer.text_out(width / 12, height / 100 * 12 + static_cast<int>(i) * sheet.body_height,
            platform::utf8_to_cp1251(utf8_lines[i]));
    }
    return sheet;
}

class CupsPrinterTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!cupsd_installed())
            GTEST_SKIP() << "cupsd is not installed (package cups)";
        ASSERT_TRUE(shared_server().started())
            << "the private CUPS server did not start; see " << (shared_server().dir() / "log").string();
        use_server(shared_server());
        // The user's own choice of printer must not lead the tests elsewhere.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        std::error_code ignored;
        for (const fs::path& job : finished_jobs(shared_server().out_dir()))
            fs::remove(job, ignored);
    }
};

TEST_F(CupsPrinterTest, PrintsTheSheetAsOneJobWithItsTextInPlace)
{
    std::vector<std::string> const lines {
        "Поглаживание выполняют ладонью: медленно, ритмично.",
        "Растирание — «пилящее» и спиралевидное, № 3.",
        "Ёлочкой вдоль позвоночника, 5–7 раз",
        "Latin text and digits 0123456789",
        "Последняя строка кончается буквой я",
    };
    auto printer = CairoCupsPrinter::create();
    ASSERT_TRUE(printer->begin_doc());
    EXPECT_TRUE(printer->printing());
    EXPECT_EQ(printer->page_width(), 4658);
    EXPECT_EQ(printer->page_height(), 6416);
    EXPECT_FALSE(printer->begin_doc()) << "a second document while one is open";
    EXPECT_TRUE(printer->printing());

    PrintedSheet const sheet = draw_sheet(*printer, lines);
    EXPECT_EQ(sheet.title_height, 183); // 22 points at 600 dpi
    EXPECT_EQ(sheet.body_height, 117); // 14 points
    ASSERT_TRUE(printer->end_doc());
    EXPECT_FALSE(printer->printing());

    std::optional<fs::path> const pdf = wait_for_job(shared_server().out_dir());
    ASSERT_TRUE(pdf) << "no job came out of the queue";
    EXPECT_EQ(finished_jobs(shared_server().out_dir()).size(), 1u);

    std::vector<std::string> expected_text { "Вельмора" };
    expected_text.insert(expected_text.end(), lines.begin(), lines.end());
    EXPECT_EQ(text_lines(*pdf), expected_text);

    // Printer pixels land where the printable area says: the title centred on
    // it with its cell's top at H div 100 * 4, the body lines one cell apart.
    int const width = printer->page_width();
    int const height = printer->page_height();
    double const point = 72.0 / default_dpi;
    std::vector<WordBox> const words = word_boxes(*pdf);
    ASSERT_GE(words.size(), 2u);
    const WordBox& title = words.front();
    EXPECT_EQ(title.word, "Вельмора");
    EXPECT_NEAR((title.left + title.right) / 2, sheet_width_points / 2, 1.0);
    EXPECT_NEAR(title.top, top_margin_points + height / 100 * 4 * point, 0.5);
    EXPECT_NEAR(title.bottom - title.top, 22.0, 0.5);
    const WordBox& first_body_word = words[1];
    EXPECT_NEAR(first_body_word.left, left_margin_points + width / 12 * point, 0.5);
    EXPECT_NEAR(first_body_word.top, top_margin_points + height / 100 * 12 * point, 0.5);
    const WordBox& last_word = words.back();
    EXPECT_EQ(last_word.word, "я");
    EXPECT_NEAR(last_word.top,
        top_margin_points
            + (height / 100 * 12 + static_cast<int>(lines.size() - 1) * sheet.body_height) * point,
        0.5);

    // The rule: one printer pixel thick (two rows at most once rasterised) and
    // a fifteenth of the width short of each side.
    int const margin_top_pixels = static_cast<int>(std::lround(top_margin_points / point));
    int const margin_left_pixels = static_cast<int>(std::lround(left_margin_points / point));
    int const rule_row = margin_top_pixels + height / 100 * 8;
    GreyStrip const strip = render_strip(*pdf, static_cast<int>(default_dpi), rule_row - 8, 17);
    ASSERT_EQ(strip.height, 17);
    std::vector<int> dark_rows;
    for (int y = 0; y < strip.height; ++y) {
        int dark = 0;
        for (int x = 0; x < strip.width; ++x)
            dark += strip.dark(x, y) ? 1 : 0;
        if (dark > 0)
            dark_rows.push_back(y);
    }
    ASSERT_FALSE(dark_rows.empty()) << "no rule under the title";
    EXPECT_LE(dark_rows.size(), 2u);
    EXPECT_NEAR(dark_rows.front(), 8, 2);
    int const row = dark_rows.front();
    int first_dark = -1;
    int last_dark = -1;
    for (int x = 0; x < strip.width; ++x) {
        if (strip.dark(x, row)) {
            last_dark = x;
            if (first_dark < 0)
                first_dark = x;
        }
    }
    EXPECT_NEAR(first_dark, margin_left_pixels + width / 15, 2);
    EXPECT_NEAR(last_dark, margin_left_pixels + width - width / 15, 2);
}

// The module the program loads when a reader first prints makes a printer
// that prints as the one linked here.
TEST_F(CupsPrinterTest, TheLoadableModuleMakesAPrinter)
{
    std::string error;
    std::unique_ptr<platform::Printer> printer = platform::load_printer({ { VELMORA_MODULE_DIR }, BuiltModuleDigests }, error);
    ASSERT_TRUE(printer) << error;
    ASSERT_TRUE(printer->begin_doc());
    printer->set_font("Times New Roman", 204, 14);
    printer->text_out(0, 0, platform::utf8_to_cp1251("Вельмора"));
    ASSERT_TRUE(printer->end_doc());
    std::optional<fs::path> const pdf = wait_for_job(shared_server().out_dir());
    ASSERT_TRUE(pdf) << "no job came out of the queue";
    EXPECT_EQ(text_lines(*pdf), std::vector<std::string> { "Вельмора" });
}

// ---- The page follows the destination ------------------------------------

struct QueueCase {
    const char* name;
    std::vector<std::string> options; // for lpadmin -o, or --raw
    int page_width;
    int page_height;
    int cell_22_points; // font_height() at size -22
    int em_14_points; // font_height() at size 14: the em, the cell taller
};

void PrintTo(const QueueCase& row, std::ostream* out)
{
    *out << row.name;
}

class PageGeometryTest : public CupsPrinterTest, public testing::WithParamInterface<QueueCase> { };

TEST_P(PageGeometryTest, PageAndFontsFollowTheQueuesMediaAndResolution)
{
    const QueueCase& row = GetParam();
    ASSERT_TRUE(shared_server().add_queue(row.name, row.options));
    // The user's default printer, chosen over the server's.
    setenv("LPDEST", row.name, 1);

    auto printer = CairoCupsPrinter::create();
    ASSERT_TRUE(printer->begin_doc());
    EXPECT_EQ(printer->page_width(), row.page_width);
    EXPECT_EQ(printer->page_height(), row.page_height);
    printer->set_font("Times New Roman", 204, -22);
    EXPECT_EQ(printer->font_height(), row.cell_22_points);
    printer->set_font("Times New Roman", 204, 14);
    EXPECT_EQ(printer->font_height(), row.em_14_points);
    printer->abort();
    EXPECT_FALSE(printer->printing());
    EXPECT_EQ(printer->font_height(), 0) << "no font outside a document";
}

INSTANTIATE_TEST_SUITE_P(Queues, PageGeometryTest,
    testing::Values(QueueCase { "a4_600dpi", { "PageSize=A4", "Resolution=600dpi" }, 4658, 6416, 183, 129 },
        QueueCase { "letter_300dpi", { "PageSize=Letter", "Resolution=300dpi" }, 2400, 3000, 92, 65 },
        QueueCase { "a5_1200dpi", { "PageSize=A5", "Resolution=1200dpi" }, 6400, 8716, 367, 258 },
        // A queue that states nothing: the whole A4 sheet at 300 dpi.
        QueueCase { "raw_says_nothing", { "--raw" }, 2480, 3507, 92, 65 }),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// ---- Nothing to print on -------------------------------------------------

enum class Trouble {
    NoServer,
    NoDefaultDestination,
    DestinationRefusesJobs,
};

struct TroubleCase {
    const char* name;
    Trouble trouble;
    bool begins; // whether begin_doc() gets as far as a document
};

void PrintTo(const TroubleCase& row, std::ostream* out)
{
    *out << row.name;
}

class PrintTroubleTest : public CupsPrinterTest, public testing::WithParamInterface<TroubleCase> { };

TEST_P(PrintTroubleTest, NothingIsPrintedAndTheNextDocumentWorks)
{
    const TroubleCase& row = GetParam();
    std::unique_ptr<PrivateCupsServer> empty_server;
    switch (row.trouble) {
    case Trouble::NoServer:
        setenv("CUPS_SERVER", (shared_server().dir() / "run" / "nobody-listens.sock").c_str(), 1);
        break;
    case Trouble::NoDefaultDestination:
        empty_server = std::make_unique<PrivateCupsServer>();
        ASSERT_TRUE(empty_server->started()) << "see " << (empty_server->dir() / "log").string();
        ASSERT_TRUE(empty_server->admin("lpadmin -x velmora-pdf"));
        use_server(*empty_server);
        break;
    case Trouble::DestinationRefusesJobs:
        ASSERT_TRUE(shared_server().add_queue("refusing", {}));
        ASSERT_TRUE(shared_server().admin("cupsreject refusing"));
        setenv("LPDEST", "refusing", 1);
        break;
    }

    auto printer = CairoCupsPrinter::create();
    bool const begun = printer->begin_doc();
    EXPECT_EQ(begun, row.begins);
    EXPECT_EQ(printer->printing(), begun);
    // The program lays the sheet out either way; outside a document that is harmless.
    draw_sheet(*printer, { "Строка" });
    EXPECT_FALSE(printer->end_doc());
    EXPECT_FALSE(printer->printing());
    EXPECT_TRUE(finished_jobs(shared_server().out_dir()).empty());

    // Once the default printer is back, the same printer object prints again.
    use_server(shared_server());
    unsetenv("LPDEST");
    ASSERT_TRUE(printer->begin_doc());
    EXPECT_TRUE(printer->printing());
    printer->abort();
    EXPECT_FALSE(printer->printing());
}

INSTANTIATE_TEST_SUITE_P(Troubles, PrintTroubleTest,
    testing::Values(TroubleCase { "no_server", Trouble::NoServer, false },
        TroubleCase { "no_default_destination", Trouble::NoDefaultDestination, false },
        TroubleCase { "destination_refusing_jobs", Trouble::DestinationRefusesJobs, true }),
    [](const testing::TestParamInfo<TroubleCase>& info) { return std::string(info.param.name); });

}
