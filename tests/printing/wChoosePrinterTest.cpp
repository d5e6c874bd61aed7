// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "printing/PrintFunctions.h"
#include "printing/wChoosePrinter.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

namespace {

// Drives the printer-choice dialog through its own controls and checks what it proposes on
// opening, what it writes when confirmed and what it leaves alone when cancelled. Settings and
// scripted printers have to be in place before a dialog is constructed, because the list and the
// selection are already filled when the constructor returns. init() therefore gives each test a
// new TempEnv and the ThreeQueues printers, and a test changes them before creating its dialog.
// The outcome is then read from two sides: the controls, and the stored text of the "Impression"
// section.
const Platform::Printers ThreeQueues{{"Alpha", "Bravo", "Charlie"}, "Bravo"};

// The stored value, or "<absent>".
QString Stored(const char* key) {
    // The fallback text keeps a missing key apart from a key stored with empty text;
    // cancelWritesNoKey expects the first, okWithoutSelectionStoresAnEmptyPrinter the second.
    return QString::fromStdString(IniParamProcs::ReadSetting("Impression", key, "<absent>"));
}

void Store(const char* key, const char* value) {
    IniParamProcs::WriteSetting("Impression", key, value);
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

}  // namespace

class wChoosePrinterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;
    // Replaces the queues set by init(), so it has to run before the dialog is constructed. The
    // default name is not checked against the list; an empty one stands for a system without a
    // default printer.
    void UsePrinters(const QStringList& names, const QString& defaultName) {
        Scripted().printers.names.clear();
        for (const QString& name : names)
            Scripted().printers.names.push_back(name.toStdString());
        Scripted().printers.defaultName = defaultName.toStdString();
    }

private slots:
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        Scripted().printers = ThreeQueues;
    }

    void firstOpeningProposesTheDefaultPrinter() {
        wChoosePrinter dialog;
        QCOMPARE(dialog.windowTitle(), QString("Choix de l'imprimante"));
        // The PDF entry comes after the installed queues, so three printers give four items.
        QCOMPARE(Items(dialog.cboDeviceName),
                 (QStringList{"Alpha", "Bravo", "Charlie", "Fichier PDF"}));
        QVERIFY(!dialog.cboDeviceName->isEditable());
        QCOMPARE(dialog.cboDeviceName->currentText(), QString("Bravo"));
        QVERIFY(!dialog.chkBlack->isChecked());
        QVERIFY(dialog.optOrientation[0]->isChecked());
        QVERIFY(!dialog.optOrientation[1]->isChecked());
        // The default button is what lets Return confirm the dialog, as the "Enter" row of
        // howTheDialogCloses expects.
        QVERIFY(dialog.cmdCommands[1]->isDefault());
        QVERIFY(!dialog.Ok());
        QVERIFY(Scripted().boxes.empty());
    }

    void selectionFollowsTheStoredPrinter_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("stored");  // "" = no key
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");  // "" = no selection

        const QStringList three{"Alpha", "Bravo", "Charlie"};
        const QStringList threeAndPdf{"Alpha", "Bravo", "Charlie", "Fichier PDF"};
        QTest::newRow("stored printer") << three << "Bravo"
                                        << "Charlie" << threeAndPdf << "Charlie";
        QTest::newRow("stored PDF entry") << three << "Bravo"
                                          << "Fichier PDF" << threeAndPdf << "Fichier PDF";
        // A stored name that matches no item leaves the list without a selection. The default,
        // here Bravo, is proposed only when no printer is stored.
        QTest::newRow("stored printer gone") << three << "Bravo"
                                             << "Delta" << threeAndPdf << "";
        QTest::newRow("letter case counts") << three << "Bravo"
                                            << "charlie" << threeAndPdf << "";
        QTest::newRow("no print queue") << QStringList{} << ""
                                        << "" << QStringList{"Fichier PDF"} << "Fichier PDF";
        // Without a default name the PDF entry is proposed, even though queues exist.
        QTest::newRow("queues but no default") << three << ""
                                               << "" << threeAndPdf << "Fichier PDF";
        // The queue keeps its name and the added PDF entry gets the suffix, so the two stay
        // distinct. The selected text is the queue's, which is also the default printer.
        QTest::newRow("a queue named like the PDF entry")
            << QStringList{"Fichier PDF"} << "Fichier PDF"
            << "" << QStringList{"Fichier PDF", "Fichier PDF (2)"} << "Fichier PDF";
    }
    void selectionFollowsTheStoredPrinter() {
        QFETCH(QStringList, installed);
        QFETCH(QString, defaultName);
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        QFETCH(QString, selected);
        UsePrinters(installed, defaultName);
        // An empty column writes nothing, so the dialog meets a missing key and not an empty
        // value.
        if (!stored.isEmpty()) Store("Printer", stored.toUtf8().constData());

        wChoosePrinter dialog;
        QCOMPARE(Items(dialog.cboDeviceName), items);
        QCOMPARE(dialog.cboDeviceName->currentText(), selected);
        // The text alone could not tell an empty item from no selection; index -1 can.
        QCOMPARE(dialog.cboDeviceName->currentIndex() == -1, selected.isEmpty());
    }

    void okStoresTheChoicesForTheNextOpening() {
        {
            // The inner scope destroys this dialog before the next one opens, so the second can
            // know the choices only from the settings.
            wChoosePrinter dialog;
            // A dialog that was never shown also counts as hidden, so it must be shown for the
            // isHidden() check below to prove anything.
            dialog.show();
            dialog.cboDeviceName->setCurrentIndex(2);
            dialog.chkBlack->setChecked(true);
            dialog.optOrientation[1]->setChecked(true);
            dialog.cmdCommands[1]->click();
            QVERIFY(dialog.Ok());
            QVERIFY(dialog.isHidden());
            // The printing reads the controls after the dialog hid itself.
            QCOMPARE(dialog.cboDeviceName->currentText(), QString("Charlie"));
        }
        QCOMPARE(Stored("Printer"), QString("Charlie"));
        QCOMPARE(Stored("Orientation"), QString("1"));
        QCOMPARE(Stored("Noir&Blanc"), QString("1"));
        {
            wChoosePrinter dialog;
            QCOMPARE(dialog.cboDeviceName->currentText(), QString("Charlie"));
            QVERIFY(dialog.chkBlack->isChecked());
            QVERIFY(dialog.optOrientation[1]->isChecked());
            QVERIFY(!dialog.optOrientation[0]->isChecked());
            // Turning both choices back shows that "0" is written over the earlier "1", not merely
            // left out.
            dialog.chkBlack->setChecked(false);
            dialog.optOrientation[0]->setChecked(true);
            // Calls the handler directly: index 1 confirms, index 0 cancels.
            dialog.cmdCommands_Click(1);
        }
        QCOMPARE(Stored("Orientation"), QString("0"));
        QCOMPARE(Stored("Noir&Blanc"), QString("0"));
    }

    void okWithoutSelectionStoresAnEmptyPrinter() {
        // Delta is not among the three queues, so nothing is selected and Ok replaces the stored
        // name with empty text.
        Store("Printer", "Delta");
        wChoosePrinter dialog;
        dialog.cmdCommands_Click(1);
        QVERIFY(dialog.Ok());
        QCOMPARE(Stored("Printer"), QString(""));
    }

    void howTheDialogCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Ok button") << "ok" << true;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Annuler button") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("frame") << "close" << false;
    }
    void howTheDialogCloses() {
        QFETCH(QString, how);
        QFETCH(bool, confirmed);
        // The stored values differ from all three choices made below, so each key shows the
        // outcome: Charlie, 1, 1 when confirmed, Alpha, 0, 0 otherwise.
        Store("Printer", "Alpha");
        Store("Orientation", "0");
        Store("Noir&Blanc", "0");

        wChoosePrinter dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.cboDeviceName->setCurrentIndex(2);
        dialog.chkBlack->setChecked(true);
        dialog.optOrientation[1]->setChecked(true);
        if (how == "ok") dialog.cmdCommands[1]->click();
        if (how == "cancel") dialog.cmdCommands[0]->click();
        // The key goes to the check box, not to the dialog, so it must travel up from the control
        // with the focus before the dialog confirms or cancels.
        if (how == "enter") QTest::keyClick(dialog.chkBlack, Qt::Key_Return);
        if (how == "escape") QTest::keyClick(dialog.chkBlack, Qt::Key_Escape);
        if (how == "close") dialog.close();

        QCOMPARE(dialog.Ok(), confirmed);
        QVERIFY(dialog.isHidden());
        QCOMPARE(Stored("Printer"), QString(confirmed ? "Charlie" : "Alpha"));
        QCOMPARE(Stored("Orientation"), QString(confirmed ? "1" : "0"));
        QCOMPARE(Stored("Noir&Blanc"), QString(confirmed ? "1" : "0"));
    }

    // Starts without stored keys, so it would catch a cancel that writes back the old or default
    // values, which howTheDialogCloses could not notice.
    void cancelWritesNoKey() {
        wChoosePrinter dialog;
        dialog.cmdCommands_Click(0);
        QVERIFY(!dialog.Ok());
        QCOMPARE(Stored("Printer"), QString("<absent>"));
        QCOMPARE(Stored("Orientation"), QString("<absent>"));
        QCOMPARE(Stored("Noir&Blanc"), QString("<absent>"));
    }

    void unreadableStoredChoiceStopsTheLoad_data() {
        QTest::addColumn<QString>("black");
        QTest::addColumn<QString>("orientation");
        // One value per row is unreadable and the other is a valid "1", so each conversion is
        // tested by itself.
        QTest::newRow("Noir&Blanc") << "oui"
                                    << "1";
        QTest::newRow("Orientation") << "1"
                                     << "peut-être";
    }
    void unreadableStoredChoiceStopsTheLoad() {
        QFETCH(QString, black);
        QFETCH(QString, orientation);
        Store("Printer", "Charlie");
        Store("Noir&Blanc", black.toUtf8().constData());
        Store("Orientation", orientation.toUtf8().constData());

        wChoosePrinter dialog;
        // The failure is reported in a single box while the dialog is being constructed; no
        // exception reaches the caller.
        QCOMPARE(Scripted().boxes.size(), std::size_t(1));
        const ScriptedPlatform::Box& box = Scripted().boxes.front();
        QCOMPARE(box.text, ErrorHandling::BuildErrorMessage("wChoosePrinter.Form_Load",
                                                            ErrorHandling::errTypeMismatch));
        QCOMPARE(box.icon, Platform::Icon::Critical);
        // The list was filled before the failure; the choices keep their creation values.
        QCOMPARE(dialog.cboDeviceName->count(), 4);
        QCOMPARE(dialog.cboDeviceName->currentText(), QString("Charlie"));
        // In the "Orientation" row the stored "1" for black was readable, yet the box stays
        // unchecked: neither choice is applied unless both can be read.
        QVERIFY(!dialog.chkBlack->isChecked());
        QVERIFY(dialog.optOrientation[0]->isChecked());
    }
};

CORVANE_QTEST_MAIN(wChoosePrinterTest)
#include "wChoosePrinterTest.moc"
