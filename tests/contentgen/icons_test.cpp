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
#include <vector>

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

// The window's icon is the desktop icon's badge with its colours no longer
// multiplied by their alpha (a window system would draw the badge's rim too
// dark), and the header the program compiles in holds every pixel of it.
TEST(Icons, WindowIconIsTheBadgeInStraightAlpha)
{
    int const size = contentgen::window_icon_size;
    std::vector<std::uint32_t> const pixels = contentgen::icon_pixels(size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(pixels.front() >> 24, 0u);
    EXPECT_EQ(pixels.back() >> 24, 0u);
    EXPECT_EQ(pixels[static_cast<std::size_t>(size / 2 * size + size / 2)] >> 24, 255u);

    contentgen_test::ScratchFolder const icons;
    contentgen::write_icons(icons.path().string());
    std::string const name = std::to_string(size);
    auto const png = icons.path() / (name + "x" + name) / "apps" / "velmora.png";
    Surface const drawn(cairo_image_surface_create_from_png(png.c_str()));
    ASSERT_EQ(cairo_surface_status(drawn.get()), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(drawn.get());
    int brightened = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const unsigned char* row
                = cairo_image_surface_get_data(drawn.get()) + y * cairo_image_surface_get_stride(drawn.get());
            std::uint32_t premultiplied = 0;
            std::memcpy(&premultiplied, row + x * 4, 4);
            std::uint32_t const straight = pixels[static_cast<std::size_t>(y * size + x)];
            std::uint32_t const alpha = straight >> 24;
            ASSERT_EQ(alpha, premultiplied >> 24) << x << "," << y;
            for (int shift : { 0, 8, 16 }) {
                int const channel = static_cast<int>(straight >> shift & 0xff);
                int const multiplied = static_cast<int>(premultiplied >> shift & 0xff);
                ASSERT_NEAR(channel * static_cast<int>(alpha) / 255.0, multiplied, 1.5) << x << "," << y;
                brightened += channel > multiplied + 8 ? 1 : 0;
            }
        }
    }
    // The rim's partly covered pixels.
    EXPECT_GT(brightened, size);

    contentgen_test::ScratchFolder const folder;
    auto const header = folder.path() / "generated" / "window_icon.h";
    contentgen::write_window_icon(header.string());
    std::ifstream in(header);
    std::string const text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    EXPECT_NE(text.find("window_icon_size = " + std::to_string(size) + ";"), std::string::npos);
    std::size_t values = 0;
    for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        ++values;
    EXPECT_EQ(values, pixels.size());
}

}
