#include "ui/naturalorder.h"

#include <compare>

namespace orthavion {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The run of digits at the start of `s`, taken off it.
std::string_view TakeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  const std::string_view run = s.substr(0, n);
  s.remove_prefix(n);
  return run;
}

/// Two runs of digits by their value, of any length.
std::strong_ordering CompareNumbers(std::string_view a, std::string_view b) {
  const std::size_t zerosA = a.find_first_not_of('0'), zerosB = b.find_first_not_of('0');
  const std::string_view valueA = zerosA == std::string_view::npos ? "" : a.substr(zerosA);
  const std::string_view valueB = zerosB == std::string_view::npos ? "" : b.substr(zerosB);
  if (valueA.size() != valueB.size()) return valueA.size() <=> valueB.size();
  return valueA <=> valueB;
}

}  // namespace

bool NaturallyBefore(std::string_view a, std::string_view b) {
  std::string_view restA = a, restB = b;
  while (!restA.empty() && !restB.empty()) {
    if (IsDigit(restA.front()) && IsDigit(restB.front())) {
      const std::strong_ordering order = CompareNumbers(TakeDigits(restA), TakeDigits(restB));
      if (order != 0) return order < 0;
      continue;
    }
    if (restA.front() != restB.front())
      return static_cast<unsigned char>(restA.front()) < static_cast<unsigned char>(restB.front());
    restA.remove_prefix(1);
    restB.remove_prefix(1);
  }
  if (restA.empty() != restB.empty()) return restA.empty();
  // Equal in value: the shorter spelling ("7" before "007") first, so that
  // the order is total.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace orthavion
