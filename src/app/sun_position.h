#pragma once
// The sun's position in model units: the direction of light 0 and of the shadows. (-13, -30, 18) after start-up.
// It is one of the process-wide objects of model/globals.h.

#include "model/globals.h"
