/*
 * Slides a hosted panel in from the left over a scrim, driven by one animation of m_t between 0
 * and 1. open() and close() flip m_open, emit openChanged and animate from wherever m_t stands;
 * each animation step repositions the panel and repaints the scrim. The drawer shows itself when
 * opening and hides only when a closing animation finishes.
 */
#include "app/shared/widgets/navigation/app_drawer.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/hosted_child.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

AppDrawer::AppDrawer(QWidget *panel, QWidget *parent) : ScaledWidget(parent), m_anim(new QVariantAnimation(this))
{
    HostedChild::replace(this, m_panel, panel);
    // Strong focus, with open() taking focus, lets the drawer receive Escape.
    setFocusPolicy(Qt::StrongFocus);
    m_anim->setEasingCurve(AppCurves::easeOutCubic());
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        placeChildren();
        update();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    hide();
}

AppDrawer *AppDrawer::enclosing(const QWidget *widget)
{
    // Starts at the parent, so a drawer passed itself is not returned.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *d = qobject_cast<AppDrawer *>(w))
            return d;
    return nullptr;
}

void AppDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    animateTo(1);
    emit openChanged(true);
}

void AppDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    animateTo(0);
    emit openChanged(false);
}

void AppDrawer::animateTo(double target)
{
    m_anim->stop();
    // Starting from the current m_t lets a close during opening reverse from where it is; the
    // duration stays the full slideMs whatever the distance.
    m_anim->setStartValue(m_t);
    m_anim->setEndValue(target);
    m_anim->setDuration(AppMotion::effective(slideMs));
    m_anim->start();
}

void AppDrawer::placeChildren()
{
    if (!m_panel)
        return;
    const QSize s = m_panel->sizeHint();
    const int w = qMin(width(), s.width());
    // At t = 0.5 a 300-wide panel sits at x = -150, half hidden; at 1 it is at 0.
    m_panel->setGeometry(qRound(-w * (1 - m_t)), 0, w, height());
}

void AppDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor scrim = theme().colorScheme.scrim;
    scrim.setAlphaF(scrim.alphaF() * m_t);
    p.fillRect(rect(), scrim);
    // The drawer's own sheet behind the panel: a panel that paints no background of its own (a rail without
    // its opaque flag) must not float over the scrim.
    if (m_panel)
        p.fillRect(m_panel->geometry(), theme().colorScheme.surface);
}

void AppDrawer::mousePressEvent(QMouseEvent *event)
{
    // Always accepted, so presses never reach the widgets under the drawer.
    event->accept();
    if (m_panel && !m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void AppDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_open) {
        close();
        event->accept();
        return;
    }
    ScaledWidget::keyPressEvent(event);
}
