#pragma once

// The texts of the status line, CP1251.

#include "app/form_values.h"

#include <string>

// The status line's title on the main menu ("  Главная страница  ").
const std::string& main_menu_title();
// The text a scene shows for a hint (its title for Hint::None), or nothing
// when the scene has none for it.
const std::string* status_hint_text(int scene, Hint type, int index);
// The hint of chapter button `index` (hint_number of the button), if it has one.
const std::string* chapter_button_hint(int index);
