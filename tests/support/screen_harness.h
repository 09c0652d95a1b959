#pragma once

// The root window of the screen tests and where their pictures go: `ScreenRoot` is the signed-in root every
// screen test opens; each folder's harness adds its own fakes and overrides over it.

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_state.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/widgets/animations/shared_element_flight.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/modals/snack_bar_width.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/style/app_style.h"
#include "tests/support/build_paths.h"
#include "tests/support/widget_test_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariantAnimation>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class MyApp;

// The root view's stack as the application builds it, in `window`: the light theme, the desktop scale with
// `content` in it, the window at `size` and the scale filling it. Showing the window is left to the caller.
inline DesktopScale *buildRootStack(QWidget &window, QWidget *content, QSize size)
{
    AppStyle::install(&window, AppTheme::lightTheme());
    auto *scale = new DesktopScale(&window);
    scale->setChild(content);
    window.resize(size);
    scale->setGeometry(window.rect());
    return scale;
}

// What the application's root view puts in the scale: the snack-bar messenger over `navigator`, in the
// width the snack bars take. `messenger`, when given, receives the messenger.
inline QWidget *snackBarRoot(Navigator *navigator, SnackBarMessenger **messenger = nullptr)
{
    auto *m = new SnackBarMessenger(navigator);
    if (messenger)
        *messenger = m;
    return new SnackBarWidth(m);
}

// The folder of the screen pictures, made when missing.
inline QString screensDir()
{
    const QString dir = buildPath(QStringLiteral("screens"));
    QDir().mkpath(dir);
    return dir;
}

// "<folder>/<route>-<state>-<window width>.png": the usual name of a screen picture.
inline QString screenFile(const QString &route, const QString &state, const QWidget &window)
{
    return QStringLiteral("%1/%2-%3-%4.png").arg(screensDir(), route, state).arg(window.width());
}

// Brings `window` to what a person sees once it rests, so a picture shows its named state: page fades ended
// and their layers gone, flights between pages landed, the open modal's entrance played to its end, a snack
// bar past its fade-in, and every layout asked for so far done (a layout request posts the next one up the
// tree, hence the rounds).
void settleForPicture(QWidget &window);

// Saves what `window` shows to `file` once it rests; a picture that cannot be written fails the test. While
// the picture is taken the kit's animations count as instant, so what is drawn from an animation's progress
// (a countdown's number, a one-shot clock animation) shows where it settles, not the frame the test stopped on.
inline void saveScreen(QWidget &window, const QString &file)
{
    settleForPicture(window);
    const bool wasInstant = AppMotion::animationsInstant();
    AppMotion::setAnimationsInstant(true);
    const QImage picture = window.grab().toImage();
    AppMotion::setAnimationsInstant(wasInstant);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

// The centre of `w` in `window`'s coordinates, where a click on it lands.
inline QPoint centreIn(const QWidget *window, const QWidget *w) { return w->mapTo(window, w->rect().center()); }

// The page on top of `router`'s stack (dialogs and sheets over it passed by) and its screen; none: null.
QWidget *topScreenOf(const AppRouter &router);

// How `ScreenRoot::openRoot` opens: a window of `size`, the session in `status` for learner `userId` (a
// pupil's when `pupil`), past the splash, on `location` (empty: no page yet).
struct ScreenRootOptions {
    QSize size{1280, 720};
    SessionStatus status = SessionStatus::ready;
    QString userId = QStringLiteral("u1");
    bool pupil = false;
    QString location = QStringLiteral("/");
    // The snack-bar messenger over the navigator, as the root view has it; off: the bare navigator.
    bool snackBars = true;
    // Animations of the kit count as instant while the root is open.
    bool instantAnimations = false;
    // Runs once the session is set, before the router is read (state its first page must find).
    std::function<void(ProviderContainer &)> beforeRouter{};
};

// The signed-in root of a screen test: the application's router on a provider container, its navigator in the
// root view's stack (light theme, desktop scale, snack bars) in `window`, shown and active. A harness derives
// from it and calls `closeRoot` in its own destructor, before the fakes the container uses go.
class ScreenRoot {
public:
    ScreenRoot() = default;
    ScreenRoot(const ScreenRoot &) = delete;
    ScreenRoot &operator=(const ScreenRoot &) = delete;
    virtual ~ScreenRoot() { closeRoot(); }

    // Opens on a container made of `overrides`, kept in `container`.
    void openRoot(std::vector<ProviderOverride> overrides, const ScreenRootOptions &options = {});
    // Opens on the container `slot` holds (a shell context's, say); closing empties the slot.
    void openRoot(std::unique_ptr<ProviderContainer> &slot, const ScreenRootOptions &options = {});
    // Opens the application's own root view on the container `slot` holds instead: it chooses its first page itself from
    // the session and the splash, which the caller sets before.
    void openRootView(std::unique_ptr<ProviderContainer> &slot, QSize size);
    // Any modal goes, then the pages, the router and the container, then whatever they left to delete later.
    void closeRoot();
    // Any modal goes and the router goes home, settled, so the pages over home close as they do in use; then
    // the root closes.
    void closeFromHome();

    QWidget *topScreen() const { return router ? topScreenOf(*router) : nullptr; }
    template <typename T>
    T *topScreenAs() const
    {
        return qobject_cast<T *>(topScreen());
    }
    template <typename T>
    T *find(const QString &name = {}) const
    {
        return name.isEmpty() ? window.findChild<T *>() : window.findChild<T *>(name);
    }
    QPoint centreOf(const QWidget *w) const { return centreIn(&window, w); }
    // Scrolls `w` into view in every scroll area it sits in, as a person would.
    void reveal(const QWidget *w);
    // Reveals `w`, then clicks its centre.
    void click(const QWidget *w);
    void settleForPicture() { ::settleForPicture(window); }

    // Lets the screen come to rest, in three rounds of: the running page fade ends, due fake timers fire,
    // posted events run and what was left to delete later goes. A harness with more to settle overrides it.
    virtual void settle();
    // Ends the router's running page fade, if any.
    void endPageFade();
    // Settles until `condition` holds; false when it never does.
    bool waitFor(const std::function<bool()> &condition);
    // The window at `size`, the scale filling it, settled.
    void resize(QSize size);
    // Settles, then saves the picture of `route` in `state` at the window's width.
    void save(const QString &route, const QString &state);

    // The container the root is open on (its own from the overrides, or the caller's).
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    DesktopScale *scale = nullptr;
    SnackBarMessenger *messenger = nullptr;
    MyApp *app = nullptr;
    std::shared_ptr<AppRouter> router;

private:
    std::unique_ptr<ProviderContainer> *m_slot = nullptr;
    bool m_madeInstant = false;
};
