#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {

// Folkner, Williams, Boggs, Park & Kuchynka 2014, "The Planetary and Lunar Ephemerides DE430 and
// DE431", IPN Progress Report 42-196: the planets' (systems') GM of Table 8, the Earth and the Moon
// from the Earth-Moon mass ratio, Ceres, Pallas and Vesta of Table 12.
const std::array<double, kBodyCount> kBodyGm = {
    0.295912208285591100e-03,  // Sun
    0.491248045036476000e-10,  // Mercury
    0.724345233264412000e-09,  // Venus
    0.888769244512563400e-09,  // Earth
    0.109318945074237400e-10,  // Moon
    0.954954869555077000e-10,  // Mars system
    0.282534584083387000e-06,  // Jupiter system
    0.845970607324503000e-07,  // Saturn system
    0.129202482578296000e-07,  // Uranus system
    0.152435734788511000e-07,  // Neptune system
    0.217844105197418000e-11,  // Pluto system
    0.140047655617234400e-12,  // Ceres
    0.310444819893871300e-13,  // Pallas
    0.385475018780881000e-13,  // Vesta
};

const std::array<double, kBodyCount> kBodyRadiusKm = {
    696000.0, 2439.7, 6051.8, 6371.0, 1737.4, 3389.5, 69911.0,
    58232.0,  25362.0, 24622.0, 1188.3, 469.7,  256.0,  262.7,
};

const std::array<const char*, kBodyCount> kBodyName = {
    "Sun",    "Mercury", "Venus",   "Earth", "Moon",  "Mars",   "Jupiter",
    "Saturn", "Uranus",  "Neptune", "Pluto", "Ceres", "Pallas", "Vesta",
};

}  // namespace zorvant::ephemeris
