// What a surveyor expects of the window besides its commands: keys for the
// commands, files dropped onto it, the size and folder it remembers, Qt's
// own texts in German.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <functional>

#include "support/testdir.h"
#include "ui/About.h"
#include "ui/protocolview.h"
#include "ui/qttranslation.h"
#include "ui/windowfixture.h"

using testsupport::CopyExamples;
using testsupport::TestDir;
using windowfixture::TestForm;

namespace {

/// The window shown, active and filled with the example survey and a model.
struct ActiveWindow {
  // Declared first, so the example files outlive the form: members are destroyed in reverse order.
  TestDir dir;
  TestForm form;
  // Takes the form's address, and the constructor hands it to form.AboutBox, so the F1 case can
  // ask this very box whether it is visible.
  TAboutBox about{&form};

  // Fills all three fields with real files, then shows the window and waits until it is active
  // before any case sends a key.
  ActiveWindow() {
    CopyExamples(dir.path());
    form.AboutBox = &about;
    form.Editstartsystem->setText(QString::fromStdString(dir.file("startsystem.txt")));
    form.EditZielsystem->setText(QString::fromStdString(dir.file("zielsystem.txt")));
    form.EditObj->setText(QString::fromStdString(dir.write("haus.obj", "v 1000 2000 100\n")));
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
};

struct KeyCase {
  const char* name;
  QKeyCombination key;
  std::function<bool(ActiveWindow&)> ran;  // whether the key's command ran
};

// Each predicate is false on a fresh window and true after its key. F9 and Ctrl+Enter add protocol
// lines. Ctrl+P on the empty protocol reports that there is nothing to print. Ctrl+T before any
// calculation records that no transformation exists.
const KeyCase kKeys[] = {
    {"F9 calculates", QKeyCombination(Qt::Key_F9),
     [](ActiveWindow& w) { return w.form.RichEdit1->LineCount() > 0; }},
    {"Ctrl+Enter calculates", Qt::CTRL | Qt::Key_Return,
     [](ActiveWindow& w) { return w.form.RichEdit1->LineCount() > 0; }},
    {"Ctrl+P prints", Qt::CTRL | Qt::Key_P,
     [](ActiveWindow& w) {
       return w.form.StatusBar1->currentMessage() == "Das Protokoll ist leer: nichts zu drucken";
     }},
    {"Ctrl+T transforms the model", Qt::CTRL | Qt::Key_T,
     [](ActiveWindow& w) { return w.form.errors.value(0).startsWith("Keine Transformation vorhanden"); }},
    {"F1 shows the about box", QKeyCombination(Qt::Key_F1),
     [](ActiveWindow& w) { return w.about.isVisible(); }},
};

// A fresh window per case keeps one key's effects from letting the next case pass, and
// ASSERT_FALSE shows that only the key makes the predicate true.
TEST(WindowHabitsTest, EveryCommandHasItsKey) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.name);
    ActiveWindow w;
    ASSERT_FALSE(c.ran(w));
    QTest::keyClick(&w.form, c.key.key(), c.key.keyboardModifiers());
    EXPECT_TRUE(c.ran(w));
  }
}

// The line count after ToolButton1's click is the baseline. F9 pressed inside the OBJ command's
// question must start nothing and add no lines, while the OBJ command still ends normally.
TEST(WindowHabitsTest, AKeyDoesNothingWhileACommandRuns) {
  ActiveWindow w;
  w.form.ToolButton1->click();
  const std::size_t lines = w.form.RichEdit1->LineCount();
  // F9 pressed while the OBJ command asks its question.
  bool started = false;
  w.form.duringQuestion = [&] {
    QTest::keyClick(&w.form, Qt::Key_F9);
    started = w.form.StatusBar1->currentMessage().startsWith("Transformation wird");
  };
  w.form.ToolButton3->click();
  EXPECT_FALSE(started);
  EXPECT_TRUE(w.form.StatusBar1->currentMessage().startsWith("OBJ-Datei transformiert"));
  EXPECT_EQ(w.form.RichEdit1->LineCount(), lines);
}

/// Drops the files `names` onto `target` (a point of the window).
void Drop(TForm2& form, const QStringList& names, QPoint target = QPoint(600, 120)) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& name : names) urls << QUrl::fromLocalFile(name);
  data.setUrls(urls);
  QDragEnterEvent enter(target, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(target), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
}

struct DropCase {
  const char* name;
  std::vector<QStringList> drops;  // one after the other, in the free area
  QString start, target, model;
};

// The rules: .txt files fill start, then target, in one drop or several. A name ending in .OBJ,
// capitals included, goes to the model field wherever it stands in the list. A second pair
// replaces the first.
const DropCase kDrops[] = {
    {"two point files: start, then target", {{"/m/a.txt", "/m/b.txt"}}, "/m/a.txt", "/m/b.txt", ""},
    {"one at a time", {{"/m/a.txt"}, {"/m/b.txt"}}, "/m/a.txt", "/m/b.txt", ""},
    {"a model goes to the model field", {{"/m/haus.OBJ", "/m/a.txt"}}, "/m/a.txt", "", "/m/haus.OBJ"},
    {"a new pair replaces both", {{"/m/a.txt", "/m/b.txt"}, {"/n/c.txt", "/n/d.txt"}}, "/n/c.txt",
     "/n/d.txt", ""},
};

TEST(WindowHabitsTest, DroppedFilesFillTheirFields) {
  for (const DropCase& c : kDrops) {
    SCOPED_TRACE(c.name);
    TestForm form;
    for (const QStringList& names : c.drops) Drop(form, names);
    EXPECT_EQ(form.Editstartsystem->text(), c.start);
    EXPECT_EQ(form.EditZielsystem->text(), c.target);
    EXPECT_EQ(form.EditObj->text(), c.model);
  }
  // One file dropped onto a field goes into that field.
  TestForm form;
  form.Editstartsystem->setText("/m/a.txt");
  Drop(form, {"/m/z.txt"}, form.Editstartsystem->geometry().center());
  EXPECT_EQ(form.Editstartsystem->text(), "/m/z.txt");
  EXPECT_EQ(form.EditZielsystem->text(), "");
}

TEST(WindowHabitsTest, TheSizeAndTheLastFolderAreRememberedAndNothingElse) {
  TestDir dir;
  QSettings settings(QString::fromStdString(dir.file("orthavion.ini")), QSettings::IniFormat);
  const QString start = QString::fromStdString(dir.write("start.txt", ""));
  {
    TestForm form(&settings);
    EXPECT_EQ(form.size(), QSize(812, 559));
    form.show();
    form.resize(1000, 700);
    form.fileAnswers = {start};
    form.Button1Click();
    form.close();
  }
  settings.sync();
  // Exactly two keys are stored: the window size and the folder of start.txt. The chosen start
  // file itself is not stored.
  EXPECT_EQ(settings.allKeys(), QStringList({"files/lastFolder", "window/size"}));
  TestForm again(&settings);
  EXPECT_EQ(again.size(), QSize(1000, 700));
  EXPECT_EQ(again.Editstartsystem->text(), "") << "no field is remembered";
  // With no file in any field, a dialog starts in the folder last used.
  again.fileAnswers = {std::nullopt};
  again.Button2Click();
  EXPECT_EQ(again.lastDialogFolder, QString::fromStdString(dir.path()));
}

TEST(WindowHabitsTest, QtsOwnTextsAreGerman) {
  ASSERT_TRUE(orthavion::InstallGermanQtTexts(*qApp)) << "Qt's German translation is not installed";
  QMessageBox box(QMessageBox::Question, "Orthavion", "Koordinaten kürzen?",
                  QMessageBox::Yes | QMessageBox::No);
  // remove('&') drops the shortcut marker that a translation may put in a button text.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Ja");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Nein");
  // The German translators, children of qApp, are removed and deleted so later tests in this
  // process see Qt's untranslated texts.
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

}  // namespace
