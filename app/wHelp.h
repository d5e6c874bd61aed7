// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The program's own help window: the French pages compiled in as resources, a contents tree built
// from the contents page, and back and forward through the pages read. There is one window; it
// is created on first use.
class wHelp : public QWidget {
    Q_OBJECT
public:
    // Help contexts: 0 is the table of contents; the preferences dialog pages set theirs.
    enum Context { Contents = 0, Misc = 210, Colors = 220, Printing = 230, Level = 240 };

    // Shows the page of a help context; an unknown number shows the table of contents. While a
    // modal dialog is open the window rides on it, so that the help stays usable beside it.
    static void ShowContext(int context);
    // The page that a context opens.
    static QUrl PageOf(int context);
    // The window, or nullptr while the help was never opened.
    static wHelp* Instance();

    QTextBrowser* Browser() const { return mBrowser; }
    QTreeWidget* ContentsTree() const { return mContents; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    wHelp();
    void BuildContents();
    void PageChanged(const QUrl& url);
    void AttachTo(QWidget* modal);
    void Detach();

    QTextBrowser* mBrowser = nullptr;
    QTreeWidget* mContents = nullptr;
    QAction* mBack = nullptr;
    QAction* mForward = nullptr;
    // The modal dialog the window currently rides on.
    QPointer<QWidget> mOwner;
};
