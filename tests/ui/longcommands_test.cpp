// Long commands in the window: a protocol of any size in view, commands that
// can be cancelled without writing anything, and input made while a command
// runs that is not replayed after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "support/testdir.h"
#include "ui/AnalysisWindow.h"
#include "ui/pointtable.h"
#include "ui/protocolview.h"
#include "ui/windowfixture.h"

using testsupport::ReadBytes;
using testsupport::TestDir;
using windowfixture::ExampleRun;
using windowfixture::TestForm;

namespace {

/// A survey of `n` control points: the target is the start shifted by
/// (500000, 5600000, 300) with millimetres of noise, and point 7 off by 0.4 m
/// in X, the gross error the protocol marks red.
void WriteSurvey(const TestDir& dir, int n) {
  std::string start, target;
  char line[160];
  for (int i = 0; i < n; ++i) {
    const double x = 1000 + (i * 37 % 1000), y = 2000 + (i * 91 % 997), z = 100 + i % 17;
    const double noise = ((i * 7919) % 13 - 6) * 0.0005;
    std::snprintf(line, sizeof line, "P%d 0 %.3f %.3f %.3f\n", i, x, y, z);
    start += line;
    std::snprintf(line, sizeof line, "P%d 1 %.3f %.3f %.3f\n", i,
                  x + 500000 + noise + (i == 7 ? 0.4 : 0), y + 5600000 - noise, z + 300 + noise);
    target += line;
  }
  dir.write("start.txt", start);
  dir.write("ziel.txt", target);
}

/// The number of entries in `dir`'s folder.
std::size_t Entries(const TestDir& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

/// Posts a click on `button` and a close request to `form`: input that
/// arrives while a command runs.
void PostClickAndClose(QWidget& button, QWidget& form) {
  const QPointF center = QRectF(button.rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(&button, new QMouseEvent(type, center, button.mapToGlobal(center),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(&form, new QCloseEvent());
}

TEST(LongCommandsTest, TheViewShowsAProtocolOfAnySizeWithItsRedLines) {
  // 900 control points give a protocol far beyond the 64,000 characters the
  // old text view held.
  TestDir dir;
  WriteSurvey(dir, 900);
  TestForm form;
  form.show();
  form.Editstartsystem->setText(QString::fromStdString(dir.file("start.txt")));
  form.EditZielsystem->setText(QString::fromStdString(dir.file("ziel.txt")));
  form.ToolButton1->click();
  ASSERT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();

  const orthavion::Protocol& protocol = form.State().protocol;
  TProtocolView& view = *form.RichEdit1;
  ASSERT_EQ(view.LineCount(), protocol.Count());
  ASSERT_GT(view.PlainText().size(), 64'000);
  int red = 0;
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    EXPECT_EQ(view.LineText(i).toStdString(), protocol.Line(i)) << i;
    EXPECT_EQ(view.LineColor(i) == QColor(Qt::red), protocol.Highlighted(i)) << i;
    red += protocol.Highlighted(i);
  }
  EXPECT_GE(red, 1) << "the gross error of point P7";
  // The view scrolls to the last line, and the protocol file holds them all.
  view.setFocus();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(&view, &end);
  EXPECT_GT(view.FirstVisibleLine(), protocol.Count() - 60);
  EXPECT_GT(ReadBytes(dir.file("Trafoprotokoll.txt")).size(), 64'000u);
}

TEST(LongCommandsTest, ALargeSurveysAnalysisIsLaidOutWhenItsWindowOpens) {
  // Laying out a table and plot of many thousand points takes seconds of the
  // window's thread: while the analysis window is hidden, the main window is
  // not kept waiting for it.
  TestDir dir;
  const int n = static_cast<int>(TAnalysisWindow::kPointsShownAtOnce) + 1;
  WriteSurvey(dir, n);
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("start.txt")));
  form.EditZielsystem->setText(QString::fromStdString(dir.file("ziel.txt")));
  form.ToolButton1->click();
  ASSERT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Transformation berechnet");
  ASSERT_TRUE(form.AnalysisWindow->HasResult());
  EXPECT_EQ(form.AnalysisWindow->PointTable->rowCount(), 0);
  EXPECT_TRUE(form.ToolButton5->isEnabled());
  form.ToolButton5->click();
  EXPECT_EQ(form.AnalysisWindow->PointTable->rowCount(), n);
  EXPECT_FALSE(form.AnalysisWindow->SummaryLabel->text().isEmpty());
}

TEST(LongCommandsTest, SelectAllCopiesTheWholeProtocol) {
  ExampleRun r;
  TProtocolView& view = *r.form.RichEdit1;
  EXPECT_EQ(view.SelectedText(), "");
  view.SelectAll();
  EXPECT_EQ(view.SelectedText(), view.PlainText());
  EXPECT_EQ(view.PlainText(), r.ProtocolInForce());
}

TEST(LongCommandsTest, ACancelledObjCommandWritesNothing) {
  ExampleRun r;
  std::string model = "# Gelände\n";
  for (int i = 0; i < 5000; ++i) model += "v " + std::to_string(1000 + i) + " 2000.5 100.25\n";
  r.form.EditObj->setText(QString::fromStdString(r.dir.write("gelaende.obj", model)));
  const std::string earlier = r.dir.write("Transformierte.obj", "frühere Ausgabe\n");
  const std::size_t entries = Entries(r.dir);

  // "Abbrechen" while the question is open: the command ends at its next step.
  EXPECT_FALSE(r.form.CancelButton->isEnabled());
  bool cancelShown = false;
  QRect statusWhileRunning;
  r.form.duringQuestion = [&] {
    cancelShown = r.form.CancelButton->isEnabled() && r.form.ProgressBar1->isVisibleTo(&r.form);
    statusWhileRunning = r.form.StatusBar1->geometry();
    r.form.CancelButton->click();
  };
  r.form.ToolButton3->click();

  EXPECT_TRUE(cancelShown);
  // The status text makes room for the progress bar and takes the whole
  // width again after it.
  EXPECT_EQ(statusWhileRunning.width(), 417);
  EXPECT_EQ(r.form.StatusBar1->width(), r.form.width());
  EXPECT_TRUE(r.form.errors.isEmpty()) << r.form.errors.join("\n").toStdString();
  EXPECT_EQ(r.form.StatusBar1->currentMessage(),
            "Abgebrochen: nichts geschrieben, frühere Dateien unverändert");
  EXPECT_EQ(ReadBytes(earlier), "frühere Ausgabe\n");
  EXPECT_EQ(Entries(r.dir), entries) << "no temporary file left";
  EXPECT_FALSE(r.form.CancelButton->isEnabled());
  EXPECT_FALSE(r.form.ProgressBar1->isVisibleTo(&r.form));
  EXPECT_TRUE(r.form.ToolButton3->isEnabled());

  // The next command runs as usual.
  r.form.duringQuestion = nullptr;
  r.form.ToolButton3->click();
  EXPECT_NE(ReadBytes(earlier), "frühere Ausgabe\n");
  EXPECT_TRUE(r.form.StatusBar1->currentMessage().startsWith("OBJ-Datei transformiert"));
}

TEST(LongCommandsTest, ACancelledCalculationKeepsTheEarlierResult) {
  ExampleRun r;
  const QString view = r.form.RichEdit1->PlainText();
  const std::string protocolFile = ReadBytes(r.dir.file("Trafoprotokoll.txt"));
  const std::string model = r.TransformedModel();

  // The target comes through a pipe that is written only once "Abbrechen"
  // has been pressed, so the run is surely under way and not yet done.
  const std::string pipe = r.dir.file("ziel.fifo");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string target = ReadBytes(r.dir.file("zielsystem.txt"));
  QTimer::singleShot(50, [&] {
    r.form.CancelButton->click();
    std::FILE* f = std::fopen(pipe.c_str(), "wb");
    std::fwrite(target.data(), 1, target.size(), f);
    std::fclose(f);
  });
  r.form.EditZielsystem->setText(QString::fromStdString(pipe));
  r.form.ToolButton1->click();

  EXPECT_TRUE(r.form.errors.isEmpty()) << r.form.errors.join("\n").toStdString();
  EXPECT_EQ(r.form.StatusBar1->currentMessage(),
            "Berechnung abgebrochen: das frühere Ergebnis bleibt in Kraft");
  EXPECT_EQ(r.form.RichEdit1->PlainText(), view);
  EXPECT_EQ(r.ProtocolInForce(), view);
  EXPECT_EQ(ReadBytes(r.dir.file("Trafoprotokoll.txt")), protocolFile);
  EXPECT_EQ(r.TransformedModel(), model);
  EXPECT_TRUE(r.form.ToolButton5->isEnabled());
}

TEST(LongCommandsTest, InputDuringACommandIsNotReplayedAfterIt) {
  ExampleRun r;
  const std::string protocolFile = ReadBytes(r.dir.file("Trafoprotokoll.txt"));
  std::filesystem::remove(r.dir.file("Trafoprotokoll.txt"));
  // While the OBJ command runs, a click on the (disabled) calculator and a
  // request to close the window arrive.
  r.form.show();
  r.form.duringQuestion = [&] { PostClickAndClose(*r.form.ToolButton1, r.form); };
  r.form.ToolButton3->click();
  QCoreApplication::processEvents();

  EXPECT_TRUE(r.form.StatusBar1->currentMessage().startsWith("OBJ-Datei transformiert"))
      << r.form.StatusBar1->currentMessage().toStdString();
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("Trafoprotokoll.txt")))
      << "the click ran the calculator after the command";
  EXPECT_TRUE(r.form.isVisible()) << "the close request closed the window after the command";
}

}  // namespace
