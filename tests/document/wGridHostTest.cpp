// SPDX-License-Identifier: GPL-3.0-or-later
// A grid window on its own, held by a stand-in host instead of the main window: what it asks of
// its frame and tells it, and that value entry goes through the host.
#include <QTest>
#include <string>
#include <vector>

#include "cellview/KeyMapping.h"
#include "cellview/ctrlCell.h"
#include "document/GridHost.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "support/QtTestSupport.h"

namespace {

// Records every call; value entry goes straight into the grid's document as the frame would.
class StandInHost final : public GridHost {
public:
    bool HelpDigitsHidden() const override { return helpHidden; }
    bool ManualHelpDigits() const override { return manual; }
    ctrlCell* Cell() const override { return cell; }
    // The pointer is kept as well as the call, because cmdValue_Click needs to know which square
    // is current.
    void SetCell(ctrlCell* c) override {
        cell = c;
        calls.push_back("SetCell");
    }
    void UpdateColors() override { calls.push_back("UpdateColors"); }
    // The index is the digit, with 0 to erase. It is recorded before the checks, so a request
    // shows up in values even when there is no grid or current cell to receive it.
    void cmdValue_Click(int index) override {
        values.push_back(index);
        if (grid && cell && cell->Cell())
            grid->Document().EnterValue(cell->Cell()->GridIndex(), index, PlayModes{});
    }
    void SetStatusPath(const QString& path) override { status = path; }
    void SetCaption(const QString& text) override { caption = text; }
    void PrintGrid(wGrid&) override { calls.push_back("PrintGrid"); }
    QWidget* DialogOwner() override { return nullptr; }

    bool helpHidden = false;
    bool manual = false;
    ctrlCell* cell = nullptr;
    // Not owned. It is set after the window is built, since the window's constructor already needs
    // the host.
    wGrid* grid = nullptr;
    std::vector<std::string> calls;
    std::vector<int> values;
    // Starts as a text the grid would not send, so an empty path set on deactivation can be told
    // from no call at all.
    QString status = "untouched";
    QString caption;
};

}  // namespace

class wGridHostTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;

private slots:
    // Qt Test runs this before each test function, so recorded boxes and files of one test do not
    // reach the next.
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
    }

    void keysGoToTheHostAndArrowsMoveItsCurrentCell() {
        StandInHost host;
        wGrid grid(&host);
        host.grid = &grid;
        grid.resize(450, 450);
        grid.show();
        QVERIFY(GridHost::Current() == nullptr);  // no frame in this test

        // The click makes square 5 current in the host; the key then travels from the view to
        // cmdValue_Click and from there into the document, which is why exactly one journal step
        // follows.
        QTest::mouseClick(grid.ctrlCells(5), Qt::LeftButton);
        QCOMPARE(host.cell, grid.ctrlCells(5));
        QTest::keyClick(grid.ctrlCells(5), Qt::Key_7);
        QCOMPARE(host.values, std::vector<int>{7});
        QCOMPARE(int(grid.Grid().Cells(5)->Value()), 7);
        QCOMPARE(grid.ctrlCells(5)->ValueText(), QString("7"));
        // The 7 is shown as no candidate of its row.
        QVERIFY(!grid.ctrlCells(6)->MaskVisible(7));
        QCOMPARE(grid.Document().Journal().Position(), 1);

        // One row down is nine squares on: 5 + 9 = 14.
        QTest::keyClick(grid.ctrlCells(5), Qt::Key_Down);
        QCOMPARE(host.cell, grid.ctrlCells(14));
        // Square 14 is already empty, yet Delete still sends a 0 to the host: the window forwards
        // the request and leaves the decision to whoever handles it.
        QTest::keyClick(grid.ctrlCells(14), Qt::Key_Delete);
        QCOMPARE(host.values, (std::vector<int>{7, 0}));
        QTest::keyClick(grid.ctrlCells(14), Qt::Key_0);  // "0" types nothing
        QCOMPARE(host.values, (std::vector<int>{7, 0}));
    }

    void activationTellsTheHostPathAndCaption() {
        StandInHost host;
        wGrid grid(&host);
        grid.SetPath("/tmp/Grille du jour.cv3");
        grid.Form_Activate();
        QCOMPARE(host.status, QString("/tmp/Grille du jour.cv3"));
        QCOMPARE(host.caption, QString("Corvane - Grille du jour"));
        // Deactivation has to clear all three things the activation may have set, or the frame
        // would go on describing a grid that is no longer in front.
        grid.Form_Deactivate();
        QCOMPARE(host.status, QString());
        QCOMPARE(host.caption, QString("Corvane"));
        QCOMPARE(host.cell, nullptr);
        grid.PrintGrid();
        QCOMPARE(host.calls.back(), std::string("PrintGrid"));
    }

    void theHostsModesDecideTheSmallDigits() {
        StandInHost host;
        host.manual = true;
        wGrid manual(&host);
        QVERIFY(manual.NoAutoMask());
        // Written through the view, past the host, so the candidates are only checked after
        // UpdateGrid.
        manual.ctrlCells(1)->SetValue(5);
        manual.UpdateGrid();
        QVERIFY(manual.ctrlCells(2)->MaskVisible(5));  // manual help digits rule nothing out

        // The mode changes after the window was built, which shows that UpdateGrid asks the host
        // again.
        host.helpHidden = true;
        manual.UpdateGrid();
        for (int d = 1; d <= 9; ++d)
            QVERIFY(!manual.ctrlCells(2)->MaskVisible(d));
    }

    // With no host there is nobody to carry out the entry, so the 5 is dropped: the square stays
    // empty and no message appears.
    void withoutAHostTheWindowStillWorks() {
        wGrid grid;
        QCOMPARE(grid.Host(), nullptr);
        grid.ctrlCells(10)->DoSelect();
        QTest::keyClick(grid.ctrlCells(10), Qt::Key_5);
        grid.Form_Activate();
        QCOMPARE(int(grid.Grid().Cells(10)->Value()), 0);
        QVERIFY(Scripted().boxes.empty());
    }
};

CORVANE_QTEST_MAIN(wGridHostTest)
#include "wGridHostTest.moc"
