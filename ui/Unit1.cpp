#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "base/decimalseparator.h"
#include "base/error.h"
#include "base/texts.h"
#include "estimation/run.h"
#include "carry/las.h"
#include "carry/modelkind.h"
#include "carry/obj.h"
#include "carry/ply.h"
#include "carry/pointcloud.h"
#include "report/htmlreport.h"
#include "run/adjustedrun.h"
#include "ui/About.h"
#include "ui/AnalysisWindow.h"
#include "ui/icons.h"
#include "ui/offthread.h"
#include "ui/protocolprinter.h"
#include "ui/protocolview.h"
#include "ui/qttext.h"
#include "ui/uitexts.h"

using orthavion::LocalName;
using orthavion::ToQString;

namespace {

constexpr int kClientWidth = 812;
constexpr int kClientHeight = 559;
constexpr int kViewLeft = 3, kViewTop = 223, kViewWidth = 801, kViewHeight = 314;
constexpr int kStatusTop = 535;

// The keys of what the window remembers between sessions.
const QString kSizeKey = "window/size";
const QString kFolderKey = "files/lastFolder";

/// Whether `name` is a model or scan for the model field (by its
/// extension).
bool IsModelName(const QString& name) {
  static const QStringList extensions = {"obj", "ply", "las", "laz", "xyz", "pts"};
  return extensions.contains(QFileInfo(name).suffix().toLower());
}

/// A file dialog of `parent` for opening or saving with `filters`.
QFileDialog* FileDialog(QWidget* parent, const char* name, bool save, const QStringList& filters) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setNameFilters(filters);
  return dialog;
}

/// The font of the protocol view: Source Code Pro at 13 pixels, bundled
/// with the program, or the system's fixed-pitch font without it.
QFont ProtocolFont() {
  static const int id = QFontDatabase::addApplicationFont(":/fonts/SourceCodePro-Regular.ttf");
  QFont font;
  const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
  if (!families.isEmpty())
    font = QFont(families.first());
  else
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

}  // namespace

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

TForm2::TForm2(QWidget* parent, QSettings* settings)
    : QWidget(parent), settings_(settings) {
  setWindowTitle("Orthavion - 3D Transformation");
  resize(kClientWidth, kClientHeight);
  setAcceptDrops(true);
  QFont font("Tahoma");
  font.setPixelSize(11);
  setFont(font);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setGeometry(0, 0, kClientWidth, 29);
  ToolBar1->setIconSize(QSize(16, 16));
  auto toolButton = [&](const char* name, const QIcon& icon, const QString& hint) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setToolTip(hint);
    b->setFixedSize(23, 25);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // the tab key moves between the fields only
    ToolBar1->addWidget(b);
    return b;
  };
  ToolButton1 =
      toolButton("ToolButton1", CalculatorIcon(), "Transformation berechnen (F9, Strg+Eingabe)");
  ToolButton3 =
      toolButton("ToolButton3", TexturedSurfaceIcon(), "Wavefront OBJ-Datei  transformieren (Strg+T)");
  ToolButton2 = toolButton("ToolButton2", PrinterIcon(), "Drucken (Strg+P)");
  ToolButton4 = toolButton("ToolButton4", QuestionMarkIcon(), "Über Orthavion (F1)");
  ToolButton5 =
      toolButton("ToolButton5", AnalysisIcon(), ToQString(orthavion::texts::kAnalysisHint));
  ToolButton5->setEnabled(false);
  CancelButton = toolButton("CancelButton", QIcon(), ToQString(orthavion::texts::kCancelHint));
  CancelButton->setText(ToQString(orthavion::texts::kCancel));
  CancelButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  CancelButton->setFixedSize(CancelButton->sizeHint().width() + 8, 25);
  CancelButton->setShortcut(Qt::Key_Escape);
  CancelButton->setEnabled(false);  // only while a command runs
  // The print button is drawn in the marked state.
  ToolButton2->setAutoRaise(false);
  ToolButton2->setBackgroundRole(QPalette::Highlight);
  ToolButton2->setAutoFillBackground(true);

  auto label = [&](const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(left, top);
    l->adjustSize();
    return l;
  };
  auto edit = [&](const char* name, int top, const QString& hint) {
    auto* e = new TEdit(this);
    e->setObjectName(name);
    e->setGeometry(8, top, 497, 21);
    e->setToolTip(hint);
    return e;
  };
  auto button = [&](const char* name, int top, const QString& hint) {
    auto* b = new QPushButton("...", this);
    b->setObjectName(name);
    b->setGeometry(511, top, 25, 21);
    b->setToolTip(hint);
    return b;
  };
  const QString pointHint = "Textdatei PNR NIV X Y Z Auswahl mit Doppelklick";
  const QString objHint = "Wavefront OBJ Textdatei Auswahl mit Doppelklick";
  Label3 = label("Label3", "Startsystem", 8, 35);
  Editstartsystem = edit("Editstartsystem", 56, pointHint);
  Button1 = button("Button1", 56, "Browse Punktdatei im Startsystem ");
  Label2 = label("Label2", "Zielsystem", 8, 83);
  EditZielsystem = edit("EditZielsystem", 102, pointHint);
  Button2 = button("Button2", 102, "Browse Punktdatei im Zielsystem");
  Label4 = label("Label4", "Wavefront Obj-Datei", 8, 129);
  EditObj = edit("EditObj", 148, objHint);
  Button3 = button("Button3", 148, ToQString(orthavion::texts::kModelButtonHint));
  Label5 = label("Label5", "Transformierte Obj-Datei", 8, 175);
  EditTransobj = edit("EditTransobj", 196, objHint);
  Button4 = button("Button4", 196, QString());

  RichEdit1 = new TProtocolView(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  protocolFont_ = ProtocolFont();
  RichEdit1->setFont(protocolFont_);
  RichEdit1->Show(&state_.protocol);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(423, kStatusTop, 381, 20);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();

  const QStringList pointFilters = {ToQString(orthavion::texts::kPointFileFilter),
                                    ToQString(orthavion::texts::kAllFilesFilter)};
  QStringList modelFilters;
  for (const std::string_view filter : orthavion::texts::kModelFilters) modelFilters << ToQString(filter);
  OpenDialog1 = FileDialog(this, "OpenDialog1", false, pointFilters);
  OpenDialog2 = FileDialog(this, "OpenDialog2", false, pointFilters);
  OpenDialog3 = FileDialog(this, "OpenDialog3", false, modelFilters);
  SaveDialog1 = FileDialog(this, "SaveDialog1", true, modelFilters);
  SaveDialog1->setDefaultSuffix("obj");
  // Dropped files go to the window, which puts them into their fields.
  for (TEdit* e : {Editstartsystem, EditZielsystem, EditObj, EditTransobj}) e->setAcceptDrops(false);

  // Keys of the commands; a command's key does nothing while its button is
  // disabled (while another command runs).
  auto key = [this](const QKeySequence& sequence, QToolButton* button) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, button, [button] {
      if (button->isEnabled()) button->click();
    });
  };
  key(Qt::Key_F9, ToolButton1);
  key(Qt::CTRL | Qt::Key_Return, ToolButton1);
  key(Qt::CTRL | Qt::Key_Enter, ToolButton1);
  key(Qt::CTRL | Qt::Key_T, ToolButton3);
  key(Qt::CTRL | Qt::Key_P, ToolButton2);
  key(Qt::Key_F1, ToolButton4);

  if (settings_) {
    const QSize size = settings_->value(kSizeKey).toSize();
    if (size.isValid()) resize(size.expandedTo(QSize(kClientWidth / 2, kClientHeight / 2)));
  }

  setTabOrder(Editstartsystem, EditZielsystem);
  setTabOrder(EditZielsystem, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, RichEdit1);
  setTabOrder(RichEdit1, EditObj);
  setTabOrder(EditObj, Button3);
  setTabOrder(Button3, EditTransobj);
  setTabOrder(EditTransobj, Button4);

  connect(ToolButton1, &QToolButton::clicked, this, &TForm2::ToolButton1Click);
  connect(ToolButton3, &QToolButton::clicked, this, &TForm2::ToolButton3Click);
  connect(ToolButton2, &QToolButton::clicked, this, &TForm2::ToolButton2Click);
  connect(ToolButton4, &QToolButton::clicked, this, &TForm2::ToolButton4Click);
  connect(ToolButton5, &QToolButton::clicked, this, &TForm2::ToolButton5Click);
  connect(CancelButton, &QToolButton::clicked, this, &TForm2::CancelCommand);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
  connect(Editstartsystem, &TEdit::doubleClicked, this, &TForm2::Button1Click);
  connect(EditZielsystem, &TEdit::doubleClicked, this, &TForm2::Button2Click);
  connect(EditObj, &TEdit::doubleClicked, this, &TForm2::Button3Click);
  connect(EditTransobj, &TEdit::doubleClicked, this, &TForm2::Button4Click);
  connect(EditObj, &QLineEdit::textChanged, this, &TForm2::EditObjChange);

  // Returning from another program does not count as the window becoming
  // active; returning from a window of this program (the about box) does.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) returningFromOtherProgram_ = true;
  });

  AnalysisWindow = new TAnalysisWindow(
      {[this](const std::function<void()>& command, const orthavion::CommandStatus& status) {
         RunCommand(command, status);
       },
       [this](const orthavion::AdjustmentOptions& options) { Adjust(options); }},
      this);

  resizeEvent(nullptr);
}

TForm2::~TForm2() = default;

void TForm2::resizeEvent(QResizeEvent* event) {
  if (event) QWidget::resizeEvent(event);
  // The protocol view is tied to all four edges, the status and progress
  // bars to the left and bottom edges; everything else keeps its place at
  // the top left.
  ToolBar1->setGeometry(0, 0, width(), 29);
  RichEdit1->setGeometry(kViewLeft, kViewTop, width() - (kClientWidth - kViewWidth),
                         height() - (kClientHeight - kViewHeight));
  // The status text takes the whole width while the progress bar is
  // hidden, so that a long status is read whole.
  StatusBar1->setGeometry(0, height() - (kClientHeight - kStatusTop),
                          ProgressBar1->isHidden() ? width() : 417, 25);
  ProgressBar1->move(ProgressBar1->x(), height() - (kClientHeight - kStatusTop));
}

void TForm2::SetProgressVisible(bool visible) {
  ProgressBar1->setVisible(visible);
  resizeEvent(nullptr);
}

bool TForm2::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    const bool fromOtherProgram = returningFromOtherProgram_ && activatedBefore_;
    returningFromOtherProgram_ = false;
    activatedBefore_ = true;
    if (!fromOtherProgram) FormActivate();
  }
  return QWidget::event(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
  // A command runs beside the window's thread; the window must outlive it.
  if (running_) {
    event->ignore();
    return;
  }
  if (settings_) settings_->setValue(kSizeKey, size());
  QWidget::closeEvent(event);
}

void TForm2::dragEnterEvent(QDragEnterEvent* event) {
  if (running_ || !event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (!url.isLocalFile()) return;
  event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) names << url.toLocalFile();
  // A single file dropped onto a field goes into that field; otherwise a
  // model goes into the model field and point files fill the start field,
  // then the target field.
  if (names.size() == 1)
    for (TEdit* field : {Editstartsystem, EditZielsystem, EditObj, EditTransobj})
      if (field->geometry().contains(event->position().toPoint())) {
        PlaceFile(*field, names.first());
        event->acceptProposedAction();
        return;
      }
  QStringList points;
  for (const QString& name : names) {
    if (IsModelName(name))
      PlaceFile(*EditObj, name);
    else
      points << name;
  }
  if (points.size() == 1 && !Editstartsystem->text().isEmpty() && EditZielsystem->text().isEmpty())
    PlaceFile(*EditZielsystem, points.first());
  else if (!points.isEmpty()) {
    PlaceFile(*Editstartsystem, points.first());
    if (points.size() > 1) PlaceFile(*EditZielsystem, points[1]);
  }
  event->acceptProposedAction();
}

void TForm2::FormActivate() { orthavion::SetDecimalSeparator('.'); }

QString TForm2::ErrorBoxText(const QString& text) {
  // The rule concerns the system's text, the first line; a second line,
  // naming what the error concerns, is shown as it is.
  const qsizetype lf = text.indexOf('\n');
  const QString first = lf < 0 ? text : text.left(lf);
  const QString rest = lf < 0 ? QString() : text.mid(lf);
  if (!first.isEmpty()) {
    const uint last = first.back().isLowSurrogate() && first.size() > 1
                          ? QChar::surrogateToUcs4(first[first.size() - 2], first.back())
                          : first.back().unicode();
    if (last > uint('.')) return first + "." + rest;
  }
  return text;
}

void TForm2::ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, "Orthavion", ErrorBoxText(text), QMessageBox::Ok, this);
  box.exec();
}

bool TForm2::AskYesNo(const QString& question) {
  return QMessageBox::question(this, "Orthavion", question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> TForm2::RunFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

QString TForm2::DialogFolder(const TEdit& field) const {
  for (const TEdit* f : std::initializer_list<const TEdit*>{&field, Editstartsystem, EditZielsystem}) {
    if (f->text().isEmpty()) continue;
    const QDir folder = QFileInfo(f->text()).absoluteDir();
    if (folder.exists()) return folder.path();
  }
  if (settings_) {
    const QString last = settings_->value(kFolderKey).toString();
    if (!last.isEmpty() && QDir(last).exists()) return last;
  }
  return QDir::currentPath();
}

void TForm2::ChooseFile(QFileDialog& dialog, TEdit& field) {
  dialog.setDirectory(DialogFolder(field));
  // The dialog proposes the field's own file, never another field's.
  dialog.selectFile(field.text().isEmpty() ? QString() : QFileInfo(field.text()).fileName());
  if (const auto chosen = RunFileDialog(dialog)) PlaceFile(field, *chosen);
}

void TForm2::PlaceFile(TEdit& field, const QString& name) {
  field.setText(name);
  if (settings_) settings_->setValue(kFolderKey, QFileInfo(name).absolutePath());
}

void TForm2::Button1Click() { ChooseFile(*OpenDialog1, *Editstartsystem); }
void TForm2::Button2Click() { ChooseFile(*OpenDialog2, *EditZielsystem); }
void TForm2::Button3Click() { ChooseFile(*OpenDialog3, *EditObj); }
void TForm2::Button4Click() { ChooseFile(*SaveDialog1, *EditTransobj); }

void TForm2::EditObjChange() {
  // The folder part of the input name, up to and including its last
  // separator, then "Transformierte" with the input's extension when it is
  // that of a scan or cloud, ".obj" otherwise.
  const QString name = EditObj->text();
  const qsizetype slash = name.lastIndexOf('/');
  const QString extension = QFileInfo(name.mid(slash + 1)).suffix().toLower();
  const bool kept = QStringList{"ply", "las", "xyz", "pts", "asc"}.contains(extension);
  EditTransobj->setText(name.left(slash + 1) + "Transformierte." + (kept ? extension : "obj"));
}

void TForm2::OpenFiles(const QStringList& names) {
  TEdit* const fields[] = {Editstartsystem, EditZielsystem, EditObj};
  const QDir current = QDir::current();
  for (qsizetype i = 0; i < names.size() && i < qsizetype(std::size(fields)); ++i)
    if (!names[i].isEmpty()) fields[i]->setText(current.absoluteFilePath(names[i]));
}

void TForm2::SetStatusText(const QString& text) {
  StatusBar1->showMessage(text);
  StatusBar1->repaint();
}

void TForm2::SetCommandsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ToolButton1, ToolButton2, ToolButton3, ToolButton4, Editstartsystem, EditZielsystem,
           EditObj, EditTransobj, Button1, Button2, Button3, Button4})
    w->setEnabled(enabled);
  ToolButton5->setEnabled(enabled && AnalysisWindow->HasResult());
  CancelButton->setEnabled(!enabled);
  AnalysisWindow->setEnabled(enabled && AnalysisWindow->HasResult());
}

void TForm2::ShowEndStatus(const QString& text) {
  SetStatusText(text);
  endStatusShown_ = true;
}

void TForm2::ThrowIfCancelled() const {
  if (cancelRequested_) throw orthavion::CommandCancelled();
}

void TForm2::CancelCommand() {
  if (running_) cancelRequested_ = true;
}

void TForm2::RunCommand(const std::function<void()>& command,
                        const orthavion::CommandStatus& status) {
  if (running_) return;
  running_ = true;
  cancelRequested_ = false;
  SetCommandsEnabled(false);
  // Nothing of an earlier command stays in the status area.
  endStatusShown_ = false;
  SetProgressVisible(false);
  SetStatusText(ToQString(status.started));
  QString error;
  bool cancelled = false;
  try {
    command();
  } catch (const orthavion::CommandCancelled&) {
    cancelled = true;
  } catch (const std::exception& e) {
    error = QString::fromStdString(orthavion::CommandErrorText(e));
  }
  SetProgressVisible(false);
  if (!endStatusShown_) {
    const std::string_view end = cancelled         ? orthavion::texts::kStatusCancelled
                                 : error.isNull() ? status.done
                                                  : status.failed;
    if (!end.empty()) SetStatusText(ToQString(end));
  }
  SetCommandsEnabled(true);
  running_ = false;
  if (!error.isNull()) ShowErrorBox(error);
}

void TForm2::ToolButton1Click() {
  RunCommand(
      [this] {
        const std::time_t runTime = std::time(nullptr);
        const std::string start = LocalName(Editstartsystem->text());
        const std::string target = LocalName(EditZielsystem->text());
        Calculate([&](orthavion::RunState& run) {
          orthavion::TransformationRun(run, start, target, [this] { ThrowIfCancelled(); });
        });
        // The run is complete, in force and in view. The plain run leaves
        // its table reduced to the centroids, and the statistics need the
        // points as read: so the adjustment runs once more on the same
        // files, in a state of its own, which leaves the plain run's
        // protocol, file and transformation untouched. Its numbers are those
        // of `orthavion-batch START TARGET --json` by construction. A
        // failure or cancellation here is no failure of the run.
        SetStatusText(ToQString(orthavion::texts::kStatusStatisticsStarted));
        std::optional<orthavion::AdjustmentResult> statistics;
        std::string failure;
        try {
          orthavion::RunOffThread([&] {
            orthavion::RunState scratch;
            scratch.protocol.SetListener([this](std::size_t) { ThrowIfCancelled(); });
            statistics = orthavion::AdjustmentRun(scratch, start, target, {},
                                                  [this] { ThrowIfCancelled(); });
          });
        } catch (const orthavion::CommandCancelled&) {
          failure = orthavion::texts::kStatisticsCancelled;
        } catch (const std::exception& e) {
          failure = orthavion::CommandErrorText(e);
        }
        ShowPlainRunStatistics(statistics, failure, start, target, runTime);
      },
      {orthavion::texts::kStatusRunStarted, {}, {}});
}

void TForm2::Calculate(const std::function<void(orthavion::RunState& run)>& calculation) {
  const char separator = orthavion::DecimalSeparator();
  orthavion::RunState run;
  run.protocol.SetListener([this](std::size_t) { ThrowIfCancelled(); });
  ProgressBar1->setRange(0, 0);  // busy: a run's length is not known ahead
  SetProgressVisible(true);
  try {
    orthavion::RunOffThread([&] { calculation(run); });
  } catch (const orthavion::CommandCancelled&) {
    FailRun(run, separator, true);
    throw;
  } catch (...) {
    FailRun(run, separator, false);
    throw;
  }
  run.protocol.SetListener(nullptr);
  state_ = std::move(run);
  RichEdit1->Show(&state_.protocol);
}

void TForm2::FailRun(orthavion::RunState& run, char separator, bool cancelled) {
  run.protocol.SetListener(nullptr);
  orthavion::SetDecimalSeparator(separator);
  if (state_.transformation) {
    // The last complete result stays in force: its protocol is shown,
    // printed and its transformation applied, as before the run.
    ShowRunStatus(run, ToQString(cancelled ? orthavion::texts::kStatusRunCancelledKept
                                           : orthavion::texts::kStatusRunFailedKept));
    return;
  }
  // No complete result: the lines up to the error are shown, and nothing
  // is in force.
  run.transformation.reset();
  state_ = std::move(run);
  RichEdit1->Show(&state_.protocol);
  AnalysisWindow->Clear();
  ShowRunStatus(state_, ToQString(cancelled ? orthavion::texts::kStatusRunCancelledNone
                                            : orthavion::texts::kStatusRunFailedNone));
}

void TForm2::ShowRunStatus(const orthavion::RunState& run, const QString& more) {
  QStringList parts;
  for (const std::string& note : run.pointFileNotes) parts << QString::fromStdString(note);
  parts << more;
  ShowEndStatus(parts.join("; "));
}

void TForm2::ShowPlainRunStatistics(const std::optional<orthavion::AdjustmentResult>& statistics,
                                    const std::string& failure, const std::string& startFile,
                                    const std::string& targetFile, std::time_t runTime) {
  if (statistics) {
    AnalysisWindow->ShowResult(*statistics, orthavion::RunTimeText(runTime));
    analysisStart_ = startFile;
    analysisTarget_ = targetFile;
    ShowRunStatus(state_, ToQString(orthavion::texts::kStatusRunDone));
    return;
  }
  // The analysis stays unavailable and the status bar says why: the result
  // shown before belongs to another run.
  AnalysisWindow->Clear();
  ShowRunStatus(state_, ToQString(orthavion::texts::kStatusRunDone) + "; " +
                            ToQString(orthavion::texts::kAnalysisStatisticsFailedPrefix) +
                            QString::fromStdString(failure));
}

void TForm2::Adjust(const orthavion::AdjustmentOptions& options) {
  std::optional<orthavion::AdjustedRun> adjusted;
  const std::string start = analysisStart_, target = analysisTarget_;
  Calculate([&](orthavion::RunState& run) {
    adjusted = orthavion::RunAdjustment(run, start, target, options, {},
                                        [this] { ThrowIfCancelled(); });
  });
  AnalysisWindow->ShowResult(adjusted->result, adjusted->runTime);
  ShowRunStatus(state_, ToQString(orthavion::texts::kStatusRecomputeDone));
}

void TForm2::ToolButton3Click() {
  const std::string in = LocalName(EditObj->text()), out = LocalName(EditTransobj->text());
  const orthavion::ModelKind kind = orthavion::RecognizeModel(in);
  const bool obj = kind == orthavion::ModelKind::Obj;
  RunCommand([this, kind, &in, &out] {
    // The work runs on a thread of its own; what it shows and asks goes
    // through the window's thread, and each step of its progress is where
    // it may be cancelled.
    orthavion::CommandView view;
    view.status = [this](const std::string& text) {
      orthavion::InThreadOf(this, [&] { SetStatusText(QString::fromStdString(text)); });
    };
    view.askShorten = [this] {
      bool yes = false;
      orthavion::InThreadOf(this, [&] { yes = AskYesNo(ToQString(orthavion::texts::kAskShorten)); });
      return yes;
    };
    view.progress = [this](std::int64_t position, std::int64_t maximum) {
      ThrowIfCancelled();
      orthavion::InThreadOf(this, [&] { ShowProgress(position, maximum); });
    };
    const orthavion::Transformation& transformation = state_.TransformationInForce();
    // The carrying's last status text is the command's end status. A LAS
    // file gets no coordinate system here (the batch program's
    // --target-crs writes one); its status says so.
    orthavion::RunOffThread([&] {
      switch (kind) {
        case orthavion::ModelKind::Obj: orthavion::TransformObj(transformation, in, out, view); break;
        case orthavion::ModelKind::Ply: orthavion::TransformPly(transformation, in, out, view, false); break;
        case orthavion::ModelKind::Las:
          orthavion::TransformLas(transformation, in, out, view, std::nullopt);
          break;
        case orthavion::ModelKind::Cloud:
          orthavion::TransformPointCloud(transformation, in, out, view);
          break;
      }
    });
  }, obj ? orthavion::CommandStatus{orthavion::texts::kStatusObjStarted, {}, orthavion::texts::kStatusObjFailed}
         : orthavion::CommandStatus{orthavion::texts::kStatusCarryStarted, {},
                                    orthavion::texts::kStatusCarryFailed});
}

void TForm2::ShowProgress(std::int64_t position, std::int64_t maximum) {
  // The bar counts in steps of at most int range; a model of billions of
  // lines is scaled down. A maximum of 0 (a stream of unknown length) shows
  // the bar busy.
  const std::int64_t scale = maximum / 1'000'000'000 + 1;
  ProgressBar1->setRange(0, static_cast<int>(maximum / scale));
  ProgressBar1->setValue(static_cast<int>(position / scale));
  SetProgressVisible(true);
}

void TForm2::ToolButton2Click() {
  RunCommand([this] {
    if (state_.protocol.Count() == 0) {
      ShowEndStatus(ToQString(orthavion::texts::kNothingToPrint));
      return;
    }
    const bool printed = PrintProtocol(this, PrintDialog1Printer, state_.protocol, protocolFont_);
    ShowEndStatus(ToQString(printed ? orthavion::texts::kStatusPrintDone
                                    : orthavion::texts::kStatusPrintCancelled));
  }, {orthavion::texts::kStatusPrintStarted, {}, orthavion::texts::kStatusPrintFailed});
}

void TForm2::ToolButton5Click() {
  AnalysisWindow->show();
  AnalysisWindow->raise();
  AnalysisWindow->activateWindow();
}

void TForm2::ToolButton4Click() {
  AboutBox->show();
  AboutBox->raise();
  AboutBox->activateWindow();
}
