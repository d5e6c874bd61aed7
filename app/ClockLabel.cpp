// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClockLabel.h"

#include <QAccessibleWidget>

namespace {

// Gives the clock label its own accessible interface, which reads the label's texts at the moment
// they are asked for. The first ClockLabel built registers the factory, and Qt then calls it with
// a class name and an object.
class ClockInterface final : public QAccessibleWidget {
public:
    explicit ClockInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Description) return label->text();
        if (t == QAccessible::Name) return label->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// Asked for the class's own name before Qt's factory is asked for QLabel.
QAccessibleInterface* ClockFactory(const QString& className, QObject* object) {
    // Null tells Qt to go on looking for another interface.
    if (className != QLatin1String("ClockLabel") || !object) return nullptr;
    return new ClockInterface(static_cast<ClockLabel*>(object));
}

}  // namespace

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
    // A static local is initialised once, so later labels do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ClockFactory);
        return true;
    }();
    static_cast<void>(installed);
}

#include "moc_ClockLabel.cpp"
