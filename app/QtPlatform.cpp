// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "app/PathText.h"
#include "cellview/BgrColor.h"
#include "services/Text.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QWidget* OwnerWidget(Platform::Owner owner) {
    if (owner) return static_cast<QWidget*>(owner);
    return QApplication::activeWindow();
}

// A message box that opens its help topic on F1.
class HelpfulMessageBox : public QMessageBox {
public:
    HelpfulMessageBox(QWidget* parent, int context, QtPlatform& platform)
        : QMessageBox(parent), mContext(context), mPlatform(platform) {
        // The program-wide F1 key reads the topic here, before the box sees the key.
        if (context != 0) setProperty("helpContext", context);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (mContext != 0 && event->key() == Qt::Key_F1) {
            mPlatform.ShowHelp(mContext);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    int mContext;
    QtPlatform& mPlatform;
};

// "Description|pattern|..." as Qt name filters "Description (pattern)". "*.*" means every file,
// as it does on Windows; to Qt it would mean only names that hold a full stop.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern.trimmed() == "*.*") pattern = "*";
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// The extension a filter "Description (*.ext)" gives a typed name; "" for "(*)" or several.
QString SuffixOf(const QString& filter) {
    const int open = static_cast<int>(filter.lastIndexOf('('));
    const QString patterns = filter.mid(open + 1).chopped(filter.endsWith(')') ? 1 : 0);
    if (open < 0 || patterns.contains(' ') || !patterns.startsWith("*.")) return {};
    const QString suffix = patterns.mid(2);
    return suffix.contains('*') || suffix.contains('?') ? QString() : suffix;
}

// Where a dialog opens when no folder is remembered: the user's documents, else home.
QString FirstFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

}  // namespace

Platform::Answer QtPlatform::MsgBox(const std::string& text, Platform::Buttons buttons,
                                    Platform::Icon icon, int defaultButton, int helpContext) {
    using Platform::Answer;
    HelpfulMessageBox box(OwnerWidget(nullptr), helpContext, *this);
    box.setWindowTitle(Platform::AppTitle);
    // Plain text: a file name in a message may look like markup.
    box.setTextFormat(Qt::PlainText);
    // Texts put together from several parts of the program get their French spaces here too.
    box.setText(Q(Text::FrenchSpacing(text)));
    switch (icon) {
        case Platform::Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Platform::Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Platform::Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Platform::Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Platform::Icon::None:
            break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, Answer>> order;
    switch (buttons) {
        case Platform::Buttons::OK:
            order = {{QMessageBox::Ok, Answer::OK}};
            break;
        case Platform::Buttons::OKCancel:
            order = {{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Platform::Buttons::YesNo:
            order = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
            break;
        case Platform::Buttons::YesNoCancel:
            order = {{QMessageBox::Yes, Answer::Yes},
                     {QMessageBox::No, Answer::No},
                     {QMessageBox::Cancel, Answer::Cancel}};
            break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& [button, answer] : order)
        set |= button;
    box.setStandardButtons(set);
    const int index = (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size()))
                          ? defaultButton - 1
                          : 0;
    box.setDefaultButton(order[static_cast<std::size_t>(index)].first);
    // Escape gives the box's cancelling answer, or the only button's.
    if (buttons == Platform::Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, answer] : order)
        if (button == pressed) return answer;
    return Platform::ButtonAnswer(buttons, buttons == Platform::Buttons::OK            ? 1
                                           : buttons == Platform::Buttons::YesNoCancel ? 3
                                                                                       : 2);
}

void QtPlatform::Beep() {
    QApplication::beep();
}

namespace {

// Qt's file dialog reads double quotes in the typed text as marks around several names, so a
// save dialog given 'guillemets "doubles".cv3' returns only its folder or 'doubles'. A name
// holding quotes is taken here exactly as typed.
class TypedNameDialog : public QFileDialog {
public:
    TypedNameDialog(QWidget* owner, std::function<bool(const QString&)> mayReplace)
        : QFileDialog(owner), mMayReplace(std::move(mayReplace)) {}

    // The typed path when the dialog took it, else empty.
    const QString& TypedPath() const { return mTypedPath; }

    void accept() override {
        // A name typed without extension under "Grilles Corvane 3" takes the filter's ".cv3";
        // under "Tous les fichiers" it stays as typed.
        if (acceptMode() == AcceptSave) setDefaultSuffix(SuffixOf(selectedNameFilter()));
        const auto* edit = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = edit ? edit->text() : QString();
        if (acceptMode() != AcceptSave || !typed.contains('"')) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
        if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains('.'))
            path += '.' + defaultSuffix();
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            return;
        }
        if (QFileInfo::exists(path) && !mMayReplace(path)) return;
        mTypedPath = path;
        QDialog::accept();
    }

private:
    std::function<bool(const QString&)> mMayReplace;
    QString mTypedPath;
};

}  // namespace

std::string QtPlatform::FileDialog(Platform::FileDialogRequest& request) {
    TypedNameDialog dialog(OwnerWidget(request.owner), [this](const QString& path) {
        return MsgBox(("Le fichier «\u00A0" + QFileInfo(path).fileName() +
                       "\u00A0» existe déjà.\r\nVoulez-vous le remplacer\u202F?")
                          .toStdString(),
                      Platform::Buttons::YesNo, Platform::Icon::Exclamation, 2,
                      0) == Platform::Answer::Yes;
    });
    dialog.setWindowTitle(request.title.empty() ? (request.save ? QStringLiteral("Enregistrer sous")
                                                                : QStringLiteral("Ouvrir"))
                                                : Q(request.title));
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters[request.filterIndex]);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    }
    if (!request.initialFolder.empty() && QDir(Q(request.initialFolder)).exists())
        dialog.setDirectory(Q(request.initialFolder));
    else
        dialog.setDirectory(FirstFolder());
    if (!request.initialFile.empty()) dialog.selectFile(Q(request.initialFile));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen =
        dialog.TypedPath().isEmpty() ? dialog.selectedFiles() : QStringList{dialog.TypedPath()};
    if (chosen.isEmpty()) return {};
    request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (request.filterIndex < 0) request.filterIndex = 0;
    if (!request.multiple) return PathText::ToBytes(chosen.front());
    // Several files: the folder, then each name, separated by NUL characters.
    std::string result = QFileInfo(chosen.front()).absolutePath().toStdString();
    for (const QString& file : chosen) {
        result += '\0';
        result += QFileInfo(file).fileName().toStdString();
    }
    return result;
}

long QtPlatform::PickColor(long initialColor, Platform::Owner owner,
                           std::array<long, 16>& customColors) {
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i,
                                     BgrColor::ToQColor(customColors[static_cast<std::size_t>(i)]));
    QColorDialog dialog(BgrColor::ToQColor(initialColor), OwnerWidget(owner));
    if (dialog.exec() != QDialog::Accepted) return -1;
    for (int i = 0; i < 16; ++i)
        customColors[static_cast<std::size_t>(i)] =
            BgrColor::FromQColor(QColorDialog::customColor(i));
    return BgrColor::FromQColor(dialog.selectedColor());
}

void QtPlatform::ShowHelp(int context) {
    if (mHelp) mHelp(context);
}

void QtPlatform::YieldToUi() {
    // Called once per fill step; passing events every few milliseconds keeps the progress window
    // live while costing the engine almost nothing. Even a clock read on every step would cost a
    // fifth of the engine's time, so the clock is looked at every 64th step only.
    static unsigned calls = 0;
    if (++calls % 64 != 0) return;
    static QElapsedTimer clock;
    if (clock.isValid() && clock.elapsed() < 8) return;
    clock.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (mAnswerQueuedCalls || QAccessible::isActive()) ServeQueuedCalls();
}

namespace {

// Counts the calls queued to the main thread: a screen reader's questions on the
// accessibility bus arrive so, one at a time, each after the answer to the last.
class QueuedCallCounter final : public QObject {
public:
    QueuedCallCounter() { qApp->installEventFilter(this); }
    ~QueuedCallCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Calls queued from the bus's thread, or the bus's socket read here.
        if (event->type() == QEvent::MetaCall || event->type() == QEvent::SockAct) ++count;
        return false;
    }
};

}  // namespace

void QtPlatform::ServeQueuedCalls() {
    // Served once per yield, a client that asks one question at a time would get one answer
    // every few milliseconds: a walk of the grid's squares would take many seconds. While
    // questions keep coming, they are answered for up to 4 ms, then the engine goes on.
    QueuedCallCounter calls;
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < 4) {
        const int before = calls.count;
        QEventLoop wait;
        QTimer::singleShot(1, &wait, &QEventLoop::quit);
        wait.exec();
        if (calls.count == before) break;  // the client went quiet
    }
}

void QtPlatform::SetBusyCursor(bool busy) {
    if (busy) {
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

Platform::Printers QtPlatform::InstalledPrinters() {
    Platform::Printers printers;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        printers.names.push_back(name.toStdString());
    printers.defaultName = QPrinterInfo::defaultPrinterName().toStdString();
    return printers;
}
