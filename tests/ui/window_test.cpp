// The main window: its controls against the table of the window, the output
// name rule, the error box text, the separator on activation, and the
// commands driven through the toolbar on fixture files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include "ui/protocolview.h"
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <clocale>
#include <deque>
#include <filesystem>

#include "base/decimalseparator.h"
#include "support/batchrun.h"
#include "support/testdir.h"
#include "ui/About.h"
#include "ui/AnalysisWindow.h"
#include "ui/Unit1.h"
#include "ui/pointtable.h"
#include "ui/windowfixture.h"

using testsupport::CopyExamples;
using testsupport::ReadBytes;
using testsupport::TestDir;

namespace {

using windowfixture::ExampleRun;
using windowfixture::TestForm;

// One row of kControls. `name` is the object name that findChild looks up. `text` is compared
// through TextOf. `hint` must equal the widget's tool tip exactly, trailing blank included.
struct ControlRow {
  const char* name;
  QRect geometry;  // an empty size: only the position is fixed
  const char* text;
  const char* hint;
};

// The controls of the window with position, size, text and hint; the hints'
// odd blanks are the window's own.
const ControlRow kControls[] = {
    {"Label3", {8, 35, 0, 0}, "Startsystem", ""},
    {"Editstartsystem", {8, 56, 497, 21}, "", "Textdatei PNR NIV X Y Z Auswahl mit Doppelklick"},
    {"Button1", {511, 56, 25, 21}, "...", "Browse Punktdatei im Startsystem "},
    {"Label2", {8, 83, 0, 0}, "Zielsystem", ""},
    {"EditZielsystem", {8, 102, 497, 21}, "", "Textdatei PNR NIV X Y Z Auswahl mit Doppelklick"},
    {"Button2", {511, 102, 25, 21}, "...", "Browse Punktdatei im Zielsystem"},
    {"Label4", {8, 129, 0, 0}, "Wavefront Obj-Datei", ""},
    {"EditObj", {8, 148, 497, 21}, "", "Wavefront OBJ Textdatei Auswahl mit Doppelklick"},
    {"Button3", {511, 148, 25, 21}, "...",
     "Modell oder Scan wählen: OBJ, PLY, LAS oder ASCII-Punktwolke (das Format wird am Inhalt erkannt)"},
    {"Label5", {8, 175, 0, 0}, "Transformierte Obj-Datei", ""},
    {"EditTransobj", {8, 196, 497, 21}, "", "Wavefront OBJ Textdatei Auswahl mit Doppelklick"},
    {"Button4", {511, 196, 25, 21}, "...", ""},
    {"RichEdit1", {3, 223, 801, 314}, "", ""},
    {"StatusBar1", {0, 535, 812, 25}, "", ""},  // 417 wide while the progress bar shows
    {"ProgressBar1", {423, 535, 381, 20}, "", ""},
    {"ToolButton1", {0, 0, 23, 25}, "", "Transformation berechnen (F9, Strg+Eingabe)"},
    {"ToolButton3", {0, 0, 23, 25}, "", "Wavefront OBJ-Datei  transformieren (Strg+T)"},
    {"ToolButton2", {0, 0, 23, 25}, "", "Drucken (Strg+P)"},
    {"ToolButton4", {0, 0, 23, 25}, "", "Über Orthavion (F1)"},
};

// Picks the text accessor by the widget's kind, trying QLabel, then QLineEdit, then any
// QAbstractButton (push and tool buttons), then the protocol view's plain text. Any other widget,
// such as the status bar or progress bar, gives an empty QString, which matches the table's ""
// entries.
QString TextOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* v = qobject_cast<TProtocolView*>(w)) return v->PlainText();
  return {};
}

// Shows the window first so its geometry is settled, then checks title, size and every row of
// kControls.
TEST(WindowTest, ControlsStandAsTheTableGivesThem) {
  TestForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Orthavion - 3D Transformation");
  EXPECT_EQ(form.size(), QSize(812, 559));
  for (const ControlRow& row : kControls) {
    auto* w = form.findChild<QWidget*>(row.name);
    ASSERT_NE(w, nullptr) << row.name;
    // Tool buttons sit in the toolbar, so their rows compare only the size (23 × 25); the
    // left-to-right checks below cover their placement. Other rows with a size compare the whole
    // rectangle, and rows with an empty size compare only the top-left corner.
    if (!row.geometry.size().isEmpty() && std::string_view(row.name).starts_with("ToolButton"))
      EXPECT_EQ(w->size(), row.geometry.size()) << row.name;
    else if (!row.geometry.size().isEmpty())
      EXPECT_EQ(w->geometry(), row.geometry) << row.name;
    else
      EXPECT_EQ(w->pos(), row.geometry.topLeft()) << row.name;
    EXPECT_EQ(TextOf(w), row.text) << row.name;
    // The comparison is exact, so a hint that loses or gains a blank fails here.
    EXPECT_EQ(w->toolTip(), row.hint) << row.name;
  }
  // isVisibleTo asks whether the bar would show relative to the form, so it catches an explicit
  // hide even though the progress bar is idle.
  EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
  // The toolbar buttons stand left to right in this order.
  EXPECT_LT(form.ToolButton1->x(), form.ToolButton3->x());
  EXPECT_LT(form.ToolButton3->x(), form.ToolButton2->x());
  EXPECT_LT(form.ToolButton2->x(), form.ToolButton4->x());
  // The protocol view: fixed pitch.
  EXPECT_EQ(form.RichEdit1->font().pixelSize(), 13);
  EXPECT_TRUE(QFontInfo(form.RichEdit1->font()).fixedPitch());
}

// Resizing by 200 × 100 traces the anchoring. The protocol view grows from 801 × 314 to 1001 ×
// 414. The status bar moves from y 535 to 635 and widens to 1012. The progress bar keeps its x and
// size and moves down by 100. The edit fields keep their geometry.
TEST(WindowTest, TheProtocolViewGrowsWithTheWindow) {
  TestForm form;
  form.show();
  form.resize(1012, 659);
  EXPECT_EQ(form.RichEdit1->geometry(), QRect(3, 223, 1001, 414));
  EXPECT_EQ(form.StatusBar1->geometry(), QRect(0, 635, 1012, 25));
  EXPECT_EQ(form.ProgressBar1->geometry(), QRect(423, 635, 381, 20));
  EXPECT_EQ(form.Editstartsystem->geometry(), QRect(8, 56, 497, 21));
}

// The expected order is not the visual one: Button1 follows EditZielsystem, and RichEdit1 comes
// between Button2 and EditObj.
TEST(WindowTest, TabOrderFollowsTheFields) {
  TestForm form;
  const QWidget* expected[] = {form.Editstartsystem, form.EditZielsystem, form.Button1,
                               form.Button2,         form.RichEdit1,      form.EditObj,
                               form.Button3,         form.EditTransobj,   form.Button4};
  // Walks the focus chain past widgets without Qt::TabFocus, such as labels, the way the Tab key
  // does.
  auto nextByTab = [](const QWidget* w) {
    QWidget* next = w->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
  };
  // Checks each adjacent pair; the streamed index tells which pair broke.
  for (std::size_t i = 0; i + 1 < std::size(expected); ++i)
    EXPECT_EQ(nextByTab(expected[i]), expected[i + 1]) << i;
}

// The proposed output keeps the input's folder and replaces the base name with "Transformierte". A
// known extension is kept but lowered: "/scans/Halle.LAS" becomes "/scans/Transformierte.las". An
// unknown one becomes .obj: "modell.dat" becomes "Transformierte.obj". An empty input gives the
// bare name.
TEST(WindowTest, EditObjChangeProposesTheOutputName) {
  struct Row {
    const char* input;
    const char* proposed;
  };
  const Row rows[] = {
      {"/home/vermessung/Modelle/Haus.obj", "/home/vermessung/Modelle/Transformierte.obj"},
      {"Haus.obj", "Transformierte.obj"},
      {"", "Transformierte.obj"},
      {"/Haus.obj", "/Transformierte.obj"},
      {"Projekt 7/Ä ö.obj", "Projekt 7/Transformierte.obj"},
      {"/scans/Halle.LAS", "/scans/Transformierte.las"},
      {"/scans/netz.ply", "/scans/Transformierte.ply"},
      {"/scans/wolke.xyz", "/scans/Transformierte.xyz"},
      {"/scans/modell.dat", "/scans/Transformierte.obj"},
  };
  TestForm form;
  for (const Row& row : rows) {
    form.EditObj->setText("x");  // a change also when the text repeats
    form.EditObj->setText(QString::fromUtf8(row.input));
    EXPECT_EQ(form.EditTransobj->text(), QString::fromUtf8(row.proposed)) << row.input;
  }
  // An output chosen first is replaced when the input is chosen after it.
  form.fileAnswers = {QString("/daten/eigene.obj"), QString("/daten/modelle/haus.obj")};
  form.Button4Click();
  EXPECT_EQ(form.EditTransobj->text(), "/daten/eigene.obj");
  form.Button3Click();
  // Choosing the input after the output overwrites the chosen output with the name proposed in the
  // input's folder.
  EXPECT_EQ(form.EditTransobj->text(), "/daten/modelle/Transformierte.obj");
}

TEST(WindowTest, EachFieldHasAFileDialogOfItsOwnThatStartsInTheSurveysFolder) {
  TestDir dir;
  const QString start = QString::fromStdString(dir.write("start.txt", ""));
  const QString target = QString::fromStdString(dir.write("ziel.txt", ""));
  const QString folder = QString::fromStdString(dir.path());
  TestForm form;
  // One answer per dialog, in call order. Button1 gets the start file, the first Button2 gets
  // nullopt (the dialog is cancelled), the second Button2 gets the target, and Button3 gets a
  // model path that need not exist.
  form.fileAnswers = {start, std::nullopt, target, QString::fromStdString(dir.file("haus.obj"))};
  form.Button1Click();
  EXPECT_EQ(form.Editstartsystem->text(), start);
  const QStringList pointFilters = {"Punktdateien PNR NIV X Y Z (*.txt *.TXT *.asc *.ASC)",
                                    "Alle Dateien (*)"};
  // The dialog's filters are recorded before the answer is consumed, so this is what the start
  // field's dialog offered.
  EXPECT_EQ(form.lastDialogFilters, pointFilters);
  form.Button2Click();  // cancelled: the field keeps its text
  EXPECT_EQ(form.EditZielsystem->text(), "");
  // The target's dialog starts in the survey's folder and never proposes
  // the start file.
  EXPECT_EQ(form.lastDialogFolder, folder);
  // The selection is what the dialog was preset to before the answer, which must not be the start
  // file just chosen.
  EXPECT_FALSE(form.lastDialogSelection.contains(start));
  form.Button2Click();
  EXPECT_EQ(form.EditZielsystem->text(), target);
  // The model field's dialog offers one combined filter for every supported format, then one per
  // format, then all files.
  form.Button3Click();
  EXPECT_EQ(form.lastDialogFilters,
            QStringList({"Modelle und Scans (*.obj *.OBJ *.ply *.PLY *.las *.LAS *.xyz *.XYZ *.pts "
                         "*.PTS *.asc *.ASC)",
                         "Wavefront OBJ (*.obj *.OBJ)", "PLY (*.ply *.PLY)", "LAS (*.las *.LAS)",
                         "ASCII-Punktwolke (*.xyz *.XYZ *.pts *.PTS *.asc *.ASC)", "Alle Dateien (*)"}));
  EXPECT_EQ(form.EditObj->text(), QString::fromStdString(dir.file("haus.obj")));
  // Each dialog proposes its own field's file the next time.
  form.fileAnswers = {std::nullopt, std::nullopt};
  form.Button1Click();
  EXPECT_EQ(form.lastDialogSelection.value(0), start);
  form.Button2Click();
  EXPECT_EQ(form.lastDialogSelection.value(0), target);
}

// A full stop is appended when the first line's last character has a code above '.' (0x2E). 'n'
// and '5' (0x35) get one, and so does '/' (0x2F). ')' (0x29) and '-' (0x2D) do not, and neither
// does '.' itself, which is equal. An empty text or an empty first line stays unchanged.
TEST(WindowTest, ErrorBoxTextGetsAFullStopAfterCharactersAboveIt) {
  const std::pair<const char*, const char*> rows[] = {
      {"Datei nicht gefunden", "Datei nicht gefunden."},
      {"Gleitkommaüberlauf", "Gleitkommaüberlauf."},
      {"Schon zu Ende.", "Schon zu Ende."},
      {"E/A-Fehler 5", "E/A-Fehler 5."},  // '5' has a code above that of '.'
      {"Klammer)", "Klammer)"},         // ')' has a code below that of '.'
      {"Strich-", "Strich-"},
      {"Pfad/", "Pfad/."},
      {"", ""},
      // A second line, naming what the error concerns, is shown as it is;
      // the rule applies to the first line.
      {"Datei nicht gefunden\nDatei: „/a/b.txt“", "Datei nicht gefunden.\nDatei: „/a/b.txt“"},
      {"Ungültige Gleitkommaoperation\n2 Passpunkte, mindestens 3 nötig",
       "Ungültige Gleitkommaoperation.\n2 Passpunkte, mindestens 3 nötig"},
      {"Schon zu Ende.\nDatei: „x“", "Schon zu Ende.\nDatei: „x“"},
      {"Klammer)\nzweite Zeile", "Klammer)\nzweite Zeile"},
      {"E/A-Fehler 5\nPfad/", "E/A-Fehler 5.\nPfad/"},
      {"\nnur die zweite Zeile", "\nnur die zweite Zeile"},
  };
  // fromUtf8 is needed because the literals hold umlauts and typographic quotes.
  for (const auto& [text, shown] : rows)
    EXPECT_EQ(TForm2::ErrorBoxText(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
}

// The separator is set to ',' first, so the check sees a change made by the activation. sendEvent
// delivers the WindowActivate synchronously.
TEST(WindowTest, ActivationSetsTheDecimalPoint) {
  TestForm form;
  orthavion::SetDecimalSeparator(',');
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&form, &activate);
  EXPECT_EQ(orthavion::DecimalSeparator(), '.');
}

TEST(WindowTest, ARunFillsTheProtocolWithConspicuousPointsInRed) {
  TestDir dir;
  CopyExamples(dir.path());
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.EditZielsystem->setText(QString::fromStdString(dir.file("zielsystem.txt")));

  // While the run lets events run, every command and file control is off.
  std::vector<bool> enabledDuringRun;
  // A zero-delay timer fires only when events are processed, so this lambda runs inside the click
  // below and records the controls' states mid-run.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : std::initializer_list<QWidget*>{form.ToolButton1, form.ToolButton2,
                                                      form.ToolButton3, form.Editstartsystem,
                                                      form.Button3})
      enabledDuringRun.push_back(w->isEnabled());
  });
  // click() is synchronous and returns when the run is over.
  form.ToolButton1->click();

  EXPECT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();
  // An empty vector means the run never let events run, and then the disabled-state check would
  // prove nothing.
  ASSERT_FALSE(enabledDuringRun.empty());
  EXPECT_EQ(std::count(enabledDuringRun.begin(), enabledDuringRun.end(), true), 0);
  // After the run the calculator button is enabled again.
  EXPECT_TRUE(form.ToolButton1->isEnabled());

  // The view must mirror the protocol line for line, with red exactly on the highlighted lines.
  const orthavion::Protocol& protocol = form.State().protocol;
  ASSERT_EQ(form.RichEdit1->LineCount(), protocol.Count());
  int red = 0;
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    EXPECT_EQ(form.RichEdit1->LineText(i).toStdString(), protocol.Line(i));
    const bool isRed = form.RichEdit1->LineColor(i) == QColor(Qt::red);
    EXPECT_EQ(isRed, protocol.Highlighted(i)) << i;
    red += isRed;
  }
  EXPECT_EQ(red, 1) << "the planted gross error of point 105";
  // The protocol file is written into the survey's folder.
  EXPECT_TRUE(std::filesystem::exists(dir.file("Trafoprotokoll.txt")));
}

// The start file's error comes first although the target field is empty too. Exactly one box is
// shown, and the protocol view stays empty.
TEST(WindowTest, AnErrorShowsTheBoxAndLeavesTheWindowUsable) {
  TestDir dir;
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("fehlt.txt")));
  form.ToolButton1->click();
  // The full stop ends the system's text; the second line names the file.
  EXPECT_EQ(form.errors, QStringList({QString::fromStdString("Datei nicht gefunden.\nDatei: „" +
                                                             dir.file("fehlt.txt") + "“")}));
  EXPECT_TRUE(form.ToolButton1->isEnabled());
  EXPECT_TRUE(form.Editstartsystem->isEnabled());
  EXPECT_EQ(form.RichEdit1->PlainText(), "");
}

TEST(WindowTest, AnEmptyFieldIsNamedByItsLabel) {
  TestDir dir;
  CopyExamples(dir.path());
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.ToolButton1->click();
  // The empty field is named by its label's text, "Zielsystem", and the first line gets its full
  // stop.
  EXPECT_EQ(form.errors, QStringList({"Ungültiger Dateiname.\nZielsystem: kein Dateiname angegeben"}));
}

/// The example file `name` of `dir` with `line` appended (CR LF).
std::string Appended(const TestDir& dir, const char* name, const std::string& line) {
  // Returns the path dir.write gives back. `line` may itself hold CR LF pairs, so several lines
  // can be appended at once.
  return dir.write(name, ReadBytes(dir.file(name)) + line + "\r\n");
}

TEST(WindowTest, TheStatusBarNamesRepeatedPointNumbersUntilARunWithoutThem) {
  TestDir dir;
  CopyExamples(dir.path());
  // Adds a second record for point 105, which the start file already holds.
  const std::string repeated = dir.write(
      "doppelt.txt", ReadBytes(dir.file("startsystem.txt")) + "105 0 1250.004 2250.777 125.660\r\n");
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(repeated));
  form.EditZielsystem->setText(QString::fromStdString(dir.file("zielsystem.txt")));
  form.ToolButton1->click();
  EXPECT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();
  // The repeat note and the run's result share one status, joined by "; ".
  EXPECT_EQ(form.StatusBar1->currentMessage().toStdString(),
            "Doppelte Punktnummer in „" + repeated + "“: 105; Transformation berechnet");

  // A failed run names what it found in the start file before the error.
  const std::string target = ReadBytes(dir.file("zielsystem.txt"));
  // A short record breaks the next run; the returned path is not needed.
  Appended(dir, "zielsystem.txt", "109 1 1 2");
  form.ToolButton1->click();
  // The run shows one error box, and the repeat note still precedes the failure text.
  EXPECT_EQ(form.errors.size(), 1);
  EXPECT_EQ(form.StatusBar1->currentMessage().toStdString(),
            "Doppelte Punktnummer in „" + repeated +
                "“: 105; Berechnung fehlgeschlagen: das frühere Ergebnis bleibt in Kraft");

  // A run on files without repeats takes the note back.
  dir.write("zielsystem.txt", target);
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.ToolButton1->click();
  EXPECT_EQ(form.errors.size(), 1);
  // The plain status shows the repeat note is gone.
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Transformation berechnet");
}

TEST(WindowTest, ALineThatIsNoRecordShowsItsErrorInTheBox) {
  TestDir dir;
  CopyExamples(dir.path());
  // Appends a line of only a tab, then a record whose Y value holds a letter. Only that record is
  // reported, so the tab-only line raises no error.
  const std::string target = Appended(dir, "zielsystem.txt", "\t\r\n109 1 4513733.096 5626O39.895 418.037");
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.EditZielsystem->setText(QString::fromStdString(target));
  form.ToolButton1->click();
  EXPECT_EQ(form.errors, QStringList({QString::fromStdString(
                             "Zeile 10 in „" + target + "“: „5626O39.895“ ist keine Zahl.")}));
  // A failed run writes no protocol file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("Trafoprotokoll.txt")));
  EXPECT_EQ(form.State().protocol.Count(), 2u + 11 + 2 + 8) << "the listings up to the error";
}

TEST(WindowTest, TheLocaleNeverShowsInTheProtocol) {
  // Qt sets the C library's numeric locale from the environment; a German
  // one (decimal comma) must not reach a single digit of the protocol.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  TestDir dir;
  CopyExamples(dir.path());
  TestForm form;
  QEvent activate(QEvent::WindowActivate);
  // The activation is sent as in real use, before the run.
  QApplication::sendEvent(&form, &activate);
  // Relative names, as the golden protocol was made with them.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The working directory is switched so the fields can hold relative names.
  std::filesystem::current_path(dir.path());
  form.Editstartsystem->setText("startsystem.txt");
  form.EditZielsystem->setText("zielsystem.txt");
  form.ToolButton1->click();
  // The directory and the locale are restored before any check, so a failing expectation leaves
  // neither behind for later tests.
  std::filesystem::current_path(cwd);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_TRUE(form.errors.isEmpty());
  // A byte-for-byte comparison, so a single decimal comma anywhere fails it.
  EXPECT_EQ(ReadBytes(dir.file("Trafoprotokoll.txt")),
            ReadBytes(ORTHAVION_TEST_DATA "/golden/example-protocol.txt"));
}

TEST(WindowTest, TheObjCommandAsksItsQuestionAndShowsItsProgress) {
  TestDir dir;
  CopyExamples(dir.path());
  const std::string model = dir.write("haus.obj", "# Haus\nv 1000 2000 100\nf 1 1 1\n");
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.EditZielsystem->setText(QString::fromStdString(dir.file("zielsystem.txt")));
  // A run comes first; the OBJ command needs a transformation in force.
  form.ToolButton1->click();
  form.EditObj->setText(QString::fromStdString(model));
  // Answers the shortening question with Yes.
  form.yes = true;
  form.ToolButton3->click();
  EXPECT_TRUE(form.errors.isEmpty()) << form.errors.join("\n").toStdString();
  // The question's first line is the question, its second says what Yes does.
  ASSERT_EQ(form.questions.size(), 1);
  const QStringList question = form.questions[0].split('\n');
  ASSERT_EQ(question.size(), 2);
  EXPECT_EQ(question[0], "Koordinaten kürzen?");
  EXPECT_EQ(question[1],
            "Ja zieht von X und Y des transformierten Modells ganze Vielfache von 10000 m ab, "
            "damit Programme, die mit einfacher Genauigkeit (float) rechnen, die Koordinaten "
            "genau darstellen; Z und alle anderen Zeilen bleiben unverändert.");
  // The final status names what was taken off X and Y.
  EXPECT_EQ(form.StatusBar1->currentMessage(),
            "OBJ-Datei transformiert: 1 Eckpunkte, 3 Datensätze; Koordinaten gekürzt: "
            "X − 4510000, Y − 5620000");
  EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
  const std::string out = ReadBytes(dir.file("Transformierte.obj"));
  // The input uses LF only, while the output starts with CR LF line endings.
  EXPECT_TRUE(out.starts_with("# Haus\r\nv ")) << out;
  // Shortened: the X and Y values stay below 10000 in magnitude.
  double x = 0, y = 0;
  // The search for "v " starts at the first vertex line; the comment line holds no such pair.
  ASSERT_EQ(std::sscanf(out.c_str() + out.find("v "), "v %lf %lf", &x, &y), 2);
  EXPECT_LT(std::abs(x), 10000.0);
  EXPECT_LT(std::abs(y), 10000.0);
}

// No run has been made, so no transformation exists. The command shows one box, asks nothing and
// writes no file.
TEST(WindowTest, TheObjCommandBeforeAnyRunIsRefused) {
  TestDir dir;
  TestForm form;
  form.EditObj->setText(QString::fromStdString(dir.write("haus.obj", "v 1 2 3\n")));
  form.ToolButton3->click();
  ASSERT_EQ(form.errors.size(), 1);
  EXPECT_TRUE(form.questions.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("Transformierte.obj")));
}

// A calculation that fails after a complete one: the earlier result stays in
// force everywhere — the protocol shown and printed, the transformation of
// the OBJ command, the analysis window, the protocol file — and the status
// says so.
struct FailedCalculationCase {
  const char* name;
  // Takes the run by reference. It must raise exactly one error box, which the test asserts.
  void (*fail)(ExampleRun& r);
};

// Two cases fail through the analysis window, after unchecking all but two control points. Two
// fail through the calculator button.
const FailedCalculationCase kFailedCalculations[] = {
    {"Neu berechnen with two control points left",
     [](ExampleRun& r) {
       // Leaves only points 107 and 108 in use before recomputing.
       r.KeepOnly({"107", "108"});
       r.form.AnalysisWindow->RecomputeButton->click();
     }},
    {"Datensnooping with two control points left",
     [](ExampleRun& r) {
       r.KeepOnly({"101", "103"});
       r.form.AnalysisWindow->SnoopingButton->click();
     }},
    {"the calculator on a target file with two points",
     [](ExampleRun& r) {
       const std::string target = ReadBytes(r.dir.file("zielsystem.txt"));
       // `second` is the index of the second '\n', so the substring keeps the first two lines with
       // their line ends.
       const std::size_t second = target.find('\n', target.find('\n') + 1);
       r.form.EditZielsystem->setText(
           QString::fromStdString(r.dir.write("zwei.txt", target.substr(0, second + 1))));
       r.form.ToolButton1->click();
     }},
    {"the calculator on a missing start file",
     [](ExampleRun& r) {
       r.form.Editstartsystem->setText(QString::fromStdString(r.dir.file("fehlt.txt")));
       r.form.ToolButton1->click();
     }},
};

// Snapshots the model output, the view, the protocol file and the JSON export of a complete run,
// then fails and compares every one of them.
TEST(WindowTest, AFailedCalculationKeepsTheLastCompleteResultInForce) {
  for (const FailedCalculationCase& c : kFailedCalculations) {
    SCOPED_TRACE(c.name);
    // A fresh ExampleRun per case keeps the cases from affecting each other.
    ExampleRun r;
    const std::string model = r.TransformedModel();
    // A non-empty model proves the OBJ command works before the failure.
    ASSERT_FALSE(model.empty());
    const QString view = r.form.RichEdit1->PlainText();
    // "Freiheitsgrad" in the view shows it holds a complete protocol.
    ASSERT_TRUE(view.contains("Freiheitsgrad")) << view.toStdString();
    const std::string protocolFile = ReadBytes(r.dir.file("Trafoprotokoll.txt"));
    const std::string analysis = r.AnalysisJson();

    c.fail(r);
    ASSERT_EQ(r.form.errors.size(), 1);
    EXPECT_EQ(r.form.StatusBar1->currentMessage(),
              "Berechnung fehlgeschlagen: das frühere Ergebnis bleibt in Kraft");
    EXPECT_EQ(r.form.RichEdit1->PlainText(), view);
    // ProtocolInForce joins lines with '\n', as PlainText does, so the two strings compare
    // directly.
    EXPECT_EQ(r.ProtocolInForce(), view) << "the protocol printed is the one shown";
    EXPECT_EQ(r.TransformedModel(), model);
    // TransformedModel reran the OBJ command; a refusal there would have added a box.
    EXPECT_EQ(r.form.errors.size(), 1) << r.form.errors.join("\n").toStdString();
    EXPECT_EQ(ReadBytes(r.dir.file("Trafoprotokoll.txt")), protocolFile);
    // ToolButton5 stays enabled while a result is in force; the next test shows it off when there
    // is none.
    EXPECT_TRUE(r.form.ToolButton5->isEnabled());
    ASSERT_TRUE(r.form.AnalysisWindow->HasResult());
    EXPECT_EQ(r.AnalysisJson(), analysis);
  }
}

// Only the first two target lines are kept, so the very first run fails.
TEST(WindowTest, AFailedFirstCalculationLeavesNoTransformationInForce) {
  TestDir dir;
  CopyExamples(dir.path());
  const std::string target = ReadBytes(dir.file("zielsystem.txt"));
  const std::size_t second = target.find('\n', target.find('\n') + 1);
  TestForm form;
  form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
  form.EditZielsystem->setText(
      QString::fromStdString(dir.write("zwei.txt", target.substr(0, second + 1))));
  form.ToolButton1->click();
  ASSERT_EQ(form.errors.size(), 1);
  EXPECT_EQ(form.StatusBar1->currentMessage(),
            "Berechnung fehlgeschlagen: keine Transformation in Kraft");
  EXPECT_FALSE(form.State().transformation.has_value());
  EXPECT_FALSE(form.ToolButton5->isEnabled());

  // The parameters of the failed run were complete, but the OBJ command
  // refuses to apply them.
  form.EditObj->setText(QString::fromStdString(dir.write("haus.obj", "v 1000 2000 100\n")));
  // The OBJ command after the failed first run must be refused.
  form.ToolButton3->click();
  ASSERT_EQ(form.errors.size(), 2);
  // The second box is the OBJ command's refusal.
  EXPECT_EQ(form.errors[1],
            "Keine Transformation vorhanden: bitte zuerst die Transformation berechnen.");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Transformierte.obj")));
}

// Every command shows a status of its own when it ends, whatever an earlier
// one left there, and the progress bar is hidden at the end of every command.
struct StatusStep {
  const char* name;
  void (*command)(ExampleRun& r);
  // The exact status the command must leave, whatever the step before it left.
  const char* status;
};

// The steps run in this order on one ExampleRun, so each status must replace the one before it.
const StatusStep kStatusSteps[] = {
    {"an OBJ command that fails half-way",
     [](ExampleRun& r) {
       // 1e999 is outside the range of a double, so the second vertex line fails after the first
       // has been read.
       r.form.EditObj->setText(
           QString::fromStdString(r.dir.write("kaputt.obj", "v 1 2 3\nv 1e999 2 3\n")));
       r.form.ToolButton3->click();
     },
     "OBJ-Datei nicht transformiert: Fehler"},
    {"a run after it", [](ExampleRun& r) { r.form.ToolButton1->click(); },
     "Transformation berechnet"},
    {"an OBJ command that succeeds",
     [](ExampleRun& r) {
       r.form.EditObj->setText(
           QString::fromStdString(r.dir.write("gut.obj", "v 1 2 3\nv 4 5 6\n")));
       r.form.ToolButton3->click();
     },
     "OBJ-Datei transformiert: 2 Eckpunkte, 2 Datensätze"},
    {"a run on other files",
     [](ExampleRun& r) {
       r.form.Editstartsystem->setText(
           QString::fromStdString(r.dir.file("startsystem-komma.txt")));
       r.form.EditZielsystem->setText(QString::fromStdString(r.dir.file("zielsystem-komma.txt")));
       r.form.ToolButton1->click();
     },
     "Transformation berechnet"},
    {"Neu berechnen", [](ExampleRun& r) { r.form.AnalysisWindow->RecomputeButton->click(); },
     "Transformation neu berechnet"},
    {"Neu berechnen with a bad sigma0",
     [](ExampleRun& r) {
       // "abc" is no number, so the recompute fails. The field is cleared afterwards so no bad
       // value lingers.
       r.form.AnalysisWindow->Sigma0Edit->setText("abc");
       r.form.AnalysisWindow->RecomputeButton->click();
       r.form.AnalysisWindow->Sigma0Edit->clear();
     },
     "Berechnung fehlgeschlagen: das frühere Ergebnis bleibt in Kraft"},
    {"an export", [](ExampleRun& r) { r.AnalysisJson(); }, "Ergebnis exportiert"},
    {"an export into a missing folder",
     [](ExampleRun& r) {
       // Replaces the save-file chooser with a path inside a folder that does not exist.
       r.form.AnalysisWindow->chooseSaveFile = [&r](const QString&, const QString&) {
         return QString::fromStdString(r.dir.file("fehlt/r.json"));
       };
       r.form.AnalysisWindow->ExportJsonAction->trigger();
     },
     "Export fehlgeschlagen"},
    {"an OBJ command on a missing model",
     [](ExampleRun& r) {
       r.form.EditObj->setText(QString::fromStdString(r.dir.file("fehlt.obj")));
       r.form.ToolButton3->click();
     },
     "OBJ-Datei nicht transformiert: Fehler"},
};

// After every step the status must match, the progress bar must be hidden and the calculator
// button enabled.
TEST(WindowTest, EveryCommandEndsWithAStatusOfItsOwnAndTheProgressBarHidden) {
  ExampleRun r;
  for (const StatusStep& step : kStatusSteps) {
    SCOPED_TRACE(step.name);
    step.command(r);
    EXPECT_EQ(r.form.StatusBar1->currentMessage(), QString::fromUtf8(step.status));
    EXPECT_FALSE(r.form.ProgressBar1->isVisibleTo(&r.form));
    EXPECT_TRUE(r.form.ToolButton1->isEnabled());
  }
}

TEST(WindowTest, AnEmptyProtocolPrintsNothingAndSaysSo) {
  TestForm form;
  // No run has been made, so the protocol is empty.
  form.ToolButton2->click();
  // No error box is shown; the status alone reports it.
  EXPECT_TRUE(form.errors.isEmpty());
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Das Protokoll ist leer: nichts zu drucken");
}

// The box is created by the test and handed to the form, so the count below shows that clicks
// create no further boxes.
TEST(WindowTest, TheAboutButtonShowsOneBox) {
  TestForm form;
  TAboutBox about(&form);
  form.AboutBox = &about;
  form.ToolButton4->click();
  // A second click while the box is open must not add a box.
  form.ToolButton4->click();
  EXPECT_TRUE(about.isVisible());
  // findChildren counts the form's TAboutBox children; exactly one exists.
  EXPECT_EQ(form.findChildren<TAboutBox*>().size(), 1);
  // OKButtonClick hides the box.
  about.OKButtonClick();
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
