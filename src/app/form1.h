#pragma once

// The program's one window and the whole state of the running program.
// Field and routine names are the program's own historic names; the members
// are defined in the folder of their concern (app/, navigation/, reader/, extras/).

#include "app/form_values.h"
#include "content/capacities.h"
#include "content/screen_layout.h"
#include "extras/find_overlay.h"
#include "extras/search_entry.h"
#include "navigation/scene_ids.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/gfx/font.h"
#include "platform/os/file_system.h"
#include "platform/services/input.h"
#include "reader/hyper_link.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class BitmapPrefetch;
class MediaPlayer;
class Pointer;
class Printer;
class Screen;
class TextSearch;
class WavePlayer;
class Window;
}

// The value of the hit fields when nothing is hit.
constexpr int NoneHit = 100;

// The looks of a sub-topic row above the fading ones: lit under the cursor, selected.
constexpr int RowLit = 7;
constexpr int RowSelected = 8;

// What the form borrows from the platform; main() or a test owns them.
struct FormServices {
    platform::Pointer& pointer;
    platform::WavePlayer& audio;
    platform::MediaPlayer& media_player;
    platform::Printer& printer;
    // The full-text search, started once loading is done.
    platform::TextSearch& text_search;
    platform::Window& window;
    platform::Screen& screen;
    // The front surface the screen shows (800×600) and the list of what changed on it.
    platform::Bitmap& front;
    platform::DirtyRects& front_damage;
    const platform::GlyphFont& caption_font; // "MS Sans Serif", 8 pt
    const platform::GlyphFont& system_font; // "System", fixed pitch
    // The data folder (absolute, ending in a slash); empty: the current directory.
    std::string data_folder;
    // The mounted file systems, for the video folder scan.
    std::function<std::vector<platform::MountPoint>()> mounts = platform::read_mount_table;
};

class TForm1 {
public:
    explicit TForm1(FormServices services);
    ~TForm1();

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- Start-up and shutdown ----------------------------------------------
    void FormCreate();
    void Timer2Timer();
    void Init();
    void FormDestroy();
    void LoadIndexFile();
    void LoadAtlasInfo();

    // --- Frame loop --------------------------------------------------------
    void Timer1Timer();
    void DXTimer1Timer() { Timer1Timer(); }
    void PaintBox1MouseMove();
    void PaintBox1Click();
    void PaintBox1MouseDown(platform::Button button, int x, int y);
    void PaintBox1MouseUp(platform::Button button);
    void RenderFrame(FrameInput Kind);
    void Recalc(FrameInput Kind);
    void BuildImage();
    void Flip();
    void Blit(content::Slot slot, int dl, int dt, int dr, int db, int sl, int st, int sr, int sb);
    void SampleCursor();
    void EraseCursor();
    void DrawCursor();
    // In a frame that repaints only `repainted`, whether the cursor drawn last may simply stay.
    bool CursorStaysDrawn(platform::Rect repainted) const;

    // --- Keyboard ------------------------------------------------------------
    void FormKeyDown(platform::KeyCode Key);
    void FormKeyPress(std::uint8_t Key);

    // --- Navigation ----------------------------------------------------------
    void AnClick();
    void Scene0Recalc(FrameInput Kind);
    void Scene0Build();
    void RecalcStatus(Hint type, int index);
    void MarqueeStep();
    void DrawStatusLine(int clip_width);
    void RestoreStatusStrip(content::Slot slot, platform::Rect strip);
    void Text3D(
        platform::Bitmap& Canvas, int X, int Y, std::string_view Text, platform::TColor Color, int Width);
    void Text3D2(
        platform::Bitmap& Canvas, int X, int Y, std::string_view Text, platform::TColor Color, int Width);

    // --- Chapter reader ------------------------------------------------------
    void Scene1Recalc(FrameInput Kind);
    void Scene1Build();
    void LoadPage(const std::string& path, int first_page);
    void ResetPage();
    void FillInfo();
    void HLHandler();
    void StopVideo();
    void MediaPlayer1Notify();
    void StripClick();
    void StripHoverStep();
    void DrawStrip();

    // --- Atlas, exit screen, index, printing ---------------------------------
    void AtlasRecalc(FrameInput Kind);
    void AtlasBuild();
    void FinalRecalc(FrameInput Kind);
    void FinalBuild();
    void SearchIndex();
    void IndexKeyUp();
    void IndexKeyDown();
    void OpenIndexEntry();
    bool IndexClick();
    void DrawIndexOverlay();
    void DrawIndexCaret();
    void PreparePrint();
    void Print();

    // --- Full-text search (F3, Ctrl+F) -----------------------------------------
    bool FindAvailable() const;
    void FindOpen();
    void FindClose();
    void FindRun();
    void FindPoll();
    bool FindKeyDown(platform::KeyCode Key);
    bool FindKeyPress(std::uint8_t Key);
    void FindOpenSelected();
    bool FindHolds(int x, int y) const;
    void FindRecalc(FrameInput Kind);
    void FindBuild();
    platform::Rect FindCaretBand() const;
    void FindCaret();
    void FindMarkPage();

    // --- Helpers of the program's own ---------------------------------------
    // The file named by the data inside one of the data folders, if it exists.
    std::optional<std::string> DataFile(const std::string& folder, std::string_view name) const;
    // The picture of an image slot.
    platform::Bitmap& slot_image(content::Slot slot) { return Images[static_cast<std::size_t>(slot)]; }
    // Cell `cell` of a slot's picture drawn at `place` (stretched to it).
    void blit_cell(content::Slot slot, platform::Rect place, int cell);
    // The part `area` of a slot's screen-sized picture, at the same place.
    void blit_same_place(content::Slot slot, platform::Rect area);

    // --- Scene control -------------------------------------------------------
    int CurScene { 0 };
    int NextScene { 0 };
    int ReturnScene { 0 };
    int SceneTicks { 0 };
    bool NeedsRedraw { false };
    bool LoopActive { false };

    // --- Input and cursor ----------------------------------------------------
    int MouseX { 0 };
    int MouseY { 0 };
    int CursorDrawnX { 0 };
    int CursorDrawnY { 0 };
    bool LeftDown { false };
    int CursorColumn { 0 };
    bool SkipNextClick { false };
    bool CursorLocked { false };
    bool CursorLockedPrev { false };
    bool HitFound { false };
    int HitItem { 0 };
    int HitButton { 0 };
    int LastHitButton { 0 };

    // --- Chapter, sub-topics, page and view ----------------------------------
    int CurTopic { 0 };
    int TopicBase { 0 };
    int TopicCount { 0 };
    std::array<std::string, 26> TopicTitles;
    std::array<int, 26> TopicStates {};
    int TopicSlide { 0 };
    int TopicScroll { 0 };
    std::array<int, 9> ChapterButtonStates {};
    std::array<std::string, content::MaxPageLines> PageLines;
    std::array<std::string, content::MaxPageLines> PrintLines;
    int LastLine { 0 };
    int CurPage { 0 };
    int LastPage { 0 };
    bool PageDirty { false };
    View ViewMode { View::None };
    int ModeTicks { 0 };
    int HoverLink { 0 };
    int StripHover { 0 };
    int StripHoverPrev { 0 };
    int SeekPos { 0 };
    int PauseFrame { 0 };

    // --- Links -----------------------------------------------------------------
    LinkKind LinkAction { LinkKind::None };
    std::string LinkTarget;
    int LinkLine { 0 };
    std::array<HyperLink, content::LinksPerPage> Links;
    int LinkBuildCount { 0 };
    int LinkCount { 0 };

    // --- Index -----------------------------------------------------------------
    bool IndexMode { false };
    std::array<SearchHL, content::MaxIndexEntries> IndexEntries;
    std::string SearchText;
    int IndexTop { 0 };
    int IndexCount { 0 };
    int IndexSel { 0 };

    // --- Full-text search --------------------------------------------------------
    FindOverlay Find;

    // --- Media -----------------------------------------------------------------
    bool MediaChanged { false };
    bool Panel1Visible { false };

    // --- Main menu, exit screen and atlas ------------------------------------
    std::array<bool, 3> GroupOpen {};
    std::array<int, 3> GroupSlide {};
    std::array<int, 19> MenuStates {};
    int YesState { 0 };
    int NoState { 0 };
    int AtlasBackState { 0 };
    std::array<std::array<std::string, content::AtlasDescriptionLines>, content::AtlasFileCount> AtlasInfo;

    // --- Status line ---------------------------------------------------------
    int TitleX { 0 };
    int TitleY { 0 };
    int MarqueeTick { 0 };
    std::string StatusTitle;
    std::string MarqueeText;
    bool MarqueeOn { false };
    Hint HintType { Hint::None };
    int HintIndex { 0 };

    // --- Surfaces and images -------------------------------------------------
    platform::Bitmap Image1; // the back buffer every scene draws into
    platform::Bitmap& PaintBox1; // the front surface the screen shows, lent by main()
    platform::Bitmap PageBitmap;
    platform::Bitmap PictureBitmap;
    platform::Bitmap CursorUnder;
    platform::Bitmap CaptionBitmap;
    std::array<platform::Bitmap, 51> Images;
    platform::TColor BackdropColor { 0 };

    // --- Timers ----------------------------------------------------------------
    bool Timer1Enabled { false };
    bool Timer2Enabled { true };

    // --- Data folders ----------------------------------------------------------
    std::string AppDir;
    std::string TextDir;
    std::string SoundDir;
    std::string GraphDir;
    std::string VideoDir;

private:
    // The hint pair a scene's input step hands to RecalcStatus.
    struct StatusHint {
        Hint type { Hint::None };
        int index { 0 };
    };

    // Steps of the main menu's input step.
    void menu_buttons_clicked(StatusHint& hint);
    void menu_items_clicked(StatusHint& hint);
    void menu_buttons_hovered(StatusHint& hint);
    bool menu_items_hovered(StatusHint& hint);
    void menu_looks_fade(bool steady_hover);

    // Steps of the chapter's input step.
    bool topic_row_holds(int row, int x, int y) const;
    void load_topic(int topic);
    void chapter_buttons_clicked(StatusHint& hint);
    void press_chapter_button(int id, StatusHint& hint);
    void chapter_scene_buttons_clicked(StatusHint& hint);
    void chapter_list_arrows_clicked(StatusHint& hint);
    void chapter_tool_buttons_clicked(StatusHint& hint);
    void chapter_page_arrows_clicked(StatusHint& hint);
    void chapter_rows_clicked(StatusHint& hint);
    void chapter_buttons_hovered(StatusHint& hint);
    void chapter_rows_hovered(StatusHint& hint);
    void chapter_links_hovered();
    void chapter_looks_fade();
    void chapter_click_taken();

    // Pieces of the chapter's full frame.
    struct ButtonCells {
        content::Slot slot;
        platform::Rect place;
        int state; // the ChapterButtonStates entry that picks the cell
    };
    static const ButtonCells TopButtons[2];
    static const ButtonCells ListArrowCells;
    static const ButtonCells PageArrowCells;
    void chapter_quiet_frame();
    void chapter_frame_around_page();
    void chapter_tool_buttons();
    void chapter_topic_rows();
    void chapter_buttons();
    void dim_screen();

    // The keyboard: the key table, and Esc.
    void key_table(platform::KeyCode Key);
    void escape_pressed();
    void find_select(int hit);

    // Link actions. A page chosen while a picture or a clip is shown closes that view first.
    void leave_view();
    void open_picture();
    void open_video();

    // Start-up: the graph folder's bitmaps are decoded while the loading
    // timer runs, and the loading sequence takes them from there.
    void prefetch_bitmaps();
    platform::Bitmap load_graph_bitmap(std::size_t prefetched, const std::string& path);
    // The full-text search's index is made on its own thread once the main menu can be shown.
    void start_text_search();

    void CopyPageToScreen();
    bool StripDrawnWhole() const;
    int KnobLeft() const;
    int PositionAt(int x) const;
    void draw_whole_strip();
    void draw_strip_changes();
    void draw_seek_track();

    FormServices m_services;
    std::unique_ptr<platform::BitmapPrefetch> m_prefetch;
    platform::DirtyRects BackDamage;
    platform::DirtyRects& FrontDamage;
    // The front surface no longer matches the back buffer outside the damage
    // (the video panel painted over it): the next full Flip copies everything.
    bool m_front_stale { true };
    // A print job was started by the press that is still held.
    bool m_print_press_used { false };
    // A picture or clip link whose file could not be shown: a held press
    // repeats its click every frame, and the file is tried once a press.
    LinkKind m_failed_link_kind { LinkKind::None };
    std::string m_failed_link_target;
    int m_cursor_drawn_column { -1 };
    // What Text3D2 last composed on the caption scratch bitmap.
    bool m_scratch_holds_text { false };
    const platform::GlyphFont* m_scratch_font { nullptr };
    platform::TColor m_scratch_color { 0 };
    std::string m_scratch_text;
};
