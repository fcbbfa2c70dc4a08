#include "integration/body_removal.h"

#include <algorithm>

namespace zorvant {

void collided_bodies_leave(BodyTable& bodies) {
  for (const CollidedPair& pair : bodies.collisions) {
    bodies[pair.body].leaving = true;
    bodies[pair.body].removal = Removal::inside_planet;
  }
}

int remove_leaving(BodyTable& bodies) {
  bool any = false;
  for (const Body& body : bodies.bodies) any = any || body.leaving;
  if (!any) return 0;
  for (const Body& body : bodies.bodies)
    if (body.leaving) bodies.left.push_back(body);
  const auto massive_end = bodies.bodies.begin() + bodies.npl;
  const auto massive_leaving =
      std::count_if(bodies.bodies.begin(), massive_end, [](const Body& b) { return b.leaving; });
  const auto left = std::erase_if(bodies.bodies, [](const Body& b) { return b.leaving; });
  bodies.npl -= static_cast<int>(massive_leaving);
  return static_cast<int>(left);
}

}  // namespace zorvant
