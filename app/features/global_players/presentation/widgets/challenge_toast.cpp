/*
 * Lays out the incoming-challenge toast as a row: a lightning icon, the "Challenge from" and name
 * texts, Accept and a close button. It also works out where its owner should put it. placeIn()
 * gives it the layout's height for the chosen width. paintEvent() draws a soft shadow, a surface
 * card and a thin outline inside the widget's own rectangle.
 */
#include "app/features/global_players/presentation/widgets/challenge_toast.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/round_icon_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// These are design units, turned into pixels at the current scale by px() and pxf().
constexpr double toastTop = 60, toastSide = 20, toastMaxWidth = 480, toastSlide = 100, toastRadius = 16;
constexpr double toastCloseBox = 36, toastCloseIcon = 20;

RoundIconButton::Look toastCloseLook()
{
    return {.diameter = toastCloseBox, .iconSize = toastCloseIcon, .ink = AppColors::grey600(), .shade = AppColors::blackAlpha(20),
            .shadeOnHover = true};
}

} // namespace

ChallengeToast::ChallengeToast(const QString &challengerName, std::function<void()> onAccept, std::function<void()> onClose,
                               QWidget *parent)
    : ScaledWidget(parent), m_name(new AppText(challengerName, AppTextVariant::titleMedium)),
      m_accept(new AppButton(QStringLiteral("Accept"), std::move(onAccept))),
      m_close(new RoundIconButton(AppIcons::close.name, QStringLiteral("Close"), toastCloseLook(), std::move(onClose)))
{
    setObjectName(QStringLiteral("challengeToast"));
    auto *row = new DesignBox(QBoxLayout::LeftToRight, this);
    row->setDesignMargins(16, 12, 8, 12);
    row->addWidget(new AppIcon(AppIcons::lightning, 28, AppColors::orange()), 0, Qt::AlignVCenter);
    row->addDesignSpacing(12);
    auto *texts = new DesignBox(QBoxLayout::TopToBottom);
    auto *from = new AppText(QStringLiteral("Challenge from"), AppTextVariant::bodySmall);
    from->setColor(AppColors::grey600());
    texts->addWidget(from);
    m_name->setFontWeight(700);
    m_name->setMaxLines(1);
    texts->addWidget(m_name);
    row->addLayout(texts, 1);
    row->addDesignSpacing(12);
    m_accept->setAccessibleName(QStringLiteral("Accept"));
    // With a fixed size, Accept keeps its natural width and the text column, with stretch 1, takes
    // the spare space; the name is held to one line.
    m_accept->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_accept, 0, Qt::AlignVCenter);
    row->addDesignSpacing(4);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
}

QRect ChallengeToast::placeIn(QSize area, double slide) const
{
    const int w = qMax(0, qMin(area.width() - px(2 * toastSide), px(toastMaxWidth)));
    const int forWidth = layout()->heightForWidth(w);
    // When the layout reports no height for a width, the size hint's height is used instead.
    const int h = forWidth > 0 ? forWidth : sizeHint().height();
    // Example: at slide 0 the top is 60 − 100 = −40 units, above the area; at slide 0.5 it is 10;
    // at slide 1 it is 60.
    const int y = px(toastTop) - qRound((1.0 - slide) * pxf(toastSlide));
    return QRect((area.width() - w) / 2, y, w, h);
}

void ChallengeToast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The card is inset 1 pixel on three sides and 3 at the bottom. This leaves room for the
    // shadow copy drawn 2 pixels lower.
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -3), pxf(toastRadius), pxf(toastRadius));
    p.fillPath(card.translated(0, 2), AppColors::blackAlpha(40));
    p.fillPath(card, theme().colorScheme.surface);
    p.setPen(QPen(AppColors::blackAlpha(25), 1));
    p.drawPath(card);
}
