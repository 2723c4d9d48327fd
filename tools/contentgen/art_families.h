#pragma once

// The families of screen pictures; each writes its files into `graph_dir`
// (ending in a slash).

#include <string>

namespace contentgen::art {

// s0.bmp, the header, item and button strips of the main menu, the three
// list panels, and the splash picture load.bmp.
void write_menu_art(const std::string& graph_dir);

// s1.bmp, panel2.bmp, button.bmp, tomain.bmp, exit.bmp, ud.bmp, lr.bmp,
// but3.bmp, index.bmp, bckgrnd.bmp and the control strip buttons.
void write_chapter_art(const std::string& graph_dir);

// atlas.bmp, atlas2.bmp and aback.bmp.
void write_atlas_art(const std::string& graph_dir);

// Out.bmp, Yes.bmp, No.bmp and the cursor sheet Cursor.bmp.
void write_dialog_art(const std::string& graph_dir);

}
