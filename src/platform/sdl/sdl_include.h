#pragma once

// The one place that includes SDL's headers.
#include <SDL.h>
