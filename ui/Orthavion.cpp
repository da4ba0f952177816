// Orthavion: the desktop program, `orthavion [START [TARGET [OBJ]]]`.
// Creates the main window and the hidden about box, with Qt's own texts in
// German and the settings it remembers, fills the file fields from the
// command line and runs the event loop until the main window is closed.
#include <QApplication>
#include <QIcon>
#include <QSettings>

#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/qttranslation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orthavion");
  QApplication::setWindowIcon(QIcon(":/resources/orthavion.png"));
  orthavion::InstallGermanQtTexts(app);

  // The window's size and the last folder, from one session to the next.
  QSettings settings("Orthavion", "Orthavion");
  TForm2 form(nullptr, &settings);
  TAboutBox about(&form);
  form.AboutBox = &about;
  // Qt's own options (-platform, -style, ...) are already taken off.
  form.OpenFiles(QCoreApplication::arguments().mid(1));
  form.show();
  return app.exec();
}
