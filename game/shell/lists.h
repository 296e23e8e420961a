#pragma once
// Lists in the store are comma-joined texts with no blanks.
#include <string>
#include <string_view>
#include <vector>

namespace tw::game {

// Splits at every comma, keeping empty entries: "a,,b" -> {"a", "", "b"}, "" -> {""}.
std::vector<std::string> splitList(std::string_view text);
// Joins with "," and no blank; the inverse of splitList.
std::string joinList(const std::vector<std::string>& entries);
// n copies of entry, comma-joined ("0" x 12 -> "0,0,...,0"); "" for n <= 0.
std::string repeatedList(std::string_view entry, int n);

}  // namespace tw::game
