#pragma once
// The main window: four file fields, the toolbar with the four commands, the
// protocol view, a status bar and a progress bar. A thin layer over the
// core: the handlers read their fields, call the core and show the result.

#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QWidget>
#include <atomic>
#include <ctime>
#include <functional>
#include <optional>

#include "points/runstate.h"
#include "statistics/adjustmentrun.h"
#include "ui/commandstatus.h"

class QLabel;
class QSettings;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAboutBox;
class TAnalysisWindow;
class TProtocolView;

/// A one-line edit field that reports double clicks.
class TEdit : public QLineEdit {
  Q_OBJECT
public:
  using QLineEdit::QLineEdit;
signals:
  void doubleClicked();

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TForm2 : public QWidget {
  Q_OBJECT
public:
  /// `settings`, when given, keeps the window's size and the folder of the
  /// last file chosen from one session to the next (nothing else); it must
  /// outlive the window.
  explicit TForm2(QWidget* parent = nullptr, QSettings* settings = nullptr);
  ~TForm2() override;

  /// The state of the last complete run, the one the commands work on: its
  /// protocol is the one shown and printed, its transformation the one the
  /// OBJ command applies. Each calculation runs on a state of its own that
  /// takes this one's place only when it completes; after a failed one with
  /// no complete run before it, this is the failed run's state without a
  /// transformation.
  orthavion::RunState& State() { return state_; }

  /// Fills Editstartsystem, EditZielsystem and EditObj, in this order, from
  /// the file names of the command line `orthavion [START [TARGET [OBJ]]]`,
  /// so that a file manager or a script opens the window on a survey. A
  /// name is kept as given, a relative one is made absolute against the
  /// current folder; an empty name leaves its field empty; names beyond the
  /// third are ignored. Filling EditObj proposes EditTransobj as typing into
  /// it does. Runs no command.
  void OpenFiles(const QStringList& names);

  /// The error message box: stop icon, OK, the program's name as title; a
  /// "." is appended when the last character of the text's first line has a
  /// code greater than that of "."; a second line (what the error concerns)
  /// follows as it is.
  static QString ErrorBoxText(const QString& text);

  // Controls, named as the system names them.
  QToolBar* ToolBar1;
  QToolButton *ToolButton1, *ToolButton3, *ToolButton2, *ToolButton4;
  QToolButton* ToolButton5;  ///< "Auswertung", enabled once a run has succeeded
  QToolButton* CancelButton;  ///< "Abbrechen", enabled while a command runs
  QLabel *Label3, *Label2, *Label4, *Label5;
  TEdit *Editstartsystem, *EditZielsystem, *EditObj, *EditTransobj;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  TProtocolView* RichEdit1;
  QStatusBar* StatusBar1;
  QProgressBar* ProgressBar1;
  // One file dialog per field, so that none proposes another field's file.
  QFileDialog* OpenDialog1;  ///< the start file
  QFileDialog* OpenDialog2;  ///< the target file
  QFileDialog* OpenDialog3;  ///< the model
  QFileDialog* SaveDialog1;  ///< the transformed model
  QPrinter PrintDialog1Printer{QPrinter::HighResolution};  // the printer the print dialog sets up; keeps the user's choices
  TAboutBox* AboutBox = nullptr;
  TAnalysisWindow* AnalysisWindow;

public slots:
  void ToolButton1Click();
  void ToolButton3Click();
  void ToolButton2Click();
  void ToolButton4Click();
  void ToolButton5Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void EditObjChange();
  void FormActivate();
  /// Ends the running command at its next step (the button "Abbrechen").
  void CancelCommand();

protected:
  // The modal steps of a command, separate so that tests can answer them.
  /// Runs a file dialog; the chosen full file name, or nothing on cancel.
  virtual std::optional<QString> RunFileDialog(QFileDialog& dialog);
  /// Asks a Yes/No question (Yes the default); true for Yes.
  virtual bool AskYesNo(const QString& question);
  /// Shows an error text in the message box.
  virtual void ShowErrorBox(const QString& text);

  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  /// Inside a command: the adjustment with `options` on the files of the
  /// result the analysis window shows, its protocol saved by the run the
  /// batch program makes too (`RunAdjustment`, no further outputs); shows
  /// the new result.
  void Adjust(const orthavion::AdjustmentOptions& options);
  /// After a successful plain run: shows the statistics of that run
  /// (`statistics`), or says why there are none (`failure`).
  void ShowPlainRunStatistics(const std::optional<orthavion::AdjustmentResult>& statistics,
                              const std::string& failure, const std::string& startFile,
                              const std::string& targetFile, std::time_t runTime);
  /// Runs `dialog` for `field`: it starts in the folder of the field's file,
  /// or else of the survey (the start or target file), or else the folder
  /// last used; the chosen name goes into the field.
  void ChooseFile(QFileDialog& dialog, TEdit& field);
  /// The folder a file dialog for `field` starts in (see `ChooseFile`).
  QString DialogFolder(const TEdit& field) const;
  /// Puts `name` into `field` and remembers its folder as the last one used.
  void PlaceFile(TEdit& field, const QString& name);
  /// Runs a command: errors end it and are shown in the message box; the
  /// commands and file controls are disabled while it runs, and the button
  /// "Abbrechen" is enabled. The status bar shows `status.started` first and,
  /// unless the command showed an end status of its own (`ShowEndStatus`),
  /// `status.done`, `status.failed` or, when it was cancelled, that nothing
  /// was written; the progress bar is hidden at the end in every case.
  void RunCommand(const std::function<void()>& command, const orthavion::CommandStatus& status);
  void SetCommandsEnabled(bool enabled);
  /// Throws `CommandCancelled` once the user has asked to end the command;
  /// called by the work of a command on its own thread.
  void ThrowIfCancelled() const;
  void SetStatusText(const QString& text);
  /// Shows or hides the progress bar; the status text gives it room.
  void SetProgressVisible(bool visible);
  /// Shows the progress bar at `position` of `maximum` (0: busy).
  void ShowProgress(std::int64_t position, std::int64_t maximum);
  /// Shows how the running command ended.
  void ShowEndStatus(const QString& text);
  /// The end status of a calculation on `run`: its notes on the point files
  /// (point numbers that occur twice in a file), then `more`, joined by "; ".
  void ShowRunStatus(const orthavion::RunState& run, const QString& more);
  /// Runs `calculation` on a state of its own, on a thread of its own, with
  /// the progress bar busy and the protocol in force in view; once it
  /// completes, that state takes the place of the last complete one and its
  /// protocol is shown. It may be cancelled between two protocol lines and
  /// wherever it calls `ThrowIfCancelled`. When it throws, `FailRun` and the
  /// error goes on.
  void Calculate(const std::function<void(orthavion::RunState& run)>& calculation);
  /// After `run` failed or was cancelled: the last complete result stays in
  /// force and in view, or, with none, the failed run's lines are shown with
  /// no transformation in force; the decimal separator is set back to
  /// `separator`, the one before the run. Says which in the status bar.
  void FailRun(orthavion::RunState& run, char separator, bool cancelled);

  QSettings* settings_;         // what is remembered between sessions, or null
  orthavion::RunState state_;  // the last complete run (see State())
  std::string analysisStart_, analysisTarget_;  // the files of the result shown in AnalysisWindow
  QFont protocolFont_;
  bool endStatusShown_ = false;  // the running command has shown its end status
  bool running_ = false;
  std::atomic<bool> cancelRequested_ = false;  // read by the command's own thread
  bool returningFromOtherProgram_ = false;
  bool activatedBefore_ = false;
};
