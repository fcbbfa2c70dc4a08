#include "orbits/body_list.h"

#include <string>

#include "common/fixed_width_fields.h"
#include "orbits/planets.h"

namespace zorvant {
namespace {

// In the order of their distance from the Sun, the Moon beside the Earth.
constexpr ListedBody kBodies[] = {ListedBody::Mercury, ListedBody::Venus,  ListedBody::Earth,  ListedBody::Moon,
                            ListedBody::Mars,    ListedBody::Jupiter, ListedBody::Saturn, ListedBody::Uranus,
                            ListedBody::Neptune, ListedBody::Pluto};

std::string all_names() {
  std::string names;
  constexpr std::size_t kCount = std::size(kBodies);
  for (std::size_t k = 0; k < kCount; ++k) {
    if (k > 0) names += k + 1 == kCount ? " and " : ", ";
    names += body_name(kBodies[k]);
  }
  return names;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto small = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t k = 0; k < a.size(); ++k)
    if (small(a[k]) != small(b[k])) return false;
  return true;
}

}  // namespace

std::string_view body_name(ListedBody body) {
  if (body == ListedBody::Moon) return "Moon";
  return planet_row(static_cast<int>(body)).name;
}

TextReading<BodySet> read_body_list(std::string_view text) {
  if (without_surrounding_blanks(text).empty())
    return refused<BodySet>("no body named; give names separated by commas (Earth,Moon,Venus) of " +
                            all_names());
  BodySet bodies;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = without_surrounding_blanks(text.substr(start, comma - start));
    if (name.empty())
      return refused<BodySet>(quoted(text) +
                              " has an empty name; separate the bodies by single commas "
                              "(Earth,Moon,Venus)");
    bool known = false;
    for (const ListedBody body : kBodies)
      if (same_letters(name, body_name(body))) {
        bodies.insert(body);
        known = true;
      }
    if (!known)
      return refused<BodySet>("unknown body " + quoted(name) + "; the bodies are " + all_names());
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {bodies, {}};
}

const char* body_name_of_code(int code) {
  if (code < static_cast<int>(ListedBody::Mercury) || code > static_cast<int>(ListedBody::Moon)) return nullptr;
  return body_name(static_cast<ListedBody>(code)).data();
}

}  // namespace zorvant
