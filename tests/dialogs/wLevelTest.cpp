// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "dialogs/wLevel.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

using IniParamProcs::ReadSetting;
using IniParamProcs::WriteSetting;

// Exercises the wLevel prompt, which asks for a new grid's level and stores the choice under the
// Options keys LevelValue and LevelAsk. Qt Test calls init before each test, which renews the
// environment and resets the scripted platform, so settings and recorded message boxes don't leak
// from one test to the next. The tests set the prompt's widgets directly and call
// cmdCommands_Click with 1 to accept or 0 to cancel, then look at Ok(), at the window and at the
// stored keys.
class wLevelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempEnv> env;

private slots:
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
    }

    void defaultsWithoutSettings() {
        wLevel prompt;
        QCOMPARE(prompt.windowTitle(), QString("Nouvelle grille"));
        // The index into optLevelValue is the level itself, so 5 is both the position checked here
        // and the number that would be stored.
        QVERIFY(prompt.optLevelValue[5]->isChecked());
        QVERIFY(!prompt.chkLevelAsk->isChecked());
        QVERIFY(!prompt.Ok());
        QVERIFY(prompt.cmdCommands[1]->isDefault());
    }

    // The window manager puts an icon and three buttons beside the title; common themes give each
    // some 28 pixels. A prompt narrower than that cut its title to "Nouve... grille".
    void wideEnoughForItsWholeTitle() {
        wLevel prompt;
        prompt.show();
        QApplication::processEvents();
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(prompt.windowTitle());
        // Four items of 28 pixels and 24 more ask for 136 pixels beyond the title, which is
        // measured in bold as the wider case.
        QVERIFY2(prompt.width() >= title + 4 * 28 + 24,
                 qPrintable(QString("%1 for a title of %2").arg(prompt.width()).arg(title)));
        if (const char* dir = std::getenv("CORVANE_SHOTS"))
            prompt.grab().save(QString("%1/level-prompt.png").arg(dir));
    }

    void okStoresLevelAndAskFlag() {
        wLevel prompt;
        prompt.optLevelValue[4]->setChecked(true);
        prompt.chkLevelAsk->setChecked(true);
        prompt.cmdCommands_Click(1);
        QVERIFY(prompt.Ok());
        QVERIFY(prompt.isHidden());
        QCOMPARE(ReadSetting("Options", "LevelValue", ""), std::string("4"));
        QCOMPARE(ReadSetting("Options", "LevelAsk", ""), std::string("1"));
        wLevel again;  // the next prompt shows what was stored
        QVERIFY(again.optLevelValue[4]->isChecked());
        QVERIFY(again.chkLevelAsk->isChecked());
    }

    void cancelStoresNothing() {
        wLevel prompt;
        prompt.chkLevelAsk->setChecked(true);
        // Both widgets are moved off their defaults, so a cancel that wrote either key would show.
        prompt.optLevelValue[7]->setChecked(true);
        prompt.cmdCommands_Click(0);
        QVERIFY(!prompt.Ok());
        QVERIFY(prompt.isHidden());
        QCOMPARE(ReadSetting("Options", "LevelAsk", "absent"), std::string("absent"));
        QCOMPARE(ReadSetting("Options", "LevelValue", "absent"), std::string("absent"));
    }

    void badStoredLevelKeepsMoyenAndIsReported() {
        // 9 is a number without an option and "facile" is no number; both must end on option 5
        // with one message.
        for (const char* stored : {"9", "facile"}) {
            WriteSetting("Options", "LevelValue", stored);
            // init doesn't run between the two rounds, so the first round's message has to be
            // dropped here for the count of one to hold.
            Scripted().boxes.clear();
            wLevel prompt;
            QVERIFY2(prompt.optLevelValue[5]->isChecked(), stored);
            QCOMPARE(Scripted().boxes.size(), size_t(1));
            QVERIFY(Scripted().boxes[0].text.find(
                        "Module : wLevel\r\nObject : Form\r\nEvent : Load") != std::string::npos);
        }
    }
};

CORVANE_QTEST_MAIN(wLevelTest)
#include "wLevelTest.moc"
