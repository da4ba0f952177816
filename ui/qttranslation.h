#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs, context
// menus) in German.

class QCoreApplication;

namespace orthavion {

/// Loads Qt's German translation ("qtbase_de" from Qt's translations
/// folder) into `app`; false when it is not installed, and then Qt's own
/// texts stay English.
bool InstallGermanQtTexts(QCoreApplication& app);

}  // namespace orthavion
