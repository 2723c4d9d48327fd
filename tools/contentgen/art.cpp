#include "art.h"

#include "art_families.h"
#include "art_illustrations.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace contentgen {

void write_screen_art(const std::string& graph_dir)
{
    art::write_dialog_art(graph_dir);
    art::write_menu_art(graph_dir);
    art::write_chapter_art(graph_dir);
    art::write_atlas_art(graph_dir);
}

void release_drawing_caches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject)
{
    art::write_illustration(graph_dir, file, subject);
}

std::vector<std::string> illustration_caption_lines(std::string_view subject)
{
    return art::caption_lines(subject);
}

}
