#pragma once

#include "platform/windowplatform.h"

#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>

// A window platform that writes down what is asked of it, one line per call, and does
// what the toolkit alone would. Window managers' frames can be made up with `frame`.
class RecordingWindowPlatform final : public WindowPlatform {
public:
    void prepareCompanionWindow(QWidget *window) override { record(QStringLiteral("prepareCompanion"), window); }
    void stackAbove(QWidget *window, QWidget *sibling) override
    {
        record(QStringLiteral("stackAbove %1").arg(nameOf(sibling)), window);
        WindowPlatform::stackAbove(window, sibling);
    }
    void preparePanelWindow(QWidget *window) override { record(QStringLiteral("preparePanel"), window); }
    QMargins frameExtents(QWidget *window) override
    {
        record(QStringLiteral("frameExtents"), window);
        return frame;
    }
    void placeClientArea(QWidget *window, const QRect &rect) override
    {
        record(QStringLiteral("placeClientArea %1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()),
               window);
        WindowPlatform::placeClientArea(window, rect);
    }
    void setKeptAbove(QWidget *window, bool above) override
    {
        record(above ? QStringLiteral("keptAbove") : QStringLiteral("notKeptAbove"), window);
        WindowPlatform::setKeptAbove(window, above);
    }
    void activate(QWidget *window) override
    {
        record(QStringLiteral("activate"), window);
        WindowPlatform::activate(window);
    }
    bool hasCompositor() const override { return composited; }
    void setDrawnShape(QWidget *window, const QRegion &shape) override
    {
        record(QStringLiteral("drawnShape"), window);
        WindowPlatform::setDrawnShape(window, shape);
    }
    void setPressableShape(QWidget *window, const QRegion &) override { record(QStringLiteral("pressableShape"), window); }

    /// The calls about `window` (all calls when null), oldest first, without the window's name.
    QStringList callsFor(const QWidget *window) const
    {
        QStringList found;
        for (const Call &call : calls) {
            if (!window || call.window == window)
                found.append(call.what);
        }
        return found;
    }

    struct Call {
        const QWidget *window;
        QString what;
    };
    QList<Call> calls;
    QMargins frame; // the decorations a window manager would put around every window
    bool composited = true;

private:
    static QString nameOf(const QWidget *window) { return window ? window->windowTitle() : QStringLiteral("none"); }
    void record(const QString &what, const QWidget *window) { calls.append({window, what}); }
};
