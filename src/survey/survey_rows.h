#pragma once
// The survey's CSV: a header row, then one row per logged approach, every number at full
// precision (the shortest text that reads back as the same double).
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "integration/approach.h"

namespace zorvant {

inline constexpr const char* kSurveyHeader =
    "designation,name,planet,jd,date_tt,distance_au,distance_km,distance_radii,speed_km_s,"
    "energy_au2_yr2,collision,v_inf_km_s,h_mag,model";

// The row of an approach of the asteroid of record (its epoch is t = 0), without its line end:
// the designation field and the name without their surrounding blanks, the planet's name, the
// Julian Day and calendar moment (TT) of the closest approach, the pericentre distance in AU, km
// and planet radii, the speed at pericentre in km/s and the planet-centred energy in AU^2/yr^2 (both
// as found, without the close-approach file's caps), true or false for a collision; then the speed
// far from the planet in km/s (empty for a bound pass), the absolute magnitude (empty where the
// catalogue leaves it blank) and the name of the model that found the approach.
std::string survey_row(const CatalogueRecord& record, const Approach& approach,
                       std::string_view model);

// The speed far from the planet of a pass of planet-centred two-body energy energy (AU^2/yr^2), km/s:
// sqrt(2 energy); nullopt for a bound pass (energy <= 0) and an energy that is not a number.
std::optional<double> speed_at_infinity_km_s(double energy);

// A CSV field: as it is, or in double quotes (doubled inside) when it holds a comma, a quote or a
// line end.
std::string csv_field(std::string_view text);

// The shortest decimal text of value that reads back as the same double ("nan", "inf" as they are).
std::string full_precision(double value);

}  // namespace zorvant
