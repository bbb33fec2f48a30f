#include "qtui/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMutex>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <cstdio>

#include "controls/content_controls.h"
#include "platform/bmp.h"

namespace orvane {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QString QtFileFilter(const std::string& filter) {
    if (filter.empty()) return {};
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (!description.contains('(')) description += " (" + patterns + ")";
        out << description;
    }
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) out << parts.back();
    return out.join(";;");
}

namespace {

// The program's tool windows and its splash stay on top of other windows, so a dialog owned by the main
// window alone would open under them: every dialog and message box is kept on top itself while it is open.
// A box that such a dialog raises itself (the file dialog's question before it replaces a file, its
// warnings) is transient for the dialog, and the window manager keeps a transient in its owner's layer, so
// it opens above the tool windows as well.  Set before the dialog is first shown.
void KeepOnTop(QWidget& dialog) { dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true); }

// A box unattended runs print instead of showing.
void PrintUnattendedBox(const std::string& text) {
    std::printf("orvane: message box: %s\n", text.c_str());
    std::fflush(stdout);
}

// A message box is owned by the window the user works in (else by `parent`, the dialog parent).
QWidget* BoxOwner(QWidget* parent) {
    QWidget* owner = QApplication::activeWindow();
    return owner && owner->isVisible() ? owner : parent;
}

// A message box kept on top of every window of the program, with its caption and text.
void SetUpBox(QMessageBox& box, const std::string& text, const std::string& caption) {
    KeepOnTop(box);
    box.setWindowTitle(Q(caption.empty() ? std::string("Orvane Designer") : caption));
    box.setText(Q(text));
}

}  // namespace

MessageResult QtServices::MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons, MessageIcon icon) {
    if (unattended_) {
        PrintUnattendedBox(text);
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageResult::Yes
                                                                                          : MessageResult::Ok;
    }
    QMessageBox box(BoxOwner(parent_));
    SetUpBox(box, text, caption);
    switch (icon) {
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::None:
            break;
    }
    switch (buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        default:
            return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
    }
}

// The question before changes are thrown away.  The buttons carry mnemonics, so S and D answer as well as
// Enter (Save, the default) and Escape (Cancel).
SaveChangesAnswer QtServices::AskSaveChanges(const std::string& text, const std::string& caption) {
    if (unattended_) {
        PrintUnattendedBox(text);
        return SaveChangesAnswer::DontSave;
    }
    QMessageBox box(BoxOwner(parent_));
    SetUpBox(box, text, caption);
    box.setIcon(QMessageBox::Question);
    QPushButton* save = box.addButton("&Save", QMessageBox::AcceptRole);
    QPushButton* dont_save = box.addButton("&Don't save", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChangesAnswer::Save;
    if (box.clickedButton() == dont_save) return SaveChangesAnswer::DontSave;
    return SaveChangesAnswer::Cancel;
}

namespace {

// Names a listed file's type from the last suffix of its name alone and gives it that type's icon: a file
// dialog never opens a file it lists (reading one such as /proc/kmsg, or a device, would never end, and the
// dialog asks from the window's thread).  The dialog asks for every entry it lists, on the window's thread,
// so a suffix is looked up in the type database once and kept: a folder of thousands of files of a few
// kinds costs a few look-ups (a look-up per file stalled the window over a second on 20,000 files).  Types
// the database tells by more of a name than its last suffix ("a.tar.gz", "Makefile") are named by that
// suffix alone (a gzip archive; a file of unknown type).
class NameOnlyIconProvider : public QFileIconProvider {
  public:
    NameOnlyIconProvider()
        : drive_(QFileIconProvider::icon(Drive)),
          folder_(QFileIconProvider::icon(Folder)),
          file_(QFileIconProvider::icon(File)) {}
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir()) return info.isRoot() ? drive_ : folder_;
        return KindOf(info).icon;
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return info.isRoot() ? QStringLiteral("Drive") : QStringLiteral("Folder");
        return KindOf(info).name;
    }

  private:
    struct Kind {
        QIcon icon;
        QString name;
    };
    // The kind of the files whose names end in "." and `info`'s suffix (which keeps its case: some types
    // differ by it), as the type database names a file by its name.
    Kind KindOf(const QFileInfo& info) const {
        const QString suffix = info.suffix();
        QMutexLocker lock(&mutex_);
        const auto known = kinds_.constFind(suffix);
        if (known != kinds_.cend()) return *known;
        const QMimeType mime = mimes_.mimeTypeForFile(
            suffix.isEmpty() ? QStringLiteral("file") : QStringLiteral("file.") + suffix,
            QMimeDatabase::MatchExtension);
        Kind kind;
        kind.name = mime.comment().isEmpty() ? mime.name() : mime.comment();
        kind.icon = QIcon::fromTheme(mime.iconName());
        if (kind.icon.isNull()) kind.icon = QIcon::fromTheme(mime.genericIconName());
        if (kind.icon.isNull()) kind.icon = file_;
        return *kinds_.insert(suffix, kind);
    }
    const QIcon drive_, folder_, file_;
    QMimeDatabase mimes_;
    mutable QMutex mutex_;  // for a Qt that asks from its listing thread as well
    mutable QHash<QString, Kind> kinds_;
};

// Runs Qt's own file dialog (the desktop's native one could not be kept on top) with the filter pair
// `options.filter_index` shown first, and reports the pair chosen.
FileDialogResult ChooseFile(QFileDialog::AcceptMode mode, QWidget* parent, const FileDialogOptions& options) {
    const QString start =
        Q(options.initial_dir.empty() ? options.file_name : options.initial_dir + "/" + options.file_name);
    const QString filter = QtFileFilter(options.filter);
    const QStringList filters = filter.split(";;", Qt::SkipEmptyParts);
    const int shown = options.filter_index > 0 ? options.filter_index : 1;
    NameOnlyIconProvider icons;  // outlives the dialog
    QFileDialog dialog(parent, Q(options.title), start, filter);
    KeepOnTop(dialog);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (shown <= filters.size()) dialog.selectNameFilter(filters[shown - 1]);
    FileDialogResult result;
    result.filter_index = shown;
    if (dialog.exec() != QDialog::Accepted) return result;
    result.path = dialog.selectedFiles().value(0).toStdString();
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) result.filter_index = chosen + 1;
    return result;
}

}  // namespace

std::string QtServices::OpenFileDialog(const FileDialogOptions& options) {
    return ChooseFile(QFileDialog::AcceptOpen, parent_, options).path;
}

std::string QtServices::SaveFileDialog(const FileDialogOptions& options) {
    return ChooseFile(QFileDialog::AcceptSave, parent_, options).path;
}

FileDialogResult QtServices::ChooseOpenFile(const FileDialogOptions& options) {
    return ChooseFile(QFileDialog::AcceptOpen, parent_, options);
}

FileDialogResult QtServices::ChooseSaveFile(const FileDialogOptions& options) {
    return ChooseFile(QFileDialog::AcceptSave, parent_, options);
}

bool QtServices::ChooseColor(unsigned& color) {
    QColorDialog dialog(QColor(RedOf(color), GreenOf(color), BlueOf(color)), parent_);
    KeepOnTop(dialog);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    color = RgbColor(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

std::string QtServices::ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void QtServices::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

bool QtServices::LoadCursor(int slot, const std::string& path, int hot_x, int hot_y) {
    BmpImage image;
    std::string error;
    if (!ReadBmpFile(path, image, error)) return false;
    QImage q(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    cursors_[slot] = QCursor(QPixmap::fromImage(q.copy()), hot_x, hot_y);
    return true;
}

void QtServices::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

QCursor QtServices::CursorForSlot(int slot) const {
    if (slot == kCursorHourglass) return QCursor(Qt::WaitCursor);
    auto it = cursors_.find(slot);
    return it == cursors_.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

bool QtServices::ApplySkin(const std::string& path, std::string& error) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = file.errorString().toStdString() + ".";
        return false;
    }
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

bool QtServices::ShellOpen(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

ProcessOutcome QtServices::RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                                      const ProcessOptions& options, const std::function<bool()>& stop) {
    // How long the process is waited for before events run again.
    constexpr int kEventTurnMs = 20;
    ProcessOutcome outcome;
    QProcess process;
    QStringList args;
    for (const auto& a : arguments) args << Q(a);
    if (!options.working_dir.empty()) process.setWorkingDirectory(Q(options.working_dir));
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start(Q(program), args);
    if (!process.waitForStarted(-1)) {
        outcome.error_output = process.errorString().toStdString();
        return outcome;
    }
    outcome.started = true;
    QByteArray error_output;
    while (!process.waitForFinished(kEventTurnMs) && process.state() != QProcess::NotRunning) {
        error_output += process.readAllStandardError();
        QCoreApplication::processEvents();
        if (stop && stop() && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);  // reaped: no process is left behind
            outcome.stopped = true;
            break;
        }
    }
    error_output += process.readAllStandardError();
    outcome.error_output = error_output.toStdString();
    // A process a signal ended has Qt's "crash" exit status and the signal's number as its exit code.
    if (!outcome.stopped && process.exitStatus() == QProcess::NormalExit)
        outcome.exit_code = process.exitCode();
    else if (!outcome.stopped)
        outcome.signal = process.exitCode();
    return outcome;
}

void QtServices::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void QtServices::MoveMousePointer(int x, int y) { QCursor::setPos(x, y); }

}  // namespace orvane
