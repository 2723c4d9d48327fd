#include "icons.h"

#include "scratch_folder.h"

#include "platform/handle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Surface = platform::Handle<cairo_surface_t, cairo_surface_destroy>;

std::uint8_t alpha_at(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* row
        = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    return static_cast<std::uint8_t>(pixel >> 24);
}

// Every size is a round badge on a clear ground: a square of colour would sit
// badly in a menu beside other programs' icons.
TEST(Icons, EverySizeIsARoundBadgeOnAClearGround)
{
    contentgen_test::ScratchFolder const folder;
    contentgen::write_icons(folder.path().string());

    for (int const size : contentgen::icon_sizes) {
        SCOPED_TRACE(size);
        std::string const name = std::to_string(size);
        auto const path = folder.path() / (name + "x" + name) / "apps" / "velmora.png";
        Surface const icon(cairo_image_surface_create_from_png(path.c_str()));
        ASSERT_EQ(cairo_surface_status(icon.get()), CAIRO_STATUS_SUCCESS) << path;
        cairo_surface_flush(icon.get());
        ASSERT_EQ(cairo_image_surface_get_width(icon.get()), size);
        ASSERT_EQ(cairo_image_surface_get_height(icon.get()), size);
        int const last = size - 1;
        EXPECT_EQ(alpha_at(icon.get(), 0, 0), 0);
        EXPECT_EQ(alpha_at(icon.get(), last, 0), 0);
        EXPECT_EQ(alpha_at(icon.get(), 0, last), 0);
        EXPECT_EQ(alpha_at(icon.get(), last, last), 0);
        EXPECT_EQ(alpha_at(icon.get(), size / 2, size / 2), 255);
        // The badge reaches close to every edge's middle.
        int const inset = size / 16;
        EXPECT_EQ(alpha_at(icon.get(), inset, size / 2), 255);
        EXPECT_EQ(alpha_at(icon.get(), last - inset, size / 2), 255);
        EXPECT_EQ(alpha_at(icon.get(), size / 2, inset), 255);
        EXPECT_EQ(alpha_at(icon.get(), size / 2, last - inset), 255);
    }

    std::ifstream svg(folder.path() / "scalable" / "apps" / "velmora.svg");
    std::string const text { std::istreambuf_iterator<char>(svg), std::istreambuf_iterator<char>() };
    EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 80);
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
}

}
