#pragma once

#include "platform/gfx/dirty_rects.h"

namespace platform {

class Bitmap;

// What puts the front surface on the screen.
class Screen {
public:
    virtual ~Screen() = default;
    // Shows at once what `damage` names of `front`.
    virtual void present(const Bitmap& front, const DirtyRects& damage) = 0;

    // Shows the changes of `front` and starts its damage list afresh.
    void present_and_clear(const Bitmap& front, DirtyRects& damage)
    {
        present(front, damage);
        damage.clear();
    }
};

}
