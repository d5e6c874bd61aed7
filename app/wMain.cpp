// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "app/BookletCommand.h"
#include "app/CheckpointCommand.h"
#include "app/EngineRunGuard.h"
#include "app/HintCommand.h"
#include "app/MostRecentFilesClass.h"
#include "app/PaletteColors.h"
#include "app/PaletteLayout.h"
#include "app/PathText.h"
#include "app/PlayAids.h"
#include "app/wHelp.h"
#include "app/wSplash.h"
#include "cellview/BgrColor.h"
#include "cellview/ctrlCell.h"
#include "dialogs/wLevel.h"
#include "dialogs/wOptions.h"
#include "document/GridDocument.h"
#include "document/PlayClock.h"
#include "document/wGrid.h"
#include "engine/wCancel.h"
#include "model/clsCell.h"
#include "printing/PrintFunctions.h"
#include "resources/ImageList.h"
#include "services/ColorSlots.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"
#include "services/RegBase.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

namespace {

// Rounds to the nearest whole pixel: half a pixel is added and the cast then cuts off the
// fraction, so a length worth 2.4 pixels gives 2 and one worth 2.5 gives 3. The cast cuts towards
// zero, so this rounding holds for lengths of zero or more.
int Px(double twips) {
    return static_cast<int>(twips / PaletteLayout::TwipsPerPixel + 0.5);
}

// Gives null both for no sub-window and for a sub-window whose content is not a wGrid, so callers
// need just one test.
wGrid* GridOf(QMdiSubWindow* sub) {
    return sub ? qobject_cast<wGrid*>(sub->widget()) : nullptr;
}

// Relies on QMdiArea::addSubWindow, which makes the sub-window the parent of the widget it holds.
// A grid that sits in no sub-window gives null.
QMdiSubWindow* SubWindowOf(wGrid* grid) {
    return grid ? qobject_cast<QMdiSubWindow*>(grid->parentWidget()) : nullptr;
}

// One key serves several ends: it is the object name of the button, the name of its first image,
// and, with "_Click" added, the name of the method the button runs. Renaming such a method means
// changing the key here too, and nothing at compile time tells if they no longer match.
struct ToolbarEntry {
    const char* key;  // "" for a separator
    const char* tooltip;
    // Makes the button checkable. Its pressed state is then set by the command through
    // SetToolButton, so that it follows the mark of the menu item.
    bool check;
};

// The buttons in the order they appear. Each entry with a key needs a method of wMain that takes
// no arguments and can be invoked by name; otherwise a click ends in errInvalidArgument.
const ToolbarEntry ToolbarEntries[] = {
    {"", "", false},
    {"mnuFileQuit", "Quitter", false},
    {"", "", false},
    {"mnuFileNew", "Nouvelle grille", false},
    {"mnuFileCreate", "Générer une grille", false},
    {"mnuFileOpen", "Ouvrir une grille", false},
    {"mnuFileClose", "Fermer la grille courante", false},
    {"mnuFileSave", "Sauvegarder la grille", false},
    {"mnuFilePrint", "Imprimer la grille", false},
    {"", "", false},
    {"mnuEditUndo", "Annuler", false},
    {"mnuEditRedo", "Refaire", false},
    {"", "", false},
    {"mnuGridConfig", "Mode Initialisation", true},
    {"mnuGridHelpNone", "Pas de masques", true},
    {"mnuGridNoAutoMasks", "Masques automatiques", true},
    {"", "", false},
    {"", "", false},
    {"mnuHelpSolve", "Résoudre la grille", false},
    {"mnuHelpAsk", "Réponses actuelles correctes\u202F?", false},
};

}  // namespace

// The order of the steps matters. The menus come first, as the three mode actions are created
// there and the rest of the window reads its modes from them. The palette must exist before it
// goes into the row, and the hint and rating labels before HintCommand, which is handed both.
wMain::wMain(QWidget* parent) : QMainWindow(parent) {
    GridHost::Register(this);
    setObjectName("wMain");
    setWindowTitle("Corvane 3");
    setAcceptDrops(true);
    mRunGuard = new EngineRunGuard(this);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    mMdi = new QMdiArea(central);
    mMdi->setBackground(QApplication::palette().brush(QPalette::Dark));
    // The viewport's own resize carries the client area's new size; the area's resize comes
    // before the viewport is laid out.
    mMdi->viewport()->installEventFilter(this);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(mMdi, 1);
    // The hint of the active grid, under it: it wraps, so it is never cut, and it shows only
    // while there is one.
    auto* hint = new QLabel(central);
    hint->setObjectName("hint");
    hint->setWordWrap(true);
    // Plain text keeps Qt from guessing the format: a hint with characters such as < is shown as
    // written and not read as markup.
    hint->setTextFormat(Qt::PlainText);
    hint->setMargin(6);
    hint->setFrameShape(QFrame::StyledPanel);
    hint->setAutoFillBackground(true);
    hint->setBackgroundRole(QPalette::ToolTipBase);
    hint->setForegroundRole(QPalette::ToolTipText);
    // With the Ignored policy the width of the text has no say in the layout. A long hint wraps at
    // the width there is, instead of forcing the window to grow.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    hint->hide();
    column->addWidget(hint);
    row->addLayout(column, 1);
    connect(mMdi, &QMdiArea::subWindowActivated, this, &wMain::OnSubWindowActivated);
    setCentralWidget(central);

    BuildMenus();
    BuildToolbar();
    BuildPalette();
    // The palette has a fixed width and no stretch, while the column beside it has a stretch of 1,
    // so all spare width goes to the grid area and the hint.
    row->addWidget(picPalette);

    mStatusPath = new QLabel(this);
    mStatusPath->setObjectName("path");
    statusBar()->addWidget(mStatusPath, 1);
    mAids = new PlayAids(*this);
    // The rating of the active grid.
    auto* rating = new QLabel(this);
    rating->setObjectName("rating");
    statusBar()->addPermanentWidget(rating);
    mHints = new HintCommand(*this, *hint, *rating);
    new CheckpointCommand(*this);
    resize(900, 700);
}

wMain::~wMain() {
    // Grid windows go before the frame so that none calls back into a half-destroyed window;
    // closed ones too, which the area no longer lists but whose deletion is still pending.
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : mMdi->findChildren<QMdiSubWindow*>())
        subs.append(sub);
    // Deleting one sub-window can take another of the list with it. The guarded pointer is then
    // null, and deleting null does nothing.
    for (const QPointer<QMdiSubWindow>& sub : subs)
        delete sub.data();
    // The frame stays registered until the grids are gone, so that a grid asking for its host
    // during its own teardown still finds one.
    GridHost::Withdraw(this);
    // The aids filter events of this window's widgets; they must be gone before the widgets'
    // own teardown sends events to a frame that is no longer a wMain.
    delete mAids;
    mAids = nullptr;
}

// Each action gets an object name, which is how code finds it again later; the separator
// mnuFileSepMRU is looked up by its name further down in this method.
void wMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto add = [](QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        return a;
    };
    auto sep = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); };

    QMenu* file = bar->addMenu("&Fichier");
    mnuFile = file;
    file->setObjectName("mnuFile");
    connect(add(file, "mnuFileNew", "Nouvelle grille", QKeySequence("Ctrl+N")), &QAction::triggered,
            this, &wMain::mnuFileNew_Click);
    connect(add(file, "mnuFileCreate", "&Générer"), &QAction::triggered, this,
            &wMain::mnuFileCreate_Click);
    connect(add(file, "mnuFileOpen", "&Ouvrir...", QKeySequence("Ctrl+O")), &QAction::triggered,
            this, &wMain::mnuFileOpen_Click);
    connect(add(file, "mnuFileSave", "&Enregistrer", QKeySequence("Ctrl+S")), &QAction::triggered,
            this, &wMain::mnuFileSave_Click);
    connect(add(file, "mnuFileSaveAs", "Enregistrer &Sous..."), &QAction::triggered, this,
            &wMain::mnuFileSaveAs_Click);
    connect(add(file, "mnuFileClose", "&Fermer", QKeySequence("Ctrl+W")), &QAction::triggered, this,
            &wMain::mnuFileClose_Click);
    sep(file, "mnuFileSep1");
    connect(add(file, "mnuFilePrint", "&Imprimer la grille"), &QAction::triggered, this,
            &wMain::mnuFilePrint_Click);
    connect(add(file, "mnuFileBooklet", "Imprimer un &carnet..."), &QAction::triggered, this,
            &wMain::mnuFileBooklet_Click);
    sep(file, "mnuFileSepMRU");
    // The entry for recent files and its separator start hidden, so the menu shows no empty block
    // before the list is read. The menu itself is handed to MostRecentFilesClass in RecentFiles().
    QAction* mru0 = add(file, "mnuFileMRU", "(Vide)");
    mru0->setVisible(false);
    for (QAction* a : file->actions())
        if (a->objectName() == "mnuFileSepMRU") a->setVisible(false);
    sep(file, "mnuFileSep2");
    connect(add(file, "mnuFileQuit", "&Quitter", QKeySequence("Ctrl+X")), &QAction::triggered, this,
            &wMain::mnuFileQuit_Click);

    QMenu* edit = bar->addMenu("&Edition");
    edit->setObjectName("mnuEdit");
    connect(add(edit, "mnuEditUndo", "&Annuler", QKeySequence("Ctrl+Z")), &QAction::triggered, this,
            &wMain::mnuEditUndo_Click);
    connect(add(edit, "mnuEditRedo", "&Rétablir", QKeySequence("Ctrl+Y")), &QAction::triggered,
            this, &wMain::mnuEditRedo_Click);
    sep(edit, "mnuEditSep1");
    connect(add(edit, "mnuEditOptions", "&Préférences..."), &QAction::triggered, this,
            &wMain::mnuEditOptions_Click);

    QMenu* grid = bar->addMenu("&Grille");
    grid->setObjectName("mnuGrid");
    // The marks of these three actions are the program's modes; there is no second variable for
    // them here. Modes, InitialisationMode, HelpDigitsHidden and ManualHelpDigits read the marks
    // directly, so a change of mode has to go through them.
    mnuGridConfig = add(grid, "mnuGridConfig", "&Mode Initialisation");
    mnuGridHelpNone = add(grid, "mnuGridHelpNone", "Masquer les &Chiffres d'aide");
    mnuGridNoAutoMasks = add(grid, "mnuGridNoAutoMasks", "&Chiffres d'aide manuels");
    for (QAction* a : {mnuGridConfig, mnuGridHelpNone, mnuGridNoAutoMasks})
        a->setCheckable(true);
    // The command sets the mark itself; the click must not toggle it twice.
    connect(mnuGridConfig, &QAction::triggered, this, [this] {
        // Qt has already flipped the mark when triggered arrives. Starting from off, Qt sets it
        // on, this line puts it back to off, and mnuGridConfig_Click turns it on and copies the
        // state to the toolbar. A call from the toolbar or from other commands skips this detour,
        // as the menu mark is still untouched then.
        mnuGridConfig->setChecked(!mnuGridConfig->isChecked());
        mnuGridConfig_Click();
    });
    connect(mnuGridHelpNone, &QAction::triggered, this, [this] {
        mnuGridHelpNone->setChecked(!mnuGridHelpNone->isChecked());
        mnuGridHelpNone_Click();
    });
    connect(mnuGridNoAutoMasks, &QAction::triggered, this, [this] {
        mnuGridNoAutoMasks->setChecked(!mnuGridNoAutoMasks->isChecked());
        mnuGridNoAutoMasks_Click();
    });
    connect(add(grid, "mnGridCopy", "&Dupliquer la grille"), &QAction::triggered, this,
            &wMain::mnGridCopy_Click);
    connect(add(grid, "mnuGridReinit", "&Réinitialiser"), &QAction::triggered, this,
            &wMain::mnuGridReinit_Click);

    // The frame's window list: the open grid windows below the menu's own items.
    connect(grid, &QMenu::aboutToShow, this, [this, grid] { ListGridWindows(grid); });

    QMenu* help = bar->addMenu("&Aide");
    help->setObjectName("mnuHelp");
    connect(add(help, "mnuHelpAsk", "Réponse actuelle &correcte\u202F?", QKeySequence("F3")),
            &QAction::triggered, this, &wMain::mnuHelpAsk_Click);
    connect(add(help, "mnuHelpSolve", "Résoudre la grille", QKeySequence("F5")),
            &QAction::triggered, this, &wMain::mnuHelpSolve_Click);
    connect(add(help, "mnuHelpHint", "&Indice", QKeySequence("F2")), &QAction::triggered, this,
            &wMain::mnuHelpHint_Click);
    sep(help, "mnuHelpSep1");
    connect(add(help, "mnuHelpHelp", "&Rubriques d'aide", QKeySequence("F1")), &QAction::triggered,
            this, &wMain::mnuHelpHelp_Click);
    connect(add(help, "mnuHelpAbout", "&Au sujet de..."), &QAction::triggered, this,
            &wMain::mnuHelpAbout_Click);
}

// Rebuilt each time the menu is about to open, so captions, the tick on the active grid and the
// ratings are current without having to follow every change in the windows. With no grid open, not
// even the separator is added.
void wMain::ListGridWindows(QMenu* menu) {
    // The entries of the last opening carry the windowList property and the menu's fixed items do
    // not, which is what spares them here. actions() returns a copy of the list, so deleting an
    // action does not disturb the loop.
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool()) delete a;
    const std::vector<wGrid*> grids = Grids();
    if (grids.empty()) return;
    menu->setToolTipsVisible(true);
    QAction* separator = menu->addSeparator();
    separator->setProperty("windowList", true);
    int n = 0;
    for (wGrid* grid : grids) {
        QString caption = grid->Caption();
        // Qt takes a single ampersand as the mark of a shortcut letter. Doubled, it is shown: "A &
        // B" is passed on as "A && B" and reads as "A & B" in the menu.
        caption.replace('&', "&&");
        // The number is filled in first and the caption last, so a caption that itself contains
        // something like %1 is left as it is.
        QAction* a = menu->addAction(QString("&%1 %2").arg(++n).arg(caption));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(grid == ActiveGrid());
        const QString rating = mHints->RatingText(*grid);
        a->setToolTip(rating.isEmpty() ? "Difficulté inconnue" : rating);
        // The entry outlives the moment it was built, and the grid may be closed before the entry
        // is triggered. The guarded pointer is null by then and the entry does nothing.
        QPointer<wGrid> target(grid);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) ShowGridWindow(target);
        });
    }
}

// Builds the buttons from ToolbarEntries. Each gets its key as object name, by which SetToolButton
// and SetToolImage find it later.
void wMain::BuildToolbar() {
    tbrTools = addToolBar("tbrTools");
    tbrTools->setObjectName("tbrTools");
    tbrTools->setIconSize(QSize(32, 32));
    tbrTools->setMovable(false);
    for (const ToolbarEntry& entry : ToolbarEntries) {
        if (!*entry.key) {
            tbrTools->addSeparator();
            continue;
        }
        QAction* a = tbrTools->addAction(QString::fromUtf8(entry.tooltip));
        a->setObjectName(entry.key);
        a->setToolTip(QString::fromUtf8(entry.tooltip));
        a->setCheckable(entry.check);
        a->setIcon(ToolbarImage(entry.key));
        const QString key = entry.key;
        connect(a, &QAction::triggered, this, [this, key] { tbrTools_ButtonClick(key); });
    }
}

// Runs a command by name: the key "mnuFileNew" calls mnuFileNew_Click. The direct connection makes
// the call happen before invokeMethod returns, and a name that Qt's meta-object does not know
// gives false, which is raised as an error instead of being a silent dead button.
void wMain::tbrTools_ButtonClick(const QString& key) {
    Guard("wMain.tbrTools_ButtonClick", [&] {
        if (key.isEmpty()) return;
        const QByteArray method = (key + "_Click").toLatin1();
        if (!QMetaObject::invokeMethod(this, method.constData(), Qt::DirectConnection))
            ErrorHandling::Raise(ErrorHandling::errInvalidArgument);
    });
}

// Creates the two frames with ten buttons each. Index 0 is the X that erases, and 1 to 9 are the
// digits, so the index can be passed on as the value. No positions are set here: the event filter
// installed on the palette calls picPalette_Resize, which places everything.
void wMain::BuildPalette() {
    picPalette = new QWidget(this);
    picPalette->setObjectName("picPalette");
    picPalette->setFixedWidth(Px(2400));
    picPalette->installEventFilter(this);
    frmValue = new QGroupBox("Valeur", picPalette);
    frmValue->setObjectName("frmValue");
    frmMask = new QGroupBox("Masque", picPalette);
    frmMask->setObjectName("frmMask");
    for (int i = 0; i < 10; ++i) {
        const QString caption = i == 0 ? QString("X") : QString::number(i);
        auto* v = new QPushButton(caption, frmValue);
        auto* m = new QPushButton(caption, frmMask);
        v->setObjectName(QString("cmdValue%1").arg(i));
        m->setObjectName(QString("cmdMask%1").arg(i));
        // With this policy neither a click nor the Tab key moves the focus onto a button, so
        // typing goes on in the square that had it.
        v->setFocusPolicy(Qt::NoFocus);
        m->setFocusPolicy(Qt::NoFocus);
        cmdValue[static_cast<std::size_t>(i)] = v;
        cmdMask[static_cast<std::size_t>(i)] = m;
        connect(v, &QPushButton::clicked, this, [this, i] { cmdValue_Click(i); });
        connect(m, &QPushButton::clicked, this, [this, i] { cmdMask_Click(i); });
        if (i == 0) {
            v->setToolTip("Effacement de la valeur de la cellule active");
            m->setToolTip("Effacement des inhibitions de la cellule active");
        } else {
            v->setToolTip(QString("Affectation de la valeur %1 à la cellule active").arg(i));
            m->setToolTip(QString("Inhibition de la valeur %1 pour la cellule active").arg(i));
        }
    }
}

// PaletteLayout works in twips, so the pixel sizes are multiplied on the way in and turned back by
// Px on the way out. The result carries three flags, and only the parts whose flag is set are
// applied; the others keep their present geometry or font.
void wMain::picPalette_Resize() {
    Guard("wMain.picPalette_Resize", [&] {
        const double tw = PaletteLayout::TwipsPerPixel;
        const PaletteLayout::Rect now{frmValue->x() * tw, frmValue->y() * tw,
                                      frmValue->width() * tw, frmValue->height() * tw};
        const auto r =
            PaletteLayout::Compute(picPalette->width() * tw, picPalette->height() * tw, now);
        auto place = [](QWidget* w, const PaletteLayout::Rect& rect) {
            w->setGeometry(Px(rect.left), Px(rect.top), Px(rect.width), Px(rect.height));
        };
        if (r.placeFrames) {
            place(frmValue, r.frameValue);
            place(frmMask, r.frameMask);
        }
        // One set of ten rectangles serves both frames, because a button's position is relative to
        // the group box that holds it.
        if (r.placeButtons) {
            for (int i = 0; i < 10; ++i) {
                place(cmdValue[static_cast<std::size_t>(i)],
                      r.buttons[static_cast<std::size_t>(i)]);
                place(cmdMask[static_cast<std::size_t>(i)], r.buttons[static_cast<std::size_t>(i)]);
            }
        }
        if (r.setFont) {
            QFont font("Arial");
            font.setBold(true);
            // QFont accepts only point sizes above zero, and a very small palette could lead to
            // less, so the size never goes below 1.
            font.setPointSizeF(std::max(1.0, r.fontPoints));
            for (int i = 0; i < 10; ++i) {
                cmdValue[static_cast<std::size_t>(i)]->setFont(font);
                cmdMask[static_cast<std::size_t>(i)]->setFont(font);
            }
        }
    });
}

// Called by main once the window is shown. The command line's grid is opened before the recent
// list is read, so its path is kept in a local variable and added after the load. The first-start
// defaults are written before the colours and modes are read, so that these steps already find
// them.
void wMain::Startup(const QString& commandLine) {
    // Each step guards itself: a bad setting is reported and the following steps still run
    // (above all the recent list, which shutdown would otherwise overwrite with nothing).
    const char* where = "wMain.MDIForm_Load";
    Guard(where, [&] {
        RegBase::RegisterFileType(QCoreApplication::applicationFilePath().toStdString(), "cv3",
                                  "\"%1\"", "Grille de Corvane", 0);
    });
    QString opened;
    Guard(where, [&] {
        QString line = commandLine;
        if (line.isEmpty()) return;
        // Takes off one pair of enclosing quotes, so "/my grids/a.cv3" in quotes becomes the bare
        // path. The length test keeps a lone quote from counting as both the opening and the
        // closing one.
        if (line.size() >= 2 && line.startsWith('"') && line.endsWith('"'))
            line = line.mid(1, line.size() - 2);
        if (OpenGridFile(line)) opened = line;
    });
    const bool splashRead = Guard(where, [&] {
        // A stored 1 suppresses the splash window; any other number shows it. A value that cannot
        // be read as a number makes this step fail, which splashRead records for the first-start
        // step.
        if (Conversions::ToNumber(Settings::Read(Settings::NoSplash)) != 1 && !mSplash)
            mSplash = wSplash::ShowSplash(this);
    });
    Guard(where, [&] {
        // No colour yet: the first start.
        if (Settings::Read(Settings::Color0, "").empty()) {
            // First start: the preferences dialog writes every default. The user never opened
            // it: a value it cannot read is reported here, unless this start already did.
            wOptions defaults(this, wOptions::LoadReport::Keep);
            defaults.chkColorChanged->setChecked(true);
            defaults.WriteSettings();
            // Both conditions are needed: the splash step failed, and the key the dialog could not
            // read is the splash's own. A failure on another key is still reported, even if the
            // splash step failed as well.
            const bool reported = !splashRead && defaults.LoadFailedKey() == Settings::NoSplash.key;
            if (defaults.LoadFailure() != 0 && !reported)
                ErrorHandling::ReportError(where, defaults.LoadFailure());
        }
    });
    Guard(where, [&] {
        // A settings file that refused the defaults above still gives the default colours.
        // One reading of the seven: the bad ones share one notice.
        const ColorSlots::Pass colors;
        for (int i = 0; i < 7; ++i)
            ColorSlots::Colors[static_cast<std::size_t>(i)] = ColorSlots::Read(i);
    });
    Guard(where, [&] {
        // The command flips the mark, so this works because the mark is still off at this point:
        // one call turns it on. A second call would turn it off again. The same holds for the
        // hidden help digits in the next step.
        if (Conversions::ToBoolean(Settings::Read(Settings::NoAutoMasks)))
            mnuGridNoAutoMasks_Click();
    });
    Guard(where, [&] {
        if (Conversions::ToBoolean(Settings::Read(Settings::GridHelpNone))) mnuGridHelpNone_Click();
    });
    Guard(where, [&] {
        RecentFiles().SetMaxRecent(static_cast<std::int16_t>(Settings::RecentFiles.last));
        RecentFiles().Load(QString::fromStdString(IniParamProcs::SettingsFilePath()));
        // Reached only when Load has returned. If it throws, the flag stays false and closeEvent
        // leaves the stored list untouched.
        mRecentLoaded = true;
        // The grid named on the command line (a file manager's open) is a grid opened too.
        if (!opened.isEmpty()) RecentFiles().Add(opened);
    });
    Guard(where, [&] { UpdateColors(); });
    // The welcome panel offers the most recent grid, now that the list is read.
    mAids->UpdateInvitation();
}

// Created on first use, which needs the file menu from BuildMenus. Use this accessor and not the
// member, which is null until then.
MostRecentFilesClass& wMain::RecentFiles() {
    if (!mRecentFiles) {
        mRecentFiles = new MostRecentFilesClass(mnuFile, this);
        connect(mRecentFiles, &MostRecentFilesClass::EntryTriggered, this,
                &wMain::mnuFileMRU_Click);
    }
    return *mRecentFiles;
}

// --- Active cell and palette ---------------------------------------------------------------

void wMain::SetCell(ctrlCell* cell) {
    Guard("wMain.Cell", [&] {
        // Null is allowed and means that no square is active; the palette is then computed without
        // a cell, and the value and mask buttons beep when clicked.
        mCell = cell;
        UpdateColors();
    });
}

void wMain::UpdateColors() {
    Guard("wMain.UpdateColors", [&] {
        // The colour last applied is kept in the button's "color" property. An unset property
        // reads as 0, which is also the number for black, so the comparison alone would leave a
        // new button unstyled if its first colour were 0. The test for an empty style sheet covers
        // that case. The enabled state is set on every call.
        auto paint = [](QPushButton* b, long color, bool enabled) {
            // Restyling is costly; only a colour that changes is applied.
            if (b->property("color").toLongLong() != color || b->styleSheet().isEmpty()) {
                b->setStyleSheet(QString("QPushButton { background-color: %1; color: black; "
                                         "border: 1px solid #555; border-radius: 2px; }"
                                         "QPushButton:disabled { color: #5a5a5a; }"
                                         "QPushButton:focus { border: 3px solid #1c5fd0; }")
                                     .arg(BgrColor::ToQColor(color).name()));
                b->setProperty("color", static_cast<qlonglong>(color));
            }
            b->setEnabled(enabled);
        };
        const bool hidden = mnuGridHelpNone->isChecked();
        // The cell's flags matter only while help digits show.
        const clsCell* cell = !mCell ? nullptr : hidden ? mCell->Cell() : BoundCell(mCell);
        // While the help digits show, a square without a model raises an error through BoundCell.
        // While they are hidden, the missing model goes through as null, the same as no square at
        // all.
        const PaletteColors::State state = PaletteColors::Compute(cell, hidden);
        for (std::size_t i = 0; i < 10; ++i) {
            paint(cmdValue[i], state.value[i].color, state.value[i].enabled);
            paint(cmdMask[i], state.mask[i].color, state.mask[i].enabled);
        }
    });
}

// Never returns null: a square without a model raises errMissingObject, which the Guard of the
// calling method reports. Callers can use the result without a test.
clsCell* wMain::BoundCell(ctrlCell* cell) {
    clsCell* c = cell->Cell();
    if (!c) ErrorHandling::Raise(ErrorHandling::errMissingObject);
    return c;
}

PlayModes wMain::Modes() const {
    return PlayModes{mnuGridConfig->isChecked(), mnuGridHelpNone->isChecked()};
}

// The document is taken from the square's own grid and not from the active window, so an entry
// goes to the grid the square belongs to even when the two differ.
GridDocument& wMain::DocumentOf(ctrlCell* cell) {
    wGrid* owner = cell->ParentGrid();
    if (!owner) ErrorHandling::Raise(ErrorHandling::errMissingObject);
    return owner->Document();
}

// Reads mCell again instead of taking the square as an argument. In cmdValue_Click the message box
// of the final check may have run in between, and by then another square, or none, may be active.
void wMain::AfterPaletteEntry() {
    // Keep typed digits going to the square the palette just acted on.
    if (mCell) mCell->setFocus(Qt::OtherFocusReason);
}

// The document decides whether the entry is allowed under the current modes. A refused entry gives
// a beep and its reason at the square; an accepted one clears the message of an earlier refusal by
// passing an empty text, then repaints the palette. With no active square there is only the beep.
void wMain::cmdValue_Click(int index) {
    Guard("wMain.cmdValue_Click", [&] {
        ctrlCell* cell = mCell;
        if (!cell) {
            Platform::Beep();
            return;
        }
        const clsCell* model = BoundCell(cell);
        const EntryResult entry = DocumentOf(cell).EnterValue(model->GridIndex(), index, Modes());
        if (!entry.Applied()) {
            Platform::Beep();
            mAids->ShowRefusal(cell, index, entry.refusal);
        } else {
            mAids->ShowMessage({});
            UpdateColors();
            if (wGrid* active = ActiveGrid()) {
                active->setFocus(Qt::OtherFocusReason);
                // A grid that this entry completes is checked at once, by the same command as F3.
                // That command has its own Guard, so an error in it is reported there and the
                // focus still returns to the square.
                if (entry.complete) mnuHelpAsk_Click();
            }
        }
        AfterPaletteEntry();
    });
}

// Simpler than cmdValue_Click: the result of ToggleMask is not looked at, so there is no refusal
// to show, and no check of a completed grid follows.
void wMain::cmdMask_Click(int index) {
    Guard("wMain.cmdMask_Click", [&] {
        ctrlCell* cell = mCell;
        if (!cell) {
            Platform::Beep();
            return;
        }
        const clsCell* model = BoundCell(cell);
        DocumentOf(cell).ToggleMask(model->GridIndex(), index);
        UpdateColors();
        AfterPaletteEntry();
    });
}

// --- Status bar and grid windows -------------------------------------------------------------

QString wMain::StatusPath() const {
    return mStatusPath->text();
}

void wMain::SetStatusPath(const QString& path) {
    mStatusPath->setText(path);
}

// Digit 0 is the X button. A digit above 9 makes at() throw std::out_of_range, and so does a
// negative one, as the cast turns it into a huge index.
QPushButton* wMain::ValueButton(int digit) const {
    return cmdValue.at(static_cast<std::size_t>(digit));
}

QPushButton* wMain::MaskButton(int digit) const {
    return cmdMask.at(static_cast<std::size_t>(digit));
}

bool wMain::InitialisationMode() const {
    return mnuGridConfig->isChecked();
}

void wMain::ShowMessage(const QString& text) {
    mAids->ShowMessage(text);
}

// Asks the area on each call. mActiveGrid is something else: the grid that was last told it is
// active through Form_Activate. The two can differ for a moment while windows are created or
// removed, which DiscardGridWindow relies on.
wGrid* wMain::ActiveGrid() const {
    return GridOf(mMdi->activeSubWindow());
}

// For commands that make no sense without a grid: the beep is the whole feedback, so callers just
// return on null.
wGrid* wMain::ActiveGridOrBeep() const {
    wGrid* grid = ActiveGrid();
    if (!grid) Platform::Beep();
    return grid;
}

// The list is a copy, so callers such as closeEvent and OpenGridFile can close windows while they
// loop over it. Sub-windows that hold no grid are left out. The order is that in which the windows
// were created, and the window list of the grid menu numbers them by it.
std::vector<wGrid*> wMain::Grids() const {
    std::vector<wGrid*> grids;
    for (QMdiSubWindow* sub : mMdi->subWindowList())
        if (wGrid* g = GridOf(sub)) grids.push_back(g);
    return grids;
}

// Applies the colours held in ColorSlots to every open grid, so the slots must be up to date
// before the call. Squares are numbered from 1 to 81. The active square gets its own background
// after SetColors, so that the common colour does not win. There is no Guard here: a missing
// square raises to the caller.
void wMain::RepaintGrids() {
    const auto& c = ColorSlots::Colors;
    ctrlCell* current = mCell;
    for (wGrid* grid : Grids()) {
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* view = grid->ctrlCells(i);
            if (!view) ErrorHandling::Raise(ErrorHandling::errMissingObject);
            view->SetColors(c[0], c[4], c[3], c[6]);
            if (view == current) view->SetBackColor(c[1]);
        }
        grid->SetBackColor(c[0]);
        grid->SetLinesColor(c[2]);
    }
}

// Answers false while the action does not exist yet. The constructor registers the frame as grid
// host before it builds the menus, so the question can come that early.
bool wMain::HelpDigitsHidden() const {
    return mnuGridHelpNone && mnuGridHelpNone->isChecked();
}

bool wMain::ManualHelpDigits() const {
    return mnuGridNoAutoMasks && mnuGridNoAutoMasks->isChecked();
}

void wMain::PrintGrid(wGrid& grid) {
    PrintFunctions::DoPrint(grid);
}

// Returns the window hidden, so that the caller can load, copy or generate into it out of sight.
// The caller must then end with ShowGridWindow or DiscardGridWindow, or an invisible window stays
// in the area. Closing it deletes it, so a grid pointer must not be used after a successful close.
wGrid* wMain::NewGridWindow() {
    auto* grid = new wGrid(this);
    QMdiSubWindow* sub = mMdi->addSubWindow(grid);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // "Fermer" holds Ctrl+W; the sub-window's own Close item would make the key ambiguous.
    if (QMenu* menu = sub->systemMenu())
        for (QAction* a : menu->actions())
            if (a->shortcuts().contains(QKeySequence("Ctrl+W"))) a->setShortcuts({});
    sub->hide();
    return grid;
}

// The counter goes up before it is used and does not depend on the open windows, so closing
// "Grille2" does not make the next new grid "Grille2" again.
QString wMain::NextGridCaption() {
    return QString("Grille%1").arg(++mNewGridCounter);
}

void wMain::FocusPalette(bool forward) {
    mAids->FocusPalette(forward);
}

void wMain::MaskKey(int digit) {
    mAids->MaskKey(digit);
}

// The sub-window is shown first because QMdiArea does not activate a hidden one. The activation
// then leads to OnSubWindowActivated, which tells the grids.
void wMain::ShowGridWindow(wGrid* grid) {
    QMdiSubWindow* sub = SubWindowOf(grid);
    if (!sub) return;
    sub->show();
    mMdi->setActiveSubWindow(sub);
}

// Returns true when the window is gone, which includes a grid that had no sub-window, and false
// when the closing was refused. The guarded pointer covers a window deleted in the course of
// close(). After true, the grid must be taken as deleted.
bool wMain::CloseGridWindow(wGrid* grid) {
    QMdiSubWindow* sub = SubWindowOf(grid);
    if (!sub) return true;
    QPointer<QMdiSubWindow> guard(sub);
    const bool closed = sub->close();
    return closed || guard.isNull();
}

void wMain::DiscardGridWindow(wGrid* grid) {
    // A window the area activated on its own (the hidden one of a generation, when the progress
    // window goes) leaves as a closed one does: caption, status bar and palette let go of it.
    const bool wasActive = grid == mActiveGrid;
    if (wasActive) {
        // Cleared before the window goes. Deleting it can make the area activate another one, and
        // OnSubWindowActivated would otherwise send Form_Deactivate a second time, to a grid in
        // the middle of its destruction.
        mActiveGrid = nullptr;
        grid->Form_Deactivate();
        mHints->Follow(nullptr);
    }
    // Unlike CloseGridWindow, this asks no question and deletes at once. The grid is a child of
    // the sub-window and goes with it, so the caller's pointer is invalid from here on.
    if (QMdiSubWindow* sub = SubWindowOf(grid)) delete sub;
    // The grid the area still shows as active takes its role back.
    if (wasActive) OnSubWindowActivated(mMdi->activeSubWindow());
}

void wMain::FitGrids() {
    FitGrids(mMdi->viewport()->size());
}

// Every grid window fills the whole area, so they lie on top of each other and the active one
// covers the rest. A minimised or maximised window is first set back to normal, as its geometry
// would not match its state otherwise.
void wMain::FitGrids(const QSize& area) {
    for (QMdiSubWindow* sub : mMdi->subWindowList()) {
        if (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            sub->setWindowState(Qt::WindowNoState);
        sub->setGeometry(0, 0, area.width(), area.height());
    }
}

// The old grid is told to let go before the new one takes over, so the two never both count as
// active. Activating the same grid again sends it Form_Activate without a Form_Deactivate before
// it. A sub-window without a grid leaves no grid active and the hints with nothing to follow.
void wMain::OnSubWindowActivated(QMdiSubWindow* window) {
    // A null window means the frame itself lost the focus: the active child keeps its role.
    if (!window) return;
    wGrid* next = GridOf(window);
    if (mActiveGrid && mActiveGrid != next) mActiveGrid->Form_Deactivate();
    mActiveGrid = next;
    if (next) next->Form_Activate();
    mHints->Follow(next);
}

// True only when the file was loaded and its window shown. A declined reload, a failed load and an
// error, which Guard reports, all give false. Callers use this to decide whether the path goes
// into the recent list.
bool wMain::OpenGridFile(const QString& path) {
    bool result = false;
    Guard("wMain.OpenGridFile", [&] {
        const std::string file = PathText::ToBytes(path);
        for (wGrid* grid : Grids()) {
            if (grid->Path() != file) continue;
            // Cancel, the second button, is the default, so pressing Enter at once does not throw
            // away the changes.
            const auto answer = Platform::MsgBox(
                "Ce fichier est déjà ouvert.\r\nVoulez-vous le recharger \r\net perdre toutes les "
                "modifications\u202F?",
                Platform::Buttons::OKCancel, Platform::Icon::Exclamation, 2);
            if (answer == Platform::Answer::Cancel) return;
            // Annuler at the save question of the old window cancels the whole reload.
            if (!CloseGridWindow(grid)) return;
        }
        wGrid* grid = NewGridWindow();
        Platform::Current().SetBusyCursor(true);
        bool loaded = false;
        // The window was created hidden, so an error here would leave it in the area with nobody
        // to close it, and the busy cursor on. Both are put right before the error goes on to
        // Guard.
        try {
            loaded = grid->LoadFile(file);
        } catch (...) {
            DiscardGridWindow(grid);
            Platform::Current().SetBusyCursor(false);
            throw;
        }
        if (loaded) {
            grid->SetPath(file);
            FitGrids();
            ShowGridWindow(grid);
            result = true;
            // An opened grid is there to be played, so initialisation mode is left. The command is
            // a toggle, which is why the mark is tested first; without the test, opening a file in
            // play mode would switch the mode on.
            if (mnuGridConfig->isChecked()) mnuGridConfig_Click();
        } else {
            DiscardGridWindow(grid);
        }
        Platform::Current().SetBusyCursor(false);
    });
    return result;
}

// --- File commands ---------------------------------------------------------------------------

void wMain::mnuFileNew_Click() {
    Guard("wMain.mnuFileNew_Click", [&] {
        Platform::Current().SetBusyCursor(true);
        wGrid* grid = NewGridWindow();
        grid->SetCaption(NextGridCaption());
        FitGrids();
        // The reverse of OpenGridFile: a new grid is empty and its givens have yet to be entered,
        // so initialisation mode is switched on unless it already is.
        if (!mnuGridConfig->isChecked()) mnuGridConfig_Click();
        ShowGridWindow(grid);
        Platform::Current().SetBusyCursor(false);
    });
}

void wMain::mnuFileCreate_Click() {
    Guard("wMain.mnuFileCreate_Click", [&] {
        bool answer = true;
        // A stored 0 means that the level is asked before each generation; with any other number
        // the dialog is skipped and the generation starts at once.
        if (Conversions::ToNumber(Settings::Read(Settings::LevelAsk)) == 0) {
            wLevel prompt(this);
            prompt.exec();
            answer = prompt.Ok();
        }
        if (!answer) return;
        wGrid* grid = NewGridWindow();
        Platform::Current().SetBusyCursor(true);
        {
            wCancel progress(this);
            progress.show();
            const bool created = grid->CreateGrid();
            // A created grid counts only while the progress window is still up. If that window is
            // gone and the program is not about to close, the time-out message appears and the
            // grid is dropped. In the remaining cases, nothing created or a close pending, it is
            // dropped without a word.
            if (created && progress.isVisible()) {
                ShowGridWindow(grid);
                FitGrids();
            } else if (created && !mRunGuard->ClosePending()) {
                Platform::MsgBox(
                    "Le temps de création est dépassé.\rTentez une nouvelle génération.",
                    Platform::Buttons::OK, Platform::Icon::Critical);
                DiscardGridWindow(grid);
            } else {
                DiscardGridWindow(grid);
            }
            progress.close();
        }
        Platform::Current().SetBusyCursor(false);
        // A generated grid is to be played and not edited, so initialisation mode is left here, as
        // after opening a file.
        if (mnuGridConfig->isChecked()) mnuGridConfig_Click();
    });
}

void wMain::mnuFileOpen_Click() {
    Guard("wMain.mnuFileOpen_Click", [&] {
        int filterIndex = 0;
        const std::string path =
            FilesPaths::FileDialog(this, FilesPaths::GridFilter, false, false, "",
                                   Settings::Read(Settings::LastOpened), "", filterIndex);
        if (path.empty()) return;
        if (OpenGridFile(PathText::FromBytes(path))) RecentFiles().Add(PathText::FromBytes(path));
        // The folder is remembered even when the file could not be opened, so the next dialog
        // starts where the user last looked. The recent list, in contrast, takes only files that
        // were loaded.
        Settings::Write(Settings::LastOpened, FilesPaths::FolderOf(path));
    });
}

void wMain::mnuFileSave_Click() {
    Guard("wMain.mnuFileSave_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        if (grid->Path().empty()) {
            mnuFileSaveAs_Click();
            // The path is set only after a successful save, so if it is still empty here, the
            // dialog was cancelled or the save failed, and there is nothing more to do.
            if (grid->Path().empty()) return;
        }
        if (grid->SaveFile(grid->Path())) RecentFiles().Add(PathText::FromBytes(grid->Path()));
    });
}

void wMain::mnuFileSaveAs_Click() {
    Guard("wMain.mnuFileSaveAs_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        int filterIndex = 0;
        const std::string path =
            FilesPaths::FileDialog(this, FilesPaths::GridFilter, true, false, "",
                                   Settings::Read(Settings::LastSaved), "", filterIndex);
        if (path.empty()) return;
        // The grid takes the new path only once the file is written. After a failed save it stays
        // tied to the file it had before, and neither the status bar nor the recent list changes.
        if (grid->SaveFile(path)) {
            grid->SetPath(path);
            SetStatusPath(PathText::FromBytes(path));
            RecentFiles().Add(PathText::FromBytes(path));
            grid->Form_Activate();
        }
        Settings::Write(Settings::LastSaved, FilesPaths::FolderOf(path));
    });
}

void wMain::mnuFileMRU_Click(int index) {
    Guard("wMain.mnuFileMRU_Click", [&] {
        const QString entry = RecentFiles().Tag(index);
        // An entry that names an existing file is a plain path, commas and all.
        std::error_code ec;
        // An entry can carry parameters behind a separator. With a comma as the separator,
        // "/g/a.cv3,1" is cut at index 8 and gives "/g/a.cv3", while an existing file "/g/a,b.cv3"
        // is found by the first test and kept whole. The error_code form makes a path that cannot
        // be examined count as no file instead of throwing.
        const int sep = std::filesystem::is_regular_file(PathText::ToBytes(entry), ec)
                            ? -1
                            : static_cast<int>(entry.indexOf(RecentFiles().ParamSep()));
        const QString path = sep < 0 ? entry : entry.left(sep);
        if (std::filesystem::is_regular_file(PathText::ToBytes(path), ec)) {
            // A file that is there keeps its entry, even when the reload was declined.
            if (OpenGridFile(path)) RecentFiles().Add(entry);
        } else {
            // Only an entry whose file is not there is taken off the list.
            RecentFiles().Delete(index);
        }
    });
}

void wMain::mnuFileClose_Click() {
    Guard("wMain.mnuFileClose_Click", [&] {
        if (wGrid* grid = ActiveGrid()) CloseGridWindow(grid);
    });
}

void wMain::mnuFilePrint_Click() {
    Guard("wMain.mnuFilePrint_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        grid->PrintGrid();
    });
}

void wMain::mnuFileQuit_Click() {
    // Goes through closeEvent like the window's own close button, so the grids are asked here as
    // well and can still keep the program open.
    Guard("wMain.mnuFileQuit_Click", [&] { close(); });
}

// --- Edit and grid commands ------------------------------------------------------------------

void wMain::mnuEditUndo_Click() {
    Guard("wMain.mnuEditUndo_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        // Uncovered first: the undo needs the focus back in a square.
        if (grid->Paused()) grid->Resume();
        grid->Undo();
    });
}

void wMain::mnuEditRedo_Click() {
    Guard("wMain.mnuEditRedo_Click", [&] {
        if (wGrid* grid = ActiveGridOrBeep()) grid->Redo();
    });
}

namespace {

// setChecked emits toggled but not triggered, and the buttons are connected to triggered, so this
// does not run the command again.
void SetToolButton(QToolBar* bar, const char* key, bool pressed) {
    for (QAction* a : bar->actions())
        if (a->objectName() == key) a->setChecked(pressed);
}

// The key stays the button's name while its image changes. The imageKey property records which
// image is shown, which the icon itself cannot tell.
void SetToolImage(QToolBar* bar, const char* key, const char* image) {
    for (QAction* a : bar->actions())
        if (a->objectName() == key) {
            a->setIcon(ToolbarImage(image));
            a->setProperty("imageKey", QString(image));
        }
}

}  // namespace

// Flips the mode and does not set a given one, so callers that want a certain state test the mark
// first. Unlike the two commands below, it writes no setting, so the mode is not carried over to
// the next start.
void wMain::mnuGridConfig_Click() {
    Guard("wMain.mnuGridConfig_Click", [&] {
        // A hint found in the other mode would be applied under rules it did not see.
        mHints->Drop();
        mnuGridConfig->setChecked(!mnuGridConfig->isChecked());
        SetToolButton(tbrTools, "mnuGridConfig", mnuGridConfig->isChecked());
    });
}

void wMain::mnuGridHelpNone_Click() {
    Guard("wMain.mnuGridHelpNone_Click", [&] {
        mHints->Drop();
        // The mark changes before the refresh further down, because UpdateColors reads it to
        // decide how the palette looks. Refreshing first would paint the old mode.
        mnuGridHelpNone->setChecked(!mnuGridHelpNone->isChecked());
        const bool on = mnuGridHelpNone->isChecked();
        SetToolButton(tbrTools, "mnuGridHelpNone", on);
        SetToolImage(tbrTools, "mnuGridHelpNone", on ? "mnuGridHelpDisplay" : "mnuGridHelpNone");
        for (wGrid* grid : Grids())
            grid->UpdateGrid();
        UpdateColors();
        Settings::Write(Settings::GridHelpNone, on ? "1" : "0");
    });
}

void wMain::mnuGridNoAutoMasks_Click() {
    Guard("wMain.mnuGridNoAutoMasks_Click", [&] {
        mHints->Drop();
        mnuGridNoAutoMasks->setChecked(!mnuGridNoAutoMasks->isChecked());
        const bool on = mnuGridNoAutoMasks->isChecked();
        SetToolButton(tbrTools, "mnuGridNoAutoMasks", on);
        SetToolImage(tbrTools, "mnuGridNoAutoMasks",
                     on ? "mnuGridNoAutoMasksOn" : "mnuGridNoAutoMasks");
        for (wGrid* grid : Grids())
            grid->SetNoAutoMask(on);
        // Stored last: if updating a grid raises an error, Guard ends the command before this line
        // and the stored choice stays as it was.
        Settings::Write(Settings::NoAutoMasks, on ? "1" : "0");
    });
}

// The caption of a duplicate: the base name and the count of windows already named after it.
QString wMain::DuplicateCaption(const QString& caption) const {
    QString base = caption;
    // Copying a copy starts again from the base name: "Grille1 (2)" is cut at index 7 and leaves
    // "Grille1". The search runs from the end, so an earlier bracket in the name is kept.
    const int cut = caption.lastIndexOf(" (");
    if (cut >= 0) base = caption.left(cut);
    // The count starts at 1 and goes up for each open window that begins with the base and ends in
    // a bracketed part. With "Grille1" and "Grille1 (1)" open, only the second matches, so the
    // copy becomes "Grille1 (2)".
    int n = 1;
    for (wGrid* grid : Grids()) {
        const QString other = grid->Caption();
        if (other.startsWith(base) && other.endsWith(')') && other.indexOf('(', base.size()) >= 0 &&
            other.indexOf('(', base.size()) < other.size() - 1)
            ++n;
    }
    return base + " (" + QString::number(n) + ")";
}

void wMain::mnGridCopy_Click() {
    Guard("wMain.mnGridCopy_Click", [&] {
        wGrid* source = ActiveGridOrBeep();
        if (!source) return;
        // Worked out before NewGridWindow, so the window of the copy is not yet among those that
        // are counted.
        const QString caption = DuplicateCaption(source->Caption());
        Platform::Current().SetBusyCursor(true);
        wGrid* grid = NewGridWindow();
        grid->SetCaption(caption);
        grid->CopyFrom(*source);
        FitGrids();
        ShowGridWindow(grid);
        Platform::Current().SetBusyCursor(false);
    });
}

void wMain::mnuGridReinit_Click() {
    Guard("wMain.mnuGridReinit_Click", [&] {
        if (wGrid* grid = ActiveGridOrBeep()) grid->Reinit();
    });
}

// --- Help commands ---------------------------------------------------------------------------

void wMain::mnuHelpAsk_Click() {
    Guard("wMain.mnuHelpAsk_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        // The result is the number of wrong entries, 0 for none, or -1 when the program could not
        // solve the grid. Any other negative number marks nothing and shows no message.
        const int r = grid->TestGrid();
        // The wrong entries stay marked on the grid until the next change.
        if (r >= 0) grid->MarkMistakes();
        if (r == -1) {
            Platform::MsgBox("Désolé, la grille n'a pas pu être résolue par l'application.",
                             Platform::Buttons::OK, Platform::Icon::Exclamation);
        } else if (r == 0) {
            std::string text = "Il n'y a aucune erreur.";
            // A finished grid also says how long it took.
            if (grid->IsComplete())
                text += "\r\nTemps\u00A0: " +
                        DurationText(std::chrono::duration_cast<std::chrono::seconds>(
                            grid->Clock().Elapsed(PlayClock::Now())));
            Platform::MsgBox(text, Platform::Buttons::OK, Platform::Icon::Information);
        } else if (r > 0) {
            // The plural s comes from 2 upwards: 1 gives "Il y a 1 erreur." and 3 gives "Il y a 3
            // erreurs."
            Platform::MsgBox("Il y a " + std::to_string(r) + " erreur" + (r > 1 ? "s" : "") + ".",
                             Platform::Buttons::OK, Platform::Icon::Exclamation);
        }
    });
}

void wMain::mnuHelpSolve_Click() {
    Guard("wMain.mnuHelpSolve_Click", [&] {
        wGrid* grid = ActiveGridOrBeep();
        if (!grid) return;
        const auto answer =
            Platform::MsgBox("Attention, vous allez résoudre la grille.\r\nContinuer\u202F?",
                             Platform::Buttons::OKCancel, Platform::Icon::Exclamation, 2);
        if (answer == Platform::Answer::OK) grid->SolveGrid();
    });
}

void wMain::mnuFileBooklet_Click() {
    Guard("wMain.mnuFileBooklet_Click", [&] { BookletCommand::Run(*this); });
}

void wMain::mnuHelpHint_Click() {
    Guard("wMain.mnuHelpHint_Click", [&] {
        if (wGrid* grid = ActiveGridOrBeep()) mHints->Run(grid);
    });
}

void wMain::mnuHelpHelp_Click() {
    Guard("wMain.mnuHelpHelp_Click", [&] { Platform::Current().ShowHelp(0); });
}

void wMain::mnuEditOptions_Click() {
    Guard("wMain.mnuEditOptions_Click", [&] {
        wOptions options(this);
        // The way the dialog ends is not looked at, so the grids are refreshed after a cancel too.
        options.exec();
        // The highlight tints follow the background colour.
        for (wGrid* grid : Grids())
            grid->RefreshAids();
    });
}

void wMain::mnuHelpAbout_Click() {
    Guard("wMain.mnuHelpAbout_Click", [&] { wSplash::ShowAbout(this); });
}

// --- Window events ---------------------------------------------------------------------------

void wMain::closeEvent(QCloseEvent* event) {
    // Closing takes two passes. First every grid is asked, and the first refusal stops the closing
    // while all windows are still there. Only when none refuses does the second pass remove them,
    // so a refusal at the last grid does not cost the user the ones before it.
    bool mayClose = true;
    Guard("wMain.MDIForm_QueryUnload", [&] {
        for (wGrid* grid : Grids()) {
            if (!grid->Form_QueryUnload()) {
                mayClose = false;
                return;
            }
        }
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    for (wGrid* grid : Grids()) {
        grid->Form_Deactivate();
        DiscardGridWindow(grid);
    }
    // A list that was never loaded is not the stored one: writing it would lose that one.
    if (mRecentLoaded)
        Guard("wMain.MDIForm_Unload", [&] {
            RecentFiles().Save(QString::fromStdString(IniParamProcs::SettingsFilePath()));
        });
    // The help window goes with the program.
    if (wHelp* help = wHelp::Instance()) help->close();
    event->accept();
}

// Sees the resize events of the palette and the area's viewport before these widgets do, and hands
// every event on to the base class, so their own handling still takes place. A widget already has
// its new size when its resize event arrives, so picPalette_Resize can read it from the widget.
bool wMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == picPalette) picPalette_Resize();
        if (watched == mMdi->viewport()) {
            const QSize area = static_cast<QResizeEvent*>(event)->size();
            Guard("wMain.MDIForm_Resize", [&] { FitGrids(area); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void wMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                // Copy is set whatever the source proposes, so that a file manager does not take
                // the drop for a move and remove the files. One local file among the URLs is
                // enough to accept the drag; OpenDroppedFiles skips the others.
                event->setDropAction(Qt::CopyAction);
                event->accept();
                return;
            }
        }
    }
    event->ignore();
}

void wMain::OpenDroppedFiles(const QMimeData& data) {
    // OpenGridFile catches its own errors and returns false, so a file that cannot be read is
    // reported and the rest of the drop is still opened.
    Guard("wMain.MDIForm_OLEDragDrop", [&] {
        for (const QUrl& url : data.urls()) {
            if (!url.isLocalFile()) continue;
            const QString path = PathText::FromLocalUrl(url);
            if (OpenGridFile(path)) RecentFiles().Add(path);
        }
    });
}

void wMain::dropEvent(QDropEvent* event) {
    OpenDroppedFiles(*event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
