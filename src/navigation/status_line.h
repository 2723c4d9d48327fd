#pragma once

#include <string>

// The status line's title on the main menu ("  Главная страница  "), in CP1251.
const std::string& main_menu_title();
