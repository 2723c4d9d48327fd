#include "support/form_fixture.h"

#include "platform/encoding/cp1251.h"
#include "support/special_files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using test::FormFixture;

TEST_F(FormFixture, LoadingEndsInTheMainMenuWithTheLoopRunning)
{
    load();
    EXPECT_TRUE(form->LoopActive);
    EXPECT_TRUE(form->Timer1Enabled);
    EXPECT_FALSE(form->Timer2Enabled);
    EXPECT_EQ(form->CurScene, SceneMainMenu);
    EXPECT_EQ(form->StatusTitle, cp("  Главная страница  "));
    EXPECT_EQ(form->TitleX, 100);
    EXPECT_EQ(form->TitleY, 555);
    EXPECT_EQ(form->slot_image(content::Slot::ChapterBackground).width(), 800);
    EXPECT_EQ(form->BackdropColor, platform::to_tcolor(test::slot_color(15)));
    EXPECT_EQ(form->VideoDir, "novideo");
    EXPECT_FALSE(audio.opened.empty());
    tick_at(400, 300);
    EXPECT_EQ(back_pixel(100, 100), test::slot_color(1));
    // The cursor's picture lies at its hot spot.
    EXPECT_EQ(back_pixel(400, 300), platform::rgb(255, 0, 0));
}

TEST_F(FormFixture, LoadingShowsTheSplashPictureAtOnceWithoutAnIntro)
{
    load();
    // Shown while the images are read, before the event loop could show it.
    EXPECT_EQ(screen.presents, 1);
}

TEST_F(FormFixture, LoadingStartsTheSearchOnEveryPageTheChaptersListWithTheIndexKeywords)
{
    write_page("Search.hl", { "Головная боль s15b0.txt 30", "Без страницы", "Ангина s4b9.txt 0" });
    EXPECT_EQ(text_search.starts, 0);
    load();
    ASSERT_EQ(text_search.starts, 1);
    const platform::SearchSource& source = text_search.started_with;
    EXPECT_EQ(source.text_folder, form->TextDir);
    // Chapter 1 has one sub-topic, chapter 15 fifteen (0 to 14).
    ASSERT_FALSE(source.pages.empty());
    EXPECT_EQ(source.pages.front().chapter, 1);
    EXPECT_EQ(source.pages.front().topic, 0);
    EXPECT_EQ(source.pages.back().chapter, 15);
    EXPECT_EQ(source.pages.back().topic, 14);
    EXPECT_EQ(source.pages.size(), 90u);
    // An entry without a page file is no keyword of a page.
    ASSERT_EQ(source.keywords.size(), 2u);
    EXPECT_EQ(source.keywords[0].keyword, cp("Головная боль"));
    EXPECT_EQ(source.keywords[0].chapter, 15);
    EXPECT_EQ(source.keywords[0].topic, 0);
    EXPECT_EQ(source.keywords[0].line, 30);
    EXPECT_EQ(source.keywords[1].keyword, cp("Ангина"));
    EXPECT_EQ(source.keywords[1].chapter, 4);
    EXPECT_EQ(source.keywords[1].topic, 9);
}

TEST_F(FormFixture, BeforeLoadingEndsAClickRendersNothing)
{
    form->FormCreate();
    pointer.at = { 10, 10 };
    form->PaintBox1Click();
    EXPECT_EQ(form->SceneTicks, 0);
}

TEST_F(FormFixture, TheFormReadsTheDataFolderItIsGivenWhereverItStarts)
{
    namespace fs = std::filesystem;
    fs::current_path(fs::temp_directory_path());
    make_form(test::data_folder());
    load();
    EXPECT_TRUE(form->LoopActive);
    EXPECT_EQ(form->AppDir, test::data_folder());
    EXPECT_EQ(form->GraphDir, test::data_folder() + "graph/");
    EXPECT_EQ(form->TextDir, test::data_folder() + "text/");
    EXPECT_EQ(form->SoundDir, test::data_folder() + "sound/");
}

TEST_F(FormFixture, AMissingRequiredFileIsReportedWithItsFolder)
{
    namespace fs = std::filesystem;
    fs::path const file = fs::path(test::data_folder()) / "graph" / "ff.bmp";
    fs::rename(file, file.string() + ".away");
    form->FormCreate();
    try {
        form->Timer2Timer();
        ADD_FAILURE() << "no error for a missing file";
    } catch (const std::exception& error) {
        std::string const message = error.what();
        EXPECT_NE(message.find("ff.bmp"), std::string::npos) << message;
        EXPECT_NE(message.find(test::data_folder() + "graph/"), std::string::npos) << message;
    }
    fs::rename(file.string() + ".away", file);
    EXPECT_FALSE(form->LoopActive);
}

// A required file that is there but cannot be loaded is named with its folder,
// in Russian, as a missing one is, whatever stops it.
TEST_F(FormFixture, ARequiredFileThatCannotBeLoadedIsReportedInRussianWithItsFolder)
{
    namespace fs = std::filesystem;
    std::string const graph = test::data_folder() + "graph/";
    std::string const sound = test::data_folder() + "sound/";
    std::unique_ptr<test::Fifo> fifo;
    struct Row {
        const char* name;
        std::string folder;
        std::string file;
        std::function<void(const std::string& path)> damage;
        const char* reason;
    };
    std::vector<Row> const rows = {
        { "TruncatedBitmap", graph, "ff.bmp", [](const std::string& path) { fs::resize_file(path, 100); },
            "файл обрезан" },
        { "BitmapThatIsAFifo", graph, "ff.bmp",
            [&](const std::string& path) {
                fs::remove(path);
                fifo = std::make_unique<test::Fifo>(path);
            },
            "это не обычный файл" },
        { "NoMemoryForTheClick", sound, "click.wav", [&](const std::string&) { audio.out_of_memory = true; },
            "Не хватает памяти" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string const path = row.folder + row.file;
        fs::copy_file(path, path + ".kept");
        row.damage(path);
        make_form({});
        form->FormCreate();
        try {
            form->Timer2Timer();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            std::string const message = error.what();
            EXPECT_NE(message.find("«" + row.file + "» в папке «" + row.folder + "»"), std::string::npos)
                << message;
            EXPECT_NE(message.find(row.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("std::"), std::string::npos) << message;
        }
        EXPECT_FALSE(form->LoopActive);
        if (fifo) {
            EXPECT_FALSE(fifo->blocked());
        }
        fifo.reset();
        audio.out_of_memory = false;
        fs::remove(path);
        fs::rename(path + ".kept", path);
    }
}

}
