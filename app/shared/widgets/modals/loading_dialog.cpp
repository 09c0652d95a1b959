#include "app/shared/widgets/modals/loading_dialog.h"

#include "app/core/theme/app_colors.h"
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
// A circular progress indicator: an arc turning once a second.
class CircularProgress : public ScaledWidget {
public:
    explicit CircularProgress(QColor color) : m_color(color), m_anim(new QVariantAnimation(this))
    {
        m_anim->setStartValue(0.0);
        m_anim->setEndValue(360.0);
        m_anim->setDuration(1000);
        m_anim->setLoopCount(-1);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_anim->start();
    }
    QSize sizeHint() const override { return QSize(px(36), px(36)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = pxf(4);
        p.setPen(QPen(m_color, w, Qt::SolidLine, Qt::RoundCap));
        const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
        p.drawArc(r, int(-m_anim->currentValue().toDouble() * 16), 270 * 16);
    }

private:
    QColor m_color;
    QVariantAnimation *m_anim;
};

QString loadingCardName() { return QStringLiteral("loadingDialogCard"); }

class LoadingCardView : public ScaledBox {
public:
    LoadingCardView(const QString &title, const QString &message) : ScaledBox(QBoxLayout::TopToBottom)
    {
        box()->setDesignMargins(24, 32, 24, 32);
        box()->addWidget(new CircularProgress(QColor::fromRgba(0xFF1A5FAB)), 0, Qt::AlignHCenter);
        box()->addDesignSpacing(24);
        auto *t = new AppText(title, AppTextVariant::headlineSmall);
        t->setFontSize(18);
        t->setFontWeight(700);
        t->setColor(AppColors::grey900());
        t->setTextAlign(Qt::AlignHCenter);
        box()->addWidget(t);
        box()->addDesignSpacing(8);
        auto *m = new AppText(message, AppTextVariant::bodyMedium);
        m->setFontSize(14);
        m->setColor(AppColors::grey500());
        m->setTextAlign(Qt::AlignHCenter);
        box()->addWidget(m);
    }
    QSize sizeHint() const override { return QSize(px(280), ScaledBox::sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), pxf(16), pxf(16));
        p.fillPath(shape, AppColors::white());
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
};
} // namespace

Route *LoadingDialog::show(QWidget *context, const QString &title, const QString &message)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("LoadingDialog: no navigator above the view"));
        return nullptr;
    }
    auto *card = new LoadingCardView(title, message);
    card->setObjectName(loadingCardName());
    return nav->pushDialog(card, false);
}

namespace {
// The root navigator of `context` while the context is still part of it (its route has not been removed);
// a page covered by a later page still is.
Navigator *rootWhileMounted(QWidget *context)
{
    Navigator *nav = context ? Navigator::rootOf(context) : nullptr;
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
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        auto *view = qobject_cast<DialogRouteView *>((*it)->view());
        if (view && view->content() && view->content()->objectName() == loadingCardName()) {
            nav->removeRoute(*it);
            return;
        }
    }
}
