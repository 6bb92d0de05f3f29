#pragma once
// Positions and sizes are kept in twips (1/1440 inch) and converted to pixels only where Qt needs them.
#include <cmath>

namespace station {

// Pixels of a length in twips: the whole number nearest, halves to even (the runtime's own rounding).
inline int twipsToPixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

inline double pixelsToTwips(double pixels, double twipsPerPixel) { return pixels * twipsPerPixel; }

} // namespace station
