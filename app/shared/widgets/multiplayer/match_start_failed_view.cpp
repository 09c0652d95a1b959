/*
 * Builds the full-page failure view for a MatchStartError: the icon's glyph and its object name
 * come from two matching switches, the text from message(), and the back button runs the supplied
 * callback. The column is centred vertically between two stretches, and the message is announced
 * once, the first time the view is shown.
 */
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QStringList>

namespace {
const IconGlyph &matchFailureGlyph(MatchStartError error)
{
    switch (error) {
    case MatchStartError::offline: return AppIcons::wifiOff;
    case MatchStartError::opponentDidNotJoin:
    case MatchStartError::opponentLeft: return AppIcons::personOff;
    default: return AppIcons::errorOutline;
    }
}
} // namespace

QString MatchStartFailedView::message(MatchStartError error, const std::optional<QString> &opponentName)
{
    const QString name = opponentName.value_or(QStringLiteral("Your opponent"));
    // By the failure's position in MatchStartError.
    static const QStringList fixed = {
        QString(),
        QString(),
        QStringLiteral("Couldn't start the match. Try again."),
        QStringLiteral("Something went wrong. The match wasn't counted."),
        QStringLiteral("The match was interrupted. It wasn't counted."),
        QStringLiteral("Algebra races are for Challenger and Master players. Try an Arithmetic race."),
        QStringLiteral("You're offline. Check your connection and try again."),
    };
    switch (error) {
    case MatchStartError::opponentDidNotJoin: return name + QStringLiteral(" couldn't join the match. Try again in a moment.");
    case MatchStartError::opponentLeft: return name + QStringLiteral(" left before the match started.");
    // QStringList::value gives an empty string for an index outside the list, as do the first two
    // entries.
    default: return fixed.value(error.index());
    }
}

QString MatchStartFailedView::iconName(MatchStartError error)
{
    switch (error) {
    case MatchStartError::offline: return QStringLiteral("wifiOff");
    case MatchStartError::opponentDidNotJoin:
    case MatchStartError::opponentLeft: return QStringLiteral("personOff");
    default: return QStringLiteral("errorOutline");
    }
}

MatchStartFailedView::MatchStartFailedView(MatchStartError error, std::optional<QString> opponentName,
                                           std::function<void()> onBack, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_error(error),
      m_icon(new AppIcon(matchFailureGlyph(error), 56, AppColors::grey600())),
      m_message(new AppText(message(error, opponentName), AppTextVariant::titleMedium)),
      m_back(new AppButton(QStringLiteral("Back to menu"), std::move(onBack)))
{
    setObjectName(QStringLiteral("matchStartFailedView"));
    // The object name carries the icon's kind as iconName gives it, so it can be read off the
    // widget.
    m_icon->setObjectName(iconName(error));
    // The message says it all and is announced: the picture of it is left out.
    KitAccessibility::hide(m_icon);
    box()->setDesignMargins(24);
    box()->addStretch();
    box()->addWidget(m_icon, 0, Qt::AlignHCenter);
    box()->addDesignSpacing(16);
    m_message->setTextAlign(Qt::AlignHCenter);
    box()->addWidget(m_message);
    box()->addDesignSpacing(24);
    // A fixed size policy keeps the button at its hint instead of stretching across the column.
    m_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_back->setAccessibleName(QStringLiteral("Back to menu"));
    box()->addWidget(m_back, 0, Qt::AlignHCenter);
    box()->addStretch();
}

void MatchStartFailedView::showEvent(QShowEvent *event)
{
    ScaledBox::showEvent(event);
    // Announced only on the first show; hiding and showing the view again stays silent.
    if (m_announced)
        return;
    m_announced = true;
    LiveRegion::announce(m_message, m_message->text());
}
