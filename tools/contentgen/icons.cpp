#include "icons.h"

#include "art_common.h"
#include "art_emblem.h"

#include "platform/error.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <filesystem>

namespace contentgen {

namespace {

namespace fs = std::filesystem;

constexpr const char* icon_name = "velmora";
// The SVG's own size, in pixels; it scales to any size.
constexpr int scalable_size = 256;
// The round badge leaves a thin margin, as round icons in a menu do.
constexpr double badge_share = 0.95;

using art::ContextHandle;
using art::SurfaceHandle;

void check(cairo_status_t status, const fs::path& path)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw platform::Error("Writing " + path.string() + " failed: " + cairo_status_to_string(status));
}

void draw_icon(cairo_surface_t* surface, int size, const fs::path& path)
{
    ContextHandle const cr(cairo_create(surface));
    check(cairo_status(cr.get()), path);
    draw_emblem(cr.get(), size / 2.0, size / 2.0, size * badge_share);
    check(cairo_status(cr.get()), path);
}

fs::path icon_folder(const std::string& folder, const std::string& size_name)
{
    fs::path const path = fs::path(folder) / size_name / "apps";
    fs::create_directories(path);
    return path;
}

}

void write_icons(const std::string& folder)
{
    for (int const size : icon_sizes) {
        fs::path const path = icon_folder(folder, std::to_string(size) + "x" + std::to_string(size))
            / (std::string(icon_name) + ".png");
        SurfaceHandle const surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
        draw_icon(surface.get(), size, path);
        check(cairo_surface_write_to_png(surface.get(), path.c_str()), path);
    }

    fs::path const path = icon_folder(folder, "scalable") / (std::string(icon_name) + ".svg");
    SurfaceHandle const surface(cairo_svg_surface_create(path.c_str(), scalable_size, scalable_size));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    draw_icon(surface.get(), scalable_size, path);
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), path);
}

}
