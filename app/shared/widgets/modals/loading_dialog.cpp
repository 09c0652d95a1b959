/*
 * Shows a loading card as a dialog route on the root navigator and takes it off again. The card is
 * a themed box with a turning arc above a title and a message. hide either removes a given route
 * or searches the routes from the newest for the one whose content carries the loading card's
 * object name. Both hide paths first check that the context is still mounted in its navigator, so
 * hiding from a page that was already removed does nothing.
 */
#include "app/shared/widgets/modals/loading_dialog.h"

#include "app/core/theme/app_motion.h"
#include "app/core/theme/theme_scope.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
using LoadingLook = AppComponentThemes::LoadingDialog;

// A circular progress indicator: an arc turning once per the theme's spinner time.
class CircularProgress : public ScaledWidget {
public:
    CircularProgress(const LoadingLook &look, int turnMs) : m_look(look), m_anim(new QVariantAnimation(this))
    {
        m_anim->setStartValue(0.0);
        m_anim->setEndValue(360.0);
        m_anim->setDuration(turnMs);
        // A loop count of -1 repeats the turn until the widget goes, and each value change
        // repaints the arc.
        m_anim->setLoopCount(-1);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
        // With animations instant it stands still, so pictures of it are the same every time.
        if (!AppMotion::animationsInstant())
            m_anim->start();
    }
    QSize sizeHint() const override { return QSize(px(m_look.spinnerSize), px(m_look.spinnerSize)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = pxf(m_look.spinnerStroke);
        p.setPen(QPen(m_look.spinner, w, Qt::SolidLine, Qt::RoundCap));
        // Inset by the whole stroke width so the round-capped stroke stays inside the widget.
        const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
        // Qt angles are sixteenths of a degree with positive counter-clockwise, so negating the
        // value turns the 270-degree arc clockwise: at value 90 the arc starts at -1440, that is
        // -90 degrees.
        p.drawArc(r, int(-m_anim->currentValue().toDouble() * 16), 270 * 16);
    }

private:
    LoadingLook m_look;
    QVariantAnimation *m_anim;
};

QString loadingCardName() { return QStringLiteral("loadingDialogCard"); }

class LoadingCardView : public ScaledBox {
public:
    LoadingCardView(const QString &title, const QString &message, const AppTheme &theme)
        : ScaledBox(QBoxLayout::TopToBottom), m_look(theme.components.loadingDialog)
    {
        const QMarginsF pad = m_look.padding;
        box()->setDesignMargins(pad.left(), pad.top(), pad.right(), pad.bottom());
        box()->addWidget(new CircularProgress(m_look, theme.motion.spinnerTurn), 0, Qt::AlignHCenter);
        box()->addDesignSpacing(m_look.titleGap);
        auto *t = new AppText(title, AppTextVariant::headlineSmall);
        t->setFontSize(m_look.titleStyle.fontSize);
        t->setFontWeight(m_look.titleStyle.fontWeight);
        t->setColor(m_look.title);
        t->setTextAlign(Qt::AlignHCenter);
        box()->addWidget(t);
        box()->addDesignSpacing(m_look.messageGap);
        auto *m = new AppText(message, AppTextVariant::bodyMedium);
        m->setFontSize(m_look.messageStyle.fontSize);
        m->setColor(m_look.message);
        m->setTextAlign(Qt::AlignHCenter);
        box()->addWidget(m);
    }
    // Width comes from the theme; height is whatever the box's layout needs.
    QSize sizeHint() const override { return QSize(px(m_look.width), ScaledBox::sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), pxf(m_look.radius), pxf(m_look.radius));
        p.fillPath(shape, m_look.card);
    }
    // Accepting presses keeps a tap on the card from propagating to the barrier behind it.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }

private:
    LoadingLook m_look;
};
} // namespace

Route *LoadingDialog::show(QWidget *context, const QString &title, const QString &message)
{
    // The root navigator is used so the card covers every nested navigator.
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("LoadingDialog: no navigator above the view"));
        // Callers get null when there is no navigator and must handle it.
        return nullptr;
    }
    auto *card = new LoadingCardView(title, message, ThemeScope::of(nav));
    // This name is what the context-only hide looks for.
    card->setObjectName(loadingCardName());
    return nav->pushDialog(card, false);
}

namespace {
// The root navigator of `context` while the context is still part of it (its route has not been removed);
// a page covered by a later page still is.
Navigator *rootWhileMounted(QWidget *context)
{
    Navigator *nav = context ? Navigator::rootOf(context) : nullptr;
    // The navigator itself counts as mounted; any other context needs a route in its nearest
    // navigator.
    if (!nav || (context != nav && !Navigator::of(context)->routeOf(context)))
        return nullptr;
    return nav;
}
} // namespace

void LoadingDialog::hide(QWidget *context, const RouteHandle &route)
{
    if (Navigator *nav = rootWhileMounted(context))
        nav->removeRoute(route);
}

void LoadingDialog::hide(QWidget *context)
{
    Navigator *nav = rootWhileMounted(context);
    if (!nav)
        return;
    const QList<Route *> routes = nav->routes();
    // Newest first, so with several loading cards only the topmost is removed, one per call.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        auto *view = qobject_cast<DialogRouteView *>((*it)->view());
        if (view && view->content() && view->content()->objectName() == loadingCardName()) {
            nav->removeRoute(*it);
            return;
        }
    }
}
