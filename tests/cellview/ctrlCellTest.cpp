// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/ctrlCell.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "model/clsCell.h"
#include "model/clsGrid.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

namespace {

// White sets all three bytes, 0xFFFFFF. The three ink colours below each use a single, different
// byte, which lets the drawing test tell them apart from one another and from the background.
constexpr long White = 16777215;
constexpr long Blue = 16711680;   // 0xBBGGRR
constexpr long Green = 0x008000;  // dark green
constexpr long Red = 255;

// Red sits in the low byte, the reverse of the usual RGB order. For 16711680 the low and middle
// bytes are 0 and the high byte is 255, which gives QColor(0, 0, 255), a pure blue.
QColor Rgb(long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Renders the widget off screen. The conversion to RGB32 makes each pixel opaque, so that it can
// be compared directly with QColor::rgb(), whose alpha is 255 too.
QImage Shot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference over the three channels, not their sum, so a tolerance of 40 allows each
// channel to be off by 40. Dark green against white gives max(255, 127, 255) = 255.
int Distance(QRgb a, const QColor& b) {
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()),
                     std::abs(qBlue(a) - b.blue())});
}

// Bounding box of the pixels that are visibly not the background.
QRect InkBounds(const QImage& img, const QColor& back) {
    // Starts as an invalid rectangle and grows by one pixel at a time. When nothing differs from
    // the background by more than 48 it stays invalid, and callers use isValid() to ask whether
    // there is any ink.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Distance(img.pixel(x, y), back) > 48) r |= QRect(x, y, 1, 1);
    return r;
}

// Pixels close to the colour inside the region.
int CountNear(const QImage& img, const QColor& c, const QRect& region, int tolerance = 40) {
    int n = 0;
    // Clipped to the image, because callers pass boxes widened by a few pixels that may stick out
    // of it. A region wholly outside becomes empty and the count stays 0.
    const QRect area = region.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Distance(img.pixel(x, y), c) <= tolerance) ++n;
    return n;
}

struct Box {
    std::string text;
    Platform::Icon icon;
    Platform::Buttons buttons;
};

// Returns a copy, so a list taken earlier does not grow when another message is raised. A test
// that goes on after reading it has to call this again.
std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& b : Scripted().boxes)
        out.push_back({b.text, b.icon, b.buttons});
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test, except init, which it calls first, and the _data
// slots, which supply the rows for the slot of the same name. Most tests bind a view to a cell of
// a real clsGrid, act on one side and check the other. Messages the view raises are recorded by
// Scripted() instead of being awaited, so a test can end by checking that there were none.
class ctrlCellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;

private slots:
    // Runs before every test and before every data row. The old environment is destroyed first:
    // assigning the new one directly would build it while the old one still existed. The recorded
    // messages are cleared last, so that each test counts its boxes from zero.
    void init() {
        env.reset();
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
    }

    void creationReadsTheColourSlots() {
        {
            // Nothing has been written to the settings yet, so this view shows the defaults. It
            // lives in its own scope and is gone before the settings change.
            ctrlCell view;
            QCOMPARE(view.BackColor(), White);
            QCOMPARE(view.ActiveColor(), 0L);
            QCOMPARE(view.LockedColor(), 255L);
            QCOMPARE(view.MaskColor(), 0L);
            QCOMPARE(view.ValueColor(), 0L);
        }
        IniParamProcs::WriteSetting("Options", "Color_0", "65280");
        IniParamProcs::WriteSetting("Options", "Color_1", "1");  // selection: not the view's
        IniParamProcs::WriteSetting("Options", "Color_3", "16711680");
        IniParamProcs::WriteSetting("Options", "Color_4", "32768");
        IniParamProcs::WriteSetting("Options", "Color_6", " 12345 ");
        // Built after the settings were written, so it takes its colours from them. Color_6 was
        // stored with spaces around the number and still has to be read as 12345. The digit is in
        // the active colour, because a view without a cell is not locked.
        ctrlCell view;
        QCOMPARE(view.BackColor(), 65280L);
        QCOMPARE(view.LockedColor(), 16711680L);
        QCOMPARE(view.ActiveColor(), 32768L);
        QCOMPARE(view.ValueColor(), 32768L);
        QCOMPARE(view.MaskColor(), 12345L);
        QVERIFY(Scripted().boxes.empty());
    }

    // A bad colour is reported once, naming its key, its value and the settings file, and its
    // slot's default stands in; the other slots are read as stored.
    void creationReportsABadColourOnceAndUsesItsDefault() {
        IniParamProcs::WriteSetting("Options", "Color_4", "32768");
        IniParamProcs::WriteSetting("Options", "Color_3", "rouge");
        IniParamProcs::WriteSetting("Options", "Color_0", "65280");
        // Two views read the same bad setting, yet only one box is expected below: the report is
        // made once for both and not once per view.
        ctrlCell view, another;
        QCOMPARE(view.ActiveColor(), 32768L);
        QCOMPARE(view.LockedColor(), 255L);
        QCOMPARE(view.BackColor(), 65280L);
        QCOMPARE(another.LockedColor(), 255L);
        const auto boxes = Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        // The message quotes the path of the settings file, so the expected text is put together
        // at run time.
        const std::string ini = IniParamProcs::SettingsFilePath();
        QCOMPARE(boxes[0].text,
                 "La couleur «\u00A0Color_3\u00A0» du fichier de paramètres «\u00A0" + ini +
                     "\u00A0» vaut «\u00A0rouge\u00A0», qui n'est pas une couleur.\r\nLa couleur "
                     "par défaut est utilisée à sa place.");
        QVERIFY(boxes[0].icon == Platform::Icon::Exclamation);
    }

    void masksShowCandidatesLessInhibitions() {
        clsGrid grid;
        // Squares are numbered along the rows, nine to a row, so square 3 shares its row with
        // square 1. ManageAvails then takes 5 out of the candidates of square 1.
        grid.Cells(3)->SetValue(5);  // the row of square 1 holds a 5
        grid.ManageAvails();
        clsCell* cell = grid.Cells(1);
        // Together with the 5 struck by the row, this leaves 1, 3, 4, 6, 7, 8 and 9 to be shown.
        cell->SetInhib(2, true);
        ctrlCell view;
        view.SetCell(cell);
        view.ManageMasks();
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(view.MaskVisible(d), d != 2 && d != 5);
        // 0 and 10 lie just outside the digits and must answer false rather than reach beyond the
        // nine masks.
        QVERIFY(!view.MaskVisible(0));
        QVERIFY(!view.MaskVisible(10));

        // Inhibitions alone are not drawn until the window asks.
        cell->SetInhib(8, true);
        QVERIFY(view.MaskVisible(8));
        view.ManageMasks();
        QVERIFY(!view.MaskVisible(8));

        view.SetValue(7);
        QCOMPARE(view.ValueText(), QString("7"));
        QCOMPARE(view.Value(), std::uint8_t(7));
        for (int d = 1; d <= 9; ++d)
            QVERIFY(!view.MaskVisible(d));
        // Clearing the value brings the small digits back without a call to ManageMasks. The 5
        // from the row and the inhibited 2 and 8 must still be left out.
        view.SetValue(0);
        QCOMPARE(view.ValueText(), QString());
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(view.MaskVisible(d), d != 2 && d != 5 && d != 8);

        view.SetNoMask(true);
        QVERIFY(view.MaskVisible(1));  // the flag alone does not redraw
        view.ManageMasks();
        for (int d = 1; d <= 9; ++d)
            QVERIFY(!view.MaskVisible(d));
        view.SetNoMask(false);
        view.ManageMasks();
        QVERIFY(view.MaskVisible(1));

        // With the automatic candidates off every digit is available.
        grid.SetNoAutoMask(true);
        view.ManageMasks();
        // The 5 in square 3 had struck this digit, so its return shows that values in the row no
        // longer count.
        QVERIFY(view.MaskVisible(5));
        QVERIFY(Scripted().boxes.empty());
    }

    void aValueWrittenInTheModelRedrawsTheView() {
        clsGrid grid;
        ctrlCell view;
        view.SetCell(grid.Cells(10));
        view.ManageMasks();
        // The write goes to the cell and not through the view, so the text can only change because
        // the view listens to its cell. Writing 0 afterwards must bring the small digits back the
        // same way.
        grid.Cells(10)->SetValue(4);
        QCOMPARE(view.ValueText(), QString("4"));
        for (int d = 1; d <= 9; ++d)
            QVERIFY(!view.MaskVisible(d));
        grid.Cells(10)->SetValue(0);
        QCOMPARE(view.ValueText(), QString());
        QVERIFY(view.MaskVisible(4));
    }

    void anOutOfRangeValueShowsWhatTheCellStored() {
        clsGrid grid;
        ctrlCell view;
        view.SetCell(grid.Cells(1));
        // A valid digit goes in first, so that the empty text below proves the 6 was removed and
        // not merely that nothing was ever shown.
        view.SetValue(6);
        // The cell turns 12 into 0, and the view must show what was stored rather than what was
        // asked for. The negative value further down must also leave the square empty.
        view.SetValue(12);
        QCOMPARE(grid.Cells(1)->Value(), std::uint8_t(0));
        QCOMPARE(view.ValueText(), QString());
        QVERIFY(view.MaskVisible(1));
        view.SetValue(-3);
        QCOMPARE(view.ValueText(), QString());
    }

    void rebindingListensToTheNewCellOnly() {
        clsGrid grid;
        ctrlCell view;
        view.SetCell(grid.Cells(1));
        view.SetCell(grid.Cells(2));
        QCOMPARE(view.Cell(), grid.Cells(2));
        // Square 1 was bound first and then replaced. If its listener were still active, this 3
        // would appear in a view that now belongs to square 2.
        grid.Cells(1)->SetValue(3);
        QCOMPARE(view.ValueText(), QString());  // rebinding does not redraw either
        grid.Cells(2)->SetValue(4);
        QCOMPARE(view.ValueText(), QString("4"));
        QCOMPARE(view.Value(), std::uint8_t(4));
        // Unbinding ends the listening but does not redraw, so the text keeps the last digit, 4.
        // Value() asks the cell, and without one it answers 0.
        view.SetCell(nullptr);
        grid.Cells(2)->SetValue(5);
        QCOMPARE(view.ValueText(), QString("4"));
        QCOMPARE(view.Value(), std::uint8_t(0));
    }

    void aCellOutlivesItsView() {
        clsGrid grid;
        {
            // The inner scope destroys the view while the grid lives on, still holding whatever
            // the view registered with the cell.
            ctrlCell view;
            view.SetCell(grid.Cells(1));
        }
        grid.Cells(1)->SetValue(5);  // the listener left behind must not reach the dead view
        QCOMPARE(grid.Cells(1)->Value(), std::uint8_t(5));
    }

    // A window frees its grid before its child views, and a new puzzle replaces the grid
    // before the views are rebound: neither may touch the freed cells.
    void aViewOutlivesItsCell() {
        ctrlCell view;
        auto grid = std::make_unique<clsGrid>();
        view.SetCell(grid->Cells(1));
        view.SetValue(4);
        // The assignment builds the new grid and then frees the old one, so from here until the
        // next line the view is bound to a cell that no longer exists. SetCell must therefore let
        // go of the old cell without reading it.
        grid = std::make_unique<clsGrid>();
        view.SetCell(grid->Cells(1));
        grid->Cells(1)->SetValue(6);
        QCOMPARE(view.ValueText(), QString("6"));
        // The same situation without a replacement: the cell is freed first, then the view is
        // unbound with a null pointer.
        grid.reset();
        view.SetCell(nullptr);
        QVERIFY(Scripted().boxes.empty());
    }

    void lockedTurnsTheDigitToTheLockedColour() {
        clsGrid grid;
        ctrlCell view;
        view.SetCell(grid.Cells(1));
        view.SetValue(3);
        // Locking through the view does two things, checked separately: it sets the flag in the
        // cell and changes the digit's colour. Without stored settings, the locked colour is 255
        // and the active one 0.
        view.SetLocked(true);
        QVERIFY(grid.Cells(1)->Locked());
        QVERIFY(view.Locked());
        QCOMPARE(view.ValueColor(), 255L);
        view.SetLocked(false);
        QVERIFY(!grid.Cells(1)->Locked());
        QCOMPARE(view.ValueColor(), 0L);

        // Without a cell there is nowhere to keep the flag, so Locked() stays false although the
        // colour changes. Unlike SetValue, this raises no message.
        ctrlCell unbound;
        unbound.SetLocked(true);  // no cell to lock, still the colour
        QVERIFY(!unbound.Locked());
        QCOMPARE(unbound.ValueColor(), 255L);
        QVERIFY(Scripted().boxes.empty());
    }

    void setColorsFollowsTheCellsLock() {
        clsGrid grid;
        ctrlCell view;
        view.SetCell(grid.Cells(1));
        // The view is not told about this lock. SetColors has to ask the cell which of the two
        // digit colours applies, so the digit must turn Blue, the locked colour of the call below,
        // and not Green.
        grid.Cells(1)->SetLocked(true);  // locked in the model only
        view.SetColors(65535, Green, Blue, Red);
        QCOMPARE(view.BackColor(), 65535L);
        QCOMPARE(view.ActiveColor(), Green);
        QCOMPARE(view.LockedColor(), Blue);
        QCOMPARE(view.ValueColor(), Blue);
        QCOMPARE(view.MaskColor(), Red);
        grid.Cells(1)->SetLocked(false);
        // Red and Green trade places as active and mask colours, so a digit still painted from the
        // previous call could not pass for the new active colour.
        view.SetColors(White, Red, Blue, Green);
        QCOMPARE(view.ValueColor(), Red);
        QVERIFY(Scripted().boxes.empty());
    }

    void aViewWithoutACellFailsWhereTheCellIsNeeded() {
        ctrlCell view;
        // Reading from an unbound view is silent: Value() gives 0 and Locked() false. The count of
        // one box further down confirms it, as that box comes from SetValue.
        QCOMPARE(view.Value(), std::uint8_t(0));
        QVERIFY(!view.Locked());
        QCOMPARE(view.Cell(), static_cast<clsCell*>(nullptr));

        view.SetValue(5);
        QCOMPARE(view.ValueText(), QString());
        auto boxes = Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        // Spelled out in full to fix the layout of an error message: number, description, blank
        // line, module, function. The function is named Value, not SetValue. The later checks rely
        // on BuildErrorMessage instead.
        const std::string expected =
            "Error Nr -2147221503 : " + ErrorHandling::ErrorDescription(-2147221503L) +
            "\r\n\r\nModule : ctrlCell\r\nFunction : Value";
        QCOMPARE(boxes[0].text, expected);
        QVERIFY(boxes[0].icon == Platform::Icon::Critical);
        QVERIFY(boxes[0].buttons == Platform::Buttons::OK);

        // SetColors takes the new digit colours, then stops before the background.
        view.SetColors(65535, Green, Blue, Red);
        QCOMPARE(view.ActiveColor(), Green);
        QCOMPARE(view.LockedColor(), Blue);
        QCOMPARE(view.BackColor(), White);
        QCOMPARE(view.MaskColor(), 0L);
        view.ManageMasks();
        // The earlier list is a copy, so it is read again. One box from SetValue, one from
        // SetColors and one from ManageMasks make three.
        boxes = Boxes();
        QCOMPARE(boxes.size(), std::size_t(3));
        QCOMPARE(boxes[1].text, ErrorHandling::BuildErrorMessage("ctrlCell.SetColors",
                                                                 ErrorHandling::errMissingObject));
        QCOMPARE(boxes[2].text, ErrorHandling::BuildErrorMessage("ctrlCell.ManageMasks",
                                                                 ErrorHandling::errMissingObject));
    }

    void accessibleName_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("noMask");
        // Digits inhibited in square 13 on top of those its neighbours strike. Square 11 is in the
        // same row and square 22 in the same column, which removes 2 and 4. Inhibiting 6 to 9 then
        // leaves 1, 3 and 5, and inhibiting 1 and 3 as well leaves only 5, where the word
        // "candidat" must lose its plural.
        QTest::addColumn<QList<int>>("inhibited");
        QTest::addColumn<QString>("name");
        // Square 13 is row 2, column 4; square 11 holds 2 and square 22 holds 4.
        QTest::newRow("candidates") << 0 << false << false << QList<int>{6, 7, 8, 9}
                                    << QString("Ligne 2, colonne 4\u00A0: vide, candidats 1 3 5");
        QTest::newRow("one candidate") << 0 << false << false << QList<int>{1, 3, 6, 7, 8, 9}
                                       << QString("Ligne 2, colonne 4\u00A0: vide, candidat 5");
        QTest::newRow("no candidate") << 0 << false << false << QList<int>{1, 3, 5, 6, 7, 8, 9}
                                      << QString("Ligne 2, colonne 4\u00A0: vide");
        // Nothing is inhibited, so seven candidates remain, but the name must not read out what
        // the square does not show.
        QTest::newRow("hidden candidates")
            << 0 << false << true << QList<int>{} << QString("Ligne 2, colonne 4\u00A0: vide");
        QTest::newRow("value") << 7 << false << false << QList<int>{}
                               << QString("Ligne 2, colonne 4\u00A0: 7");
        QTest::newRow("given") << 7 << true << false << QList<int>{}
                               << QString("Ligne 2, colonne 4\u00A0: 7, verrouillée");
    }

    void accessibleName() {
        QFETCH(int, value);
        QFETCH(bool, locked);
        QFETCH(bool, noMask);
        QFETCH(QList<int>, inhibited);
        QFETCH(QString, name);
        clsGrid grid;
        grid.Cells(11)->SetValue(2);
        grid.Cells(22)->SetValue(4);
        grid.ManageAvails();
        for (int d : inhibited)
            grid.Cells(13)->SetInhib(d, true);
        ctrlCell view;
        // An unbound view has no row or column to announce and carries a general name.
        QCOMPARE(view.accessibleName(), QString("Case"));
        view.SetCell(grid.Cells(13));
        // Set before SetValue, because the flag alone does not redraw, whereas writing a value
        // does.
        view.SetNoMask(noMask);
        view.SetValue(value);
        view.SetLocked(locked);
        QCOMPARE(view.accessibleName(), name);
    }

    void doSelectRaisesOneClick() {
        ctrlCell view;
        QSignalSpy clicks(&view, &ctrlCell::Click);
        // The click is raised from code, without any mouse event, and must reach listeners just
        // once.
        view.DoSelect();
        QCOMPARE(clicks.count(), 1);
    }

    void aMousePressRaisesClickAndTakesTheFocus() {
        QWidget window;
        auto* other = new ctrlCell(&window);
        auto* view = new ctrlCell(&window);
        other->setGeometry(0, 0, 60, 60);
        view->setGeometry(60, 0, 60, 60);
        window.resize(120, 60);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus is put on the other view first, so that finding it on this one afterwards
        // proves that the press moved it.
        other->setFocus();
        QSignalSpy clicks(view, &ctrlCell::Click);
        // Sends a press and a release at the middle of the view, in the view's own coordinates. A
        // count of 1 means the release adds no second Click.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(view->hasFocus());
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("events");  // KeyDown code, shift, then KeyPress codes
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << QList<int>{53, 0, 53};
        // Only the key code tells the keypad apart: 101 instead of 53. The character that follows
        // is 53 in both cases.
        QTest::newRow("keypad digit")
            << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << QList<int>{101, 0, 53};
        QTest::newRow("zero") << int(Qt::Key_0) << 0 << "0" << QList<int>{48, 0, 48};
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << QList<int>{65, 0, 97};
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << "" << QList<int>{39, 0};
        QTest::newRow("shift left")
            << int(Qt::Key_Left) << int(Qt::ShiftModifier) << "" << QList<int>{37, 1};
        QTest::newRow("ctrl up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << ""
                                 << QList<int>{38, 2};
        QTest::newRow("alt down") << int(Qt::Key_Down) << int(Qt::AltModifier) << ""
                                  << QList<int>{40, 4};
        // The event carries the text 0x7f, yet only the KeyDown pair is expected, because Delete
        // is not a character.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "\x7f" << QList<int>{46, 0};
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << QList<int>{8, 0, 8};
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << QList<int>{13, 0, 13};
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << QList<int>{27, 0, 27};
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << QList<int>{9, 0, 9};
        QTest::newRow("Shift+Tab")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << QList<int>{9, 1};
        // With Alt held, the text "5" raises no KeyPress. Shift state 4 is all that distinguishes
        // the KeyDown from that of a plain 5.
        QTest::newRow("Alt+5") << int(Qt::Key_5) << int(Qt::AltModifier) << "5"
                               << QList<int>{53, 4};
        // A key without a code still raises KeyDown, with 0, and its character follows: 201 is
        // U+00C9.
        QTest::newRow("Shift+e acute") << int(Qt::Key_Eacute) << int(Qt::ShiftModifier)
                                       << QString::fromUtf8("É") << QList<int>{0, 1, 201};
    }

    // Every key reaches the window as KeyDown, then its characters as KeyPress; the key goes
    // no further (no focus move, no parent), and the square itself never changes.
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QList<int>, events);

        // Qt passes a key event that a widget ignores on to its parent. This parent counts such
        // events, so a count of 0 proves that the view kept the key.
        class Parent : public QWidget {
        public:
            int keys = 0;

        protected:
            void keyPressEvent(QKeyEvent*) override { ++keys; }
        } window;
        auto* view = new ctrlCell(&window);
        // Gives Tab and Shift+Tab somewhere to go. Without a second view, the focus would stay in
        // place even if the view let those keys through.
        auto* next = new ctrlCell(&window);
        view->setGeometry(0, 0, 60, 60);
        next->setGeometry(60, 0, 60, 60);
        window.resize(120, 60);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view->setFocus();
        QVERIFY(view->hasFocus());

        // Declared after the window, so it is destroyed before it: at the end of each row the
        // views outlive the cell they are bound to.
        clsGrid grid;
        clsCell* cell = grid.Cells(1);
        cell->SetValue(3);
        // Cleared after the value is written, so that a flag found set at the end can only come
        // from the key.
        cell->SetModified(false);
        view->SetCell(cell);

        QList<int> seen;
        // Both signals append to the same list, which therefore checks their order as well as
        // their values: code and shift state first, then the characters.
        connect(view, &ctrlCell::KeyDown, [&](int code, int shift) { seen << code << shift; });
        connect(view, &ctrlCell::KeyPress, [&](int ascii) { seen << ascii; });
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        // Delivered directly and handled before the call returns, so there is no need to wait. The
        // release sent afterwards must add nothing to the list.
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(view, &release);

        QCOMPARE(seen, events);
        QVERIFY(press.isAccepted());
        QCOMPARE(window.keys, 0);
        QVERIFY(view->hasFocus());
        QCOMPARE(cell->Value(), std::uint8_t(3));
        QVERIFY(!cell->Modified());
        QVERIFY(Scripted().boxes.empty());
    }

    void keysFromTheKeyboardSimulator() {
        ctrlCell view;
        QList<int> seen;
        connect(&view, &ctrlCell::KeyDown, [&](int code, int shift) { seen << code << shift; });
        connect(&view, &ctrlCell::KeyPress, [&](int ascii) { seen << ascii; });
        // The simulator derives the text from the key, so 7 gives KeyDown 55 with state 0 and then
        // KeyPress 55. The arrow has no text and gives KeyDown alone.
        QTest::keyClick(&view, Qt::Key_7);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        // The simulator presses Shift itself first: a key too, with its own code.
        QCOMPARE(seen, (QList<int>{55, 0, 55, 16, 1, 39, 1}));
    }

    void aViewClosedByItsKeyDownRaisesNothingMore() {
        auto* view = new ctrlCell;
        int presses = 0;
        // The view is destroyed while it is still handling the key. The 5 would normally raise a
        // KeyPress next, so the view has to notice that it is gone before it goes on.
        connect(view, &ctrlCell::KeyDown, view, [&](int, int) { delete view; });
        connect(view, &ctrlCell::KeyPress, [&](int) { ++presses; });
        QTest::keyClick(view, Qt::Key_5);
        QCOMPARE(presses, 0);
    }

    // What a person sees: background, the large digit in its colour, the small digits in
    // their boxes only, at the sizes a grid window gives its squares.
    void drawing_data() {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        // These sizes all divide by 3, so the nine regions of the drawing test cover the square
        // exactly. The oblong rows below do not: 50 / 3 is 16, which leaves two pixels over.
        for (int s : {30, 45, 60, 90, 120})
            QTest::newRow(qPrintable(QString::number(s))) << s << s;
        // A grid window stretched one way gives oblong squares.
        QTest::newRow("90 x 50") << 90 << 50;
        QTest::newRow("50 x 90") << 50 << 90;
    }

    void drawing() {
        QFETCH(int, W);
        QFETCH(int, H);
        // Written before the view is created, because that is when it reads its colours.
        // Background, active, locked and mask colours all differ, so each pixel can be traced to
        // its role.
        IniParamProcs::WriteSetting("Options", "Color_0", std::to_string(White));
        IniParamProcs::WriteSetting("Options", "Color_4", std::to_string(Green));
        IniParamProcs::WriteSetting("Options", "Color_3", std::to_string(Red));
        IniParamProcs::WriteSetting("Options", "Color_6", std::to_string(Blue));
        clsGrid grid;
        QWidget window;
        auto* view = new ctrlCell(&window);
        view->setGeometry(0, 0, W, H);
        window.resize(W, H);
        window.show();
        view->SetCell(grid.Cells(1));
        view->SetValue(0);
        view->ManageMasks();

        // All nine small digits: each one's ink stays inside its share of the square.
        QImage img = Shot(*view);
        QCOMPARE(img.size(), QSize(W, H));
        QCOMPARE(img.pixel(0, 0), Rgb(White).rgb());
        const QRect all = InkBounds(img, Rgb(White));
        QVERIFY(all.isValid());
        // The bounds are widened by one pixel on each side before the test, so at least one pixel
        // of background must remain between the ink and every edge.
        QVERIFY2(QRect(0, 0, W, H).contains(all.adjusted(-1, -1, 1, 1)),
                 "small digits touch the edge");
        for (int d = 1; d <= 9; ++d) {
            const QRectF box = view->MaskBox(d);
            QVERIFY(box.width() > 0 && box.height() > 0);
            QVERIFY(QRectF(0, 0, W, H).contains(box));
        }
        // Equal margins: the 3 x 3 block is centred.
        QVERIFY(qAbs(all.left() - (W - 1 - all.right())) <= 2);
        QVERIFY(qAbs(all.top() - (H - 1 - all.bottom())) <= 2);

        // Only 2, 6 and 7 left: each drawn in its own box in the mask colour, nothing elsewhere.
        for (int d : {1, 3, 4, 5, 8, 9})
            grid.Cells(1)->SetInhib(d, true);
        // Needed because an inhibition set in the cell is not drawn until the masks are
        // recomputed.
        view->ManageMasks();
        img = Shot(*view);
        for (int d = 1; d <= 9; ++d) {
            // Share of the square for digit d, three to a row. For 6 at 90 x 50, column 5 % 3 = 2
            // and row 5 / 3 = 1 give the region at (60, 16), 30 wide and 16 high.
            const QRect region((d - 1) % 3 * (W / 3), (d - 1) / 3 * (H / 3), W / 3, H / 3);
            QRect ink = InkBounds(img.copy(region), Rgb(White));
            if (d != 2 && d != 6 && d != 7) {
                QVERIFY2(!ink.isValid(), qPrintable(QString("ink where %1 was").arg(d)));
                continue;
            }
            QVERIFY(ink.isValid());
            // The ink was measured in a cut-out that starts at (0, 0), so it is moved back to view
            // coordinates before it is compared with MaskBox.
            ink.translate(region.topLeft());
            // Rounded outwards to whole pixels and widened by 2, to allow for smoothed edges that
            // spill slightly over the computed box.
            const QRect box = view->MaskBox(d).toAlignedRect().adjusted(-2, -2, 2, 2);
            QVERIFY2(box.contains(ink), qPrintable(QString("digit %1 outside its box").arg(d)));
            // The tolerance is wide because smoothing blends thin strokes with the background, and
            // at small sizes few pixels may come near the pure colour.
            QVERIFY(CountNear(img, Rgb(Blue), box, 90) > 0);
        }

        view->SetNoMask(true);
        view->ManageMasks();
        QVERIFY(!InkBounds(Shot(*view), Rgb(White)).isValid());
        view->SetNoMask(false);

        // The large digit: centred, whole, in the active colour, then the locked colour.
        view->SetValue(8);
        img = Shot(*view);
        // Kept for the locked check below as well: locking changes only the colour, so the digit
        // must still be found in the same place.
        const QRect digit = InkBounds(img, Rgb(White));
        QVERIFY(digit.isValid());
        QVERIFY2(QRect(1, 1, W - 2, H - 2).contains(digit), "large digit clipped");
        QVERIFY(qAbs((digit.left() + digit.right()) / 2.0 - (W - 1) / 2.0) <= 1.5);
        // The vertical tolerance grows with the height, 3.6 pixels at 60 and 7.2 at 120, while the
        // horizontal one stays at 1.5.
        QVERIFY(qAbs((digit.top() + digit.bottom()) / 2.0 - (H - 1) / 2.0) <= H * 0.06);
        QVERIFY(digit.height() > H / 2);
        // The colour that must be there is matched closely, within 20, and the one that must be
        // absent loosely, within 60, so that even a tint of the wrong colour fails.
        QVERIFY(CountNear(img, Rgb(Green), digit, 20) > 0);
        QCOMPARE(CountNear(img, Rgb(Red), digit, 60), 0);
        view->SetLocked(true);
        img = Shot(*view);
        QVERIFY(CountNear(img, Rgb(Red), digit, 20) > 0);
        QCOMPARE(CountNear(img, Rgb(Green), digit, 60), 0);

        // The selection background fills the whole view.
        view->SetBackColor(65535);
        img = Shot(*view);
        QCOMPARE(img.pixel(0, 0), Rgb(65535).rgb());
        QCOMPARE(img.pixel(W - 1, H - 1), Rgb(65535).rgb());
    }

    // A minimised window gives its views no size at all; fonts must never get a size of 0.
    void tinyAndEmptyViewsPaintWithoutTrouble() {
        // Qt only prints a warning when a font is given a size of 0. The pattern matches any text,
        // so every warning makes the test fail.
        QTest::failOnWarning(QRegularExpression(".*"));
        clsGrid grid;
        for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(12, 12), QSize(200, 20), QSize(20, 200)}) {
            QWidget window;
            auto* view = new ctrlCell(&window);
            view->SetCell(grid.Cells(1));
            view->ManageMasks();
            // The window is kept at 1 x 1 or more so that it can be shown, while the view inside
            // gets the exact size, 0 x 0 included.
            window.resize(std::max(s.width(), 1), std::max(s.height(), 1));
            view->setGeometry(QRect(QPoint(0, 0), s));
            window.show();
            const QImage img = view->grab().toImage();
            // A view without area gives a null image; the others must really be painted. This
            // first grab draws the small digits, and the one after SetValue the large digit.
            QCOMPARE(img.isNull(), s.isEmpty());
            view->SetValue(9);
            view->grab();
        }
        QVERIFY(Scripted().boxes.empty());
    }
};

CORVANE_QTEST_MAIN(ctrlCellTest)
#include "ctrlCellTest.moc"
