/*
 * Builds one online player's card. playerCardRow lays out the avatar with its green dot, the name
 * on one line, the XP with a star, and a chevron, and that row becomes the card's child. The row
 * ignores the mouse, so every tap reaches the card, and the card's tap handler opens the challenge
 * picker. m_busy stays set while the picker's route is open and is cleared when that route closes
 * or when no picker could be shown.
 */
#include "app/features/global_players/presentation/widgets/global_player_card.h"

#include "app/core/constants/app_images.h"
#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The avatar with the green online dot over its lower right.
class PlayerCardAvatar : public ScaledWidget {
public:
    // The avatar starts at a diameter of 48 and ignores the mouse. The dot is made after it, and
    // placeChildren raises the dot so it stays on top.
    explicit PlayerCardAvatar(const QString &avatarKey)
    {
        m_avatar = new AvatarCircle(AppImages::getAvatar(avatarKey), m_diameter, AvatarCircleLook{AppColors::blue(), 2, std::nullopt}, this);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dot = new PlayerCardDot(this);
    }
    QSize sizeHint() const override { return QSize(px(m_diameter), px(m_diameter)); }

protected:
    // The new diameter comes from pick(72, 48), and the avatar takes it before the base class
    // handles the change.
    void scaleChanged() override
    {
        m_diameter = pick(72, 48);
        m_avatar->setDiameter(m_diameter);
        ScaledWidget::scaleChanged();
    }
    void placeChildren() override
    {
        m_avatar->setGeometry(rect());
        // The dot is a quarter of the diameter in design units and sits in the lower right corner.
        // A diameter of 48 gives a 12-unit dot whose right and bottom edges meet the avatar's box.
        const int dot = px(m_diameter / 4);
        m_dot->setGeometry(width() - dot, height() - dot, dot, dot);
        m_dot->raise();
    }

private:
    class PlayerCardDot : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The white ring is a sixth of the dot's width, but never less than 1.5. A 12-pixel
            // dot gets a 2-pixel ring, and a 6-pixel dot gets 1.5. The ellipse is inset by half
            // the ring so the stroke stays inside the widget.
            const double edge = std::max(1.5, width() / 6.0);
            p.setPen(QPen(AppColors::white(), edge));
            p.setBrush(AppColors::green());
            p.drawEllipse(QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
        }
    };

    double m_diameter = 48;
    AvatarCircle *m_avatar;
    PlayerCardDot *m_dot;
};

QWidget *playerCardRow(const GlobalPlayer &player)
{
    // The text column takes the spare width (stretch 1), which pushes the chevron to the right
    // edge. Stretches above and below centre the two text lines vertically.
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->setAutoFillBackground(false);
    row->box()->setDesignSpacing(16);
    row->box()->addWidget(new PlayerCardAvatar(player.avatarKey), 0, Qt::AlignVCenter);
    auto *texts = new DesignBox(QBoxLayout::TopToBottom);
    texts->setDesignSpacing(4);
    texts->addStretch(1);
    auto *name = new AppText(player.name, AppTextVariant::titleMedium);
    name->setFontWeight(800);
    name->setMaxLines(1);
    name->setOverflow(AppTextOverflow::ellipsis);
    texts->addWidget(name);
    auto *xpRow = new DesignBox(QBoxLayout::LeftToRight);
    xpRow->setDesignSpacing(4);
    xpRow->addWidget(new AppIcon(AppIcons::star, 16, AppColors::amber700()), 0, Qt::AlignVCenter);
    auto *xp = new AppText(QString::number(player.xp) + QStringLiteral(" XP"), AppTextVariant::bodyMedium);
    xp->setColor(AppColors::grey600());
    xpRow->addWidget(xp, 1, Qt::AlignVCenter);
    texts->addLayout(xpRow);
    texts->addStretch(1);
    row->box()->addLayout(texts, 1);
    row->box()->addWidget(new AppIcon(AppIcons::chevronRight, 28, AppColors::grey400()), 0, Qt::AlignVCenter);
    // Presses pass through the row to the card underneath, which gives it the card's hover and
    // press look.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

GlobalPlayerCard::GlobalPlayerCard(GlobalPlayer player, std::optional<QString> gameType, ChallengeLevelFeed level,
                                   ChallengeSendAction send, QWidget *parent)
    : AppPressedContainer(nullptr, AppColors::white(), parent), m_player(std::move(player)), m_gameType(std::move(gameType)),
      m_level(std::move(level)), m_send(std::move(send))
{
    setObjectName(QStringLiteral("globalPlayerCard"));
    setChild(playerCardRow(m_player));
    setShadowColor(AppColors::grey300());
    setRadius(20);
    setDepth(4);
    setPadding(QMarginsF(16, 14, 16, 14));
    setEnableHover(true);
    setAccessibleName(m_player.name);
    setOnTap([this]() { openSelector(); });
}

void GlobalPlayerCard::openSelector()
{
    if (m_busy)
        return;
    m_busy = true;
    ChallengeSelectorModal *selector =
        ChallengeSelectorModal::show(this, m_player, m_gameType, m_level, m_send);
    // With no picker or no route, nothing would ever emit closed, so the flag is cleared here.
    // Otherwise the card would stay busy for good.
    if (!selector || !selector->route()) {
        m_busy = false;
        return;
    }
    // The QPointer check skips the write if the card is gone by the time the route closes.
    QPointer<GlobalPlayerCard> self(this);
    connect(selector->route(), &Route::closed, this, [self]() {
        if (self)
            self->m_busy = false;
    });
}
