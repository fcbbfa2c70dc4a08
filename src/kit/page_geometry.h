#pragma once
// Where the kit's page lands on a device: the landscape page of 2970 x 2100 points, origin at its
// upper left corner and y growing downwards, scaled as a whole into the device's drawing area with
// its shape kept and centred in it.

namespace zorvant::kit {

constexpr double kPageWidth = 2970.0;   // points
constexpr double kPageHeight = 2100.0;  // points

struct PageGeometry {
  double device_width = 0.0;   // device units (pixels on rasters and the screen, 1/72 in on paper)
  double device_height = 0.0;  // device units
  double scale = 0.0;          // device units per page point
  double offset_x = 0.0;       // device units from the device's left edge to the page's left edge
  double offset_y = 0.0;       // device units from the device's top edge to the page's top edge

  // A page point as fractions of the device, measured from its lower left corner, y upwards
  // (the normalised device coordinates of the plotting library).
  double device_fraction_x(double page_x) const;  // page_x in points
  double device_fraction_y(double page_y) const;  // page_y in points, downwards from the top
};

// The page scaled into a device of width x height device units.
PageGeometry fit_page(double width, double height);

}  // namespace zorvant::kit
