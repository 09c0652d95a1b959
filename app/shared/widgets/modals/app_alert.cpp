/*
 * Builds a one-button alert card and shows it as a dialog route on the root navigator, then waits
 * for that route to close. The button's tap callback is made before the route exists, so it reads
 * the route from a shared holder filled in once pushDialog returns. A QPointer to the navigator
 * keeps a tap after the navigator is gone from touching it.
 */
#include "app/shared/widgets/modals/app_alert.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <qcoro/qcorosignal.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
// A flat text button: no face at rest, a faint primary tint while pressed, and the kit's focus
// ring.
class AlertTextButton : public PressableWidget {
public:
    AlertTextButton(const QString &label, QWidget *parent = nullptr) : PressableWidget(parent)
    {
        m_text = new AppText(label, AppTextVariant::labelLarge, this);
        m_text->setColor(theme().colorScheme.primary);
        // The label lets mouse events through so presses reach the pressable widget underneath.
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QSize t = m_text->sizeHint();
        // At least 88 by 36 design units; otherwise the text plus 16 units on each side and 8
        // above and below.
        return QSize(qMax(px(88), t.width() + px(32)), qMax(px(36), t.height() + px(16)));
    }

protected:
    void placeChildren() override
    {
        const QSize t = m_text->sizeHint();
        m_text->setGeometry((width() - t.width()) / 2, (height() - t.height()) / 2, t.width(), t.height());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Inset by one pixel on every side so the rounded outline stays inside the widget's rect.
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), pxf(8), pxf(8));
        if (isPressed())
            p.fillPath(shape, AppColors::withOpacity(theme().colorScheme.primary, 0.12));
        paintFocusRing(p, shape);
    }

private:
    AppText *m_text;
};

// The card on the theme's surface colour: title, message and the button aligned right, 320 design
// units wide with the height its column needs at that width.
class AlertCard : public ScaledBox {
public:
    AlertCard(const QString &title, const QString &message, const QString &buttonLabel, std::function<void()> onButton)
        : ScaledBox(QBoxLayout::TopToBottom)
    {
        const AppTheme &t = theme();
        box()->setDesignMargins(24, 24, 24, 8);
        auto *titleText = new AppText(title, AppTextVariant::titleLarge);
        titleText->setColor(t.colorScheme.onSurface);
        box()->addWidget(titleText);
        box()->addDesignSpacing(16);
        auto *messageText = new AppText(message, AppTextVariant::bodyMedium);
        messageText->setColor(AppColors::withOpacity(t.colorScheme.onSurface, 0.8));
        box()->addWidget(messageText);
        box()->addDesignSpacing(16);
        button = new AlertTextButton(buttonLabel);
        button->setOnTap(std::move(onButton));
        box()->addWidget(button, 0, Qt::AlignRight);
    }
    QSize sizeHint() const override { return QSize(px(320), heightForWidth(px(320))); }
    PressableWidget *button;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), pxf(16), pxf(16));
        p.fillPath(shape, theme().colorScheme.surface);
    }
    // Accepting presses and releases on the card keeps them from reaching the widgets behind it.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
};
} // namespace

QCoro::Task<void> AppAlert::show(QWidget *context, QString buttonLabel, QString message, QString title)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("AppAlert: no navigator above the view"));
        co_return;
    }
    QPointer<Navigator> guard(nav);
    auto holder = std::make_shared<QPointer<Route>>();
    auto *card = new AlertCard(title, message, buttonLabel, [guard, holder] {
        if (guard && *holder)
            guard->removeRoute(*holder);
    });
    card->setObjectName(QStringLiteral("appAlertCard"));
    card->button->setObjectName(QStringLiteral("appAlertButton"));
    Route *route = nav->pushDialog(card, true);
    *holder = route;
    // Resumes when the route closes, whether by the button or any other way the navigator closes
    // it.
    co_await qCoro(route, &Route::closed);
}
