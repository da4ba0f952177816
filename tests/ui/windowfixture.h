#pragma once
// The main window driven by a test: its modal steps answered by the test,
// and a survey of the examples calculated in it.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "support/testdir.h"
#include "ui/AnalysisWindow.h"
#include "ui/Unit1.h"
#include "ui/pointtable.h"

namespace windowfixture {

using testsupport::CopyExamples;
using testsupport::ReadBytes;
using testsupport::TestDir;

/// The window with its modal steps answered by the test.
class TestForm : public TForm2 {
public:
  explicit TestForm(QSettings* settings = nullptr) : TForm2(nullptr, settings) {}

  std::deque<std::optional<QString>> fileAnswers;  // one per file dialog
  bool yes = false;                                 // the Yes/No answer
  std::function<void()> duringQuestion;             // done while the question is open
  QStringList questions, errors;

protected:
  std::optional<QString> RunFileDialog(QFileDialog& dialog) override {
    lastDialogFilters = dialog.nameFilters();
    lastDialogSelection = dialog.selectedFiles();
    lastDialogFolder = dialog.directory().absolutePath();
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
  bool AskYesNo(const QString& question) override {
    questions << question;
    if (duringQuestion) duringQuestion();
    return yes;
  }
  void ShowErrorBox(const QString& text) override { errors << ErrorBoxText(text); }

public:
  QStringList lastDialogFilters, lastDialogSelection;
  QString lastDialogFolder;
};

/// The example survey, run once with the calculator, with a small model in
/// the OBJ field; the OBJ command answers "Koordinaten kürzen?" with No.
struct ExampleRun {
  TestDir dir;
  TestForm form;

  ExampleRun() {
    CopyExamples(dir.path());
    form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
    form.EditZielsystem->setText(QString::fromStdString(dir.file("zielsystem.txt")));
    form.ToolButton1->click();
    EXPECT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();
    form.EditObj->setText(QString::fromStdString(
        dir.write("haus.obj", "# Haus\nv 1000 2000 100\nv 1250.5 2250.25 125.75\nf 1 2 1\n")));
  }
  /// The OBJ command on the model: the bytes it writes, or "" when it
  /// writes nothing.
  std::string TransformedModel() {
    std::filesystem::remove(dir.file("Transformierte.obj"));
    form.ToolButton3->click();
    return std::filesystem::exists(dir.file("Transformierte.obj"))
               ? ReadBytes(dir.file("Transformierte.obj"))
               : std::string();
  }
  /// The lines of the protocol the commands work on (the one printed).
  QString ProtocolInForce() {
    QStringList lines;
    const orthavion::Protocol& p = form.State().protocol;
    for (std::size_t i = 0; i < p.Count(); ++i) lines << QString::fromStdString(std::string(p.Line(i)));
    return lines.join('\n');
  }
  /// The analysis window's JSON export of the result it shows.
  std::string AnalysisJson() {
    const std::string name = dir.file("auswertung.json");
    form.AnalysisWindow->chooseSaveFile = [&](const QString&, const QString&) {
      return QString::fromStdString(name);
    };
    form.AnalysisWindow->ExportJsonAction->trigger();
    return ReadBytes(name);
  }
  /// Unchecks every control point of the analysis table but `kept`.
  void KeepOnly(const QStringList& kept) {
    TPointTable& t = *form.AnalysisWindow->PointTable;
    for (int r = 0; r < t.rowCount(); ++r)
      if (!kept.contains(t.item(r, TPointTable::kId)->text()))
        t.item(r, TPointTable::kUse)->setCheckState(Qt::Unchecked);
  }
};

}  // namespace windowfixture
