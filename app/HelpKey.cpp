// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "services/Platform.h"

namespace {

int ContextOf(const QWidget* widget) {
    bool ok = false;
    const int context = widget->property("helpContext").toInt(&ok);
    return ok ? context : 0;
}

// The help context that F1 opens from this widget, 0 for none.
int HelpContextAt(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const int context = ContextOf(w)) return context;
    // A key that reached no widget of the active window: that window's own context.
    if (widget && widget->window() == QApplication::activeWindow()) return 0;
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w)
            if (const int context = ContextOf(w)) return context;
    return 0;
}

class HelpKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The window system hands the key to the window object first; act once, on the widget.
        if (!watched->isWidgetType()) return false;
        // Held down, F1 would reopen the page over and over.
        if (!key->isAutoRepeat())
            Platform::Current().ShowHelp(HelpContextAt(static_cast<QWidget*>(watched)));
        return true;
    }
};

}  // namespace

void InstallHelpKey(QApplication& app) {
    static QPointer<HelpKeyFilter> filter;
    if (filter) return;
    filter = new HelpKeyFilter(&app);
    app.installEventFilter(filter);
}
