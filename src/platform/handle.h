#pragma once

// The one way this program owns a C library's handle: a std::unique_ptr whose
// deleter calls the library's own release function.
//
//     using FramePtr = platform::Handle<AVFrame, av_frame_free>;
//     platform::Handle<cairo_t, cairo_destroy> cairo(cairo_create(surface));

#include <memory>
#include <type_traits>

namespace platform {

// Calls `Release` with the handle, or, for the functions that take the
// handle's address in order to null it (av_frame_free(&frame)), with its address.
template <auto Release> struct ReleaseWith {
    template <typename T> void operator()(T* handle) const
    {
        if constexpr (std::is_invocable_v<decltype(Release), T*>)
            Release(handle);
        else
            Release(&handle);
    }
};

template <typename T, auto Release> using Handle = std::unique_ptr<T, ReleaseWith<Release>>;

}
