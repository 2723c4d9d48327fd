// Printing: the shown page's lines as plain text (links replaced by their
// captions), the layout of the sheet, and a printer that is missing, busy or
// refuses the job.

#include "support/form_fixture.h"
#include "support/text_lines.h"

#include <string>
#include <vector>

namespace {

// The fake printer's page: 2480 × 3508 printer pixels, fonts at 300 dpi, every
// character 20 pixels wide.
constexpr int PageWidth = 2480;
constexpr int PageHeight = 3508;

using test::numbered_lines;

class PrintPage : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
    }
    void TearDown() override
    {
        test::remove_text_file("print.txt");
        test::remove_text_file("s3b0.txt");
        FormFixture::TearDown();
    }
    // Shows page `page` of a page file made of `lines`.
    void show(const std::vector<std::string>& lines, int page)
    {
        test::write_text_file("print.txt", lines);
        form->LoadPage(*form->DataFile(form->TextDir, "print.txt"), page);
        form->FillInfo();
    }
};

TEST_F(PrintPage, MarkupIsReplacedByItsCaption)
{
    struct Case {
        const char* line;
        const char* printed;
    };
    const Case cases[] = {
        { "Смотри _B_ris12.bmp_рисунок 12_ ниже.", "Смотри рисунок 12 ниже." },
        { "слово _V_clip.avi_ролик_ другое", "слово ролик другое" },
        { "_b_ris1.bmp_рис. 1_", "рис. 1" },
        { "два _B_a.bmp_один_ и _V_b.avi_два_!", "два один и два!" },
        { "без подчёркиваний, как есть", "без подчёркиваний, как есть" },
        { "обрыв _B_ris.bmp_подпись", "обрыв подпись" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        show({ row.line, "вторая" }, 0);
        form->PrintLines[2] = "old";
        form->PreparePrint();
        EXPECT_EQ(form->PrintLines[0], cp(row.printed));
        EXPECT_EQ(form->PrintLines[1], cp("вторая"));
        EXPECT_TRUE(form->PrintLines[2].empty());
        // The line table keeps the markup.
        EXPECT_EQ(form->PageLines[0], cp(row.line));
    }
}

TEST_F(PrintPage, OnlyTheLinesOfTheShownPageArePrepared)
{
    struct Case {
        const char* name;
        int lines;
        int page;
        int first;
        int count;
    };
    const Case cases[] = {
        { "a full page", 30, 0, 0, 25 },
        { "the last page of 61 lines", 61, 2, 50, 11 },
        { "an empty file", 0, 0, 0, 0 },
        { "a page beyond the end: the last page", 25, 1, 0, 25 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> const lines = numbered_lines("строка", row.lines);
        show(lines, row.page);
        for (std::string& line : form->PrintLines)
            line = "old";
        form->PreparePrint();
        for (int j = 0; j < 300; ++j) {
            if (j < row.count)
                ASSERT_EQ(form->PrintLines[j], cp(lines[static_cast<std::size_t>(row.first + j)])) << j;
            else
                ASSERT_TRUE(form->PrintLines[j].empty()) << j;
        }
    }
}

TEST_F(PrintPage, PreparingLeavesTheLinksOfThePageAlone)
{
    show({ "a _B_p.bmp_one_ b", "_V_c.avi_two_ и _B_d.bmp_three_" }, 0);
    ASSERT_EQ(form->LinkCount, 3);
    std::vector<HyperLink> const before(form->Links.begin(), form->Links.begin() + 3);
    form->PreparePrint();
    EXPECT_EQ(form->LinkCount, 3);
    EXPECT_EQ(form->LinkBuildCount, 3);
    for (std::size_t l = 0; l < before.size(); ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(form->Links[l].Kind, before[l].Kind);
        EXPECT_EQ(form->Links[l].Target, before[l].Target);
        EXPECT_EQ(form->Links[l].Caption, before[l].Caption);
        EXPECT_EQ(form->Links[l].Left, before[l].Left);
        EXPECT_EQ(form->Links[l].Right, before[l].Right);
    }
}

TEST_F(PrintPage, TheSheetHasACentredTitleARuleAndThePagesLines)
{
    std::vector<std::string> const lines = numbered_lines("строка", 61);
    show(lines, 2);
    form->Print();
    EXPECT_EQ(printer.jobs_started, 1);
    EXPECT_EQ(printer.jobs_done, 1);
    EXPECT_FALSE(printer.busy);
    EXPECT_EQ(printer.font_name, "Times New Roman");
    EXPECT_EQ(printer.font_size, -14);

    ASSERT_EQ(printer.texts.size(), 12u);
    std::string const title = cp("Вельмора");
    EXPECT_EQ(printer.texts[0].text, title);
    // Centred on the width: 2480 / 2 − (8 characters × 20) / 2; y (3508 div 100) × 4.
    EXPECT_EQ(printer.texts[0].x, PageWidth / 2 - 80);
    EXPECT_EQ(printer.texts[0].y, 140);
    // The rule: one fifteenth of the width free on each side, at (3508 div 100) × 8.
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].first.x, 165);
    EXPECT_EQ(printer.lines[0].first.y, 280);
    EXPECT_EQ(printer.lines[0].second.x, PageWidth - 165);
    EXPECT_EQ(printer.lines[0].second.y, 280);
    // Lines 50 to 60 from one twelfth of the width, one 14-point line (58 pixels) apart.
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const auto& text = printer.texts[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(text.x, 206);
        EXPECT_EQ(text.y, (PageHeight / 100) * 12 + i * 58);
        EXPECT_EQ(text.text, cp(lines[static_cast<std::size_t>(50 + i)]));
    }
}

TEST_F(PrintPage, AnEmptyPagePrintsTheTitleAndTheRuleAlone)
{
    show({}, 0);
    form->Print();
    ASSERT_EQ(printer.texts.size(), 1u);
    EXPECT_EQ(printer.texts[0].text, cp("Вельмора"));
    EXPECT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.jobs_done, 1);
}

TEST_F(PrintPage, APrinterThatFailsLeavesLaterRequestsWorking)
{
    struct Case {
        const char* name;
        bool no_printer;
        bool refuse_job;
        bool busy;
        int jobs_started;
        int aborts;
    };
    const Case cases[] = {
        { "no printer", true, false, false, 0, 0 },
        { "the job is refused", false, true, false, 1, 1 },
        { "a job is still in progress", false, false, true, 0, 0 },
    };
    test::write_text_file("s3b0.txt", { "первая _B_p.bmp_ссылка_", "вторая" });
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enter(3);
        tick_at(795, 100);
        printer = test::FakePrinter();
        printer.no_printer = row.no_printer;
        printer.refuse_job = row.refuse_job;
        printer.busy = row.busy;
        form->PrintLines[0] = "old";
        click_at(70, 570);
        EXPECT_EQ(printer.jobs_started, row.jobs_started);
        EXPECT_EQ(printer.jobs_done, 0);
        EXPECT_EQ(printer.aborts, row.aborts);
        EXPECT_EQ(printer.busy, row.busy);
        // A busy printer is not even asked: the print buffer stays as it was.
        EXPECT_EQ(form->PrintLines[0], row.busy ? std::string("old") : cp("первая ссылка"));
        // The frame went on: the button looks pressed and the page is intact.
        EXPECT_EQ(form->ChapterButtonStates[4], 2);
        EXPECT_EQ(form->LinkCount, 1);

        printer.no_printer = false;
        printer.refuse_job = false;
        printer.busy = false;
        click_at(70, 570);
        EXPECT_EQ(printer.jobs_done, 1);
        EXPECT_FALSE(printer.busy);
        ASSERT_EQ(printer.texts.size(), 3u);
        EXPECT_EQ(printer.texts[1].text, cp("первая ссылка"));
    }
}

// The event loop delivers the mouse as the desktop reports it: a press held
// over frames is a click in each of them, and the second press of a double
// click brings its click before the press itself. One press, one job.
TEST_F(PrintPage, EveryPressPrintsOnceWhateverTheClickCountAndTiming)
{
    enum class Step { Down, Up, Click, Tick };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int presses;
    };
    using enum Step;
    const Case cases[] = {
        { "single", { Down, Click, Up }, 1 },
        { "held", { Down, Tick, Tick, Tick, Tick, Click, Up }, 1 },
        { "two clicks", { Down, Tick, Click, Up, Tick, Tick, Down, Tick, Click, Up }, 2 },
        { "double", { Down, Click, Up, Click, Down, Tick, Tick, Tick, Up }, 2 },
        { "triple", { Down, Click, Up, Click, Down, Tick, Up, Down, Tick, Tick, Click, Up }, 3 },
    };
    test::write_text_file("s3b0.txt", { "первая", "вторая" });
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enter(3);
        tick_at(795, 100);
        printer = test::FakePrinter();
        pointer.at = { 70, 570 };
        for (Step step : row.steps) {
            switch (step) {
            case Down:
                form->PaintBox1MouseDown(platform::Button::Left, 70, 570);
                break;
            case Up:
                form->PaintBox1MouseUp(platform::Button::Left);
                break;
            case Click:
                form->PaintBox1Click();
                break;
            case Tick:
                form->Timer1Timer();
                break;
            }
        }
        EXPECT_EQ(printer.jobs_started, row.presses);
        EXPECT_EQ(printer.jobs_done, row.presses);
    }
}

}
