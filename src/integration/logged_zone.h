#pragma once
// How far from a planet the design's model logs approaches: within kLoggedZone Hill radii, a zone
// that swells and shrinks with the planet's distance from the Sun.
namespace zorvant {

// The smallest radius of the logged zone of planet code (1 Mercury .. 9 Pluto) along its orbit, AU:
// kLoggedZone Hill radii at the planet's perihelion distance a (1 - e) of the planet table.
double smallest_logged_distance_au(int planet_code);

}  // namespace zorvant
