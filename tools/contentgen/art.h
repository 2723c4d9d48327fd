#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// Draws every screen picture the program loads from its graph folder (the
// image slot files, the splash "load.bmp", the cursor sheet, the atlas pair)
// as Windows bitmaps into `graph_dir` (ending in a slash).
void write_screen_art(const std::string& graph_dir);

// Draws one illustration that page links show: `file` as named in
// content/media.txt, `subject` its UTF-8 description there.
void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject);

// The lines an illustration's caption, its subject, is set in.
std::vector<std::string> illustration_caption_lines(std::string_view subject);

// Releases what cairo and fontconfig keep for the whole run once they have
// drawn (font faces, scaled fonts, recycled patterns), so that a leak checker
// at exit sees only what was really lost. Call at the very end, when nothing
// drawn with either is in use.
void release_drawing_caches();

}
