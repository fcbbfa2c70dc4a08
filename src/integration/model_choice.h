#pragma once
// The two models of the Solar System a run can follow: the design's (the nine planets from the
// planet table, drift-kick-drift steps, the Earth-Moon barycentre as the Earth) and the precise one
// (the bodies of the ephemeris, the Moon apart, the Sun's relativity, an adaptive integrator).
#include <optional>
#include <string_view>

namespace zorvant {

enum class Model { design, precise };

// The model of a name as the command line gives it ("design", "precise"); nullopt for another.
inline std::optional<Model> model_named(std::string_view name) {
  if (name == "design") return Model::design;
  if (name == "precise") return Model::precise;
  return std::nullopt;
}

// The model's name as the command line and the survey's CSV give it.
inline const char* model_name(Model model) { return model == Model::precise ? "precise" : "design"; }

// What the precise model holds, as the console says it after a run's announcement, and its name
// in the plot's header (the design's model has neither: its texts stay as they are).
inline constexpr const char* kPreciseModelText =
    "PRECISE MODEL: JPL DE431 (SWISS EPHEMERIS), SUN, 8 PLANETS, PLUTO, MOON, CERES, PALLAS, "
    "VESTA, SOLAR RELATIVITY";
inline constexpr const char* kPreciseModelTitle = "PRECISE MODEL, JPL DE431";

}  // namespace zorvant
