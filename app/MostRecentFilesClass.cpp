// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MostRecentFilesClass.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "app/PathText.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"
#include "services/Settings.h"

namespace {

constexpr const char* ItemName = "mnuFileMRU";

QAction* FindAction(QMenu* menu, const QString& name) {
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

// A menu text shows "&" as a mnemonic; a path must show it as it is.
QString MenuText(const QString& caption) {
    return QString(caption).replace('&', "&&");
}
QString ShownText(const QString& text) {
    return QString(text).replace("&&", "&");
}

void CopyEntry(QAction* to, const QAction* from) {
    to->setText(from->text());
    to->setData(from->data());
}

}  // namespace

MostRecentFilesClass::MostRecentFilesClass(QMenu* menu, QObject* parent)
    : MostRecentFilesClass(menu, FindAction(menu, ItemName), FindAction(menu, "mnuFileSepMRU"),
                           parent) {}

MostRecentFilesClass::MostRecentFilesClass(QMenu* menu, QAction* templateItem, QAction* separator,
                                           QObject* parent)
    : QObject(parent), mMenu(menu), mTemplate(templateItem), mSeparator(separator) {}

QAction* MostRecentFilesClass::mnuFileMRU(int index) const {
    if (index == 0) return mTemplate;
    if (index < 0) return nullptr;
    return FindAction(mMenu, ItemName + QString::number(index));
}

int MostRecentFilesClass::Count() const {
    int n = 0;
    while (mnuFileMRU(n + 1))
        ++n;
    return n;
}

QAction* MostRecentFilesClass::Entry(int index) const {
    QAction* item = index >= 1 ? mnuFileMRU(index) : nullptr;
    if (!item) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return item;
}

QString MostRecentFilesClass::Caption(int index) const {
    return ShownText(Entry(index)->text());
}

QString MostRecentFilesClass::Tag(int index) const {
    return Entry(index)->data().toString();
}

void MostRecentFilesClass::MoveDown(int last) {
    for (int j = last; j >= 2; --j)
        CopyEntry(Entry(j), Entry(j - 1));
}

void MostRecentFilesClass::CreateElement() {
    if (!mMenu || !mTemplate) ErrorHandling::Raise(ErrorHandling::errMissingObject);
    const int n = Count();
    QAction* previous = n == 0 ? mTemplate.data() : Entry(n);
    const QList<QAction*> actions = mMenu->actions();
    const qsizetype at = actions.indexOf(previous);
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;

    auto* item = new QAction(mMenu);
    const int index = n + 1;
    item->setObjectName(ItemName + QString::number(index));
    // Elements are never renumbered: only their texts move, so the index stays right.
    connect(item, &QAction::triggered, this, [this, index] { emit EntryTriggered(index); });
    mMenu->insertAction(before, item);
    item->setVisible(true);
}

void MostRecentFilesClass::Add(const QString& entry) {
    const int n = Count();
    for (int i = 1; i <= n; ++i) {
        QAction* found = Entry(i);
        // Linux paths are case-sensitive: A.cv3 and a.cv3 are two files.
        if (found->data().toString() != entry) continue;
        const QString caption = found->text();
        MoveDown(i);
        Entry(1)->setText(caption);
        Entry(1)->setData(entry);
        return;
    }

    int count = n;
    if (n < mMaxRecent) {
        CreateElement();
        if (mSeparator) mSeparator->setVisible(true);
        ++count;
    }
    MoveDown(count);

    QString caption = ShortenMenuPath(entry);
    // Commas are common in Linux folder names: an entry naming an existing file is a plain path.
    const qsizetype sep =
        mParamSep.isEmpty() || QFileInfo(entry).isFile() ? -1 : caption.indexOf(mParamSep);
    if (sep >= 0) {
        const qsizetype from = sep + mParamSep.size();
        const qsizetype next = caption.indexOf(mParamSep, from);
        caption = caption.mid(from, next < 0 ? -1 : next - from);
    }
    QAction* top = Entry(1);
    top->setData(entry);
    top->setText(MenuText(caption));
}

namespace {

// The settings store trims every value, so an entry with blanks at an end is stored between
// double quotes, as the classic profile functions read them; so is one already quoted.
std::string StoredEntry(const std::string& entry) {
    const bool blankEnd = !entry.empty() && (entry.front() == ' ' || entry.front() == '\t' ||
                                             entry.back() == ' ' || entry.back() == '\t');
    const bool quoted = entry.size() >= 2 && entry.front() == '"' && entry.back() == '"';
    return blankEnd || quoted ? '"' + entry + '"' : entry;
}

std::string Section() {
    return std::string(Settings::RecentFiles.section);
}

std::string EntryOf(const std::string& stored) {
    const bool quoted = stored.size() >= 2 && stored.front() == '"' && stored.back() == '"';
    return quoted ? stored.substr(1, stored.size() - 2) : stored;
}

}  // namespace

void MostRecentFilesClass::Load(const QString& sMruPath) {
    const std::string file = PathText::ToBytes(sMruPath);
    for (int i = mMaxRecent; i >= 1; --i) {
        const std::string value =
            IniParamProcs::GetIniValue(Section(), std::to_string(i), "", file);
        if (!EntryOf(value).empty()) Add(PathText::FromBytes(EntryOf(value)));
    }
}

void MostRecentFilesClass::Save(const QString& sMruPath) {
    const std::string file = PathText::ToBytes(sMruPath);
    IniParamProcs::DeleteIniSection(Section(), file);
    const int n = Count();
    for (int i = 1; i <= n; ++i)
        IniParamProcs::SetIniValue(Section(), std::to_string(i),
                                   StoredEntry(PathText::ToBytes(Tag(i))), file);
}

void MostRecentFilesClass::Delete(int index) {
    const QString message = QString(mErrorMsg).replace('*', Tag(index));
    Platform::MsgBox(message.toStdString(), Platform::Buttons::OK, Platform::Icon::Critical);

    const int n = Count();
    for (int i = index; i <= n - 1; ++i)
        CopyEntry(Entry(i), Entry(i + 1));
    QAction* last = Entry(n);
    // The entry may be the one whose click brought us here: let it finish before it goes.
    if (mMenu) mMenu->removeAction(last);
    last->setObjectName(QString());
    last->deleteLater();
    if (n - 1 == 0 && mSeparator) mSeparator->setVisible(false);
}

QString MostRecentFilesClass::ShortenMenuPath(const QString& text) {
    // Positions are 1-based below, as in the rule; QString indexes are 0-based.
    const qsizetype length = text.size();
    qsizetype p = 0;
    for (qsizetype pos = 1; pos < length - 20; ++pos)
        if (text[pos - 1] == '/') p = pos;
    // The root "/" plays the drive's part: keep it and the first folder after it.
    const qsizetype first = text.indexOf('/', 1);
    const qsizetype q = first < 0 ? length + 1 : first + 1;
    if (p > q) return text.left(q) + "..." + text.mid(p - 1);
    return text;
}

#include "moc_MostRecentFilesClass.cpp"
