#pragma once

#include "platform/geometry.h"

namespace platform {

// The system pointer, in back-buffer pixels (0..799, 0..599).
class Pointer {
public:
    virtual ~Pointer() = default;
    virtual Point position() const = 0;
    virtual void set_position(Point) = 0;
    virtual void hide() = 0;
};

}
