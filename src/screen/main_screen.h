#pragma once

#include "screen/console.h"

namespace zelto {

// Paints the whole main screen: title bar, shading, the tagline box and the bottom bar.
void drawMainScreen(Console& console);

}  // namespace zelto
