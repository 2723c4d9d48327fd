#include "icons.h"

#include "art_common.h"
#include "art_emblem.h"

#include "platform/error.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

std::vector<std::uint32_t> icon_pixels(int size)
{
    SurfaceHandle const surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    draw_icon(surface.get(), size, "window icon");
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        auto const* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            // Cairo keeps colours multiplied by their alpha; undo that.
            std::uint32_t const pixel = row[x];
            std::uint32_t const alpha = pixel >> 24;
            auto straight = [alpha](std::uint32_t channel) {
                return alpha == 0 ? 0u : std::min(255u, (channel * 255 + alpha / 2) / alpha);
            };
            pixels.push_back(alpha << 24 | straight(pixel >> 16 & 0xff) << 16 | straight(pixel >> 8 & 0xff) << 8
                | straight(pixel & 0xff));
        }
    }
    return pixels;
}

void write_window_icon(const std::string& path)
{
    std::vector<std::uint32_t> const pixels = icon_pixels(window_icon_size);
    fs::path const file(path);
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "// The program's window icon: its emblem at " << window_icon_size << "x" << window_icon_size
        << " pixels, written by contentgen\n"
           "// window-icon. Straight (not premultiplied) ARGB, row by row.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace platform::sdl {\n\n"
           "inline constexpr int window_icon_size = "
        << window_icon_size << ";\ninline constexpr std::uint32_t window_icon_pixels[] = {";
    char value[16];
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::snprintf(value, sizeof value, "0x%08xu,", static_cast<unsigned>(pixels[i]));
        out << (i % 8 == 0 ? "\n    " : " ") << value;
    }
    out << "\n};\n\n}\n";
    out.close();
    if (!out)
        throw platform::Error("Writing " + path + " failed");
}

}
