// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/ctrlCell.h"

#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStaticText>
#include <algorithm>
#include <string_view>

#include "cellview/BgrColor.h"
#include "cellview/CellLayout.h"
#include "cellview/KeyMapping.h"
#include "model/clsCell.h"
#include "services/ColorSlots.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"

using ErrorHandling::Guard;

// The key numbers restated in the pure mapping must be Qt's own.
static_assert(KeyMapping::QtKey::Escape == Qt::Key_Escape);
// These checks cost nothing at run time. A key number that differs from Qt's stops the build here,
// instead of letting keyPressEvent translate a key into the wrong code.
static_assert(KeyMapping::QtKey::Tab == Qt::Key_Tab);
static_assert(KeyMapping::QtKey::Backtab == Qt::Key_Backtab);
static_assert(KeyMapping::QtKey::Backspace == Qt::Key_Backspace);
static_assert(KeyMapping::QtKey::Return == Qt::Key_Return);
static_assert(KeyMapping::QtKey::Enter == Qt::Key_Enter);
static_assert(KeyMapping::QtKey::Insert == Qt::Key_Insert);
static_assert(KeyMapping::QtKey::Delete == Qt::Key_Delete);
static_assert(KeyMapping::QtKey::Pause == Qt::Key_Pause);
static_assert(KeyMapping::QtKey::Print == Qt::Key_Print);
static_assert(KeyMapping::QtKey::SysReq == Qt::Key_SysReq);
static_assert(KeyMapping::QtKey::Clear == Qt::Key_Clear);
static_assert(KeyMapping::QtKey::Home == Qt::Key_Home);
static_assert(KeyMapping::QtKey::End == Qt::Key_End);
static_assert(KeyMapping::QtKey::Left == Qt::Key_Left);
static_assert(KeyMapping::QtKey::Up == Qt::Key_Up);
static_assert(KeyMapping::QtKey::Right == Qt::Key_Right);
static_assert(KeyMapping::QtKey::Down == Qt::Key_Down);
static_assert(KeyMapping::QtKey::PageUp == Qt::Key_PageUp);
static_assert(KeyMapping::QtKey::PageDown == Qt::Key_PageDown);
static_assert(KeyMapping::QtKey::Shift == Qt::Key_Shift);
static_assert(KeyMapping::QtKey::Control == Qt::Key_Control);
static_assert(KeyMapping::QtKey::Meta == Qt::Key_Meta);
static_assert(KeyMapping::QtKey::Alt == Qt::Key_Alt);
static_assert(KeyMapping::QtKey::CapsLock == Qt::Key_CapsLock);
static_assert(KeyMapping::QtKey::NumLock == Qt::Key_NumLock);
static_assert(KeyMapping::QtKey::ScrollLock == Qt::Key_ScrollLock);
// For the runs F1 to F24, 0 to 9 and A to Z only the two ends are compared. Qt numbers the keys
// inside each run consecutively, so matching ends fix the keys between them too.
static_assert(KeyMapping::QtKey::F1 == Qt::Key_F1);
static_assert(KeyMapping::QtKey::F24 == Qt::Key_F24);
static_assert(KeyMapping::QtKey::SuperL == Qt::Key_Super_L);
static_assert(KeyMapping::QtKey::SuperR == Qt::Key_Super_R);
static_assert(KeyMapping::QtKey::Menu == Qt::Key_Menu);
static_assert(KeyMapping::QtKey::Help == Qt::Key_Help);
static_assert(KeyMapping::QtKey::AltGr == Qt::Key_AltGr);
static_assert(KeyMapping::QtKey::Space == Qt::Key_Space);
static_assert(KeyMapping::QtKey::Apostrophe == Qt::Key_Apostrophe);
static_assert(KeyMapping::QtKey::Asterisk == Qt::Key_Asterisk);
static_assert(KeyMapping::QtKey::Plus == Qt::Key_Plus);
static_assert(KeyMapping::QtKey::Comma == Qt::Key_Comma);
static_assert(KeyMapping::QtKey::Minus == Qt::Key_Minus);
static_assert(KeyMapping::QtKey::Period == Qt::Key_Period);
static_assert(KeyMapping::QtKey::Slash == Qt::Key_Slash);
static_assert(KeyMapping::QtKey::Digit0 == Qt::Key_0);
static_assert(KeyMapping::QtKey::Digit9 == Qt::Key_9);
static_assert(KeyMapping::QtKey::Semicolon == Qt::Key_Semicolon);
static_assert(KeyMapping::QtKey::Equal == Qt::Key_Equal);
static_assert(KeyMapping::QtKey::A == Qt::Key_A);
static_assert(KeyMapping::QtKey::Z == Qt::Key_Z);
static_assert(KeyMapping::QtKey::BracketLeft == Qt::Key_BracketLeft);
static_assert(KeyMapping::QtKey::Backslash == Qt::Key_Backslash);
static_assert(KeyMapping::QtKey::BracketRight == Qt::Key_BracketRight);
static_assert(KeyMapping::QtKey::QuoteLeft == Qt::Key_QuoteLeft);

namespace {

const char* const FontFace = "Arial";  // resolves to Liberation Sans where Arial is absent

}  // namespace

// Everything that depends only on the view's size and resolution. The 81 views of a window share
// one size, so they share one of these and the fonts are measured once per size.
struct ctrlCell::Layout {
    // The size and resolution this layout was measured for, which ApplyLayout compares with the
    // view's current ones. For an empty view the rest stays zero, and a valuePoints of 0 tells
    // paintEvent to stop after the background.
    int width = 0, height = 0, dpi = 0;
    double valuePoints = 0, smallPoints = 0;
    QFont valueFont, smallFont;
    QRectF valueBox;
    // Indexed by the digit itself, 1 to 9, as are the arrays below, so slot 0 stays empty.
    QRectF boxes[10];
    // Prepared digits 1..9 and where their text starts, so painting does no text layout.
    QStaticText valueDigits[10], smallDigits[10];
    // Top-left corners, because drawStaticText places text by its top-left corner and not by its
    // baseline.
    QPointF valueOrigin[10], smallOrigin[10];
};

namespace {

// The resolution belongs to the key because the same point size covers a different number of
// pixels at another one. Two views of equal size on screens of different resolution therefore need
// separate layouts.
struct LayoutKey {
    int width, height, dpi;
    bool operator==(const LayoutKey&) const = default;
};

// QHash finds this overload through the type of the key. It must mix in the same three fields that
// operator== compares, since equal keys have to give equal hashes.
size_t qHash(const LayoutKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.width, k.height, k.dpi);
}

}  // namespace

ctrlCell::ctrlCell(QWidget* parent) : QWidget(parent) {
    // The view takes the focus by Tab and by click, and without the focus it would receive no key
    // events to pass on.
    setFocusPolicy(Qt::StrongFocus);
    // The background fills the whole view: nothing underneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Guard("ctrlCell.UserControl_Initialize", [&] {
        mActiveColor = ColorSlots::Read(4);
        mLockedColor = ColorSlots::Read(3);
        mBackColor = ColorSlots::Read(0);
        // A new view starts in the colour of an unlocked digit, so this has to follow the read of
        // mActiveColor. ShowCell, SetLocked and SetColors choose again later.
        mValueColor = mActiveColor;
        mMaskColor = ColorSlots::Read(6);
    });
    UpdateAccessibleName();
}

// The old cell is never touched, here or on rebinding: its grid may already be gone (a window
// frees its grid before its child views, and a new puzzle replaces the grid before the views are
// rebound). The listener left in a cell that lives on is inert, see SetCell.
ctrlCell::~ctrlCell() = default;

// Only the binding changes here. mValueText, the lock colour and the small digits still describe
// the earlier cell until ShowCell copies the new cell's state into the view.
void ctrlCell::SetCell(clsCell* cell) {
    Guard("ctrlCell.Cell", [&] {
        mCell = cell;
        if (cell) {
            // Acts only while this view exists and still shows this cell.
            cell->SetChangeHandler([view = QPointer<ctrlCell>(this), cell](std::uint8_t value) {
                // The QPointer turns null when the view is destroyed, so it is tested before mCell
                // is read. The captured cell pointer is merely compared, not followed.
                if (view && view->mCell == cell) view->mCell_Change(value);
            });
        }
        UpdateAccessibleName();
    });
}

std::uint8_t ctrlCell::Value() const {
    return mCell ? mCell->Value() : 0;
}

void ctrlCell::SetValue(int value) {
    Guard("ctrlCell.Value", [&] {
        if (!mCell)
            ErrorHandling::Raise(ErrorHandling::errCellNotBound,
                                 "L'objet associé à la cellule n'a pas été créé.");
        mCell->SetValue(value);
        // Shown from what the cell stored: a digit out of range is stored as 0, never drawn.
        const std::uint8_t stored = mCell->Value();
        // An empty text is how the view represents an empty square: paintEvent, ManageMasks and
        // UpdateAccessibleName all test the text and do not ask the cell for its value again.
        mValueText = stored == 0 ? QString() : QString::number(stored);
        update();
        // Must come after mValueText is set, because ManageMasks decides from that text whether
        // small digits may show at all. It also renews the accessible name.
        ManageMasks();
    });
}

// While a tint is set, the new colour is stored but paintEvent keeps filling with the tint. The
// colour shows once SetTint receives -1.
void ctrlCell::SetBackColor(long color) {
    Guard("ctrlCell.BackColor", [&] {
        if (color == mBackColor) return;
        mBackColor = color;
        update();
    });
}

bool ctrlCell::Locked() const {
    return mCell && mCell->Locked();
}

// Without a cell only the look changes: the digit takes the locked colour and mShownLocked is set,
// while Locked() still answers false because it asks the cell.
void ctrlCell::SetLocked(bool locked) {
    Guard("ctrlCell.Locked", [&] {
        if (mCell) mCell->SetLocked(locked);
        mValueColor = locked ? mLockedColor : mActiveColor;
        mShownLocked = locked;
        update();
        UpdateAccessibleName();
    });
}

// Copies value and lock from the cell in one direction. The text and mShownLocked are set before
// ManageMasks, which needs the first to choose the small digits and ends by building the
// accessible name from both.
void ctrlCell::ShowCell() {
    Guard("ctrlCell.ShowCell", [&] {
        if (!mCell) ErrorHandling::Raise(ErrorHandling::errMissingObject);
        const std::uint8_t value = mCell->Value();
        mValueText = value == 0 ? QString() : QString::number(value);
        mShownLocked = mCell->Locked();
        mValueColor = mShownLocked ? mLockedColor : mActiveColor;
        update();
        ManageMasks();
    });
}

void ctrlCell::DoSelect() {
    Guard("ctrlCell.DoSelect", [&] { emit Click(); });
}

void ctrlCell::SetColors(long backColor, long activeColor, long lockedColor, long numColor) {
    Guard("ctrlCell.SetColors", [&] {
        mActiveColor = activeColor;
        mLockedColor = lockedColor;
        // The two digit colours are already stored when this check fails, while the background and
        // small-digit colours are not. Choosing mValueColor needs the cell's lock, hence the check
        // in the middle.
        if (!mCell) ErrorHandling::Raise(ErrorHandling::errMissingObject);
        mShownLocked = mCell->Locked();
        mValueColor = mShownLocked ? mLockedColor : mActiveColor;
        mBackColor = backColor;
        mMaskColor = numColor;
        update();
        UpdateAccessibleName();
    });
}

void ctrlCell::ManageMasks() {
    Guard("ctrlCell.ManageMasks", [&] {
        // The large digit decides first: a text such as "5" gives 5 and hides all small digits,
        // and an empty text counts as 0 and lets them show.
        const bool noValue = Conversions::LeadingNumber(mValueText.toStdString()) == 0;
        if (!mCell) ErrorHandling::Raise(ErrorHandling::errMissingObject);
        bool changed = false;
        for (int d = 1; d <= 9; ++d) {
            // A digit must be available and not inhibited. With 2 and 7 available and 7 inhibited,
            // only mMaskShown[2] becomes true. SetNoMask merely stores its flag, so its effect
            // appears at the next run of this loop.
            const bool shown = noValue && !mNoMask && !mCell->Inhib(d) && mCell->Avail(d);
            if (mMaskShown[d] != shown) {
                mMaskShown[d] = shown;
                changed = true;
            }
        }
        // The window runs this on all 81 views after every entry: repaint only those that change.
        if (changed) update();
        // Runs even when no small digit changed, because callers such as ShowCell may have changed
        // the large digit or the lock just before.
        UpdateAccessibleName();
    });
}

// The range test keeps d inside the ten-element array; a number outside 1 to 9 counts as not
// visible.
bool ctrlCell::MaskVisible(int d) const {
    return d >= 1 && d <= 9 && mMaskShown[d];
}

// The rectangle is also empty for a valid digit until ApplyLayout has run for a view with a real
// size.
QRectF ctrlCell::MaskBox(int d) const {
    return d >= 1 && d <= 9 ? mSmallBoxes[d] : QRectF();
}

// Reached through the handler that SetCell installs. The large digit comes from the value handed
// over, while ManageMasks reads the candidates from the cell itself. The lock colour stays as it
// was.
void ctrlCell::mCell_Change(std::uint8_t value) {
    Guard("ctrlCell.mCell_Change", [&] {
        mValueText = value == 0 ? QString() : QString::number(value);
        update();
        ManageMasks();
    });
}

// Describes what the view shows, taking just row and column from the cell. With row 3, column 5,
// no digit and candidates 2 and 7 the name ends in "vide, candidats 2 7". The remarks on mistake,
// conflict and same digit are added for a filled square alone.
void ctrlCell::UpdateAccessibleName() {
    QString name;
    if (!mCell) {
        name = QStringLiteral("Case");
    } else {
        name = QStringLiteral("Ligne %1, colonne %2\u00A0: ").arg(mCell->Row()).arg(mCell->Col());
        if (!mValueText.isEmpty()) {
            name += mValueText;
            if (mShownLocked) name += QStringLiteral(", verrouillée");
            if (mMistake) name += QStringLiteral(", erreur");
            if (mConflict) name += QStringLiteral(", en conflit");
            if (mSameDigit) name += QStringLiteral(", même chiffre");
        } else {
            name += QStringLiteral("vide");
            QString digits;
            int count = 0;
            for (int d = 1; d <= 9; ++d) {
                if (!mMaskShown[d]) continue;
                // Each digit brings its own leading blank, so the list can follow the word
                // "candidat" or "candidats" directly.
                digits += QLatin1Char(' ') + QString::number(d);
                ++count;
            }
            if (count == 1) name += QStringLiteral(", candidat") + digits;
            if (count > 1) name += QStringLiteral(", candidats") + digits;
        }
    }
    // Setting the name notifies assistive tools. As this method runs after each mask pass, the
    // comparison keeps unchanged squares from being announced again.
    if (name != accessibleName()) setAccessibleName(name);
}

// Tries three ways in order of cost: keep the current layout if size and resolution still match,
// take one from the shared cache, or measure the fonts and store the result. This makes it cheap
// enough for paintEvent to call on each paint.
void ctrlCell::ApplyLayout() {
    const LayoutKey key{width(), height(), logicalDpiY()};
    if (mLayout && mLayout->width == key.width && mLayout->height == key.height &&
        mLayout->dpi == key.dpi)
        return;

    // One cache serves all views and has no lock, which relies on widgets living in the GUI
    // thread. The layouts are const once stored, since several views hold the same one.
    static QHash<LayoutKey, std::shared_ptr<const Layout>> cache;
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        mLayout = found.value();
    } else {
        auto layout = std::make_shared<Layout>();
        layout->width = key.width;
        layout->height = key.height;
        layout->dpi = key.dpi;
        // Pixels per point at this resolution. Boxes are computed in pixels and fonts are sized in
        // points, so this factor links the two.
        const double unitsPerPoint = key.dpi / CellLayout::PointsPerInch;
        const double w = key.width, h = key.height;
        // A view without area skips all measuring, so no font gets a size of zero. The nearly
        // empty layout is still cached, and paintEvent recognises it.
        if (w > 0 && h > 0 && unitsPerPoint > 0) {
            layout->valuePoints = CellLayout::ValuePointSize(h, unitsPerPoint);
            layout->valueFont = QFont(FontFace);
            layout->valueFont.setBold(true);
            layout->valueFont.setPointSizeF(layout->valuePoints);
            // The metrics are taken for this widget, so heights and widths come out in pixels at
            // its own resolution and can be used directly with the boxes.
            const QFontMetricsF valueMetrics(layout->valueFont, this);
            const auto vb = CellLayout::ValueBox(w, h, valueMetrics.height());
            layout->valueBox = QRectF(vb.left, vb.top, vb.width, vb.height);

            QFont ordinary(FontFace);
            const double ordinaryPoints = CellLayout::OrdinaryPixelSize(w, h) / unitsPerPoint;
            ordinary.setPointSizeF(ordinaryPoints);
            const QFontMetricsF ordinaryMetrics(ordinary, this);
            layout->smallPoints = CellLayout::SmallPointSize(layout->valuePoints, ordinaryPoints);
            layout->smallFont = ordinary;
            layout->smallFont.setPointSizeF(layout->smallPoints);
            const QFontMetricsF smallMetrics(layout->smallFont, this);

            // The boxes come from the ordinary font's "0" and line height, not from the small font
            // that is finally drawn. That is why each small digit is centred on its box with its
            // own metrics further down.
            const auto grid =
                CellLayout::MaskBoxes(w, h, ordinaryMetrics.horizontalAdvance(QLatin1Char('0')),
                                      ordinaryMetrics.height());
            for (int d = 1; d <= 9; ++d) {
                const auto& b = grid.boxes[static_cast<std::size_t>(d)];
                layout->boxes[d] = QRectF(b.left, b.top, b.width, b.height);
                const QString digit = QString::number(d);

                QStaticText& big = layout->valueDigits[d];
                big.setText(digit);
                big.setTextFormat(Qt::PlainText);
                // Prepared for an untransformed painter and this very font. paintEvent has to set
                // the same font before drawing, otherwise Qt would lay the text out again.
                big.prepare(QTransform(), layout->valueFont);
                // Centres the digit across the value box and starts it at the top. In a box 40
                // wide beginning at 0, a digit 12 wide starts at x = 14.
                layout->valueOrigin[d] = QPointF(
                    vb.left + (vb.width - valueMetrics.horizontalAdvance(digit)) / 2, vb.top);

                // Centred on its box: the small font may be larger than the box it was measured
                // for only when the view is too small for three boxes.
                QStaticText& small = layout->smallDigits[d];
                small.setText(digit);
                small.setTextFormat(Qt::PlainText);
                small.prepare(QTransform(), layout->smallFont);
                const QPointF centre = layout->boxes[d].center();
                // Half the digit's width and height are taken off the centre. Around (10, 10), a
                // digit 6 wide and 12 high starts at (7, 4).
                layout->smallOrigin[d] =
                    QPointF(centre.x() - smallMetrics.horizontalAdvance(digit) / 2,
                            centre.y() - smallMetrics.height() / 2);
            }
        }
        // Keeps the cache small when a window is dragged through many sizes. Emptying it takes
        // nothing from the views, as each holds its own shared pointer to its layout; later misses
        // simply measure again.
        if (cache.size() >= 64) cache.clear();
        // The cache takes its copy of the pointer before the move below leaves the local one
        // empty.
        cache.insert(key, layout);
        mLayout = std::move(layout);
    }
    // Copied for both ways of getting a layout. ValueBox, MaskBox and DrawConflictBar read these
    // members and not mLayout.
    mValuePointSize = mLayout->valuePoints;
    mSmallPointSize = mLayout->smallPoints;
    mValueBox = mLayout->valueBox;
    for (int d = 1; d <= 9; ++d)
        mSmallBoxes[d] = mLayout->boxes[d];
}

void ctrlCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guard("ctrlCell.UserControl_Resize", [&] { ApplyLayout(); });
}

void ctrlCell::paintEvent(QPaintEvent*) {
    Guard("ctrlCell.UserControl_Paint", [&] {
        // A view painted before any resize event (a grab of a hidden view) still needs a layout.
        ApplyLayout();
        QPainter painter(this);
        // Comes before any return, since WA_OpaquePaintEvent promises Qt that the whole view gets
        // painted. The test is >= 0 because 0 is a colour too and -1 alone means no tint.
        painter.fillRect(rect(), BgrColor::ToQColor(mTint >= 0 ? mTint : mBackColor));
        const Layout& layout = *mLayout;
        if (layout.width <= 0 || layout.height <= 0 || layout.valuePoints <= 0) return;

        if (!mValueText.isEmpty()) {
            painter.setFont(layout.valueFont);
            painter.setPen(BgrColor::ToQColor(mMistake || mConflict ? mErrorColor : mValueColor));
            // A single digit 1 to 9 uses its prepared text; any other text gives -1 or 0 and falls
            // back to ordinary drawing inside the value box.
            const int d = mValueText.size() == 1 ? mValueText[0].digitValue() : -1;
            if (d >= 1 && d <= 9)
                painter.drawStaticText(layout.valueOrigin[d], layout.valueDigits[d]);
            else
                painter.drawText(layout.valueBox, Qt::AlignHCenter | Qt::AlignTop, mValueText);
            if (mMistake) DrawMistakeFrame(painter);
            if (mConflict) DrawConflictBar(painter);
        }
        bool anyMask = false;
        for (int d = 1; d <= 9; ++d)
            anyMask = anyMask || mMaskShown[d];
        if (!anyMask) return;
        painter.setFont(layout.smallFont);
        painter.setPen(BgrColor::ToQColor(mMaskColor));
        for (int d = 1; d <= 9; ++d)
            if (mMaskShown[d]) painter.drawStaticText(layout.smallOrigin[d], layout.smallDigits[d]);
    });
}

void ctrlCell::SetTint(long color, bool sameDigit) {
    Guard("ctrlCell.SetTint", [&] {
        if (color == mTint && sameDigit == mSameDigit) return;
        mTint = color;
        mSameDigit = sameDigit;
        UpdateAccessibleName();
        update();
    });
}

void ctrlCell::SetMistake(bool mistake, long errorColor) {
    Guard("ctrlCell.SetMistake", [&] {
        // The error colour matters only while the mark is on, so clearing a mark that is already
        // clear returns without a repaint, whatever colour is passed.
        if (mistake == mMistake && (!mistake || errorColor == mErrorColor)) return;
        mMistake = mistake;
        mErrorColor = errorColor;
        UpdateAccessibleName();
        update();
    });
}

void ctrlCell::SetConflict(bool conflict, long errorColor) {
    Guard("ctrlCell.SetConflict", [&] {
        if (conflict == mConflict && (!conflict || errorColor == mErrorColor)) return;
        mConflict = conflict;
        // mErrorColor is shared with the mistake mark, so switching the conflict off leaves the
        // colour in place for a mistake still shown.
        if (conflict) mErrorColor = errorColor;
        UpdateAccessibleName();
        update();
    });
}

void ctrlCell::DrawConflictBar(QPainter& painter) const {
    // A second cue besides the colour: a bar under the digit, clear of the bottom grid line.
    const double pen = std::max(2.0, height() / 18.0);
    // The higher of two positions wins: just inside the value box, or 4 pixels above the view's
    // bottom edge. At height 54 the pen is 3, and with a box bottom at 52 the bar lies at min(49,
    // 47) = 47.
    const double y = std::min(mValueBox.bottom() - pen, height() - 4.0 - pen);
    const double half = width() / 4.0;
    // Saved and restored so that antialiasing and the bar's pen do not carry over into what
    // paintEvent draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen bar(BgrColor::ToQColor(mErrorColor), pen);
    bar.setCapStyle(Qt::RoundCap);
    painter.setPen(bar);
    painter.drawLine(QPointF(width() / 2.0 - half, y), QPointF(width() / 2.0 + half, y));
    painter.restore();
}

void ctrlCell::DrawMistakeFrame(QPainter& painter) const {
    // A second cue besides the colour: a frame clear of the grid lines that cover the edges.
    const double pen = std::max(2.0, height() / 22.0);
    // The line is drawn centred on its rectangle, so half its width is added to keep 3 pixels
    // clear outside it. At height 66 the pen is 3 and the inset 4.5.
    const double inset = 3.0 + pen / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(BgrColor::ToQColor(mErrorColor), pen));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), pen, pen);
    painter.restore();
}

// Click is raised on the press, not the release, and without looking at which button was used.
// Accepting the event keeps it from the parent.
void ctrlCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Guard("ctrlCell.UserControl_Click", [&] { emit Click(); });
}

void ctrlCell::keyPressEvent(QKeyEvent* event) {
    // Consumed whatever the window does with it: no focus move, no parent sees the key.
    event->accept();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    const int keyCode = KeyMapping::KeyCode(key, mods.testFlag(Qt::KeypadModifier));
    const int shift =
        KeyMapping::ShiftState(mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier),
                               mods.testFlag(Qt::AltModifier));
    // Held in a local variable because the string view built below points into its buffer.
    const QString text = event->text();
    // Both translations are finished before the first signal goes out, so nothing is needed from
    // the event or the view once a handler has run.
    const auto codes = KeyMapping::KeyAsciiCodes(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<std::size_t>(text.size())),
        key, mods.testFlag(Qt::AltModifier));

    // A handler may close the window and with it this view.
    const QPointer<ctrlCell> self(this);
    Guard("ctrlCell.UserControl_KeyDown", [&] { emit KeyDown(keyCode, shift); });
    for (int code : codes) {
        // Tested before each code, as the KeyDown handler or an earlier KeyPress handler may have
        // destroyed the view. Emitting from it after that would use freed memory.
        if (!self) return;
        Guard("ctrlCell.UserControl_KeyPress", [&] { emit KeyPress(code); });
    }
}

bool ctrlCell::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Before QWidget::event, which would take Tab and Backtab for focus moves.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            // The view may be gone by now, so this returns without touching any member.
            return true;
        case QEvent::KeyRelease:
            // Releases end here as well, so the parent does not receive the second half of a key
            // stroke whose first half was consumed.
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}
