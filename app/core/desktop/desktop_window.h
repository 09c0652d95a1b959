#pragma once

#include "app/platform/preferences_store.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

// The preference keys of the window (both survive the storage wipe).
inline const QString windowBoundsKey = QStringLiteral("desktop_window_bounds");
inline const QString windowSetUpByKey = QStringLiteral("desktop_window_set_up_by");

// The work areas of the attached screens (their available geometry), the primary screen's first.
QList<QRectF> screenWorkAreas();

// Stores the window's normal bounds whenever it moves or is resized; a maximised or full-screen window
// leaves the stored bounds alone, so the last normal ones are reopened.
class WindowBoundsSaver : public QObject {
    Q_OBJECT
public:
    WindowBoundsSaver(QWidget *window, std::shared_ptr<PreferencesStore> preferences);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::shared_ptr<PreferencesStore> m_preferences;
    bool m_pending = false;
    void save();
};

// Leaves full screen when the window is full screen, else un-maximises a maximised window.
void restoreWindowSize(QWidget *window);

// Escape that no focused control took (the event reached the top-level window): restores the window size on
// a press; every Escape event (press, repeat, release) counts as handled there.
class UnhandledEscapeHandler : public QObject {
    Q_OBJECT
public:
    explicit UnhandledEscapeHandler(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

// The one-time set-up of the host window: window state normal, minimum size, the saved or a centred default
// bounds within `workAreas`, shown and focused, then the bounds saver. Runs once per process (an in-memory
// flag; a stored process id could be reused by a later run). A second call does nothing.
void setUpDesktopWindow(QWidget *window, std::shared_ptr<PreferencesStore> preferences, const QList<QRectF> &workAreas);
// Tests only: lets the next call run the set-up again.
void resetDesktopWindowSetUpForTests();
