#pragma once

// The program's one window and the whole state of the running program.
// Field and routine names are the program's own historic names; the members
// are defined in the folder of their concern (app/, navigation/, reader/, extras/).

#include "app/data_folders.h"
#include "app/form_values.h"
#include "app/frame_state.h"
#include "content/looks.h"
#include "content/screen_layout.h"
#include "extras/atlas_state.h"
#include "extras/bookmarks_layer.h"
#include "extras/exit_state.h"
#include "extras/find_layer.h"
#include "extras/index_state.h"
#include "extras/layer.h"
#include "extras/reading_memory.h"
#include "navigation/menu_state.h"
#include "navigation/scene_ids.h"
#include "navigation/status_state.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/gfx/font.h"
#include "platform/os/file_system.h"
#include "platform/services/input.h"
#include "reader/chapter_state.h"
#include "reader/view_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class BitmapPrefetch;
class Clipboard;
class MediaPlayer;
class Pointer;
class Printer;
class Screen;
class TextSearch;
class WavePlayer;
class Window;
}

// What the form borrows from the platform; main() or a test owns them.
struct FormServices {
    platform::Pointer& pointer;
    platform::WavePlayer& audio;
    platform::MediaPlayer& media_player;
    platform::Printer& printer;
    // The full-text search, started once loading is done.
    platform::TextSearch& text_search;
    platform::Clipboard& clipboard;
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

// The form's state comes in parts, one a concern, each declared (and owned)
// where that concern lives; the form is their aggregate, so that every field
// keeps its historic name (form.GroupOpen, form.CurPage). What is left here
// is the form's own: its services, surfaces and layers.
class TForm1 : public FrameState,
               public MenuState,
               public StatusState,
               public ChapterState,
               public ViewState,
               public IndexState,
               public AtlasState,
               public ExitState,
               public DataFolders {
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
    // `at`: where the move took the pointer.
    void PaintBox1MouseMove(platform::Point at);
    void PaintBox1Click();
    void PaintBox1MouseDown(platform::Button button, int x, int y);
    void PaintBox1MouseUp(platform::Button button);
    // The wheel turned `steps` notches (positive: away from the reader); only layers scroll by it.
    void PaintBox1MouseWheel(int steps);
    void RenderFrame(FrameInput Kind);
    void Recalc(FrameInput Kind);
    void BuildImage();
    void Flip();
    void Blit(content::Slot slot, int dl, int dt, int dr, int db, int sl, int st, int sr, int sb);
    // MouseX, MouseY from the pointer, or from where a move took it; held
    // to the control strip while a picture or a clip is shown.
    void SampleCursor();
    void SampleCursorAt(platform::Point p);
    void EraseCursor();
    void DrawCursor();
    // In a frame that repaints only `repainted`, whether the cursor drawn last may simply stay.
    bool CursorStaysDrawn(platform::Rect repainted) const;

    // --- Keyboard ------------------------------------------------------------
    // `Shift`: the modifier keys held; the program's own keys do not look at them.
    void FormKeyDown(platform::KeyCode Key, platform::KeyMods Shift = platform::KeyMods::None);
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

    // --- Pages opened by the index, the layers and the additions' keys ---------
    // Asks for `request`'s page; it is opened between frames (serve_page_request).
    void request_page(PageRequest request);
    void serve_page_request();

    // --- Layers over the scenes ---------------------------------------------------
    // The full-text search (F3, Ctrl+F): where it can open, opening it, and
    // F3 / Shift+F3 from a page showing found words.
    bool FindAvailable() const;
    void FindOpen();
    bool find_next_page(FindDirection direction);
    bool lines_hold_marks(std::span<const std::string> lines, int first, int last) const;
    std::optional<int> marked_page(std::span<const std::string> lines, int page, FindDirection direction) const;

    // --- Helpers of the program's own ---------------------------------------
    // The file named by the data inside one of the data folders, if it exists.
    std::optional<std::string> DataFile(const std::string& folder, std::string_view name) const;
    // The picture of an image slot.
    platform::Bitmap& slot_image(content::Slot slot) { return Images[static_cast<std::size_t>(slot)]; }
    // Cell `cell` of a slot's picture drawn at `place` (stretched to it).
    void blit_cell(content::Slot slot, platform::Rect place, int cell);
    // The part `area` of a slot's screen-sized picture, at the same place.
    void blit_same_place(content::Slot slot, platform::Rect area);

    // --- Layers over the scenes ---------------------------------------------------
    FindLayer Find;

    // --- The reader's places: back and forward, bookmarks, the page kept ----------
    // Alt+Left / Alt+Right and the mouse's side buttons go back and forward
    // through the pages jumped to; Ctrl+D marks the page, Ctrl+B lists the
    // marks, Ctrl+C copies the page's text, Ctrl+S keeps the page as PDF. The
    // places are kept in the state folder, written at every jump.
    enum class HistoryDirection {
        Back,
        Forward,
    };
    bool history_go(HistoryDirection direction);
    bool toggle_bookmark();
    void BookmarksOpen();
    bool copy_page_text();
    // The page's text as the reader sees it (link captions, no markup), CP1251, a line each.
    std::string shown_page_text() const;
    // Where the reader's places are kept; empty when there is no state folder.
    const std::string& reading_state_path() const { return m_state_path; }
    // A short note over the page area (UTF-8), until it fades.
    void show_notice(std::string_view utf8);
    const std::string& notice() const { return m_notice; }
    ReadingMemory Memory;
    BookmarksLayer Bookmarks { Memory };

    // --- Surfaces and images -------------------------------------------------
    platform::Bitmap Image1; // the back buffer every scene draws into
    platform::Bitmap& PaintBox1; // the front surface the screen shows, lent by main()
    platform::Bitmap PageBitmap;
    platform::Bitmap PictureBitmap;
    platform::Bitmap CursorUnder;
    platform::Bitmap CaptionBitmap;
    std::array<platform::Bitmap, 51> Images;
    platform::TColor BackdropColor { 0 };

private:
    // The hint pair a scene's input step hands to RecalcStatus.
    struct StatusHint {
        Hint type { Hint::None };
        int index { 0 };
    };

    // Steps of the main menu's input step. The item under the cursor or
    // clicked takes its look at once and is left out of the fading; a
    // steady one was lit already.
    struct HeldMenuItem {
        int entry; // in the run of all thirteen
        bool steady;
    };
    void menu_buttons_clicked(StatusHint& hint);
    std::optional<HeldMenuItem> menu_items_clicked(StatusHint& hint);
    void menu_buttons_hovered(StatusHint& hint);
    std::optional<HeldMenuItem> menu_items_hovered(StatusHint& hint);
    void menu_looks_fade(std::optional<HeldMenuItem> held);

    // Steps of the chapter's input step.
    bool topic_row_holds(int row, int x, int y) const;
    void load_topic(int topic);
    void chapter_buttons_clicked(StatusHint& hint);
    void press_chapter_button(ChapterButton button, StatusHint& hint);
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
    void chapter_quiet_frame();
    void chapter_frame_around_page();
    void chapter_tool_buttons();
    void chapter_topic_rows();
    void chapter_buttons();
    void dim_screen();

    // The keyboard: the key table, and Esc.
    void key_table(platform::KeyCode Key);
    bool addition_key(platform::KeyCode Key, platform::KeyMods Shift);
    void escape_pressed();

    // Layers: what the open one takes of the input, and what it hands back.
    // The scene beneath an open layer sees neither the pointer nor a press.
    void layer_opened();
    LayerFrame layer_frame(FrameInput input) const;
    void layer_done(const LayerFrame& frame);
    FrameInput layer_recalc(FrameInput Kind);
    void draw_layers(bool whole);
    platform::Rect layers_quiet_band() const;
    // Marks the words of PageMarks on the page just laid out.
    void mark_found_words();

    // The reader's places (extras/reading_places.cpp).
    bool reading_key(platform::KeyCode Key, platform::KeyMods Shift);
    void reading_button(platform::Button button);
    void reading_memory_start();
    void save_reading_places();
    std::optional<ReadingPlace> shown_place() const;
    // A page file was read, or a page of the one shown was opened from elsewhere: a jump.
    void note_jump(std::string_view path);
    // Page turns and the list's scroll move the stop shown.
    void follow_reading_place();
    // Finds the line of a kept place in its page file as it is now; false
    // (the place forgotten, with a note) when the page is gone.
    bool find_known_place(PageRequest& request);
    void forget_place(const PageRequest& request);
    void mark_bookmarked_page();
    void draw_notice(bool whole);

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
    Layers m_layers;
    // Who a press of the left button belongs to, from its mouse down until the
    // next press: a press that a layer took (or that opened a page from it)
    // never reaches the scene, not even by the click of its release.
    enum class PressOwner {
        Scene,
        Layer,
    };
    PressOwner m_press_owner { PressOwner::Scene };
    // The press released over the open layer: its frame hands the click to the layer.
    bool m_layer_click { false };
    // A double click's second press brought its click before its mouse down.
    bool m_click_before_press { false };
    // The page asked for, until it is opened between frames.
    std::optional<PageRequest> m_page_request;
    std::string m_pending_marks;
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

    // The reader's places.
    std::string m_state_path;
    std::string m_shown_file; // the page file shown, as its folder names it
    // The history stop that going back or forward asked for, until its page is read.
    std::optional<int> m_history_target;
    bool m_state_write_failed { false };
    std::string m_notice; // CP1251
    int m_notice_ticks { 0 };
};
