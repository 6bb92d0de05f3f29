#pragma once
// Positions and sizes are kept in twips (1/1440 inch) and converted to pixels only where Qt needs them.
#include <algorithm>
#include <climits>
#include <cmath>

namespace station {

// Pixels of a length in twips: the whole number nearest, halves to even (the runtime's own rounding). A length
// beyond the int range (a hand-edited "1e300") saturates and NaN gives 0: casting such a double is undefined.
inline int twipsToPixels(double twips, double twipsPerPixel)
{
    const double px = std::nearbyint(twips / twipsPerPixel);
    if (std::isnan(px)) return 0;
    return static_cast<int>(std::clamp(px, double(INT_MIN), double(INT_MAX)));
}

inline double pixelsToTwips(double pixels, double twipsPerPixel) { return pixels * twipsPerPixel; }

} // namespace station
