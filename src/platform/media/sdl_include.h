#pragma once

// The one place in the media backend that includes SDL's headers.
#include <SDL.h>
