// Frames must not allocate: the quiet frames of every scene, and the full
// frames of the menu and of a chapter once they have settled.

#include "support/allocation_counter.h"
#include "support/form_fixture.h"

namespace {

using test::FormFixture;

struct SceneCase {
    const char* name;
    int scene;
    int x, y;
};

TEST_F(FormFixture, FramesAllocateNothing)
{
    test::write_text_file("s2b0.txt", { "Первая строка _B_ris01.bmp_рисунок 1_ и текст.", "Вторая строка." });
    load();
    SceneCase const cases[] = {
        { "main menu, quiet", SceneMainMenu, 400, 100 },
        { "main menu, hovering an item", SceneMainMenu, 150, 260 },
        { "chapter, quiet", 2, 400, 100 },
        { "chapter, hovering a row", 2, 100, 150 },
        { "atlas", SceneAtlas, 260, 130 },
        { "exit screen", SceneExit, 320, 350 },
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scene == 3 || c.scene == 2)
            form->GroupOpen[0] = true;
        enter(c.scene);
        // Settle: the first frames load pages and fill buffers.
        for (int i = 0; i < 60; ++i)
            tick_at(c.x, c.y);
        std::size_t const before = test::allocation_count();
        for (int i = 0; i < 40; ++i)
            tick_at(c.x, c.y);
        EXPECT_EQ(test::allocation_count() - before, 0u);
    }
}

// The full-text search open over a chapter, its query as long as it may be:
// the frames that only blink its caret, and those that draw it whole.
TEST_F(FormFixture, FramesUnderTheSearchAllocateNothing)
{
    load();
    text_search.search_state = platform::SearchState::Ready;
    text_search.answer.hits = { { 2, 0, 0, cp("первая строка"), { { 0, 6 } } } };
    text_search.answer.total_pages = 1;
    enter(2);
    form->FormKeyDown(platform::KeyCode::F3);
    clipboard.held = std::string(300, 'a');
    form->FormKeyDown(static_cast<platform::KeyCode>('V'), platform::KeyMods::Ctrl);
    for (int i = 0; i < 60; ++i)
        tick_at(400, 100);
    ASSERT_TRUE(form->Find.is_open());
    for (bool whole : { false, true }) {
        SCOPED_TRACE(whole ? "whole frames" : "quiet frames");
        std::size_t const before = test::allocation_count();
        for (int i = 0; i < 40; ++i) {
            form->NeedsRedraw = whole;
            tick_at(400, 100);
        }
        EXPECT_EQ(test::allocation_count() - before, 0u);
    }
}

}
