// Where the intro picture's falling balls and its tagline stand: the picture is drawn from it,
// and a test holds the balls off the tagline's letters.
#pragma once
#include <cmath>

namespace assetgen {

struct IntroBall {
  double x, y, r;
  int colour;
};

constexpr int kIntroBalls = 30;
// The vortex's centre; the spiral is an ellipse flattened enough that its lowest balls pass
// above the tagline.
constexpr double kIntroCentreX = 200, kIntroCentreY = 190, kIntroFlattening = 0.75;
// The tagline's centre line, above the version line's band (from y 345).
constexpr double kIntroTaglineY = 325;

// The six colours spiralling into the vortex, shrinking as they fall in; k from the outside in.
inline IntroBall IntroBallAt(int k) {
  const double t = k / static_cast<double>(kIntroBalls);
  const double a = k * 0.95;
  const double r = 150 * (1 - t) + 12;
  return {kIntroCentreX + r * std::cos(a), kIntroCentreY + r * std::sin(a) * kIntroFlattening, 15 * (1 - t) + 3,
          k % 6};
}

}  // namespace assetgen
