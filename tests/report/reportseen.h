#pragma once
// An HTML report as the report tests see it: read back with Python's HTML
// parser (htmlsummary.py) into its headings, table rows and plot points.

#include <sstream>
#include <string>
#include <vector>

#include "report/pythonreader.h"
#include "support/command.h"
#include "support/testdir.h"

namespace testsupport {

struct Row {
  int table = 0;
  bool flagged = false;
  std::vector<std::string> cells;
};

struct ReportSeen {
  std::string error;  // empty when every element is closed in order
  std::vector<std::string> headings, external;
  std::vector<Row> rows;
  int plotPoints = -1;

  /// The rows, without the title row, of the `nth` table (from 0) whose
  /// title row starts with `first` and `second`.
  std::vector<Row> Table(const std::string& second, int nth = 0,
                         const std::string& first = "Punktnummer") const {
    std::vector<Row> out;
    int table = -1;
    for (const Row& r : rows) {
      if (r.cells.size() > 1 && r.cells[0] == first && r.cells[1] == second && nth-- == 0)
        table = r.table;
      else if (r.table == table)
        out.push_back(r);
    }
    return out;
  }
};

inline ReportSeen Read(const std::string& html) {
  TestDir dir;
  const std::string file = dir.write("r.html", html);
  const std::string cmd =
      "python3 '" ORTHAVION_SOURCE_DIR "/tests/report/htmlsummary.py' '" + file + "' 2>&1";
  const auto [status, out] = testsupport::RunCaptured(cmd);
  ReportSeen seen;
  if (status != 0) {
    seen.error = out.empty() ? "htmlsummary.py failed" : out;
    return seen;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string kind, word;
    f >> kind;
    if (kind == "heading") {
      f >> word;
      seen.headings.push_back(Unhex(word));
    } else if (kind == "row") {
      Row r;
      int flag = 0;
      f >> r.table >> flag;
      r.flagged = flag == 1;
      while (f >> word) r.cells.push_back(Unhex(word));
      seen.rows.push_back(r);
    } else if (kind == "svg") {
      f >> seen.plotPoints;
    } else {
      seen.external.push_back(line);
    }
  }
  return seen;
}

inline std::vector<std::string> Ids(const std::vector<Row>& rows, bool flaggedOnly = false) {
  std::vector<std::string> ids;
  for (const Row& r : rows)
    if (!flaggedOnly || r.flagged) ids.push_back(r.cells.at(0));
  return ids;
}

}  // namespace testsupport
