#pragma once

// The root window of the screen tests and where their pictures go. Each folder's fixture puts its own
// container and pages in it.

#include "app/core/theme/app_motion.h"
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

// Brings `window` to what a person sees once it rests, so a picture shows its named state: flights between
// pages landed, the open modal's entrance played to its end, and every layout asked for so far done (a
// layout request posts the next one up the tree, hence the rounds).
inline void settleForPicture(QWidget &window)
{
    for (SharedElementFlight *flight : window.findChildren<SharedElementFlight *>()) {
        QVariantAnimation *anim = flight->animation();
        if (anim->state() == QAbstractAnimation::Running)
            anim->setCurrentTime(anim->totalDuration());
    }
    if (OverlayModal *modal = ContextExtensions::currentModal()) {
        QVariantAnimation *anim = modal->animation();
        if (anim->state() == QAbstractAnimation::Running && anim->direction() == QAbstractAnimation::Forward)
            anim->setCurrentTime(anim->totalDuration());
    }
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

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
