#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orthavion {

/// The transformation protocol: an ordered list of text lines (UTF-8), each
/// shown normally or highlighted (red). Lines are only appended, never edited
/// or removed one by one; a protocol takes any number of lines, in the
/// window as in the batch program.
class Protocol {
public:
  /// Appends a line in the normal colour. Every append first examines the
  /// floating-point flags, so a fault in the values of a line ends the
  /// command before the line is added.
  void Add(std::string_view line) { Append(line, false); }
  /// Appends a line shown in red.
  void AddHighlighted(std::string_view line) { Append(line, true); }
  /// Removes all lines.
  void Clear();

  std::size_t Count() const { return lines_.size(); }
  std::string_view Line(std::size_t i) const { return {lines_[i].text, lines_[i].size}; }
  bool Highlighted(std::size_t i) const { return highlighted_[i]; }
  /// Called after each line appended, with its index, on the thread that
  /// appends it: lets a window end a long run between two lines (by
  /// throwing), with the lines so far kept.
  void SetListener(std::function<void(std::size_t)> listener) { listener_ = std::move(listener); }

private:
  void Append(std::string_view line, bool highlighted);

  struct LineRef {
    const char* text;
    std::size_t size;
  };

  // The lines' text, back to back in blocks that are never reallocated, so
  // a protocol of a million lines grows without copying what it holds.
  std::deque<std::string> blocks_;  // a deque never moves its elements
  std::vector<LineRef> lines_;
  std::vector<bool> highlighted_;
  std::function<void(std::size_t)> listener_;
};

}  // namespace orthavion
