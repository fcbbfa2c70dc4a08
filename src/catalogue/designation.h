#pragma once
// Minor Planet Center designations, packed and readable. Packed numbers take five characters:
// 1..99999 as digits ("00433"), 100000..619999 as a letter for the ten-thousands (A..Z 10..35,
// a..z 36..61) and four digits ("A0000", "a0000", "z9999"), and from 620000 on "~" and four base-62
// characters (0-9, A-Z, a-z) of the number less 620000. Packed provisional designations take seven:
// the century letter (I 18, J 19, K 20), the year in the century, the half-month letter, the cycle
// count in two characters (0..99 as digits, 100..619 as a base-62 letter for its tens and a digit)
// and the second letter: "2002 AA29" is "K02A29A", "2019 AB" is "K19A00B". The Palomar-Leiden and
// Trojan surveys' designations are packed as "2040 P-L" -> "PLS2040", "3138 T-1" -> "T1S3138".
// Pure text functions: no console, no files, no state.
#include <optional>
#include <string>
#include <string_view>

namespace zorvant {

constexpr std::size_t kPackedNumberWidth = 5;       // a packed asteroid number, characters
constexpr std::size_t kPackedDesignationWidth = 7;  // a catalogue's designation field, characters
constexpr long long kLargestPackedNumber = 15396335;  // "~zzzz": 620000 + 62^4 - 1

// The packed form of an asteroid number (5 characters); nullopt outside 1..kLargestPackedNumber.
std::optional<std::string> pack_number(long long number);

// The number a 5-character packed form stands for; nullopt for anything else ("00000" included).
std::optional<long long> unpack_number(std::string_view packed);

// The packed form (7 characters) of a provisional or survey designation written as the Minor Planet
// Center writes it ("2002 AA29", "2019 AB", "2040 P-L", "3138 T-1"): capital letters, one blank,
// no leading zeros in the cycle count. nullopt for anything else, or for a cycle count above 619.
// The half-month letter is A..Y and the second letter A..Z, neither of them I.
std::optional<std::string> pack_provisional(std::string_view designation);

// The readable form of a 7-character packed provisional or survey designation; nullopt otherwise.
std::optional<std::string> unpack_provisional(std::string_view packed);

// The 7-character designation field of a catalogue line for a readable designation: a number,
// with or without its parentheses ("433", "(433)" -> "00433" and two blanks), or a provisional or
// survey designation as pack_provisional reads it. nullopt for anything else.
std::optional<std::string> pack_designation(std::string_view readable);

// The readable form of a 7-character designation field: "(433)" for "00433  ", "2002 AA29" for
// "K02A29A"; nullopt when the field holds neither form.
std::optional<std::string> unpack_designation(std::string_view field);

}  // namespace zorvant
