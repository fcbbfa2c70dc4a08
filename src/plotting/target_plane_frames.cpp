#include "plotting/target_plane_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zorvant {
namespace {

constexpr double kFrameMargin = 1.15;          // the main frame's half side over the farthest point
constexpr int kMostLabelsEachSide = 5;         // main frame: label steps from the centre to an edge
constexpr int kInsetMostSteps = 4;             // inset: label steps across its side at most
constexpr std::array<double, 3> kNiceSteps{1.0, 2.0, 5.0};  // label steps: these times a power of 10

bool finite(const PlanePoint& p) { return std::isfinite(p.xi) && std::isfinite(p.zeta); }

}  // namespace

double label_step(double length, int most_steps) {
  const double power = std::pow(10.0, std::floor(std::log10(length / most_steps)));
  for (const double nice : kNiceSteps)
    if (length / (nice * power) <= most_steps) return nice * power;
  return 10.0 * power;
}

PlaneFrame main_frame_of(const TargetPlanePicture& picture) {
  double farthest = std::max(1.0, picture.capture_radius);
  for (const PlanePoint& p : picture.clones)
    if (finite(p)) farthest = std::max({farthest, std::fabs(p.xi), std::fabs(p.zeta)});
  if (finite(picture.nominal))
    farthest = std::max({farthest, std::fabs(picture.nominal.xi), std::fabs(picture.nominal.zeta)});
  const double wanted = farthest * kFrameMargin;
  PlaneFrame frame;
  frame.step = label_step(wanted, kMostLabelsEachSide);
  frame.half = std::ceil(wanted / frame.step) * frame.step;
  return frame;
}

std::optional<InsetFrame> inset_frame_of(const TargetPlanePicture& picture, const PlaneFrame& main) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double xi_low = kInfinity, xi_high = -kInfinity, zeta_low = kInfinity, zeta_high = -kInfinity;
  auto take = [&](const PlanePoint& p) {
    if (!finite(p)) return;
    xi_low = std::min(xi_low, p.xi);
    xi_high = std::max(xi_high, p.xi);
    zeta_low = std::min(zeta_low, p.zeta);
    zeta_high = std::max(zeta_high, p.zeta);
  };
  for (const PlanePoint& p : picture.clones) take(p);
  if (xi_low > xi_high) return std::nullopt;  // no clone crosses: nothing to enlarge
  take(picture.nominal);

  const double main_side = 2.0 * main.half;
  InsetFrame inset;
  inset.xi_span = xi_high - xi_low;
  inset.zeta_span = zeta_high - zeta_low;
  const double span = std::max(inset.xi_span, inset.zeta_span);
  if (span >= kInsetBelowShare * main_side) return std::nullopt;
  inset.side = std::max(span * kInsetMargin, kInsetLeastShare * main_side);
  inset.step = label_step(inset.side, kInsetMostSteps);
  inset.xi_lower = 0.5 * (xi_low + xi_high) - 0.5 * inset.side;
  inset.zeta_lower = 0.5 * (zeta_low + zeta_high) - 0.5 * inset.side;
  return inset;
}

}  // namespace zorvant
