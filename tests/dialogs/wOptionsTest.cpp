// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "dialogs/wOptions.h"
#include "document/wGrid.h"
#include "services/ColorSlots.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

using IniParamProcs::ReadSetting;
using IniParamProcs::WriteSetting;

// Tests the preferences dialog wOptions from loading to storing. Its constructor reads the Options
// keys in a fixed order and reports a bad value in a message box; cmdCommands_Click(1) checks the
// print numbers and writes the keys, while cmdCommands_Click(0) or Escape leaves without writing.
// Colours are written apart, when chkColorChanged is ticked, and then also reach
// ColorSlots::Colors and the open grids. Tests read the result back through Option, whose "absent"
// tells a missing key from one stored empty.
std::string Option(const std::string& key) {
    return ReadSetting("Options", key, "absent");
}

// Red sits in the lowest byte, then green, then blue. So 16711680, which is 0xFF0000, gives
// QColor(0, 0, 255), a pure blue, and 255 gives red.
QColor ColorOf(long n) {
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>((n >> 16) & 0xFF));
}

// The level option that is selected, 0 when none is.
int SelectedLevel(const wOptions& d) {
    // The options are indexed by level, so the search runs over 4 to 7 and leaves the lower
    // positions of the array alone.
    for (int level = 4; level <= 7; ++level)
        if (d.optLevelValue[static_cast<std::size_t>(level)]->isChecked()) return level;
    return 0;
}

// The order is matched position by position with the expected values in
// firstStartStoresEveryDefault: a key added or moved here needs the same change there.
const char* const OtherKeys[] = {"GridSize",   "MarginTop",   "MarginLeft", "LinesWidth",
                                 "NoSplash",   "ConfigOnNew", "LevelAsk",   "ResolLoop",
                                 "LevelValue", "RatedLevels"};

}  // namespace

// QObject has to stay the first base, as moc requires with multiple inheritance. MainWindowFixture
// is a private base that supplies Start and the env used to find the settings file.
class wOptionsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    static std::string LoadFailure(long number) {
        // Builds the expected text with the same function as the application, so the tests fix the
        // place name and the error number but not the wording.
        return ErrorHandling::BuildErrorMessage("wOptions.Form_Load", number);
    }

private slots:
    void init() {
        Start(Window::None);
        // ColorSlots::Colors is global and one test below changes it through the dialog, so it is
        // put back before each test whatever the order they run in.
        ColorSlots::Colors = ColorSlots::Defaults;
    }

    void withoutSettingsTheDialogShowsTheDefaults() {
        wOptions d;
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(d.windowTitle(), QString("Préférences"));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(d.SwatchColor(i), ColorSlots::Defaults[static_cast<std::size_t>(i)]);
        QCOMPARE(d.txtGridSize->text(), QString("120"));
        QCOMPARE(d.txtMarginTop->text(), QString("15"));
        QCOMPARE(d.txtMarginLeft->text(), QString("45"));
        QVERIFY(d.chkConfigOnNew->isChecked());
        QVERIFY(!d.chkLinesWidth->isChecked());
        QVERIFY(!d.chkNoSplash->isChecked());
        QVERIFY(!d.chkLevelAsk->isChecked());
        QVERIFY(!d.chkRatedLevels->isChecked());
        QCOMPARE(d.chkRatedLevels->text(),
                 QString("Choisir les grilles selon les techniques nécessaires"));
        QVERIFY(!d.chkColorChanged->isChecked());
        QCOMPARE(SelectedLevel(d), 5);
        // The list shows a text, but its position is what gets stored: position 0 reads "10", and
        // position 8 reads "90" in storedValuesAreShown.
        QCOMPARE(d.cboResolLoop->currentText(), QString("10"));
        // Opening reads; it writes nothing.
        QVERIFY(!QFile::exists(QString::fromStdString(env->IniPath())));
    }

    void pagesFollowTheTabsWithTheirHelpContexts() {
        wOptions d;
        d.show();
        const QStringList tabs = {"Divers", "Couleurs", "Impression", "Niveau"};
        QCOMPARE(d.tbsOnglets->count(), 4);
        for (int t = 0; t < 4; ++t) {
            QCOMPARE(d.tbsOnglets->tabText(t), tabs[t]);
            d.tbsOnglets->setCurrentIndex(t);
            // Set CORVANE_SHOTS to a folder to look at each page.
            if (const char* dir = std::getenv("CORVANE_SHOTS")) {
                QApplication::processEvents();
                d.grab().save(QString("%1/preferences-%2.png").arg(dir).arg(t + 1));
            }
            // There are five pages for four tabs. Tab t shows page t + 1, so page 0 stays hidden
            // whichever tab is chosen.
            for (int page = 0; page < 5; ++page)
                QCOMPARE(d.frmPages[page]->isVisible(), page == t + 1);
            // The contexts run 210, 220, 230 and 240 from the first tab to the last. They are
            // checked three ways: by the method, by the Qt property, and by what F1 really asks
            // the platform for.
            QCOMPARE(d.HelpContext(), 210 + 10 * t);
            QCOMPARE(d.property("helpContext").toInt(), 210 + 10 * t);
            QTest::keyClick(&d, Qt::Key_F1);
            QCOMPARE(Scripted().helpContexts.back(), 210 + 10 * t);
        }
        // The unused colour slot and the change mark never show.
        d.tbsOnglets->setCurrentIndex(1);
        // The colour page must be the current one for this to mean anything, since on another tab
        // every swatch would be hidden; slot 4 being visible proves it is.
        QVERIFY(d.lblColors[4]->isVisible());
        QVERIFY(!d.lblColors[5]->isVisible());
        QVERIFY(!d.lblColorCaptions[5]->isVisible());
        QVERIFY(!d.chkColorChanged->isVisible());
    }

    void storedValuesAreShown() {
        // The values are picked to differ from the defaults and to include awkward ones: spaces
        // before a number, a zero, a decimal, and 2 for a check box.
        const std::map<std::string, std::string> stored = {
            {"Color_0", "8421504"}, {"Color_5", "0"},    {"Color_6", "16711680"},
            {"GridSize", "  9 cm"}, {"MarginTop", "0"},  {"MarginLeft", "12.5"},
            {"LinesWidth", "1"},    {"NoSplash", "2"},   {"ConfigOnNew", "0"},
            {"LevelAsk", "1"},      {"LevelValue", "7"}, {"ResolLoop", "8"},
            {"RatedLevels", "1"}};
        for (const auto& [key, value] : stored)
            WriteSetting("Options", key, value);
        wOptions d;
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(d.SwatchColor(0), 8421504L);
        // No Color_1 key was written, so this swatch shows its default among stored neighbours.
        QCOMPARE(d.SwatchColor(1), 65535L);
        QCOMPARE(d.SwatchColor(5), 0L);
        QCOMPARE(d.SwatchColor(6), 16711680L);
        QCOMPARE(d.lblColors[6]->palette().color(QPalette::Window), QColor(0, 0, 255));
        // The leading spaces are gone but the unit stays: the text is shown as it stands in the
        // store, not turned into a number.
        QCOMPARE(d.txtGridSize->text(), QString("9 cm"));
        QCOMPARE(d.txtMarginTop->text(), QString("0"));
        QCOMPARE(d.txtMarginLeft->text(), QString("12.5"));
        QVERIFY(d.chkLinesWidth->isChecked());
        // The stored value is 2, so a check box takes a number other than 1 as ticked too.
        QVERIFY(d.chkNoSplash->isChecked());
        QVERIFY(!d.chkConfigOnNew->isChecked());
        QVERIFY(d.chkLevelAsk->isChecked());
        QVERIFY(d.chkRatedLevels->isChecked());
        QCOMPARE(SelectedLevel(d), 7);
        QCOMPARE(d.cboResolLoop->currentText(), QString("90"));
    }

    // Valid positions are 0 to 8. The number is rounded first and then tested against that range,
    // so "8.6" becomes 9 and falls back to 0, while "2.5" goes to the even neighbour 2. A text
    // with no leading number counts as 0.
    void resolLoopChoosesItsPosition_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("position");
        QTest::newRow("above the list") << "12" << 0;
        QTest::newRow("below the list") << "-3" << 0;
        QTest::newRow("rounded up") << "5.6" << 6;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("last") << "8" << 8;
        QTest::newRow("rounds past the last") << "8.6" << 0;
        QTest::newRow("leading number") << "3 essais" << 3;
        QTest::newRow("no number") << "beaucoup" << 0;
    }
    void resolLoopChoosesItsPosition() {
        QFETCH(QString, stored);
        QFETCH(int, position);
        WriteSetting("Options", "ResolLoop", stored.toStdString());
        wOptions d;
        // A poor attempts value falls back in silence, unlike a bad colour, check box or level,
        // which stops the load with a message.
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(d.cboResolLoop->currentIndex(), position);
    }

    void aBadValueStopsTheLoadAtItsStep_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<long>("error");
        // How far the load got: 0 colours, 1 texts, 2 check boxes, 3 level.
        QTest::addColumn<int>("stepsDone");
        QTest::newRow("colour") << "Color_3"
                                << "rouge" << long{ErrorHandling::errTypeMismatch} << 0;
        QTest::newRow("check box") << "NoSplash"
                                   << "oui" << long{ErrorHandling::errTypeMismatch} << 2;
        QTest::newRow("level not a number") << "LevelValue"
                                            << "moyen" << long{ErrorHandling::errTypeMismatch} << 3;
        // 8 is a proper number with no option behind it, so it fails with the index error rather
        // than the type mismatch that "moyen" gives.
        QTest::newRow("level out of range") << "LevelValue"
                                            << "8" << long{ErrorHandling::errIndexOutOfRange} << 3;
    }
    void aBadValueStopsTheLoadAtItsStep() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(long, error);
        QFETCH(int, stepsDone);
        // Every key differs from the dialog's design values, so each step shows whether it ran.
        for (const auto& [k, v] : std::map<std::string, std::string>{{"Color_0", "1"},
                                                                     {"Color_3", "3"},
                                                                     {"Color_6", "6"},
                                                                     {"GridSize", "100"},
                                                                     {"LinesWidth", "1"},
                                                                     {"LevelValue", "4"},
                                                                     {"ResolLoop", "5"}})
            WriteSetting("Options", k, v);
        // Written after the good values, so it replaces the one for its key and the rest stay
        // valid. In the NoSplash row there was none to replace.
        WriteSetting("Options", key.toStdString(), value.toStdString());

        wOptions d;
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        QCOMPARE(Scripted().boxes[0].text, LoadFailure(error));
        QCOMPARE(Scripted().boxes[0].icon, Platform::Icon::Critical);
        // Colours before the bad one are read; the one that failed and those after keep theirs.
        QCOMPARE(d.SwatchColor(0), 1L);
        // When Color_3 is bad the loop ends there, so Color_6 keeps 0 instead of taking the stored
        // 6; in the other rows it has been read.
        QCOMPARE(d.SwatchColor(6), stepsDone >= 1 ? 6L : 0L);
        QCOMPARE(d.txtGridSize->text(), QString(stepsDone >= 1 ? "100" : "120"));
        // The check box row breaks on NoSplash and still expects LinesWidth to be ticked, which
        // holds because LinesWidth is read before it.
        QCOMPARE(d.chkLinesWidth->isChecked(), stepsDone >= 2);
        // Nothing after the level can fail, so "Moyen" always stays.
        QCOMPARE(SelectedLevel(d), 5);
        // The attempts list is filled in after the level, so each of these failures leaves it
        // without a selection.
        QCOMPARE(d.cboResolLoop->currentIndex(), -1);
        // The pages are in place all the same.
        QCOMPARE(d.tbsOnglets->count(), 4);
        QCOMPARE(d.HelpContext(), 210);

        // Ok keeps the stored attempts choice rather than an impossible -1.
        d.cmdCommands_Click(1);
        // With nothing selected the position is -1; writing that out would destroy the valid 5 the
        // user had stored.
        QCOMPARE(Option("ResolLoop"), std::string("5"));
        QVERIFY(d.isHidden());
    }

    // A decimal comma, as typed in French, is stored with the full stop; each field shows its
    // range and takes only digits and one separator from the keyboard.
    void printFieldsTakeADecimalCommaAndShowTheirRange() {
        wOptions d;
        d.show();
        d.txtGridSize->clear();
        // Real key events pass through the field's input check, which drops the x and keeps the
        // comma. The two margins below use setText, which goes round that check, so their spaces
        // are left for Ok to deal with.
        QTest::keyClicks(d.txtGridSize, "1x00,5");
        QCOMPARE(d.txtGridSize->text(), QString("100,5"));
        d.txtMarginTop->setText("30,5");
        d.txtMarginLeft->setText(" 12,25 ");
        d.cmdCommands_Click(1);
        QCOMPARE(Option("GridSize"), std::string("100.5"));
        QCOMPARE(Option("MarginTop"), std::string("30.5"));
        QCOMPARE(Option("MarginLeft"), std::string("12.25"));
        QStringList units;
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->text().startsWith("mm")) units << label->text();
        // Sorting makes the comparison independent of the order in which the labels were created.
        units.sort();
        QCOMPARE(units, QStringList({"mm (de 0 à 150)", "mm (de 0 à 150)", "mm (de 20 à 200)"}));
    }

    // A number outside the range printing accepts is refused at Ok: the dialog stays open on
    // that field and nothing is written.
    void okRefusesAPrintNumberOutOfItsRange() {
        wOptions d;
        d.show();
        d.tbsOnglets->setCurrentIndex(2);
        d.txtMarginTop->setText("160");
        // A valid change on another page: its key must stay absent too, which shows that the check
        // comes before the first write.
        d.chkNoSplash->setChecked(true);
        if (const char* dir = std::getenv("CORVANE_SHOTS")) {
            QApplication::processEvents();
            d.grab().save(QString("%1/preferences-impression.png").arg(dir));
        }
        // Moves off the print page, so the dialog has to return to it by itself to show the field
        // at fault.
        d.tbsOnglets->setCurrentIndex(0);
        d.cmdCommands_Click(1);
        QVERIFY(d.isVisible());
        QCOMPARE(d.tbsOnglets->currentIndex(), 2);
        QCOMPARE(Scripted().boxes.size(), std::size_t(1));
        QCOMPARE(Scripted().boxes[0].text,
                 std::string("«\u00A0Marge Haute\u00A0»\u00A0: 160 mm est hors des limites "
                             "permises (de 0 à 150 mm)."));
        QCOMPARE(Option("MarginTop"), std::string("absent"));
        QCOMPARE(Option("NoSplash"), std::string("absent"));
        // 150 is the upper limit itself and is accepted, so the range includes its ends. The same
        // dialog can be confirmed after its refusal.
        d.txtMarginTop->setText("150");
        d.cmdCommands_Click(1);
        QVERIFY(d.isHidden());
        QCOMPARE(Option("MarginTop"), std::string("150"));
    }

    void okWritesEveryKeyButTheColoursWhenNoneChanged() {
        wOptions d;
        d.txtGridSize->setText(" 100 mm");
        // A text without a number, or an empty one, isn't held against the range: Ok raises no
        // message and stores it as it is.
        d.txtMarginTop->setText("abc");
        d.txtMarginLeft->setText("");
        d.chkLinesWidth->setChecked(true);
        d.chkNoSplash->setChecked(true);
        d.chkConfigOnNew->setChecked(false);
        d.chkLevelAsk->setChecked(true);
        d.chkRatedLevels->setChecked(true);
        d.cboResolLoop->setCurrentIndex(3);
        d.optLevelValue[6]->setChecked(true);
        d.show();
        d.cmdCommands_Click(1);

        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.isHidden());
        QVERIFY(Scripted().boxes.empty());
        // Texts go as typed; the store trims what it returns.
        QCOMPARE(Option("GridSize"), std::string("100 mm"));
        QCOMPARE(Option("MarginTop"), std::string("abc"));
        // Empty and not "absent": the key was written with nothing after it.
        QCOMPARE(Option("MarginLeft"), std::string(""));
        QCOMPARE(Option("LinesWidth"), std::string("1"));
        QCOMPARE(Option("NoSplash"), std::string("1"));
        QCOMPARE(Option("ConfigOnNew"), std::string("0"));
        QCOMPARE(Option("LevelAsk"), std::string("1"));
        // This is the position chosen above, not the text shown at that position.
        QCOMPARE(Option("ResolLoop"), std::string("3"));
        QCOMPARE(Option("LevelValue"), std::string("6"));
        QCOMPARE(Option("RatedLevels"), std::string("1"));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Option(ColorSlots::Key(i)), std::string("absent"));
    }

    // A print text the user leaves alone is written back byte for byte, a Latin-1 byte that
    // the field can only show as a replacement character included; a changed one as typed.
    void okKeepsTheBytesOfAnUnchangedText() {
        // The byte E9 alone is not valid UTF-8, so the field shows a replacement character.
        // Storing the field's own text would turn that one byte into the three bytes of U+FFFD.
        WriteSetting("Options", "GridSize", "12\xE9");
        WriteSetting("Options", "MarginTop", "1\xE9");
        wOptions d;
        d.txtMarginTop->setText("20");
        d.cmdCommands_Click(1);
        QCOMPARE(IniParamProcs::ReadSetting("Options", "GridSize", ""), std::string("12\xE9"));
        QCOMPARE(Option("MarginTop"), std::string("20"));
    }

    void firstStartStoresEveryDefault() {
        // What the main window does on the very first start: never shown.
        wOptions d;
        // Ticking the change mark by hand makes Ok write the seven colours although none was
        // picked, which is the way to get a full set of keys on disk.
        d.chkColorChanged->setChecked(true);
        d.cmdCommands_Click(1);
        const char* const colours[] = {"16777215", "65535", "0", "255", "0", "255", "0"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Option(ColorSlots::Key(i)), std::string(colours[i]));
        // One value per entry of OtherKeys, in the same order: 120 for GridSize, 5 for LevelValue,
        // 0 for RatedLevels.
        const char* const others[] = {"120", "15", "45", "0", "0", "1", "0", "0", "5", "0"};
        for (std::size_t k = 0; k < std::size(OtherKeys); ++k)
            QCOMPARE(Option(OtherKeys[k]), std::string(others[k]));
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void cancelAndEscapeWriteNothing() {
        for (bool escape : {false, true}) {
            wOptions d;
            // With the mark ticked and a text changed, both kinds of key would be written if
            // either way out went through the storing code.
            d.chkColorChanged->setChecked(true);
            d.txtGridSize->setText("99");
            d.show();
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.cmdCommands_Click(0);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(d.isHidden());
            // Not even an empty settings file may appear. The second round also relies on the
            // first having left none.
            QVERIFY(!QFile::exists(QString::fromStdString(env->IniPath())));
        }
    }

    void pickingTheSameColourOrCancellingChangesNothing() {
        wOptions d;
        // Slot 1 already holds 65535, so the first answer repeats its colour and the second, -1,
        // is a cancel. Neither may tick the change mark.
        Scripted().colorAnswers.push_back({65535, nullptr});
        Scripted().colorAnswers.push_back({-1, nullptr});
        d.lblColors_Click(1);
        d.lblColors_Click(1);
        QCOMPARE(Scripted().colorRequests, std::vector<long>({65535, 65535}));
        QVERIFY(!d.chkColorChanged->isChecked());
        QCOMPARE(d.SwatchColor(1), 65535L);
        d.cmdCommands_Click(1);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Option(ColorSlots::Key(i)), std::string("absent"));
        QCOMPARE(ColorSlots::Colors, ColorSlots::Defaults);
    }

    void clickingASwatchPicksItsColour() {
        wOptions d;
        d.show();
        d.tbsOnglets->setCurrentIndex(1);
        // The swatch has a pointer of its own, drawn from a pixmap; the second check makes sure
        // that the image was really loaded.
        QCOMPARE(d.lblColors[3]->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(!d.lblColors[3]->cursor().pixmap().isNull());
        Scripted().colorAnswers.push_back({32768, nullptr});
        QTest::mouseClick(d.lblColors[3], Qt::LeftButton);
        // The colour dialog opens on the swatch's present colour, 255 for slot 3, and not on a
        // fixed one.
        QCOMPARE(Scripted().colorRequests, std::vector<long>({255}));
        QVERIFY(d.chkColorChanged->isChecked());
        QCOMPARE(d.SwatchColor(3), 32768L);
        // 32768 is 0x008000, so the middle byte gives green 128 and the other two give 0.
        QCOMPARE(d.lblColors[3]->palette().color(QPalette::Window), QColor(0, 128, 0));
        // A click on the caption is not a click on the swatch.
        QTest::mouseClick(d.lblColorCaptions[2], Qt::LeftButton);
        QCOMPARE(Scripted().colorRequests.size(), std::size_t{1});
    }

    // Every text the dialog shows keeps a sign off the start of a wrapped line: no plain space
    // before ; ! ? : nor inside « ».
    void shownTextsHaveFrenchSpacing() {
        wOptions d;
        QStringList texts;
        for (int t = 0; t < d.tbsOnglets->count(); ++t)
            texts << d.tbsOnglets->tabText(t);
        // findChildren also returns the widgets of hidden pages, so the tabs needn't be opened one
        // by one.
        for (QWidget* w : d.findChildren<QWidget*>()) {
            texts << w->accessibleName() << w->toolTip();
            if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
            if (auto* list = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < list->count(); ++i)
                    texts << list->itemText(i);
        }
        texts.removeAll(QString());
        // These two texts prove that the collection reached the labels and the buttons; without
        // them the loop below would pass on an empty list.
        QVERIFY(texts.contains(QString("Dimension de la grille (carrée)\u00A0:")));
        QVERIFY(texts.contains(QString("Chiffre de valeur des cases non verrouillées")));
        // Matches a plain space before one of the signs or a closing guillemet, or just after an
        // opening one. A no-break space, U+00A0, doesn't match.
        static const QRegularExpression plain(" [;!?:»]|« ");
        for (const QString& text : texts)
            QVERIFY2(!text.contains(plain), qPrintable(text));
    }

    void theLevelQuestionsCaptionTogglesItsBox() {
        wOptions d;
        d.show();
        d.tbsOnglets->setCurrentIndex(3);
        QCOMPARE(d.lblLevelAsk->text(),
                 QString("Ne pas demander le niveau à la création d'une grille, mais toujours "
                         "appliquer celui défini ci-dessous"));
        // The caption is a label apart from the box, so clicks have to be passed on, and the box
        // carries the caption's words as its accessible name.
        QCOMPARE(d.chkLevelAsk->accessibleName(), d.lblLevelAsk->text());
        QTest::mouseClick(d.lblLevelAsk, Qt::LeftButton);
        QVERIFY(d.chkLevelAsk->isChecked());
        QTest::mouseClick(d.lblLevelAsk, Qt::LeftButton);
        QVERIFY(!d.chkLevelAsk->isChecked());
    }

    void aChangedColourRewritesAllSevenAndRepaintsEveryGrid() {
        wMain main;
        main.resize(900, 700);
        main.show();
        main.mnuFileNew_Click();
        wGrid* first = main.ActiveGrid();
        main.mnuFileNew_Click();
        wGrid* second = main.ActiveGrid();
        QVERIFY(first && second && first != second);
        // Makes square 40 of the second grid the main window's current cell, which is painted with
        // colour 1 while the others take colour 0.
        second->ctrlCells(40)->DoSelect();
        QCOMPARE(main.Cell(), second->ctrlCells(40));
        // One locked digit in the first grid gives a square whose digit must follow the colour of
        // slot 3, not that of slot 4.
        first->ctrlCells(1)->SetValue(4);
        first->ctrlCells(1)->SetLocked(true);

        WriteSetting("Options", "Color_2", "128");  // not on the swatch yet: read on opening
        wOptions d(&main);
        // Five of the seven slots are picked. Slot 2 comes from the key written just above and
        // slot 5 keeps its default 255, yet Ok has to write both with the others.
        const std::pair<int, long> picks[] = {
            {0, 15790320}, {1, 8454143}, {3, 16711935}, {4, 8388608}, {6, 32896}};
        for (const auto& [slot, colour] : picks) {
            Scripted().colorAnswers.push_back({colour, nullptr});
            d.lblColors_Click(slot);
        }
        d.cmdCommands_Click(1);
        QVERIFY(Scripted().boxes.empty());

        const long expected[7] = {15790320, 8454143, 128, 16711935, 8388608, 255, 32896};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(Option(ColorSlots::Key(i)), std::to_string(expected[i]));
            QCOMPARE(ColorSlots::Colors[static_cast<std::size_t>(i)], expected[i]);
        }
        for (wGrid* grid : {first, second}) {
            for (int i = 1; i <= 81; ++i) {
                ctrlCell* view = grid->ctrlCells(i);
                const bool current = view == main.Cell();
                // A single square over both grids is current, so the first grid must show colour 0
                // throughout, although it was active once.
                QCOMPARE(view->BackColor(), current ? expected[1] : expected[0]);
                QCOMPARE(view->ActiveColor(), expected[4]);
                QCOMPARE(view->LockedColor(), expected[3]);
                QCOMPARE(view->MaskColor(), expected[6]);
            }
            QCOMPARE(grid->palette().color(QPalette::Window), ColorOf(expected[0]));
            // Ten bars in each direction, numbered 0 to 9, take the line colour of slot 2.
            for (int b = 0; b <= 9; ++b)
                for (QFrame* bar : {grid->picVBar(b), grid->picHBar(b)})
                    QCOMPARE(bar->palette().color(QPalette::Window), ColorOf(expected[2]));
        }
        // Square 1 is locked and square 2 is not, so their digits use slots 3 and 4.
        QCOMPARE(first->ctrlCells(1)->ValueColor(), expected[3]);
        QCOMPARE(first->ctrlCells(2)->ValueColor(), expected[4]);
        main.close();
    }
};

CORVANE_QTEST_MAIN(wOptionsTest)
#include "wOptionsTest.moc"
