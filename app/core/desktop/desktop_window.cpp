/*
 * Sets up the host window once per process, restores its saved bounds and keeps storing them as
 * the user moves or resizes it. An Escape that no control took leaves full screen or un-maximises
 * the window. setUpDesktopWindow fits the stored bounds to the screen work areas, shows the window
 * and creates a WindowBoundsSaver parented to it. The saver and UnhandledEscapeHandler both work
 * through event filters on the top-level widget.
 */
#include "app/core/desktop/desktop_window.h"

#include "app/core/desktop/window_bounds.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/event_dispatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

namespace {
// This flag guards setUpDesktopWindow for the whole process; only the test reset clears it.
bool windowSetUp = false;
}

QList<QRectF> screenWorkAreas()
{
    QList<QRectF> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    // The primary screen's area goes first because initialWindowBounds centres its default on the
    // first entry.
    if (primary)
        areas << QRectF(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas << QRectF(screen->availableGeometry());
    }
    return areas;
}

WindowBoundsSaver::WindowBoundsSaver(QWidget *window, std::shared_ptr<PreferencesStore> preferences)
    : QObject(window), m_window(window), m_preferences(std::move(preferences))
{
    // Parented to the window, the saver is deleted along with it.
    window->installEventFilter(this);
}

bool WindowBoundsSaver::eventFilter(QObject *watched, QEvent *event)
{
    // m_pending folds a burst of move and resize events into one deferred save.
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_pending) {
        // Some platforms deliver the geometry of a maximised window before its new state: look once the
        // change has settled.
        m_pending = true;
        // The QPointer lets the posted call skip the save when the saver was deleted before the
        // event loop ran it.
        QPointer<WindowBoundsSaver> self(this);
        postToEventLoop([self] {
            if (self)
                self->save();
        });
    }
    return false;
}

void WindowBoundsSaver::save()
{
    m_pending = false;
    if (!m_window || !m_preferences)
        return;
    if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_preferences->setString(windowBoundsKey, encodeBounds(QRectF(m_window->geometry())));
}

void restoreWindowSize(QWidget *window)
{
    if (!window)
        return;
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowFullScreen)
        window->setWindowState(state & ~Qt::WindowFullScreen);
    else if (state & Qt::WindowMaximized)
        window->setWindowState(state & ~Qt::WindowMaximized);
}

UnhandledEscapeHandler::UnhandledEscapeHandler(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool UnhandledEscapeHandler::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window only when no focused widget below it accepted it.
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    // Only a fresh press acts. Auto-repeat presses and the release are still swallowed, so they
    // reach no other handler.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        restoreWindowSize(m_window);
    return true;
}

void setUpDesktopWindow(QWidget *window, std::shared_ptr<PreferencesStore> preferences, const QList<QRectF> &workAreas)
{
    if (windowSetUp || !window)
        return;
    windowSetUp = true;
    if (preferences)
        preferences->setInt(windowSetUpByKey, QCoreApplication::applicationPid());
    const std::optional<QString> stored = preferences ? preferences->getString(windowBoundsKey) : std::nullopt;
    const QRectF bounds = initialWindowBounds(decodeBounds(stored), workAreas);
    // The frame and normal state come first, so the bounds below are applied to a framed,
    // unmaximised window.
    window->setWindowFlag(Qt::FramelessWindowHint, false);
    window->setWindowState(Qt::WindowNoState);
    window->setMinimumSize(int(WindowSizeLimits::minWidth), int(WindowSizeLimits::minHeight));
    window->setGeometry(bounds.toRect());
    // Until its first page paints, the window shows that page's colour (the splash's white), not the
    // toolkit's grey or, on a system that leaves a new window unpainted, black.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppTheme::lightTheme().colorScheme.surface);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->show();
    window->raise();
    window->activateWindow();
    // The saver now holds the preferences and lives as a child of the window.
    new WindowBoundsSaver(window, std::move(preferences));
}

void resetDesktopWindowSetUpForTests() { windowSetUp = false; }
