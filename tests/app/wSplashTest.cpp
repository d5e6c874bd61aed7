// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

#include "app/wSplash.h"
#include "resources/ImageList.h"
#include "support/QtTestSupport.h"

namespace {

// Opaque-enough pixels of an image: a blank or nearly blank render is a broken picture.
int VisiblePixels(const QImage& image) {
    // Counts pixels with alpha above 128, so the faint edge pixels left by antialiasing do not
    // help a nearly empty picture pass. An alpha of exactly 128 is not counted.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 128) ++count;
    return count;
}

// Draws the file straight through the SVG renderer, giving the tests a reference that owes nothing
// to the window or the icon code. With no bounds passed, render() stretches the drawing over the
// whole image, so `size` sets the scale.
QImage RenderSvg(const QString& path, QSize size) {
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Clearing it makes uncovered pixels transparent,
    // which the pixel counts and the byte comparison in toolbarImagesAreDistinct rely on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Allows a difference of 2 in each colour channel, to absorb rounding between two ways of drawing
// the same picture: 200 against 202 passes, 200 against 203 fails. Alpha is ignored.
bool Close(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
           qAbs(qBlue(a) - qBlue(b)) <= 2;
}

// Drives both toolbarImages and toolbarImagesAreDistinct, so a key missing here is checked by
// neither.
const char* const AllImageKeys[] = {
    "mnuFileQuit",        "mnuFileNew",           "mnuFileCreate",   "mnuFileOpen",
    "mnuFileClose",       "mnuFileSave",          "mnuFilePrint",    "mnuEditUndo",
    "mnuEditRedo",        "mnuGridConfig",        "mnuGridHelpNone", "mnuGridHelpDisplay",
    "mnuGridNoAutoMasks", "mnuGridNoAutoMasksOn", "mnuHelpSolve",    "mnuHelpAsk",
};

enum class Action { ClickWindow, ClickLabel, Escape, Return, LetterA };

}  // namespace

// Lets QTest keep an Action in a data column and QFETCH read it back. The macro has to stand
// outside any namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(Action)

class wSplashTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function and again before each data row, so no test
    // inherits windows from the one before.
    void init() {
        mOwner = std::make_unique<QWidget>();
        mOwner->show();
    }
    // Also runs after a failed test. Deleting the owner deletes its child windows too, including a
    // splash that a test left open.
    void cleanup() { mOwner.reset(); }

    void windowLayoutAndVersion() {
        auto* window = new wSplash(mOwner.get());
        // QCOMPARE and QVERIFY return from the function on failure, so the guard is what deletes
        // the window on each way out.
        const auto done = qScopeGuard([&] { delete window; });
        QCOMPARE(window->size(), QSize(508, 325));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->lblVersion->text(), QString("3.0"));  // this release
        QCOMPARE(window->lblVersion->geometry(), QRect(100, 239, 52, 15));
        // QFontInfo tells which font was really matched, not the one asked for, so the installed
        // fonts decide which of the two families appears.
        const QString family = QFontInfo(window->lblVersion->font()).family();
        QVERIFY2(family == "Liberation Serif" || family == "Times New Roman", qPrintable(family));
        QVERIFY(window->tmrClose->isActive());
    }

    // The picture fills the whole client area, unscaled and uncropped.
    void pictureFillsTheWindow() {
        QSvgRenderer renderer(SplashPicturePath());
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(508, 325));
        const QImage expected = RenderSvg(SplashPicturePath(), QSize(508, 325));

        auto* window = new wSplash(mOwner.get());
        const auto done = qScopeGuard([&] { delete window; });
        // The constructor has already started this timer. Stopping it keeps the window from
        // closing before it is grabbed.
        window->tmrClose->stop();
        const QImage shown = window->grab().toImage();
        QCOMPARE(shown.size(), QSize(508, 325));
        // The samples lie near two corners and across the picture, all outside the version label,
        // which covers x 100 to 151 and y 239 to 253 and would hide the picture there.
        for (const QPoint p : {QPoint(2, 2), QPoint(505, 322), QPoint(254, 40), QPoint(380, 160),
                               QPoint(60, 300), QPoint(480, 20)})
            QVERIFY2(Close(shown.pixel(p), expected.pixel(p)),
                     qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));
    }

    void splashClosesOnlyByItsTimer() {
        QElapsedTimer clock;
        // Started before the splash exists, so the measured time cannot come out shorter than the
        // splash's own life.
        clock.start();
        // The splash deletes itself when its time is up. QPointer turns null at that moment, which
        // is how the test sees the end.
        QPointer<wSplash> window = wSplash::ShowSplash(mOwner.get());
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), mOwner.get());
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());

        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClick(window, Qt::Key_Escape);
        // Runs the event loop for a while, so that a close or deletion queued by the click or by
        // Escape would show up in the next check.
        QTest::qWait(200);
        QVERIFY(window && window->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 6000);
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    }

    // Over the middle of the owner's screen, wherever the owner stands, and the about window too.
    void centredOnTheOwnersScreen() {
        // Puts the owner's own middle near (279, 239), so a window centred on the owner instead of
        // the screen would normally miss the expected point.
        mOwner->setGeometry(30, 40, 500, 400);
        QApplication::processEvents();
        const QPoint middle = mOwner->screen()->availableGeometry().center();
        QPointer<wSplash> splash = wSplash::ShowSplash(mOwner.get());
        const auto done = qScopeGuard([&] { delete splash.data(); });
        // One pixel of slack, since an even width such as 508 has no exact middle pixel.
        QVERIFY((splash->geometry().center() - middle).manhattanLength() <= 1);
        // ShowAbout does not return until its window closes, so the check is queued first and runs
        // inside that call's event loop. The splash is still open but not modal, so
        // activeModalWidget() finds the about window.
        QTimer::singleShot(0, mOwner.get(), [&] {
            auto* about = qobject_cast<wSplash*>(QApplication::activeModalWidget());
            QVERIFY(about);
            QVERIFY((about->geometry().center() - middle).manhattanLength() <= 1);
            about->close();
        });
        wSplash::ShowAbout(mOwner.get());
    }

    void input_data() {
        QTest::addColumn<bool>("about");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("closes");
        QTest::newRow("about, click on the window") << true << Action::ClickWindow << true;
        QTest::newRow("about, click on the label") << true << Action::ClickLabel << false;
        QTest::newRow("about, Escape") << true << Action::Escape << true;
        QTest::newRow("about, Return") << true << Action::Return << false;
        QTest::newRow("about, letter") << true << Action::LetterA << false;
        QTest::newRow("splash, click on the window") << false << Action::ClickWindow << false;
        QTest::newRow("splash, click on the label") << false << Action::ClickLabel << false;
        QTest::newRow("splash, Escape") << false << Action::Escape << false;
    }

    void input() {
        QFETCH(bool, about);
        QFETCH(Action, action);
        QFETCH(bool, closes);
        QPointer<wSplash> window = new wSplash(mOwner.get());
        const auto done = qScopeGuard([&] { delete window.data(); });
        // The running timer is the only difference between the two kinds of window here: with it
        // stopped, a click or Escape closes the window; with it running, both are ignored.
        if (about) window->tmrClose->stop();
        window->show();
        window->activateWindow();
        switch (action) {
            case Action::ClickWindow:
                // Window coordinates, well clear of the label. The label case below uses the
                // label's own coordinates, where (10, 7) falls inside its 52 x 15 area.
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(400, 300));
                break;
            case Action::ClickLabel:
                QTest::mouseClick(window->lblVersion, Qt::LeftButton, {}, QPoint(10, 7));
                break;
            case Action::Escape:
                QTest::keyClick(window, Qt::Key_Escape);
                break;
            case Action::Return:
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Action::LetterA:
                QTest::keyClick(window, Qt::Key_A);
                break;
        }
        if (closes) {
            QVERIFY(!window->isVisible());
            // Hiding is immediate but deletion waits for the event loop, so this check has to
            // poll.
            QTRY_VERIFY(window.isNull());  // deleted once closed
        } else {
            // Long enough for a queued close to take effect, yet far below the splash's own
            // display time of about two seconds.
            QTest::qWait(20);
            QVERIFY(window && window->isVisible());
        }
    }

    // The about window blocks its caller until dismissed, and only then returns.
    void aboutIsModalUntilEscape() {
        // Results are noted inside the callback and checked after ShowAbout returns, because a
        // failing QVERIFY in a lambda leaves only the lambda.
        bool seen = false, modal = false, owned = false, timerStopped = false;
        bool stayedOnLetter = false, watchdog = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<wSplash*>(QApplication::activeModalWidget());
            if (!window) return;
            seen = true;
            modal = window->isModal();
            owned = window->parentWidget() == mOwner.get();
            timerStopped = !window->tmrClose->isActive();
            // The letter has to come before Escape, while there is still a window to stay open.
            QTest::keyClick(window, Qt::Key_Z);
            stayedOnLetter = window->isVisible();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QTimer::singleShot(5000, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                watchdog = true;
                w->close();
            }
        });
        wSplash::ShowAbout(mOwner.get());
        QVERIFY(!watchdog);
        QVERIFY(seen);
        QVERIFY(modal);
        QVERIFY(owned);
        QVERIFY(timerStopped);
        QVERIFY(stayedOnLetter);
        QVERIFY(mOwner->findChildren<wSplash*>().isEmpty());
    }

    void toolbarImages_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : AllImageKeys)
            QTest::newRow(key) << QString(key);
    }

    void toolbarImages() {
        QFETCH(QString, key);
        const QIcon icon = ToolbarImage(key);
        QVERIFY(!icon.isNull());
        const QPixmap pixmap = icon.pixmap(32, 32);
        QCOMPARE(pixmap.size(), QSize(32, 32));
        // More than a quarter of the area must be visible: at least 257 of 1024 pixels.
        QVERIFY(VisiblePixels(pixmap.toImage()) > 32 * 32 / 4);

        // The bundled drawing stands in wherever the theme has nothing.
        QSvgRenderer renderer(ToolbarImagePath(key));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 32, 32));
        QVERIFY(VisiblePixels(RenderSvg(ToolbarImagePath(key), QSize(32, 32))) > 32 * 32 / 4);
    }

    // Each key has a drawing of its own; above all, an alternate differs from its button's image.
    void toolbarImagesAreDistinct() {
        QSet<QByteArray> seen;
        for (const char* key : AllImageKeys) {
            const QImage image = RenderSvg(ToolbarImagePath(key), QSize(32, 32));
            // This constructor copies the pixels, so the set stays valid after `image` is gone.
            // Equal size and format make the bytes comparable: 32 x 32 pixels of 4 bytes, 4096 in
            // all.
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                                   image.sizeInBytes());
            QVERIFY2(!seen.contains(bytes), key);
            seen.insert(bytes);
        }
    }

    void unknownKeysHaveNoImage() {
        // An empty key, an unknown one, and a real key in the wrong case, which shows that the
        // lookup is case-sensitive.
        for (const QString& key : {QString(), QString("mnuNothing"), QString("mnufilenew")}) {
            QVERIFY(ToolbarImage(key).isNull());
            QVERIFY(ToolbarImagePath(key).isEmpty());
        }
    }

    // Even with a desktop theme that has "document-new", every key keeps its own drawing: the
    // toolbar never mixes the theme's style with the program's.
    void themeIconsAreNeverTaken() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir root(dir.path());
        QVERIFY(root.mkpath("corvanetest/32x32/actions"));
        QFile index(root.filePath("corvanetest/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(
            "[Icon Theme]\nName=corvanetest\nDirectories=32x32/actions\n\n"
            "[32x32/actions]\nSize=32\nType=Fixed\n");
        // Flushes the index to disk before Qt reads the theme.
        index.close();
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        QVERIFY(red.save(root.filePath("corvanetest/32x32/actions/document-new.png")));

        const QStringList oldPaths = QIcon::themeSearchPaths();
        const QString oldTheme = QIcon::themeName();
        // Theme settings belong to the whole process and would leak into later tests. Declared
        // after `dir`, the guard runs before the temporary folder is removed.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(oldPaths);
            QIcon::setThemeName(oldTheme);
        });
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName("corvanetest");

        // Proves that the test theme is really in force; otherwise the checks below would pass
        // without showing anything.
        QVERIFY(QIcon::hasThemeIcon("document-new"));
        for (const char* key : {"mnuFileNew", "mnuFileSave", "mnuFileCreate"}) {
            const QIcon own = ToolbarImage(key);
            // An icon taken from a theme carries its theme name, so an empty name points to the
            // program's own drawing. The exact pixel comparison below confirms it.
            QVERIFY2(own.name().isEmpty(), key);
            QVERIFY2(VisiblePixels(own.pixmap(32, 32).toImage()) > 32 * 32 / 4, key);
            QVERIFY2(
                own.pixmap(32, 32).toImage() == RenderSvg(ToolbarImagePath(key), QSize(32, 32)),
                key);
        }
    }

    void applicationIconScales() {
        const QIcon icon = ApplicationIcon();
        QVERIFY(!icon.isNull());
        // At each size more than half of the square must be visible, for example over 128 of 256
        // pixels at 16 x 16.
        for (const int size : {16, 48, 256}) {
            const QPixmap pixmap = icon.pixmap(size, size);
            QCOMPARE(pixmap.size(), QSize(size, size));
            QVERIFY(VisiblePixels(pixmap.toImage()) > size * size / 2);
        }
    }

private:
    // Parent of the windows under test, replaced by init() for each run.
    std::unique_ptr<QWidget> mOwner;
};

CORVANE_QTEST_MAIN(wSplashTest)
#include "wSplashTest.moc"
