/*
 * Shows the registration success modal: a dimmed overlay across the whole dialog with a white card
 * holding a confetti band, two texts and a Continue button. cardRect feeds both placeChildren and
 * paintEvent, so the card widget and its painted white background share one geometry.
 * showAuthSuccessModal pushes the dialog on the root navigator, refuses pop attempts and focuses
 * Continue; Continue removes the route and then runs the caller's action.
 */
#include "app/features/auth/presentation/widgets/auth_success_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// Design units scaled through px: the card's width cap and the band's fixed height.
constexpr double successMaxWidth = 500, successBand = 150;

// The confetti successBand with the green tick in its middle.
class SuccessBand final : public ScaledWidget {
public:
    SuccessBand() : m_confetti(AssetImage::load(AssetImages::confetti)) { setFixedHeight(px(successBand)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A confetti image that failed to load is skipped; the discs and the tick still draw.
        if (!m_confetti.isNull())
            p.drawPixmap(rect(), m_confetti);
        const QPointF c = QRectF(rect()).center();
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::green100());
        // Two concentric discs of radius 50 and 35 with a 44-unit white check centred on them.
        p.drawEllipse(c, pxf(50), pxf(50));
        p.setBrush(AppColors::green600());
        p.drawEllipse(c, pxf(35), pxf(35));
        AppIcon::paint(p, QRectF(c.x() - pxf(22), c.y() - pxf(22), pxf(44), pxf(44)), QStringLiteral("check"), pxf(44),
                       Qt::white);
    }
    void scaleChanged() override
    {
        ScaledWidget::scaleChanged();
        // The fixed height is set again because px depends on the current scale.
        setFixedHeight(px(successBand));
    }

private:
    QPixmap m_confetti;
};

} // namespace

AuthSuccessDialog::AuthSuccessDialog(std::function<void()> onContinue, QWidget *parent)
    : ScaledWidget(parent), m_card(new QWidget(this)), m_continue(new AuthPrimaryButton(QStringLiteral("Continue")))
{
    auto *title = new AppText(QStringLiteral("Successful!"), AppTextVariant::headlineMedium);
    title->setFontWeight(700);
    title->setTextAlign(Qt::AlignHCenter);
    auto *text = new AppText(QStringLiteral("Your account is created successfully\nand ready now."), AppTextVariant::bodyLarge);
    text->setTextAlign(Qt::AlignHCenter);
    text->setColor(OnboardingTheme::standard().grey600);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, m_card);
    box->setDesignMargins(24, 16, 24, 24);
    box->addWidget(new SuccessBand);
    box->addDesignSpacing(8);
    box->addWidget(title);
    box->addDesignSpacing(8);
    box->addWidget(text);
    box->addDesignSpacing(24);
    box->addWidget(m_continue);
    // The QPointer covers the dialog being gone when the action runs: the route removal is then
    // skipped, but onContinue still runs.
    QPointer<AuthSuccessDialog> self(this);
    m_continue->setAction([self, onContinue = std::move(onContinue)]() {
        if (self) {
            // The route is removed before the continue action runs.
            if (Navigator *navigator = Navigator::of(self))
                navigator->removeRoute(navigator->routeOf(self));
        }
        if (onContinue)
            onContinue();
    });
    setFocusPolicy(Qt::StrongFocus);
}

QRect AuthSuccessDialog::cardRect() const
{
    // Tablets leave 24 units free on each side, phones use the full width, and both are capped at
    // 500: a 1000-pixel tablet window with px as identity gives min(952, 500) = 500.
    const int w = qMin(width() - (isTablet() ? px(48) : 0), px(successMaxWidth));
    // heightForWidth is not positive when the layout has no width-dependent height; the card's
    // size hint is then used.
    const int h = m_card->layout()->heightForWidth(w) > 0 ? m_card->layout()->heightForWidth(w) : m_card->sizeHint().height();
    const int x = (width() - w) / 2;
    // Centred vertically on tablets, flush with the bottom edge otherwise.
    const int y = isTablet() ? (height() - h) / 2 : height() - h;
    return QRect(x, y, w, h);
}

void AuthSuccessDialog::placeChildren() { m_card->setGeometry(cardRect()); }

void AuthSuccessDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This half-transparent black is the only dimming, since the route is pushed with a
    // transparent barrier.
    p.fillRect(rect(), AppColors::blackAlpha(128));
    const QRectF card = cardRect();
    const double r = pxf(24);
    QPainterPath path;
    if (isTablet())
        path.addRoundedRect(card, r, r);
    else
        path.addRoundedRect(card.adjusted(0, 0, 0, r), r, r); // only the top corners show
    p.fillPath(path, OnboardingTheme::standard().white);
}

// Accepting every press keeps clicks, including those on the dim area, from propagating to the
// parent.
void AuthSuccessDialog::mousePressEvent(QMouseEvent *event) { event->accept(); }

void AuthSuccessDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape does not dismiss it; the other keys stay with it.
    event->accept();
}

void showAuthSuccessModal(QWidget *context, std::function<void()> onContinue)
{
    Navigator *navigator = Navigator::rootOf(context);
    // Without a root navigator nothing is shown and onContinue is never called.
    if (!navigator)
        return;
    auto *dialog = new AuthSuccessDialog(std::move(onContinue));
    // No transition and a transparent barrier; the dialog paints its own dimming.
    Route *route = navigator->pushDialog(dialog, false, Navigator::DialogBarrier::transparent);
    if (route)
        route->setOnPopAttempt([]() { return false; });
    dialog->continueButton()->setFocus(Qt::OtherFocusReason);
}
