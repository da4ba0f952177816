#pragma once
// The HTML of a report page as it is written: escaped texts, headings,
// tables, number cells with a decimal point whatever the separator.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/xmltext.h"
#include "statistics/statisticstexts.h"
#include "text/numformat.h"

namespace orthavion {

/// A page of HTML written piece by piece.
class HtmlPage {
public:
  void Raw(std::string_view html) { out_ += html; }
  void Text(std::string_view text) { AppendXmlEscaped(out_, text); }

  void Heading(std::string_view text) {
    Raw("<h2>");
    Text(text);
    Raw("</h2>\n");
  }
  void Paragraph(std::string_view text) {
    Raw("<p>");
    Text(text);
    Raw("</p>\n");
  }
  // A header row of column titles.
  void Titles(std::initializer_list<std::string_view> titles) {
    Titles(std::vector<std::string_view>(titles));
  }
  void Titles(const std::vector<std::string_view>& titles) {
    Raw("<tr>");
    for (std::string_view t : titles) {
      Raw("<th>");
      Text(t);
      Raw("</th>");
    }
    Raw("</tr>\n");
  }
  void Cell(std::string_view text) {
    Raw("<td>");
    Text(text);
    Raw("</td>");
  }
  // A number cell, `format` one %f conversion of the system's formatter.
  void Number(double value, std::string_view format) {
    Raw("<td class=\"n\">");
    AppendFormatWith(out_, '.', format, {value});
    Raw("</td>");
  }
  void Number(const std::optional<double>& value, std::string_view format) {
    if (value)
      Number(*value, format);
    else
      NumberText(texts::kNoTestValue);
  }
  void NumberText(std::string_view text) {
    Raw("<td class=\"n\">");
    Text(text);
    Raw("</td>");
  }
  // A row of the header table: a caption and its value.
  void HeadRow(std::string_view caption, std::string_view value) {
    Raw("<tr><th>");
    Text(caption);
    Raw("</th>");
    Cell(value);
    Raw("</tr>\n");
  }

  std::string Take() { return std::move(out_); }

private:
  std::string out_;
};

}  // namespace orthavion
