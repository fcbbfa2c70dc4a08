#pragma once
// The bodies an approach can be to, and a list of them as a command line gives it.
#include <set>
#include <string_view>

#include "common/text_reading.h"

namespace zorvant {

// Mercury to Pluto carry their codes of the planet table (1 to 9); the Moon, which the design's
// model holds together with the Earth at their barycentre, comes after them.
enum class ListedBody { Mercury = 1, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Moon };
using BodySet = std::set<ListedBody>;

// "Mercury" ... "Pluto" as the planet table names them, and "Moon".
std::string_view body_name(ListedBody body);

// The name of the body of an approach's code (1 Mercury .. 9 Pluto, 10 the Moon); nullptr for
// another code.
const char* body_name_of_code(int code);

// Given names separated by commas, "Earth,Moon,Venus" (in small or capital letters, blanks around a
// name passed over; a name given twice counts once), returns the set of those bodies. An empty
// text, an empty name and a name that is not one of Mercury, Venus, Earth, Moon, Mars, Jupiter,
// Saturn, Uranus, Neptune and Pluto are refused with a one-line reason naming them.
TextReading<BodySet> read_body_list(std::string_view text);

}  // namespace zorvant
