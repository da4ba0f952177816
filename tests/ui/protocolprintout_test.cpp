// The printed protocol read back as a user sees it: the words of each page
// of a PDF printout with their places on the paper (pdftotext -bbox), and
// the page rendered as an image (pdftoppm).

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "estimation/run.h"
#include "points/runstate.h"
#include "support/testdir.h"
#include "ui/Unit1.h"
#include "ui/protocolview.h"
#include "ui/protocolprinter.h"

namespace orthavion {
namespace {

std::vector<std::string> SplitWords(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

/// A word on a page, its box in points from the top left corner.
struct Word {
  std::string text;
  double left, top, right, bottom;
};

/// A page of the PDF: its size in points and its words in reading order.
struct Page {
  double width, height;
  std::vector<Word> words;
};

/// `words` in reading order: line by line from the top, each line from the
/// left; the words of a line begin less than a point apart in height.
std::vector<Word> ReadingOrder(std::vector<Word> words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return a.top < b.top; });
  for (auto line = words.begin(); line != words.end();) {
    auto end = std::find_if(line, words.end(),
                            [&](const Word& w) { return w.top - line->top >= 1.0; });
    std::stable_sort(line, end, [](const Word& a, const Word& b) { return a.left < b.left; });
    line = end;
  }
  return words;
}

std::string Unescaped(std::string text) {
  const std::pair<std::string, std::string> entities[] = {
      {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, c] : entities)
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1))
      text.replace(at, entity.size(), c);
  return text;
}

void Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  ASSERT_TRUE(process.waitForFinished(-1));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

/// The pages of `pdf` as pdftotext -bbox reads them, the words in reading
/// order.
std::vector<Page> ReadPages(const QString& pdftotext, const testsupport::TestDir& dir,
                            const std::string& pdf) {
  const std::string html = dir.file("woerter.html");
  Run(pdftotext, {"-bbox", QString::fromStdString(pdf), QString::fromStdString(html)});
  // Qt's expressions: GCC 12 warns of its own std::regex under the sanitizers.
  static const QRegularExpression page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const QRegularExpression word(
      R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
  std::vector<Page> pages;
  std::istringstream in(testsupport::ReadBytes(html));
  for (std::string line; std::getline(in, line);) {
    const QString text = QString::fromStdString(line);
    if (const QRegularExpressionMatch m = page.match(text); m.hasMatch()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (const QRegularExpressionMatch w = word.match(text); w.hasMatch() && !pages.empty()) {
      pages.back().words.push_back({Unescaped(w.captured(5).toStdString()), w.captured(1).toDouble(),
                                    w.captured(2).toDouble(), w.captured(3).toDouble(),
                                    w.captured(4).toDouble()});
    }
  }
  for (Page& p : pages) p.words = ReadingOrder(std::move(p.words));
  return pages;
}

/// Whether page `page` (from 1) of `pdf` shows anything red, rendered by
/// pdftoppm at 60 dots per inch.
bool ShowsRed(const QString& pdftoppm, const testsupport::TestDir& dir, const std::string& pdf,
              int page) {
  const QString prefix = QString::fromStdString(dir.file("seite"));
  Run(pdftoppm, {"-png", "-r", "60", "-singlefile", "-f", QString::number(page), "-l",
                 QString::number(page), QString::fromStdString(pdf), prefix});
  const QImage image(prefix + ".png");
  EXPECT_FALSE(image.isNull());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return true;
    }
  return false;
}

/// Writes a start and a target system of `count` control points, the target
/// a shifted copy of the start with small errors and a gross one at the
/// seventh point, and returns their names.
std::pair<std::string, std::string> ManyPoints(const testsupport::TestDir& dir, int count) {
  std::ostringstream start, target;
  start.setf(std::ios::fixed);
  target.setf(std::ios::fixed);
  start.precision(3);
  target.precision(3);
  for (int i = 1; i <= count; ++i) {
    const double x = 1000.0 + 37.0 * (i % 13) + 3.0 * i;
    const double y = 2000.0 + 53.0 * (i % 7) + 5.0 * i;
    const double z = 100.0 + (i % 5);
    const double e = ((i * 7) % 11 - 5) * 0.001 + (i == 7 ? 0.08 : 0.0);
    start << 1000 + i << " 0 " << x << ' ' << y << ' ' << z << '\n';
    target << 1000 + i << " 1 " << x + 4512345.0 + e << ' ' << y + 5623456.0 - e << ' '
           << z + 312.0 + e << '\n';
  }
  return {dir.write("start.txt", start.str()), dir.write("ziel.txt", target.str())};
}

TEST(ProtocolPrintoutTest, EveryPageShowsItsLinesWholeInColourAndItsNumberBelow) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftotext.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
  // The window's protocol font, as the window passes it to the printout.
  const QFont font = TForm2().RichEdit1->font();
  testsupport::TestDir dir;
  testsupport::CopyExamples(dir.path());
  const auto [manyStart, manyTarget] = ManyPoints(dir, 70);
  const struct {
    const char* name;
    std::string start, target;
  } runs[] = {
      {"Beispiel", dir.file("startsystem.txt"), dir.file("zielsystem.txt")},
      {"viele Punkte", manyStart, manyTarget},
  };
  for (const auto& run : runs) {
    RunState state;
    TransformationRun(state, run.start, run.target);
    const Protocol& protocol = state.protocol;
    const std::size_t pages = (protocol.Count() + 60) / 61;
    for (const QPageLayout::Orientation orientation :
         {QPageLayout::Portrait, QPageLayout::Landscape}) {
      SCOPED_TRACE(std::string(run.name) +
                   (orientation == QPageLayout::Portrait ? ", hoch" : ", quer"));
      const std::string pdf = dir.file("protokoll.pdf");
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setPageOrientation(orientation);
      PrintProtocolTo(printer, protocol, font);

      const std::vector<Page> text = ReadPages(pdftotext, dir, pdf);
      ASSERT_EQ(text.size(), pages);
      for (std::size_t p = 0; p < pages; ++p) {
        SCOPED_TRACE("Seite " + std::to_string(p + 1));
        // The page's 61 lines with every column, the right ones included,
        // and below them the page's number.
        std::vector<std::string> expected;
        bool highlighted = false;
        for (std::size_t i = 61 * p; i < protocol.Count() && i < 61 * (p + 1); ++i) {
          for (const std::string& w : SplitWords(protocol.Line(i))) expected.push_back(w);
          highlighted = highlighted || protocol.Highlighted(i);
        }
        const std::vector<std::string> number =
            SplitWords("Seite " + std::to_string(p + 1) + " von " + std::to_string(pages));
        expected.insert(expected.end(), number.begin(), number.end());
        const Page& page = text[p];
        std::vector<std::string> words;
        for (const Word& w : page.words) words.push_back(w.text);
        EXPECT_EQ(words, expected);

        // All of it on the paper, the number below every line.
        double linesBottom = 0.0;
        for (std::size_t i = 0; i < page.words.size(); ++i) {
          const Word& w = page.words[i];
          EXPECT_GE(w.left, 0.0) << w.text;
          EXPECT_LE(w.right, page.width) << w.text;
          EXPECT_LE(w.bottom, page.height) << w.text;
          if (i + number.size() < page.words.size())
            linesBottom = std::max(linesBottom, w.bottom);
          else
            EXPECT_GT(w.top, linesBottom) << w.text;
        }

        // Red where a line of the page is highlighted, and only there.
        EXPECT_EQ(ShowsRed(pdftoppm, dir, pdf, static_cast<int>(p + 1)), highlighted);
      }
    }
  }
}

}  // namespace
}  // namespace orthavion
