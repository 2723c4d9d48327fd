// Start-up and shutdown: data folders, surfaces, the loading sequence, the
// start values of the state, and the end of the run.

#include "app/form1.h"
#include "navigation/status_texts.h"

#include "content/data_files.h"
#include "extras/atlas.h"
#include "extras/index_search.h"
#include "navigation/chapter_catalogue.h"
#include "platform/encoding/cp1251.h"
#include "platform/encoding/text_file.h"
#include "platform/error.h"
#include "platform/gfx/bitmap_prefetch.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/raster.h"
#include "platform/log.h"
#include "platform/services/media_player.h"
#include "platform/services/pointer.h"
#include "platform/services/screen.h"
#include "platform/services/text_search.h"
#include "platform/services/wave_player.h"
#include "reader/reader_layout.h"

#include <exception>
#include <new>
#include <string_view>

namespace {

std::string folder_in(const std::string& app_dir, std::string_view name)
{
    if (auto found = platform::find_data_folder(app_dir, name))
        return *found;
    return app_dir + std::string(name) + "/";
}

[[noreturn]] void missing_file(std::string_view file, const std::string& folder)
{
    throw platform::Error("Не найден файл «" + std::string(file) + "» в папке «" + folder + "»");
}

// Runs a step of loading that reads the file at `path`. Whatever stops it (a
// damaged file, no memory for what it holds) is reported naming the file, as
// a missing file is.
template <typename Step> decltype(auto) loading(const std::string& path, Step&& step)
{
    try {
        return step();
    } catch (const platform::Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw platform::Error("Не хватает памяти, чтобы загрузить файл " + platform::file_in_folder(path));
    } catch (const std::exception& error) {
        throw platform::Error(
            "Не удаётся загрузить файл " + platform::file_in_folder(path) + ": " + std::string(error.what()));
    }
}

}

TForm1::TForm1(FormServices services)
    : Find(services.text_search, services.clipboard)
    , PaintBox1(services.front)
    , m_services(std::move(services))
    , FrontDamage(m_services.front_damage)
{
    m_layers.add(Find);
    m_layers.add(Bookmarks);
}

TForm1::~TForm1() = default;

std::optional<std::string> TForm1::DataFile(const std::string& folder, std::string_view name) const
{
    return platform::find_data_file(folder, name);
}

void TForm1::FormCreate()
{
    LoopActive = false;
    AppDir = m_services.data_folder.empty() ? platform::current_directory() : m_services.data_folder;
    TextDir = folder_in(AppDir, content::TextFolder);
    SoundDir = folder_in(AppDir, content::SoundFolder);
    GraphDir = folder_in(AppDir, content::GraphFolder);
    VideoDir = platform::find_video_folder(m_services.mounts(), AppDir);

    for (platform::Bitmap& slot : Images)
        slot = platform::Bitmap();
    std::string_view const cursor_file = content::slot_file(content::Slot::Cursor);
    if (!DataFile(GraphDir, cursor_file))
        missing_file(cursor_file, GraphDir);
    PageBitmap = platform::Bitmap(PageRect.width(), PageRect.height(), platform::white_pixel);
    PictureBitmap = platform::Bitmap(400, 300, platform::white_pixel);
    content::Size const cursor_cell = content::slot_picture(content::Slot::Cursor).cell;
    CursorUnder = platform::Bitmap(cursor_cell.width, cursor_cell.height);
    CaptionBitmap = platform::Bitmap(content::ScreenWidth, 100, platform::white_pixel);
    m_scratch_holds_text = false;
    PageBitmap.canvas().font = &m_services.caption_font;
    CaptionBitmap.canvas().font = &m_services.caption_font;

    Image1 = platform::Bitmap(content::ScreenWidth, content::ScreenHeight);
    platform::fill_rect(PaintBox1, PaintBox1.rect(), platform::black_pixel);
    Image1.canvas().font = &m_services.caption_font;
    Image1.set_damage_tracker(&BackDamage);
    PaintBox1.set_damage_tracker(&FrontDamage);
    m_front_stale = true;
    FrontDamage.add_all();
    m_services.pointer.hide();
    prefetch_bitmaps();
}

// The splash picture first, then the slots' files in slot order: the order
// the loading sequence asks for them.
void TForm1::prefetch_bitmaps()
{
    std::vector<std::string> paths;
    paths.push_back(DataFile(GraphDir, content::SplashFile).value_or(""));
    for (const content::SlotPicture& picture : content::slot_pictures)
        paths.push_back(DataFile(GraphDir, picture.file).value_or(""));
    m_prefetch = std::make_unique<platform::BitmapPrefetch>(std::move(paths));
}

platform::Bitmap TForm1::load_graph_bitmap(std::size_t prefetched, const std::string& path)
{
    if (m_prefetch) {
        if (auto bitmap = m_prefetch->take(prefetched, path))
            return std::move(*bitmap);
    }
    return platform::load_bmp(path);
}

void TForm1::Timer2Timer()
{
    platform::log_debug(platform::LogChannel::Startup, "loading begins");
    Timer2Enabled = false;
    platform::fill_rect(PaintBox1, PaintBox1.rect(), platform::black_pixel);
    platform::fill_rect(Image1, Image1.rect(), platform::black_pixel);
    if (auto splash = DataFile(GraphDir, content::SplashFile)) {
        platform::Bitmap const picture = loading(*splash, [&] { return load_graph_bitmap(0, *splash); });
        platform::copy_rect(Image1, picture.rect(), picture, picture.rect());
    }

    if (VideoDir != platform::no_video_folder) {
        if (auto intro = DataFile(VideoDir, content::IntroClipFile)) {
            platform::MediaPlayer& player = m_services.media_player;
            if (player.open(*intro)) {
                player.set_display_rect(content::ScreenRect);
                auto const present = [&screen = m_services.screen, &front = PaintBox1,
                                         &damage = FrontDamage] { screen.present_and_clear(front, damage); };
                if (!player.play_and_wait(PaintBox1, FrontDamage, present))
                    platform::log_warning("вступительное видео " + *intro + " не воспроизводится");
            } else {
                platform::log_warning("вступительное видео " + *intro + " не открывается");
            }
            player.close();
            m_front_stale = true;
        }
    }

    Flip();
    // The splash picture stays on the screen while the rest is loaded.
    m_services.screen.present_and_clear(PaintBox1, FrontDamage);
    LoadIndexFile();
    for (std::size_t slot = 0; slot < content::slot_pictures.size(); ++slot) {
        std::string_view const file = content::slot_pictures[slot].file;
        auto path = DataFile(GraphDir, file);
        if (!path)
            missing_file(file, GraphDir);
        Images[slot] = loading(*path, [&] { return load_graph_bitmap(slot + 1, *path); });
    }
    m_prefetch.reset();
    BackdropColor = platform::to_tcolor(slot_image(content::Slot::Backdrop).pixel(5, 5));
    LoadAtlasInfo();
    Init();
    LoopActive = true;
    CursorLocked = false;
    Timer1Enabled = true;
    platform::log_debug(platform::LogChannel::Startup, "loading done");
    start_text_search();
    reading_memory_start();
}

// The search reads every page that the chapters list, and puts first the page
// of a keyword of the index that the reader typed whole.
void TForm1::start_text_search()
{
    platform::SearchSource source;
    source.text_folder = TextDir;
    for (int chapter = 1; chapter <= content::ChapterCount; ++chapter) {
        for (int topic = 0; topic <= chapter_entry(chapter).topic_count; ++topic)
            source.pages.push_back({ chapter, topic });
    }
    for (int k = 0; k < IndexCount; ++k) {
        const SearchHL& entry = IndexEntries[k];
        auto const target = split_page_target(entry.Target);
        auto const line = parse_decimal(entry.LineText);
        if (target && line)
            source.keywords.push_back({ entry.Keyword, target->scene, target->topic, *line });
    }
    m_services.text_search.start(std::move(source));
}

void TForm1::Init()
{
    NeedsRedraw = true;
    m_services.audio.close();
    auto click = DataFile(SoundDir, content::ClickFile);
    if (!click)
        missing_file(content::ClickFile, SoundDir);
    if (!loading(*click, [&] { return m_services.audio.open(*click); }))
        platform::log_warning("звук щелчка " + *click + " не открывается; программа работает без звука");
    m_services.media_player.set_notify(true);
    Panel1Visible = false;
    CursorColumn = 0;
    TitleX = 100;
    TitleY = 555;
    StatusTitle = main_menu_title();
    MarqueeTick = 0;
    MarqueeOn = true;
    // Room enough that the ticker never allocates while it runs.
    MarqueeText.reserve(256);
    StatusTitle.reserve(128);
    GroupOpen = {};
    GroupSlide = {};
    MenuItemStates = {};
    MenuButtonStates = {};
    TopicBase = 0;
    TopicCount = 0;
    CaptionBitmap.canvas().font = &m_services.caption_font;
    CurScene = SceneMainMenu;
    NextScene = SceneMainMenu;
    LeftDown = false;
    LinkAction = LinkKind::None;
    ViewMode = View::None;
    LastLine = 0;
}

void TForm1::FormDestroy()
{
    Timer1Enabled = false;
    LoopActive = false;
    MarqueeOn = false;
    m_prefetch.reset();
    m_services.media_player.close();
    m_services.audio.close();
    for (platform::Bitmap& slot : Images)
        slot = platform::Bitmap();
    PageBitmap = platform::Bitmap();
    PictureBitmap = platform::Bitmap();
    CursorUnder = platform::Bitmap();
    CaptionBitmap = platform::Bitmap();
}

void TForm1::LoadIndexFile()
{
    IndexMode = false;
    for (SearchHL& entry : IndexEntries)
        entry = SearchHL();
    SearchText.clear();
    IndexTop = 0;
    IndexCount = 0;
    IndexSel = 0;
    auto path = DataFile(TextDir, content::IndexFile);
    if (!path)
        return;
    loading(*path, [&] {
        auto lines = platform::TextFile::read_head(*path, IndexEntries.size(), MaxIndexLineBytes);
        if (!lines)
            return;
        for (const std::string& line : *lines)
            IndexEntries[IndexCount++] = parse_index_line(line);
    });
}

void TForm1::LoadAtlasInfo()
{
    for (auto& lines : AtlasInfo)
        for (std::string& line : lines)
            line.clear();
    for (std::size_t n = 0; n < AtlasInfo.size(); ++n) {
        auto path = DataFile(TextDir, content::atlas_file_name(static_cast<int>(n)));
        if (!path)
            continue;
        AtlasInfo[n] = loading(*path, [&] { return read_atlas_description(*path); });
    }
}
