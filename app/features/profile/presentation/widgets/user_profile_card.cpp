/*
 * Draws the learner's profile card: a themed card face, and inside it a column holding an empty
 * box that reserves the avatar's place, the name, the e-mail line, an optional school badge and
 * the streak strip with a looping flame. setData fills the texts from ProfileCardTexts and
 * rebuilds the badge on each call. It reloads the avatar only when its path changes and swaps the
 * corner button only when the pupil flag flips. placeChildren sizes the column to its layout's
 * height for the inner width and pins the button over it.
 */
#include "app/features/profile/presentation/widgets/user_profile_card.h"

#include "app/core/config/asset_images.h"
#include "app/core/constants/app_images.h"
#include "app/features/profile/domain/services/profile_card_texts.h"
#include "app/features/profile/presentation/widgets/profile_icon_button.h"
#include "app/features/profile/presentation/widgets/profile_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double profileCardPadding = 20; // inside the card's face
// This is the corner button's distance from the card's face, added to the theme's card margin at
// both the top and the right.
constexpr double profileCardButtonInset = 16;
constexpr double profileCardButtonSize = 40;

// The light orange band with the flame and the streak text.
class HotStreakStrip : public ScaledWidget {
public:
    using ScaledWidget::ScaledWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath band;
        // The band is rounded by 16 design units; the strip's own layout places the flame and the
        // text over it.
        band.addRoundedRect(QRectF(rect()), pxf(16), pxf(16));
        p.fillPath(band, ProfilePalette::streakBand());
    }
};

} // namespace

UserProfileCard::UserProfileCard(std::function<void()> onEdit, std::function<void()> onChangeAvatar, QWidget *parent)
    : ScaledWidget(parent), m_onEdit(std::move(onEdit)), m_onChangeAvatar(std::move(onChangeAvatar)), m_column(new QWidget(this))
{
    m_box = new DesignBox(QBoxLayout::TopToBottom, m_column);
    m_box->setDesignSpacing(10);
    m_avatarSpace = new QWidget;
    m_box->addWidget(m_avatarSpace, 0, Qt::AlignHCenter);
    m_name = new AppText(QString(), AppTextVariant::headlineSmall);
    m_name->setFontWeight(800);
    m_name->setMaxLines(1);
    m_name->setOverflow(AppTextOverflow::ellipsis);
    m_name->setTextAlign(Qt::AlignHCenter);
    m_box->addWidget(m_name);
    m_email = new AppText(QString(), AppTextVariant::bodyMedium);
    m_email->setColor(ProfilePalette::secondaryText());
    m_email->setTextAlign(Qt::AlignHCenter);
    m_box->addWidget(m_email);
    m_strip = new HotStreakStrip;
    auto *stripRow = new DesignBox(QBoxLayout::LeftToRight, m_strip);
    stripRow->setDesignMargins(16, 8, 16, 8);
    stripRow->setDesignSpacing(8);
    m_fire = new QLabel;
    m_fire->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The moving flame only dresses the streak text beside it, which is read.
    KitAccessibility::hide(m_fire);
    stripRow->addStretch(1);
    stripRow->addWidget(m_fire, 0, Qt::AlignVCenter);
    m_streak = new AppText(QString(), AppTextVariant::titleMedium);
    m_streak->setFontWeight(800);
    m_streak->setColor(ProfilePalette::streakText());
    stripRow->addWidget(m_streak, 0, Qt::AlignVCenter);
    stripRow->addStretch(1);
    m_box->addWidget(m_strip);
    // Called here to size the avatar box and start the flame before the first layout. No corner
    // button exists until the first setData.
    scaleChanged();
    placeChildren();
}

QString UserProfileCard::nameText() const { return m_name->text(); }
QString UserProfileCard::emailText() const { return m_email->isHidden() ? QString() : m_email->text(); }
QString UserProfileCard::streakText() const { return m_streak->text(); }

QSizeF UserProfileCard::avatarBox() const
{
    return ResponsiveLayout::isTablet(this) ? QSizeF(116, 140) : QSizeF(80, 95);
}

void UserProfileCard::setData(const Data &data)
{
    // The first call always counts as a change, so the corner button is created then.
    const bool studentChanged = !m_hasData || data.isStudent != m_data.isStudent;
    m_data = data;
    m_hasData = true;
    m_name->setText(ProfileCardTexts::displayName(data.user));
    m_email->setText(ProfileCardTexts::emailLine(data.user, data.now));
    m_email->setVisible(!data.isStudent);
    m_streak->setText(ProfileCardTexts::streakText(data.streak));
    const std::optional<QString> school = data.user ? data.user->institutionName : std::nullopt;
    // The old badge is dropped on every call and a new one built from the current data, so a
    // change of school or role needs no comparison. deleteLater defers the old badge's deletion to
    // the event loop.
    if (m_badge) {
        m_badge->deleteLater();
        m_badge = nullptr;
    }
    // An empty school name counts as no school.
    if (school && !school->isEmpty()) {
        m_badge = new InstitutionBadge(*school, data.user->institutionRole, false);
        // The badge is inserted at the strip's index, so it sits just above the strip in the
        // column.
        m_box->insertWidget(m_box->indexOf(m_strip), m_badge, 0, Qt::AlignHCenter);
        // Made after the streak strip, it is still read before it, where it is drawn.
        m_badge->stackUnder(m_strip);
    }
    // With no user, the path comes from getAvatar with no key. The pixmap is reloaded only when
    // the path differs from the last one.
    const QString path = AppImages::getAvatar(data.user ? data.user->photoUrl : std::nullopt);
    if (path != m_avatarPath) {
        m_avatarPath = path;
        m_avatar = AssetImages::pixmap(path);
    }
    if (studentChanged)
        rebuildButton();
    updateGeometry();
    placeChildren();
    update();
}

void UserProfileCard::rebuildButton()
{
    delete m_button;
    m_button = m_data.isStudent ? newProfileIconButton(QStringLiteral("photo_camera"), QStringLiteral("Change avatar"),
                                                       profileCardButtonSize, ProfilePalette::circleButton(),
                                                       ProfilePalette::circleButtonIcon(), m_onChangeAvatar, this)
                                : newProfileIconButton(QStringLiteral("edit"), QStringLiteral("Edit profile"), profileCardButtonSize,
                                                       ProfilePalette::circleButton(), ProfilePalette::circleButtonIcon(),
                                                       m_onEdit, this);
    // A child created after its parent is shown stays hidden until it is shown itself.
    m_button->show();
    // A new control joins the end of the window's Tab order; the button sits first on the card, so it follows
    // the last stop before the card.
    for (QWidget *w = previousInFocusChain(); w && w != window(); w = w->previousInFocusChain()) {
        // Walks back from the card to the first earlier widget that takes Tab focus and lies
        // outside the card. The walk stops at the window or at the end of the chain.
        if ((w->focusPolicy() & Qt::TabFocus) && !isAncestorOf(w)) {
            QWidget::setTabOrder(w, m_button);
            break;
        }
    }
    placeChildren();
}

void UserProfileCard::scaleChanged()
{
    ScaledWidget::scaleChanged();
    const QSizeF box = avatarBox();
    m_avatarSpace->setFixedSize(px(box.width()), px(box.height()));
    const int fire = px(28);
    // The movie is created once, owned by the label, and started; later scale changes only resize
    // its frames and the label.
    if (!m_fire->movie()) {
        QMovie *movie = AssetImages::movie(AssetImages::fire, QSize(fire, fire), m_fire);
        m_fire->setMovie(movie);
        movie->start();
    } else {
        m_fire->movie()->setScaledSize(QSize(fire, fire));
    }
    m_fire->setFixedSize(fire, fire);
}

int UserProfileCard::contentInset() const { return px(theme().components.card.margin + profileCardPadding); }

int UserProfileCard::heightForWidth(int width) const
{
    // With a 24-pixel inset, a card 320 pixels wide lays out its column at 272 pixels and stands
    // 48 pixels taller than that column. qMax keeps the width at least 1 on a very narrow card.
    const int inner = qMax(1, width - 2 * contentInset());
    const int column = m_box->hasHeightForWidth() ? m_box->heightForWidth(inner) : m_box->sizeHint().height();
    return column + 2 * contentInset();
}

// Before the card has a width, the height is worked out for the 320-unit default width.
QSize UserProfileCard::sizeHint() const { return QSize(px(320), heightForWidth(width() > 0 ? width() : px(320))); }

void UserProfileCard::placeChildren()
{
    const int pad = contentInset();
    const int inner = qMax(1, width() - 2 * pad);
    // This is the same measurement as heightForWidth, so the column gets the height the layout
    // reserved for the card.
    const int column = m_box->hasHeightForWidth() ? m_box->heightForWidth(inner) : m_box->sizeHint().height();
    m_column->setGeometry(pad, pad, inner, column);
    if (m_button) {
        const QSize s = m_button->sizeHint();
        const int corner = px(theme().components.card.margin + profileCardButtonInset);
        m_button->setGeometry(width() - corner - s.width(), corner, s.width(), s.height());
        // Raised so the button stays above the column, which covers the same corner.
        m_button->raise();
    }
}

void UserProfileCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_cardPicture.paintThemeCard(p, QRectF(rect()), theme().components.card, scale());
    if (m_avatar.isNull())
        return;
    // The avatar inside its box with its aspect kept.
    const QRect space(m_avatarSpace->mapTo(this, QPoint(0, 0)), m_avatarSpace->size());
    const QSize fitted = m_avatar.size().scaled(space.size(), Qt::KeepAspectRatio);
    const QRect target(space.center().x() - fitted.width() / 2, space.center().y() - fitted.height() / 2, fitted.width(),
                       fitted.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_avatar);
}

InstitutionBadge *UserProfileCard::badge() const { return m_badge; }
