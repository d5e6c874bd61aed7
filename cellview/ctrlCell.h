// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <memory>

class clsCell;
class QPainter;
class wGrid;

// The on-screen view of one square: a background, one large digit, or up to nine small
// candidate digits three by three. It never interprets clicks or keys; it raises them to its
// grid window. It paints itself (no child widgets per digit).
class ctrlCell : public QWidget {
    Q_OBJECT
public:
    // Reads the colour slots from the settings (Color_4, Color_3, Color_0, Color_6).
    explicit ctrlCell(QWidget* parent = nullptr);
    ~ctrlCell() override;

    wGrid* ParentGrid() const { return mParentGrid; }
    void SetParentGrid(wGrid* grid) { mParentGrid = grid; }

    clsCell* Cell() const { return mCell; }
    // Rebinds to another model cell (nullptr unbinds) and listens to its Change event; does not
    // redraw. Either side may go first: the old cell is never touched again, and the listener
    // left in it does nothing once the view is gone or shows another cell.
    void SetCell(clsCell* cell);

    // The bound cell's value; 0 without a cell.
    std::uint8_t Value() const;
    // Fails (reported as "ctrlCell.Value") with -2147221503 when no cell is bound.
    void SetValue(int value);
    long BackColor() const { return mBackColor; }
    void SetBackColor(long color);
    // The bound cell's lock; false without a cell.
    bool Locked() const;
    void SetLocked(bool locked);
    void SetNoMask(bool noMask) { mNoMask = noMask; }

    // Shows the bound cell as it stands: its large digit, the lock's colour and the small digits.
    // Writes nothing into the cell.
    void ShowCell();
    // Raises Click, exactly as a click of the player does.
    void DoSelect();
    void SetColors(long backColor, long activeColor, long lockedColor, long numColor);
    // Recomputes which small digits are shown and repaints.
    void ManageMasks();

    // On-screen aids, never printed. A tint drawn instead of the background (-1 for none), with
    // whether the square holds the selected square's digit; a marked wrong entry, drawn in the
    // error colour inside a frame.
    void SetTint(long color, bool sameDigit);
    long TintColor() const { return mTint; }
    bool SameDigit() const { return mSameDigit; }
    void SetMistake(bool mistake, long errorColor);
    bool Mistake() const { return mMistake; }
    // A digit that repeats one of its row, column or block: drawn in the error colour and
    // underlined.
    void SetConflict(bool conflict, long errorColor);
    bool Conflict() const { return mConflict; }

    // What the view shows, for its window and its tests.
    QString ValueText() const { return mValueText; }
    bool MaskVisible(int d) const;
    long ValueColor() const { return mValueColor; }
    long ActiveColor() const { return mActiveColor; }
    long LockedColor() const { return mLockedColor; }
    long MaskColor() const { return mMaskColor; }
    // Where the large digit and small digit d (1..9) are drawn at the view's current size.
    QRectF ValueBox() const { return mValueBox; }
    QRectF MaskBox(int d) const;

signals:
    void Click();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout;

    void mCell_Change(std::uint8_t value);
    void UpdateAccessibleName();
    void DrawMistakeFrame(QPainter& painter) const;
    void DrawConflictBar(QPainter& painter) const;
    // Fonts, boxes and prepared digits for the current size, shared by views of one size.
    void ApplyLayout();

    wGrid* mParentGrid = nullptr;
    clsCell* mCell = nullptr;
    bool mNoMask = false;
    long mBackColor = 16777215;
    long mActiveColor = 0;
    long mLockedColor = 255;
    long mValueColor = 0;
    long mMaskColor = 0;
    QString mValueText;
    bool mMaskShown[10] = {};
    // Layout results (pixels), recomputed on resize.
    double mValuePointSize = 0;
    double mSmallPointSize = 0;
    QRectF mValueBox;
    QRectF mSmallBoxes[10];
    std::shared_ptr<const Layout> mLayout;
    // The large digit is drawn in the locked colour (for the accessible name).
    bool mShownLocked = false;
    long mTint = -1;
    bool mSameDigit = false;
    bool mMistake = false;
    bool mConflict = false;
    long mErrorColor = 0;
};
