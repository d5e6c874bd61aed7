// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QAction;
class QMenu;

// The recent files at the end of the File menu. The menu is the only copy of the list: element 0
// is the hidden template item "mnuFileMRU", elements 1..n are actions "mnuFileMRU1".. placed
// after it, element 1 the most recent. Each entry shows its caption and keeps the full entry, its
// tag, in QAction::data(). The operations do not guard themselves: a failure reaches the caller.
class MostRecentFilesClass : public QObject {
    Q_OBJECT
public:
    // The template and the separator are found in the menu by their object names.
    explicit MostRecentFilesClass(QMenu* menu, QObject* parent = nullptr);
    MostRecentFilesClass(QMenu* menu, QAction* templateItem, QAction* separator,
                         QObject* parent = nullptr);

    std::int16_t MaxRecent() const { return mMaxRecent; }
    void SetMaxRecent(std::int16_t value) { mMaxRecent = value; }
    QString ParamSep() const { return mParamSep; }
    QString ErrorMsg() const { return mErrorMsg; }
    void SetErrorMsg(const QString& value) { mErrorMsg = value; }

    // Puts the entry on top; an entry already listed (exactly, letter case counting) moves up
    // with its caption.
    void Add(const QString& entry);
    // Fills the list from section "MRU" of the INI file, key "1" ending on top.
    void Load(const QString& sMruPath);
    // Rewrites section "MRU" of the INI file with the entries in menu order.
    void Save(const QString& sMruPath);
    // Tells the user that the entry's file is gone, then removes the entry.
    void Delete(int index);

    // The start of the path up to the separator after its first folder, "...", and the shortest
    // tail of at least 22 characters that starts at a "/".
    static QString ShortenMenuPath(const QString& text);

    // The number of entries n.
    int Count() const;
    // Element 0..n of the array; nullptr for any other index.
    QAction* mnuFileMRU(int index) const;
    QAction* mnuFileSepMRU() const { return mSeparator; }
    // Caption as shown (without menu mnemonics) and tag of element 1..n.
    QString Caption(int index) const;
    QString Tag(int index) const;

signals:
    // An entry was chosen in the menu; the main window answers with mnuFileMRU_Click(index).
    void EntryTriggered(int index);

private:
    // Element 1..n; raises index out of range for any other index.
    QAction* Entry(int index) const;
    // Element j takes the caption and tag of element j - 1, for j from `last` down to 2.
    void MoveDown(int last);
    // Creates element n + 1 after element n, visible.
    void CreateElement();

    QPointer<QMenu> mMenu;
    QPointer<QAction> mTemplate;
    QPointer<QAction> mSeparator;

    std::int16_t mMaxRecent = 5;
    QString mParamSep = ",";
    QString mErrorMsg = QString::fromUtf8("Le fichier \"*\" n'existe plus ou a été déplacé");
};
