// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wHelp.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "document/GridHost.h"
#include "services/ErrorHandling.h"

// Registers the help pages, which live in the static UI library and would otherwise be left out
// of the program by the linker. Safe to call more than once. File-local but outside any
// namespace: the resource's initialiser is declared where this is.
static void InitHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace {

// The text with its runs of blanks and line ends as one blank, trimmed. Unlike
// QString::simplified, it keeps the no-break spaces of French typography.
QString Collapsed(const QString& text) {
    QString out;
    bool blank = false;
    for (const QChar c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
                           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (space) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Turns null by itself when the parent window deletes the help, so ShowContext then builds a new
// one.
QPointer<wHelp> sInstance;

// Runs while QApplication is being destroyed. If the main window has already deleted the help, the
// pointer is null and the delete does nothing.
void DeleteInstance() {
    delete sInstance.data();
}

// The help belongs to the main window: it closes with it, and never keeps the program running.
QWidget* MainOwner() {
    GridHost* frame = GridHost::Current();
    return frame ? frame->DialogOwner() : nullptr;
}

// The narrow no-break space of a page, in a form Qt's page reader keeps: outside a span that
// preserves blanks it takes U+202F for a blank, which a line may break at.
QString KeepNarrowSpaces(QString html) {
    return html.replace("&#x202F;", "<span style=\"white-space:pre\">&#x202F;</span>");
}

// The help pages' browser, which reads each page through KeepNarrowSpaces.
class HelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        const QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource) return resource;
        const QString html = resource.typeId() == QMetaType::QByteArray
                                 ? QString::fromUtf8(resource.toByteArray())
                                 : resource.toString();
        return KeepNarrowSpaces(html);
    }
};

// Two addresses that differ just in their anchor count as the same page.
QUrl WithoutFragment(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback));
}

}  // namespace

QUrl wHelp::PageOf(int context) {
    const char* page = "index.html";
    switch (context) {
        case Misc:
            page = "pref-divers.html";
            break;
        case Colors:
            page = "pref-couleurs.html";
            break;
        case Printing:
            page = "pref-impression.html";
            break;
        case Level:
            page = "pref-niveau.html";
            break;
        default:
            break;
    }
    return QUrl(QStringLiteral("qrc:/help/") + page);
}

wHelp* wHelp::Instance() {
    return sInstance.data();
}

void wHelp::ShowContext(int context) {
    ErrorHandling::Guard("wHelp.ShowContext", [&] {
        if (!sInstance) {
            InitHelpResources();
            sInstance = new wHelp;
            static bool cleanupAdded = false;
            // The window can be created again after its parent deleted it, but the cleanup routine
            // must be registered once.
            if (!cleanupAdded) qAddPostRoutine(DeleteInstance);
            cleanupAdded = true;
        }
        wHelp* help = sInstance.data();
        // Comes before show(): a change of parent hides the window, and isVisible() below then
        // rightly reports it as not shown.
        help->AttachTo(QApplication::activeModalWidget());
        const QUrl page = PageOf(context);
        // A page that is already open is not loaded again, so the reader keeps the place in it.
        if (WithoutFragment(help->mBrowser->source()) != page) help->mBrowser->setSource(page);
        const bool shown = help->isVisible();
        help->show();
        if (shown) help->raise();  // a window just shown is on top already
        help->activateWindow();
    });
}

wHelp::wHelp() : QWidget(MainOwner(), Qt::Window) {
    setObjectName("wHelp");
    setWindowTitle(QStringLiteral("Aide de Corvane"));
    resize(940, 660);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(20, 20));
    mBack = tools->addAction(ThemeIcon("go-previous", QStyle::SP_ArrowBack),
                             QStringLiteral("Précédent"));
    mBack->setShortcut(QKeySequence::Back);
    mBack->setToolTip(QStringLiteral("Page précédente (Alt+Gauche)"));
    mForward =
        tools->addAction(ThemeIcon("go-next", QStyle::SP_ArrowForward), QStringLiteral("Suivant"));
    mForward->setShortcut(QKeySequence::Forward);
    mForward->setToolTip(QStringLiteral("Page suivante (Alt+Droite)"));
    QAction* home =
        tools->addAction(ThemeIcon("go-home", QStyle::SP_DirHomeIcon), QStringLiteral("Sommaire"));
    home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    home->setToolTip(QStringLiteral("Sommaire de l'aide (Alt+Début)"));
    mBack->setEnabled(false);
    mForward->setEnabled(false);

    mContents = new QTreeWidget;
    mContents->setObjectName("contents");
    mContents->setHeaderHidden(true);
    mContents->setRootIsDecorated(true);
    mContents->setIndentation(14);
    mBrowser = new HelpBrowser;
    mBrowser->setObjectName("browser");
    mBrowser->setOpenExternalLinks(true);
    mBrowser->setFrameShape(QFrame::NoFrame);
    mBrowser->document()->setDocumentMargin(16);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(mContents);
    split->addWidget(mBrowser);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 670});
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(split, 1);

    connect(mBack, &QAction::triggered, mBrowser, &QTextBrowser::backward);
    connect(mForward, &QAction::triggered, mBrowser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { mBrowser->setSource(PageOf(Contents)); });
    connect(mBrowser, &QTextBrowser::backwardAvailable, mBack, &QAction::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, mForward, &QAction::setEnabled);
    connect(mBrowser, &QTextBrowser::sourceChanged, this, &wHelp::PageChanged);
    connect(mContents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QUrl url = item ? item->data(0, Qt::UserRole).toUrl() : QUrl();
        if (url.isValid() && !url.isEmpty()) mBrowser->setSource(url);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    BuildContents();
}

// The tree follows the contents page: its section headings become groups, its list entries
// the pages, nested lists nested pages.
void wHelp::BuildContents() {
    QFile file(":/help/index.html");
    if (!file.open(QIODevice::ReadOnly)) return;
    QTextDocument doc;
    doc.setHtml(KeepNarrowSpaces(QString::fromUtf8(file.readAll())));
    const QUrl base = PageOf(Contents);

    auto* home = new QTreeWidgetItem(mContents, {QStringLiteral("Sommaire")});
    home->setData(0, Qt::UserRole, base);
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* lastEntry = nullptr;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            group = new QTreeWidgetItem(mContents, {Collapsed(block.text())});
            group->setFlags(Qt::ItemIsEnabled);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            lastEntry = nullptr;
            continue;
        }
        const QTextList* list = block.textList();
        if (!list) continue;
        QString href;
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                (href.isEmpty() || format.anchorHref() == href)) {
                href = format.anchorHref();
                text += it.fragment().text();
            } else if (!href.isEmpty()) {
                break;
            }
        }
        if (href.isEmpty()) continue;
        QTreeWidgetItem* parent = list->format().indent() > 1 && lastEntry ? lastEntry : group;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(mContents);
        if (parent == group) lastEntry = item;
        item->setText(0, Collapsed(text));
        item->setData(0, Qt::UserRole, base.resolved(QUrl(href)));
    }
    mContents->expandAll();
}

void wHelp::PageChanged(const QUrl& url) {
    const QString title = mBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Aide de Corvane")
                                   : QStringLiteral("Aide de Corvane - ") + title);
    const QUrl page = WithoutFragment(url);
    QTreeWidgetItem* match = nullptr;
    for (QTreeWidgetItemIterator it(mContents); *it && !match; ++it)
        if (WithoutFragment((*it)->data(0, Qt::UserRole).toUrl()) == page) match = *it;
    // Without this, selecting the row would load the row's own address and lose an anchor the
    // reader had followed.
    const QSignalBlocker quiet(mContents);
    mContents->setCurrentItem(match);
    if (!match) mContents->clearSelection();
}

// A modal dialog blocks every window that is not its own, the help included. Riding on the
// dialog as its child window keeps the help readable and clickable while the dialog waits.
void wHelp::AttachTo(QWidget* modal) {
    // A window can't become its own child.
    if (modal && (modal == this || modal->window() == this)) modal = nullptr;
    // Already in the right place: on this dialog, or on the main window when there is no dialog.
    if (modal == mOwner && (modal || parentWidget() == MainOwner())) return;
    // Going from one dialog to another passes through the main window, which also takes the event
    // filter off the old dialog.
    Detach();
    if (!modal) return;
    const QRect frame = geometry();
    // A window that was never moved or shown has no position worth keeping, so its placing is left
    // to the system.
    const bool placed = testAttribute(Qt::WA_Moved) || isVisible();
    setParent(modal, windowFlags() | Qt::Window);
    if (placed) setGeometry(frame);
    mOwner = modal;
    modal->installEventFilter(this);
}

void wHelp::Detach() {
    // Nothing to undo while the main window is the parent, so a call without a dialog does no
    // harm.
    if (parentWidget() == MainOwner()) return;
    if (mOwner) mOwner->removeEventFilter(this);
    mOwner = nullptr;
    const QRect frame = geometry();
    // Not isVisible(): the dialog may already have hidden its child windows with itself.
    const bool shown = !isHidden();
    // The change of parent hides the window and can lose its position; both are restored from the
    // values saved above.
    setParent(MainOwner(), windowFlags() | Qt::Window);
    setGeometry(frame);
    if (shown) show();
}

bool wHelp::eventFilter(QObject* watched, QEvent* event) {
    // Leave the dialog while it closes, before it can take the window down with it; then ride
    // on the dialog below it, if one is still open.
    if (watched == mOwner && event->type() == QEvent::Hide) {
        Detach();
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) AttachTo(QApplication::activeModalWidget());
        });
    }
    return QWidget::eventFilter(watched, event);
}
