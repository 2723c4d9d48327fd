// Page files and page layout: loading into the line table, page counts, the
// header, the link markup and the link records, and the limits of the tables.

#include "support/form_fixture.h"
#include "support/text_lines.h"

#include "platform/gfx/raster.h"

#include <string>
#include <vector>

namespace {

using platform::Pixel;

constexpr Pixel PagePixel = platform::to_pixel(content::PageColor);
constexpr Pixel LinkBlue = platform::rgb(0, 0, 255);
constexpr int Advance = 6;

// A font whose glyphs differ by byte: the byte's eight bits as a 4×2 mask, so
// that two texts of the same length draw differently.
platform::GlyphFont make_bit_font()
{
    std::array<platform::Glyph, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        platform::Glyph& glyph = glyphs[byte];
        glyph.advance = Advance;
        glyph.left = 1;
        glyph.top = 1;
        glyph.width = 4;
        glyph.height = 2;
        for (int bit = 0; bit < 8; ++bit)
            glyph.mask.push_back(static_cast<std::uint8_t>((byte >> bit) & 1));
    }
    return platform::GlyphFont(12, 9, std::move(glyphs));
}

using test::numbered_lines;

// A piece of text the page shows: its cell and what is written there.
struct Stroke {
    int x;
    std::string text;
    Pixel color;
};

// Compares the band of one text line (x from `left` to the right edge,
// `font.height()` rows from y) with the strokes expected there on page paper.
::testing::AssertionResult band_shows(const platform::Bitmap& surface, int left, int y,
    const std::vector<Stroke>& strokes, const platform::GlyphFont& font)
{
    platform::Bitmap expected(surface.width(), font.height(), PagePixel);
    for (const Stroke& stroke : strokes)
        platform::draw_text(expected, stroke.x, 0, stroke.text, font, stroke.color, PagePixel);
    for (int row = 0; row < font.height(); ++row) {
        for (int x = left; x < surface.width(); ++x) {
            if (surface.pixel(x, y + row) != expected.pixel(x, row)) {
                return ::testing::AssertionFailure()
                    << "pixel " << x << "," << y + row << ": expected " << std::hex << expected.pixel(x, row)
                    << ", got " << surface.pixel(x, y + row);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult is_blank(const platform::Bitmap& surface, platform::Rect rect)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (surface.pixel(x, y) != PagePixel)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                     << surface.pixel(x, y) << ", not the page colour";
        }
    }
    return ::testing::AssertionSuccess();
}

class PageLayout : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        caption_font = make_bit_font();
        load();
    }
    // Loads a page file of the text folder at `first_page` and lays it out.
    void show(const std::string& name, int first_page)
    {
        auto path = form->DataFile(form->TextDir, name);
        ASSERT_TRUE(path) << name;
        form->LoadPage(*path, first_page);
        form->FillInfo();
    }
    std::string header(int page, int pages) const
    {
        std::string text = cp("Страница ");
        text += std::to_string(page);
        text += cp(" из ");
        text += std::to_string(pages);
        return text;
    }
    ::testing::AssertionResult header_shows(int page, int pages) const
    {
        std::string const text = header(page, pages);
        return band_shows(form->PageBitmap, 0, 7,
            { { 536 - caption_font.text_width(text), text, platform::black_pixel } }, caption_font);
    }
    static int line_top(int i) { return 25 + 15 * i; }
};

struct PageCountCase {
    const char* name;
    int lines;
    int last_line;
    int last_page;
};

void PrintTo(const PageCountCase& row, std::ostream* out)
{
    *out << row.name;
}

class PageCounts : public PageLayout, public ::testing::WithParamInterface<PageCountCase> { };

TEST_P(PageCounts, LastLineLastPageAndHeader)
{
    const PageCountCase& row = GetParam();
    std::vector<std::string> const lines = numbered_lines("строка", row.lines);
    write_page("counted.txt", lines);
    show("counted.txt", 0);
    EXPECT_EQ(form->LastLine, row.last_line);
    EXPECT_EQ(form->LastPage, row.last_page);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_FALSE(form->PageDirty);
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_TRUE(header_shows(1, row.last_page + 1));
    int const shown = std::min(row.lines, 25);
    for (int i = 0; i < shown; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->PageLines[i], cp(lines[i]));
        EXPECT_TRUE(band_shows(
            form->PageBitmap, 0, line_top(i), { { 15, cp(lines[i]), platform::black_pixel } }, caption_font));
    }
    // Nothing below the last line shown, and no line of the next page.
    EXPECT_TRUE(is_blank(form->PageBitmap, { 0, line_top(shown), 556, 409 }));
    EXPECT_TRUE(form->PageLines[static_cast<std::size_t>(row.lines)].empty());
}

const PageCountCase page_count_cases[] = {
    { "empty_file", 0, -1, 0 },
    { "one_full_page", 25, 24, 0 },
    { "one_line_more", 26, 25, 1 },
    { "sixty_lines", 60, 59, 2 },
};

INSTANTIATE_TEST_SUITE_P(PageLayout, PageCounts, ::testing::ValuesIn(page_count_cases),
    [](const ::testing::TestParamInfo<PageCountCase>& info) { return std::string(info.param.name); });

TEST_F(PageLayout, TheSecondPageOfTwentySixLinesShowsOneLine)
{
    write_page("counted.txt", numbered_lines("строка", 26));
    show("counted.txt", 1);
    EXPECT_TRUE(header_shows(2, 2));
    EXPECT_TRUE(band_shows(
        form->PageBitmap, 0, line_top(0), { { 15, cp("строка 25"), platform::black_pixel } }, caption_font));
    EXPECT_TRUE(is_blank(form->PageBitmap, { 0, line_top(1), 556, 409 }));
}

TEST_F(PageLayout, ALinePastTheEndOpensTheLastPage)
{
    write_page("s3b1.txt", numbered_lines("строка", 30));
    enter(3);
    tick_at(795, 100);
    tick_at(795, 100);
    // Page links to line 60 of a 30-line file, and to the largest line there is.
    for (int line : { 60, 2147483647 }) {
        SCOPED_TRACE(line);
        form->LinkAction = LinkKind::Page;
        form->LinkTarget = "s3b1.txt";
        form->LinkLine = line;
        tick_at(795, 100);
        EXPECT_EQ(form->CurPage, 1);
        EXPECT_EQ(form->LastPage, 1);
        EXPECT_TRUE(header_shows(2, 2));
        EXPECT_TRUE(band_shows(form->PageBitmap, 0, line_top(4),
            { { 15, cp("строка 29"), platform::black_pixel } }, caption_font));
    }

    click_at(736, 577); // next page: nothing to turn to
    tick_at(795, 100);
    EXPECT_EQ(form->CurPage, 1);
    EXPECT_TRUE(header_shows(2, 2));

    click_at(700, 577); // previous page
    tick_at(795, 100);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_TRUE(header_shows(1, 2));
}

struct ExpectedLink {
    LinkKind kind;
    const char* target;
    const char* caption;
    int left; // in characters of the shown text
    int right;
};

struct MarkupCase {
    const char* name;
    const char* line;
    const char* shown;
    std::vector<ExpectedLink> links;
};

void PrintTo(const MarkupCase& row, std::ostream* out)
{
    *out << row.name;
}

class Markup : public PageLayout, public ::testing::WithParamInterface<MarkupCase> { };

TEST_P(Markup, ShownTextAndLinkRecords)
{
    const MarkupCase& row = GetParam();
    write_page("markup.txt", { "перед", row.line, "после" });
    show("markup.txt", 0);

    ASSERT_EQ(form->LinkCount, static_cast<int>(row.links.size()));
    EXPECT_EQ(form->LinkBuildCount, form->LinkCount);
    std::vector<Stroke> strokes = { { 15, cp(row.shown), platform::black_pixel } };
    for (std::size_t l = 0; l < row.links.size(); ++l) {
        SCOPED_TRACE(l);
        const ExpectedLink& expected = row.links[l];
        const HyperLink& got = form->Links[l];
        EXPECT_EQ(got.Kind, expected.kind);
        EXPECT_EQ(got.Target, cp(expected.target));
        EXPECT_EQ(got.Caption, cp(expected.caption));
        EXPECT_EQ(got.Left, 15 + Advance * expected.left);
        EXPECT_EQ(got.Right, 15 + Advance * expected.right);
        EXPECT_EQ(got.Top, line_top(1));
        EXPECT_EQ(got.Bottom, line_top(1) + caption_font.height());
        strokes.push_back({ got.Left, got.Caption, LinkBlue });
    }
    EXPECT_TRUE(band_shows(form->PageBitmap, 0, line_top(1), strokes, caption_font));
    // The lines around it are untouched by the markup.
    EXPECT_TRUE(band_shows(
        form->PageBitmap, 0, line_top(0), { { 15, cp("перед"), platform::black_pixel } }, caption_font));
    EXPECT_TRUE(band_shows(
        form->PageBitmap, 0, line_top(2), { { 15, cp("после"), platform::black_pixel } }, caption_font));
    // The line table keeps the line as stored.
    EXPECT_EQ(form->PageLines[1], cp(row.line));
}

const MarkupCase markup_cases[] = {
    { "example_line", "Смотри _B_ris12.bmp_рисунок 12_ ниже.", "Смотри рисунок 12 ниже.",
        { { LinkKind::Picture, "ris12.bmp", "рисунок 12", 7, 17 } } },
    { "link_at_the_start", "_b_ris1.bmp_рис. 1_ и далее", "рис. 1 и далее",
        { { LinkKind::Picture, "ris1.bmp", "рис. 1", 0, 6 } } },
    { "two_links_in_order", "См. _V_clip1.avi_ролик_ и _B_p2.bmp_схему_.", "См. ролик и схему.",
        { { LinkKind::Video, "clip1.avi", "ролик", 4, 9 },
            { LinkKind::Picture, "p2.bmp", "схему", 12, 17 } } },
    { "lower_case_video_letter", "_v_a.avi_b_", "b", { { LinkKind::Video, "a.avi", "b", 0, 1 } } },
    { "unknown_letter_has_no_kind", "_X_file.txt_текст_ дальше", "текст дальше",
        { { LinkKind::None, "file.txt", "текст", 0, 5 } } },
    { "no_closing_underscore", "Начало _B_ris.bmp_подпись", "Начало подпись", {} },
    { "no_caption", "Начало _B_ris.bmp", "Начало ", {} },
    { "underscore_at_the_end", "Конец _", "Конец ", {} },
    { "complete_link_then_incomplete", "a _B_x.bmp_y_ b _V_z", "a y b ",
        { { LinkKind::Picture, "x.bmp", "y", 2, 3 } } },
    { "no_markup", "Просто строка текста.", "Просто строка текста.", {} },
};

INSTANTIATE_TEST_SUITE_P(PageLayout, Markup, ::testing::ValuesIn(markup_cases),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST_F(PageLayout, AnUnknownLetterDoesNotKeepTheKindOfAnEarlierPage)
{
    write_page("video.txt", { "_V_a.avi_ролик_" });
    write_page("unknown.txt", { "_Q_a.avi_ролик_" });
    show("video.txt", 0);
    ASSERT_EQ(form->LinkCount, 1);
    EXPECT_EQ(form->Links[0].Kind, LinkKind::Video);
    show("unknown.txt", 0);
    ASSERT_EQ(form->LinkCount, 1);
    EXPECT_EQ(form->Links[0].Kind, LinkKind::None);
}

TEST_F(PageLayout, OnlyTheFirstHundredLinksAreRecordedTheRestStayPlainText)
{
    // 25 lines of five links each: 125 links on one page.
    std::string const line = "_B_p.bmp_aa_ _B_p.bmp_bb_ _B_p.bmp_cc_ _B_p.bmp_dd_ _B_p.bmp_ee_";
    write_page("many.txt", std::vector<std::string>(25, line));
    show("many.txt", 0);
    EXPECT_EQ(form->LinkCount, 100);
    EXPECT_EQ(form->LinkBuildCount, 100);
    EXPECT_EQ(form->Links[99].Top, line_top(19));
    EXPECT_EQ(form->Links[99].Caption, "ee");
    EXPECT_EQ(form->Links[99].Left, 15 + Advance * 12);

    std::string const shown = "aa bb cc dd ee";
    std::vector<Stroke> linked = { { 15, shown, platform::black_pixel } };
    for (int l = 0; l < 5; ++l)
        linked.push_back({ 15 + Advance * 3 * l, form->Links[l].Caption, LinkBlue });
    EXPECT_TRUE(band_shows(form->PageBitmap, 0, line_top(19), linked, caption_font));
    for (int i = 20; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(band_shows(
            form->PageBitmap, 0, line_top(i), { { 15, shown, platform::black_pixel } }, caption_font));
    }
}

TEST_F(PageLayout, AFileOfMoreThanThreeHundredLinesKeepsTheFirstThreeHundred)
{
    write_page("long.txt", numbered_lines("строка", 310));
    show("long.txt", 0);
    EXPECT_EQ(form->LastLine, 299);
    EXPECT_EQ(form->LastPage, 11);
    EXPECT_EQ(form->PageLines[299], cp("строка 299"));
    EXPECT_TRUE(header_shows(1, 12));
}

TEST_F(PageLayout, LoadingAnotherFileEmptiesTheLinesOfTheLongerOne)
{
    write_page("long.txt", numbered_lines("строка", 40));
    write_page("short.txt", numbered_lines("другая", 3));
    show("long.txt", 1);
    show("short.txt", 0);
    EXPECT_EQ(form->LastLine, 2);
    EXPECT_EQ(form->PageLines[2], cp("другая 2"));
    for (int i = 3; i < 300; ++i)
        ASSERT_TRUE(form->PageLines[i].empty()) << i;
    EXPECT_TRUE(is_blank(form->PageBitmap, { 0, line_top(3), 556, 409 }));
}

TEST_F(PageLayout, LayoutRunsOnlyWhenThePageIsMarked)
{
    write_page("page.txt", numbered_lines("строка", 3));
    show("page.txt", 0);
    form->PageBitmap.set_pixel(300, 300, platform::white_pixel);
    form->FillInfo();
    EXPECT_EQ(form->PageBitmap.pixel(300, 300), platform::white_pixel);

    form->ResetPage();
    EXPECT_TRUE(form->PageDirty);
    EXPECT_TRUE(is_blank(form->PageBitmap, form->PageBitmap.rect()));
    // Laid out again from a picture view: the surface is cleared first.
    form->PageBitmap.set_pixel(300, 300, platform::white_pixel);
    form->ViewMode = View::Picture;
    form->FillInfo();
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_FALSE(form->PageDirty);
    EXPECT_EQ(form->PageBitmap.pixel(300, 300), PagePixel);
    EXPECT_TRUE(header_shows(1, 1));
}

TEST_F(PageLayout, AFileThatCannotBeReadChangesNothing)
{
    write_page("page.txt", numbered_lines("строка", 30));
    show("page.txt", 1);
    form->LoadPage(test::data_folder() + "text/no-such-page.txt", 0);
    EXPECT_EQ(form->LastLine, 29);
    EXPECT_EQ(form->CurPage, 1);
    EXPECT_FALSE(form->PageDirty);
    EXPECT_EQ(form->PageLines[0], cp("строка 0"));
}

TEST_F(PageLayout, ALineWiderThanThePageIsCutAtItsEdge)
{
    write_page("wide.txt", { std::string(120, 'W'), "короткая" });
    show("wide.txt", 0);
    // 120 glyphs of 6 pixels from x 15 reach far past the 556-pixel surface;
    // the last one that fits starts at x 549.
    EXPECT_EQ(form->PageBitmap.pixel(550, line_top(0) + 1), platform::black_pixel);
    EXPECT_TRUE(band_shows(
        form->PageBitmap, 0, line_top(1), { { 15, cp("короткая"), platform::black_pixel } }, caption_font));
}

}
