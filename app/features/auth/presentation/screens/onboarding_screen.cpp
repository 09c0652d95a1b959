/*
 * Draws the onboarding page and animates its entrance from a single time value. A
 * QVariantAnimation counts milliseconds, and each element works out its own progress from that
 * count with its own delay. The picture fades in from the start, the painted title from 400 ms,
 * the body text from 600 ms and the button from 800 ms, each also rising into place.
 * placeChildren() lays out the text and button and records the title's top for paintEvent(), which
 * draws the picture and the title. Getting started stores the onboarding flag before moving to
 * login, and a back request opens the exit dialog instead of leaving.
 */
#include "app/features/auth/presentation/screens/onboarding_screen.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_fonts.h"
#include "app/platform/preferences_store.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/clippers/arc_clippers.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/exit_dialog.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace {
const QString title = QStringLiteral("Welcome to Vantrel Zuzu");
// Upper limit of the content column's width, passed through px() before use.
constexpr double contentMax = 500;
// Length of each fade and rise, in milliseconds.
constexpr int fadeMs = 600;
} // namespace

OnboardingScreen::OnboardingScreen(std::shared_ptr<PreferencesStore> preferences, std::function<void()> goToLogin,
                                   QWidget *parent)
    : ScaledWidget(parent), m_preferences(std::move(preferences)), m_goToLogin(std::move(goToLogin)),
      m_picture(AssetImage::load(AssetImages::onboard)),
      m_text(new AppText(QStringLiteral("Master coding, compete with friends, and level up your skills in a fun, "
                                        "interactive way."),
                         AppTextVariant::bodyLarge, this)),
      m_button(AppButton::primary(QStringLiteral("Get Started"), [this]() { getStarted(); }, this)),
      m_textFade(new QGraphicsOpacityEffect(this)), m_buttonFade(new QGraphicsOpacityEffect(this)),
      m_anim(new QVariantAnimation(this))
{
    setAutoFillBackground(false);
    // The title is painted: the page is named by it.
    setAccessibleName(title);
    m_text->setColor(OnboardingTheme::standard().grey600);
    m_text->setTextAlign(Qt::AlignHCenter);
    m_textFade->setOpacity(0);
    m_buttonFade->setOpacity(0);
    m_text->setGraphicsEffect(m_textFade);
    m_button->setGraphicsEffect(m_buttonFade);
    // The animated value is the elapsed milliseconds: it starts at 0, and the end and duration are
    // both entranceMs.
    m_anim->setStartValue(0);
    m_anim->setEndValue(entranceMs);
    m_anim->setDuration(entranceMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this]() {
        placeChildren();
        update();
    });
    scaleChanged();
    placeChildren();
}

// Maps elapsed time to 0..1 for one element. For example, ms 900 with a delay of 600 and a
// duration of 600 gives 0.5. It is 0 before the delay and 1 after it ends, and a non-positive
// duration counts as finished.
double OnboardingScreen::progressAt(int ms, int delayMs, int durationMs)
{
    if (durationMs <= 0)
        return 1;
    return qBound(0.0, double(ms - delayMs) / durationMs, 1.0);
}

bool OnboardingScreen::isPortrait() const { return height() > width(); }

bool OnboardingScreen::isWide() const { return ResponsiveLayout::windowWidth(this) >= 600; }

double OnboardingScreen::titleSize() const { return isWide() ? 48 : 32; }

QRect OnboardingScreen::pictureRect() const
{
    // Portrait gives the picture the top three fifths and landscape the left half; for example, a
    // height of 800 gives a 480-high picture.
    if (isPortrait())
        return QRect(0, 0, width(), height() * 3 / 5);
    return QRect(0, 0, width() / 2, height());
}

QRect OnboardingScreen::contentRect() const
{
    // The content takes the rest; width() - width()/2 keeps odd widths covered, so 801 splits into
    // 400 and 401.
    const QRect area = isPortrait() ? QRect(0, height() * 3 / 5, width(), height() - height() * 3 / 5)
                                    : QRect(width() / 2, 0, width() - width() / 2, height());
    const int margin = px(24);
    // The column is the narrower of the area minus both margins and the scaled maximum, then
    // centred horizontally.
    const int w = qMin(area.width() - 2 * margin, px(contentMax));
    return QRect(area.x() + (area.width() - w) / 2, area.y() + margin, w, area.height() - 2 * margin);
}

QRectF OnboardingScreen::titleRect() const
{
    const QFont font = AppFonts::font(QStringLiteral("lexend_bold"), pxf(titleSize()), 800);
    const QRect c = contentRect();
    // Height comes from wrapping the title at the column width inside a tall rectangle, so only
    // the width limits the wrapping.
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, c.width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter, title);
    // The y position is 0 here; paintEvent takes the real top from the titleTop property set by
    // placeChildren().
    return QRectF(c.x(), 0, c.width(), bounds.height());
}

void OnboardingScreen::placeChildren()
{
    const QRect c = contentRect();
    // Before the animation has a value the elapsed time is 0, so every element starts hidden and
    // lowered.
    const int ms = m_anim->currentValue().isValid() ? m_anim->currentValue().toInt() : 0;
    const int textH = m_text->heightForWidth(c.width());
    const int buttonH = m_button->sizeHint().height();
    const int titleH = int(titleRect().height());
    const int gap = px(16);
    const int total = titleH + gap + textH + px(32) + buttonH;
    // Portrait: the column sits at the bottom of its area; landscape: centred in the right half.
    const int top = isPortrait() ? c.bottom() - total : c.y() + (c.height() - total) / 2;
    // Lowers an element by up to a fifth of its height, shrinking to 0 as its fade completes;
    // halfway through, a 50-pixel text sits 5 pixels low.
    const auto rise = [ms](int delay, int h) { return int((1.0 - progressAt(ms, delay, fadeMs)) * h / 5.0); };
    m_text->setGeometry(c.x(), top + titleH + gap + rise(600, textH), c.width(), textH);
    m_button->setGeometry(c.x(), top + titleH + gap + textH + px(32) + rise(800, buttonH), c.width(), buttonH);
    m_textFade->setOpacity(progressAt(ms, 600, fadeMs));
    m_buttonFade->setOpacity(progressAt(ms, 800, fadeMs));
    // Stored as a dynamic property because paintEvent places the title from it.
    setProperty("titleTop", top);
}

void OnboardingScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), OnboardingTheme::standard().white);
    const int ms = m_anim->currentValue().isValid() ? m_anim->currentValue().toInt() : 0;

    const QRect pic = pictureRect();
    // Skipped when the image did not load or the picture area is empty.
    if (!m_picture.isNull() && !pic.isEmpty()) {
        p.save();
        p.setOpacity(progressAt(ms, 0, 800));
        const QPainterPath clip = isPortrait() ? BottomArcClipper::clip(pic.size()) : RightArcClipper::clip(pic.size());
        p.setClipPath(clip.translated(pic.topLeft()));
        // Cover: scale to fill and crop the overflow evenly.
        const QSize scaled = m_picture.size().scaled(pic.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(pic.x() + (pic.width() - scaled.width()) / 2, pic.y() + (pic.height() - scaled.height()) / 2,
                           scaled.width(), scaled.height());
        p.drawPixmap(target, m_picture);
        p.restore();
    }

    const QFont font = AppFonts::font(QStringLiteral("lexend_bold"), pxf(titleSize()), 800);
    QRectF box = titleRect();
    // The title rises and fades with a 400 ms delay, by the same fifth-of-height rule as the
    // children.
    const double rise = (1.0 - progressAt(ms, 400, fadeMs)) * box.height() / 5.0;
    box.moveTop(property("titleTop").toInt() + rise);
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, OnboardingTheme::standard().blue800);
    gradient.setColorAt(1, AppColors::blue300());
    p.setOpacity(progressAt(ms, 400, fadeMs));
    p.setFont(font);
    p.setPen(QPen(QBrush(gradient), 1));
    p.drawText(box, Qt::TextWordWrap | Qt::AlignHCenter, title);
}

void OnboardingScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // The entrance runs only on the first show; later shows keep the final layout.
    if (!m_started) {
        m_started = true;
        // With the kit's animations instant the page stands in its final place from its first frame.
        m_anim->setDuration(AppMotion::effective(entranceMs));
        m_anim->start();
    }
    // The system back reaches the page's route: it asks here and is refused.
    if (Navigator *navigator = Navigator::of(this))
        if (Route *route = navigator->routeOf(this)) {
            QPointer<OnboardingScreen> self(this);
            // If the screen is already gone the callback answers true; otherwise it answers with
            // onBackRequested().
            route->setOnPopAttempt([self]() { return self ? self->onBackRequested() : true; });
        }
}

void OnboardingScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The body text size follows the width breakpoint: 20 at 600 wide or more, 16 below.
    m_text->setFontSize(isWide() ? 20 : 16);
}

void OnboardingScreen::getStarted()
{
    // The flag is written before navigation runs, so it is stored even if navigating replaces this
    // screen.
    m_preferences->setBool(QStringLiteral("has_completed_onboarding"), true);
    if (m_goToLogin)
        m_goToLogin();
}

bool OnboardingScreen::onBackRequested()
{
    // Returns false every time, so the route stays and the exit dialog is the only response.
    ExitDialog::show(this);
    return false;
}
