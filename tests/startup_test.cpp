#include "support/form_fixture.h"

#include "platform/encoding/cp1251.h"

#include <filesystem>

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
    EXPECT_EQ(form->Images[2].width(), 800);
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

}
