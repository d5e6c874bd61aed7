// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "cellview/BgrColor.h"
#include "dialogs/ChooseColor.h"
#include "dialogs/CommandButtons.h"
#include "dialogs/OptionsHost.h"
#include "services/ColorSlots.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

namespace {

// Builds the preference pages with their design values, overlays the stored settings, and writes
// them back when the user confirms. The constructor runs BuildPages before Form_Load, because
// ReadSettings fills existing controls and passes the swatch colours and print texts they hold as
// fallbacks. The tables PrintFields and CheckFields tie controls to settings, so loading and
// saving walk the same rows. mSwatch holds the colours, mStoredTexts and mShownTexts the print
// texts as loaded, and mReading the key in progress in case the load fails. "Ok" passes through
// PrintFieldsInRange, then WriteSettings, then done().
struct PageInfo {
    const char* caption;
    int helpContext;
};
// Indexed by page number. Entry 0 belongs to the frame that gets no tab, so tab 0 shows entry 1.
// BuildPages copies the caption and help number onto each frame, where ReadSettings and
// tbsOnglets_Click pick them up.
constexpr PageInfo Pages[5] = {
    {"", 0}, {"Divers", 210}, {"Couleurs", 220}, {"Impression", 230}, {"Niveau", 240}};

// The rows of "Impression": caption, the name a refusal gives, field, and the range printing
// takes.
struct PrintField {
    const char* caption;
    const char* name;
    // A pointer to member, because the table exists apart from any dialog; this->*edit then picks
    // the box of the dialog in hand.
    QLineEdit* wOptions::*edit;
    const Settings::Setting& setting;
};
// The row number also indexes mStoredTexts and mShownTexts, which hold three elements each, so a
// new row here needs both arrays enlarged.
const PrintField PrintFields[] = {
    {"Dimension de la grille (carrée)\u00A0:", "Dimension de la grille", &wOptions::txtGridSize,
     Settings::GridSize},
    {"Marge Haute", "Marge Haute", &wOptions::txtMarginTop, Settings::MarginTop},
    {"Marge Gauche", "Marge Gauche", &wOptions::txtMarginLeft, Settings::MarginLeft}};

// The check boxes of "Divers" and "Niveau", with their settings.
struct CheckField {
    QCheckBox* wOptions::*box;
    const Settings::Setting& setting;
};
// A box listed here is both loaded by ReadSettings and stored by WriteSettings. chkColorChanged is
// absent because it is only a state of the open dialog.
const CheckField CheckFields[] = {{&wOptions::chkLinesWidth, Settings::LinesWidth},
                                  {&wOptions::chkNoSplash, Settings::NoSplash},
                                  {&wOptions::chkConfigOnNew, Settings::ConfigOnNew},
                                  {&wOptions::chkLevelAsk, Settings::LevelAsk},
                                  {&wOptions::chkRatedLevels, Settings::RatedLevels}};

QString U(const char* text) {
    return QString::fromUtf8(text);
}

// The length is passed along because a string_view need not end in a zero byte.
QString U(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An eyedropper, tip at the bottom left: the swatches pick a colour, they do not open files.
QCursor SwatchCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(2.5, 29.5);
    painter.translate(tip);
    // After the shift and the turn, the x axis runs from the tip up to the right, so the shapes
    // below can be drawn as if lying flat. The far end of the bulb, x = 30, lands near (23.7,
    // 8.3), inside the 32 by 32 pixmap.
    painter.rotate(-45);

    // The glass from the tip to x = end: pointed over its first 4 units, then straight.
    const auto pointed = [](double end) {
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(4, -1.8);
        path.lineTo(end, -1.8);
        path.lineTo(end, 1.8);
        path.lineTo(4, 1.8);
        path.closeSubpath();
        return path;
    };
    const QPainterPath tube = pointed(17);
    const QPainterPath drop = pointed(8);
    QPainterPath collar;
    collar.addRect(17, -4.2, 3, 8.4);
    QPainterPath bulb;
    bulb.addRoundedRect(20, -3.6, 10, 7.2, 3.6, 3.6);
    // The three parts are merged so that the halo follows the outer silhouette instead of crossing
    // the joints.
    QPainterPath whole = tube.united(collar).united(bulb);

    // A white halo keeps the pointer visible over a black swatch.
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The halo must be drawn first. Its pen reaches 1.6 units beyond the edge and the black
    // outline drawn later covers 0.55 of that, which leaves about 1 unit of white outside.
    painter.drawPath(whole);
    const QPen outline(Qt::black, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(outline);
    painter.setBrush(QColor(235, 245, 250));
    painter.drawPath(tube);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 40));
    painter.drawPath(drop);
    painter.setPen(outline);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawPath(collar);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawPath(bulb);
    painter.end();
    // The hot spot takes whole pixels, so the tip at (2.5, 29.5) becomes (2, 29). Moving the tip
    // means changing both places.
    return QCursor(pixmap, 2, 29);
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(U(caption), parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* NewText(QWidget* parent, const char* name, const Settings::Setting& setting) {
    // The box starts with the setting's default, which ReadSettings later passes as the fallback
    // for the same key.
    auto* edit = new QLineEdit(U(setting.fallback), parent);
    edit->setObjectName(name);
    edit->setFixedWidth(70);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

wOptions::wOptions(QWidget* owner, LoadReport report) : QDialog(owner), mLoadReport(report) {
    setObjectName("wOptions");
    setWindowTitle(U("Préférences"));
    setModal(true);
    BuildPages();
    Form_Load();
    // Connected only after the load, so that adding tabs in ReadSettings does not run the handler
    // for each change; ReadSettings calls it once itself.
    connect(tbsOnglets, &QTabWidget::currentChanged, this, [this] { tbsOnglets_Click(); });
}

void wOptions::BuildPages() {
    auto* column = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so it follows its content and the user cannot
    // resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    tbsOnglets = new QTabWidget(this);
    tbsOnglets->setObjectName("tbsOnglets");
    column->addWidget(tbsOnglets);

    for (int i = 0; i < 5; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QString("frmPages%1").arg(i));
        frame->setFrameShape(QFrame::Box);
        // A child frame shows no title bar; the window title merely carries the caption until
        // ReadSettings copies it to the tab.
        frame->setWindowTitle(U(Pages[i].caption));
        frame->setProperty("helpContext", Pages[i].helpContext);
        // Every frame starts as a hidden child of the dialog. ReadSettings hands frames 1 to 4 to
        // the tab widget, while frame 0 remains a direct child.
        frame->hide();
        frmPages[static_cast<std::size_t>(i)] = frame;
    }
    BuildMiscPage(frmPages[1]);
    BuildColorsPage(frmPages[2]);
    BuildPrintPage(frmPages[3]);
    BuildLevelPage(frmPages[4]);

    cmdCommands = AddCommandButtons(this, column, [this](int index) { cmdCommands_Click(index); });
}

void wOptions::BuildMiscPage(QFrame* page) {
    auto* rows = new QVBoxLayout(page);
    chkConfigOnNew =
        NewCheck(page, "chkConfigOnNew", "Mode Initialisation à l'ouverture d'une nouvelle grille");
    chkLinesWidth =
        NewCheck(page, "chkLinesWidth", "Corriger les lignes trop épaisses à l'impression");
    chkNoSplash = NewCheck(page, "chkNoSplash", "Ne pas afficher l'écran d'accueil au démarrage");
    for (QCheckBox* box : {chkConfigOnNew, chkLinesWidth, chkNoSplash})
        rows->addWidget(box);
    rows->addStretch();
    chkConfigOnNew->setChecked(Settings::DefaultNumber(Settings::ConfigOnNew) != 0);
}

// Rows in slot order; slot 5 keeps its row but never shows.
void wOptions::BuildColorsPage(QFrame* page) {
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(12);
    const QCursor pointer = SwatchCursor();
    for (int i = 0; i < 7; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* swatch = new QLabel(page);
        swatch->setObjectName(QString("lblColors%1").arg(i));
        swatch->setFixedSize(44, 22);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setAutoFillBackground(true);
        swatch->setCursor(pointer);
        const QString text = U(Settings::ColorSlots[k].meaning);
        swatch->setAccessibleName(text);
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release and calls
        // lblColors_Click.
        swatch->installEventFilter(this);
        auto* caption = new QLabel(text, page);
        caption->setObjectName(QString("lblColorCaptions%1").arg(i));
        lblColors[k] = swatch;
        lblColorCaptions[k] = caption;
        grid->addWidget(swatch, i, 0);
        grid->addWidget(caption, i, 1);
        // Must follow the assignment to lblColors[k], whose palette SetSwatchColor changes. The
        // default set here is the fallback ReadSettings uses for this slot.
        SetSwatchColor(i, ColorSlots::Defaults[k]);
    }
    // Slot 5 is hidden rather than left out, which keeps swatch index, grid row and ColorSlots
    // index equal. Its colour is still read and written with the others.
    lblColors[5]->hide();
    lblColorCaptions[5]->hide();
    chkColorChanged = new QCheckBox(page);
    chkColorChanged->setObjectName("chkColorChanged");
    // Never shown: the box serves as a flag that lblColors_Click sets and WriteSettings tests
    // before it stores any colour.
    chkColorChanged->hide();
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);
}

void wOptions::BuildPrintPage(QFrame* page) {
    auto* grid = new QGridLayout(page);
    txtGridSize = NewText(page, "txtGridSize", Settings::GridSize);
    txtMarginTop = NewText(page, "txtMarginTop", Settings::MarginTop);
    txtMarginLeft = NewText(page, "txtMarginLeft", Settings::MarginLeft);
    // Digits and one decimal separator, the French comma or the full stop.
    static const QRegularExpression decimal(R"(\s*[0-9]{0,4}([.,][0-9]{0,3})?\s*)");
    int row = 0;
    for (const PrintField& field : PrintFields) {
        QLineEdit* edit = this->*field.edit;
        auto* label = new QLabel(U(field.caption), page);
        label->setBuddy(edit);
        // Typing is held to at most four digits, a separator and three more, such as "12,5". The
        // pattern also matches an empty text, and setText is not subject to it, so a text that is
        // no number can still reach PrintFieldsInRange.
        edit->setValidator(new QRegularExpressionValidator(decimal, edit));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        const std::string unit = "mm (" + Settings::RangeText(field.setting.range) + ")";
        grid->addWidget(new QLabel(QString::fromStdString(unit), page), row, 2);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
}

void wOptions::BuildLevelPage(QFrame* page) {
    auto* rows = new QVBoxLayout(page);
    auto* ask = new QHBoxLayout;
    const QString askCaption =
        U("Ne pas demander le niveau à la création d'une grille, mais "
          "toujours appliquer celui défini ci-dessous");
    chkLevelAsk = new QCheckBox(page);
    chkLevelAsk->setObjectName("chkLevelAsk");
    chkLevelAsk->setAccessibleName(askCaption);
    // A check box cannot wrap its caption; the label beside it does, and clicking it toggles.
    lblLevelAsk = new QLabel(askCaption, page);
    lblLevelAsk->setObjectName("lblLevelAsk");
    lblLevelAsk->setWordWrap(true);
    lblLevelAsk->setBuddy(chkLevelAsk);
    lblLevelAsk->installEventFilter(this);
    ask->addWidget(chkLevelAsk, 0, Qt::AlignTop);
    ask->addWidget(lblLevelAsk, 1);
    rows->addLayout(ask);
    rows->addSpacing(8);

    auto* lower = new QHBoxLayout;
    auto* levels = new QVBoxLayout;
    const std::pair<int, const char*> options[] = {
        {7, "Débutant"}, {6, "Facile"}, {5, "Moyen"}, {4, "Difficile"}};
    for (const auto& [value, caption] : options) {
        auto* option = new QRadioButton(U(caption), page);
        option->setObjectName(QString("optLevelValue%1").arg(value));
        optLevelValue[static_cast<std::size_t>(value)] = option;
        levels->addWidget(option);
    }
    // The default level must lie in 4..7, the only elements filled above; the others are null.
    optLevelValue[static_cast<std::size_t>(Settings::DefaultNumber(Settings::LevelValue))]
        ->setChecked(true);
    levels->addStretch();
    lower->addLayout(levels);
    lower->addSpacing(24);
    auto* attempts = new QLabel(
        U("Nombre de tentatives\nde résolution avant\nconfirmation lors de\nla création des "
          "grilles"),
        page);
    lower->addWidget(attempts, 0, Qt::AlignTop);
    cboResolLoop = new QComboBox(page);
    cboResolLoop->setObjectName("cboResolLoop");
    cboResolLoop->setEditable(false);
    // Nine entries at index 0 to 8. The setting stores the index, not the number, so a stored 3
    // stands for 40.
    for (int n = 10; n <= 90; n += 10)
        cboResolLoop->addItem(QString::number(n));
    // Qt selects the first item added to an empty list. Clearing that choice lets WriteSettings
    // recognise, by index -1, a load that stopped before the list was set.
    cboResolLoop->setCurrentIndex(-1);
    attempts->setBuddy(cboResolLoop);
    lower->addWidget(cboResolLoop, 0, Qt::AlignTop);
    lower->addStretch();
    rows->addLayout(lower);
    rows->addSpacing(8);
    chkRatedLevels = new QCheckBox(U("Choisir les grilles selon les techniques nécessaires"), page);
    chkRatedLevels->setObjectName("chkRatedLevels");
    rows->addWidget(chkRatedLevels);
    rows->addStretch();
}

// With LoadReport::Show a failure goes through Guard. With Keep it is caught here, and the error
// number and the key left in mReading are kept, so the constructor still completes and the caller
// can ask LoadFailure().
void wOptions::Form_Load() {
    if (mLoadReport == LoadReport::Show) {
        Guard("wOptions.Form_Load", [&] { ReadSettings(); });
        return;
    }
    try {
        ReadSettings();
    } catch (const std::exception& e) {
        mLoadFailure = ErrorHandling::NumberOf(e);
        mLoadFailedKey = mReading;
    }
}

// Reads colours, print texts, check boxes, level and attempts in that order. The first value that
// throws ends the load, and the controls after it keep what the builders gave them.
void wOptions::ReadSettings() {
    for (int i = 1; i < 5; ++i) {
        QFrame* frame = frmPages[static_cast<std::size_t>(i)];
        // Tab i - 1 holds frame i. The count test makes a repeated call harmless to the strip: on
        // the first pass 0 < 1 adds a tab, while with four tabs present only the texts are set
        // again.
        if (tbsOnglets->count() < i) tbsOnglets->addTab(frame, QString());
        tbsOnglets->setTabText(i - 1, frame->windowTitle());
        frame->setFrameShape(QFrame::NoFrame);
    }
    tbsOnglets->setCurrentIndex(0);
    // The signal is not connected during construction, so the first page and its help number have
    // to be set by a direct call.
    tbsOnglets_Click();

    // A control's design value is its setting's default; the dialog reads with what it shows.
    const auto read = [this](const Settings::Setting& setting, const std::string& fallback) {
        // Noted before the read, so that a failure in the read itself or in the conversion around
        // it leaves the right key behind for Form_Load.
        mReading = setting.key;
        return Settings::Read(setting, fallback);
    };
    for (int i = 0; i < 7; ++i) {
        const std::string fallback = std::to_string(SwatchColor(i));
        SetSwatchColor(i, Conversions::ToInteger(
                              read(Settings::ColorSlots[static_cast<std::size_t>(i)], fallback)));
    }

    for (std::size_t i = 0; i < std::size(PrintFields); ++i) {
        QLineEdit* edit = this->*PrintFields[i].edit;
        mStoredTexts[i] = read(PrintFields[i].setting, edit->text().toStdString());
        edit->setText(QString::fromStdString(mStoredTexts[i]));
        // Taken back from the box rather than from the stored string, because decoding can replace
        // bytes that are not UTF-8. WriteSettings compares against what the box returns.
        mShownTexts[i] = edit->text();
    }

    for (const CheckField& field : CheckFields)
        (this->*field.box)
            ->setChecked(Conversions::ToInteger(
                             read(field.setting, std::string(field.setting.fallback))) != 0);

    const Settings::Setting& levels = Settings::LevelValue;
    const int level = Conversions::ToInteger(read(levels, std::string(levels.fallback)));
    // Tested before the level is used as an index, since elements 0 to 3 of optLevelValue are null
    // and the array ends at 7.
    if (level < levels.range.min || level > levels.range.max)
        ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    optLevelValue[static_cast<std::size_t>(level)]->setChecked(true);

    const double r = Conversions::RoundHalfEven(Conversions::LeadingNumber(
        read(Settings::ResolLoop, std::string(Settings::ResolLoop.fallback))));
    // The last read has succeeded, so no key is in progress any more.
    mReading.clear();
    const int last = cboResolLoop->count() - 1;
    // Compared as a double before the cast, which is undefined for a value that does not fit an
    // int. With nine entries last is 8: a stored 4 selects 50, while a stored 12 falls back to
    // index 0, which is 10.
    cboResolLoop->setCurrentIndex(r < 0 || r > last ? 0 : static_cast<int>(r));
}

long wOptions::SwatchColor(int index) const {
    if (index < 0 || index > 6) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return mSwatch[static_cast<std::size_t>(index)];
}

// mSwatch is the value that gets saved; the palette only displays it, through the background fill
// enabled in BuildColorsPage. The index must be 0..6, as the loops and SwatchColor's check ensure
// for the callers here.
void wOptions::SetSwatchColor(int index, long color) {
    const auto k = static_cast<std::size_t>(index);
    mSwatch[k] = color;
    QPalette palette = lblColors[k]->palette();
    palette.setColor(QPalette::Window, BgrColor::ToQColor(color));
    lblColors[k]->setPalette(palette);
}

void wOptions::tbsOnglets_Click() {
    Guard("wOptions.tbsOnglets_Click", [&] {
        // Tabs count from 0 and pages from 1: tab 2 is page 3, whose help number is 230.
        const int selected = tbsOnglets->currentIndex() + 1;
        for (int i = 0; i < 5; ++i) {
            QFrame* frame = frmPages[static_cast<std::size_t>(i)];
            frame->setVisible(i == selected);
            if (i == selected) mHelpContext = frame->property("helpContext").toInt();
        }
        setProperty("helpContext", mHelpContext);
    });
}

void wOptions::lblColors_Click(int index) {
    Guard("wOptions.lblColors_Click", [&] {
        const long current = SwatchColor(index);
        const long chosen = ChooseColor::PickColor(current, static_cast<QWidget*>(this));
        // A negative result is taken as no choice. Picking the same colour again leaves the mark
        // unset, so "Ok" neither rewrites the colours nor repaints the grids for it.
        if (chosen >= 0 && chosen != current) {
            chkColorChanged->setChecked(true);
            SetSwatchColor(index, chosen);
        }
    });
}

void wOptions::cmdCommands_Click(int index) {
    Guard("wOptions.cmdCommands_Click", [&] {
        if (index == 0) {
            done(QDialog::Rejected);
            return;
        }
        if (index != 1) return;
        // A refused field returns before anything is written, which leaves the dialog open and the
        // settings as they were.
        if (!PrintFieldsInRange()) return;
        WriteSettings();
        done(QDialog::Accepted);
    });
}

void wOptions::WriteSettings() {
    // Every key in one rewrite of the settings file, however large it is.
    const IniParamProcs::WriteBatch batch;
    if (chkColorChanged->isChecked()) {
        for (int i = 0; i < 7; ++i) {
            const long color = SwatchColor(i);
            Settings::Write(Settings::ColorSlots[static_cast<std::size_t>(i)],
                            std::to_string(color));
            // The shared table is updated for all seven slots before RepaintGrids is called, so a
            // repaint that reads it finds the new colours.
            ColorSlots::Colors[static_cast<std::size_t>(i)] = color;
        }
        RepaintGrids();
    }
    // A decimal comma as typed in French is stored with the full stop. A text left as it was
    // shown is stored as it was read, bytes that are not UTF-8 included.
    for (std::size_t i = 0; i < std::size(PrintFields); ++i) {
        const QLineEdit* edit = this->*PrintFields[i].edit;
        // A null shown text marks a row the load never reached, and its content then counts as
        // typed. For a loaded row, "12,5" left alone is stored as "12,5", but changed to "13,5" it
        // is stored as "13.5".
        const bool unchanged = !mShownTexts[i].isNull() && edit->text() == mShownTexts[i];
        Settings::Write(
            PrintFields[i].setting,
            unchanged ? mStoredTexts[i] : Conversions::WithFullStop(edit->text().toStdString()));
    }
    for (const CheckField& field : CheckFields)
        Settings::Write(field.setting, Conversions::BoolText((this->*field.box)->isChecked()));
    // After a load that stopped early the list has no choice; keep the stored one rather
    // than store -1, which would make the solver ask after every attempt.
    if (cboResolLoop->currentIndex() >= 0)
        Settings::Write(Settings::ResolLoop, std::to_string(cboResolLoop->currentIndex()));
    // The radio buttons share the page as their parent, so Qt keeps them exclusive and only the
    // checked level is stored.
    for (int level = 4; level <= 7; ++level)
        if (optLevelValue[static_cast<std::size_t>(level)]->isChecked())
            Settings::Write(Settings::LevelValue, std::to_string(level));
}

bool wOptions::PrintFieldsInRange() {
    // Stops at the first field out of range, so the user gets one message at a time even when
    // several are wrong.
    for (const PrintField& field : PrintFields) {
        QLineEdit* edit = this->*field.edit;
        const std::string text = edit->text().trimmed().toStdString();
        double value = 0;
        try {
            value = Conversions::ToDecimal(text);
        } catch (const ErrorHandling::AppError&) {
            continue;  // not a number: stored as typed, printing reports it
        }
        const Settings::Range& range = field.setting.range;
        // Both limits count as allowed, in line with the range shown beside the field.
        if (value >= range.min && value <= range.max) continue;
        // The page tab, the field, and what it takes: the dialog stays open for the change.
        tbsOnglets->setCurrentWidget(frmPages[3]);
        Platform::MsgBox(std::string("«\u00A0") + field.name + "\u00A0»\u00A0: " + text +
                             " mm est hors des limites permises (" + Settings::RangeText(range) +
                             " mm).",
                         Platform::Buttons::OK, Platform::Icon::Exclamation);
        // The page was brought to the front beforehand, because a field on a hidden page cannot
        // take the focus. Selecting the text lets the next keystroke replace the refused number.
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
    return true;
}

void wOptions::RepaintGrids() {
    // The cast gives null both for a dialog without a parent and for a parent that is no
    // OptionsHost; in either case nothing is repainted.
    if (auto* host = dynamic_cast<OptionsHost*>(parentWidget())) host->RepaintGrids();
}

// Installed on the seven swatches and on lblLevelAsk. Only the release of the left button acts,
// and returning true keeps that event from the label; other events go on to QDialog.
bool wOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblLevelAsk) {
            chkLevelAsk->toggle();
            return true;
        }
        for (int i = 0; i < 7; ++i)
            if (watched == lblColors[static_cast<std::size_t>(i)]) {
                lblColors_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void wOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        Platform::Current().ShowHelp(mHelpContext);
        return;
    }
    // Passed on so that QDialog keeps its own handling of keys such as Esc and Enter.
    QDialog::keyPressEvent(event);
}

// Esc and the window's close button arrive here through QDialog, so they take the same path as
// "Annuler". done() does not call reject(), so the two do not call each other in a loop.
void wOptions::reject() {
    cmdCommands_Click(0);
}

#include "moc_wOptions.cpp"
