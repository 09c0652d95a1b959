/*
 * Builds the profile tab: the user card, an activity block, preferences and a logout button in one
 * centered scroll column, with a menu button only on small tablets. refresh rebuilds the card's
 * data from the current user, the daily streak row and the wall clock. It runs at construction and
 * whenever any of those providers change. A change of the student flag also rebuilds the activity
 * block in place. Navigation goes through the router, and logout goes through the session exit
 * service.
 */
#include "app/features/profile/presentation/screens/profile_view.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/services/streak_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/played_dates.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/profile/domain/services/profile_card_texts.h"
#include "app/features/profile/presentation/widgets/logout_button.h"
#include "app/features/profile/presentation/widgets/user_profile_card.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/navigation/app_header_button.h"

namespace {

// Largest width of the scroll column, in design units.
constexpr double profileMaxWidth = 700;

OptionBlockItem profileOption(const QString &title, const QString &icon, std::function<void()> onTap)
{
    OptionBlockItem item;
    item.title = title;
    item.icon = icon;
    item.onTap = std::move(onTap);
    return item;
}

// A row without data, or with played dates that cannot be parsed, counts as no played days. The
// streak is then whatever the service computes for an empty list.
int profileStreak(const AsyncValue<DailyStreakData> &row, const QDateTime &now)
{
    QStringList played;
    if (row.hasData()) {
        try {
            played = PlayedDates::parse(row.value().playedDates);
        } catch (const FormatException &error) {
            // Only a FormatException is caught; any other exception reaches the caller.
            AppLogger::w(QStringLiteral("Profile: unreadable played dates, showing 0: ") + error.message());
        }
    }
    // The local date is used, so the day boundary follows the device's time zone.
    return StreakService::computeCurrentStreak(played, now.toLocalTime().date());
}

} // namespace

ProfileView::ProfileView(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_openDrawer(std::move(openDrawer)),
      m_page(new CenteredScrollColumn(profileMaxWidth, 24, this))
{
    setObjectName(QStringLiteral("profileView"));
    DesignBox *column = m_page->column();
    column->setDesignSpacing(20);
    m_card = new UserProfileCard([this] { push(QStringLiteral("/edit-profile")); },
                                 [this] { push(QStringLiteral("/register-avatar?isEditing=true")); });
    column->addWidget(m_card);
    // Built in reading order, which is also the keyboard's: card, activity, preferences, logout.
    m_isStudent = m_container.read(sessionStateProvider).isStudent;
    rebuildActivity();
    m_preferences = new OptionsBlock(QStringLiteral("PREFERENCES"),
                                     {profileOption(QStringLiteral("Settings"), QStringLiteral("settings"), [this] { push(QStringLiteral("/settings")); }),
                                      profileOption(QStringLiteral("Help & Support"), QStringLiteral("help"),
                                                    [this] { push(QStringLiteral("/help-support")); })});
    column->addWidget(m_preferences);
    m_logout = new LogoutButton([this] { logout(); });
    column->addWidget(m_logout);

    // The value each listener receives is ignored. refresh reads every provider again, so any one
    // change updates the whole card.
    auto follow = [this](const auto &) { refresh(); };
    m_subscriptions.push_back(m_container.listen<std::optional<AuthUser>>(currentUserProvider, follow));
    m_subscriptions.push_back(m_container.listen<AsyncValue<DailyStreakData>>(dailyStreakStreamProvider, follow));
    m_subscriptions.push_back(m_container.listen<SessionState>(sessionStateProvider, [this](const SessionState &state) {
        if (state.isStudent != m_isStudent) {
            m_isStudent = state.isStudent;
            rebuildActivity();
        }
        // refresh runs on every session change, not only a flag change, because the card's data
        // also carries isStudent.
        refresh();
    }));
    // scaleChanged runs once here so the padding and the menu button match the current size before
    // the first placement.
    scaleChanged();
    placeChildren();
    refresh();
}

ProfileView::~ProfileView() = default;

void ProfileView::rebuildActivity()
{
    DesignBox *column = m_page->column();
    // Index 1 is right after the card, used on the first build. Later the new block takes the old
    // one's index, so it keeps its place between the card and the preferences.
    int at = 1;
    if (m_activity) {
        at = column->indexOf(m_activity);
        delete m_activity;
    }
    m_activity = new OptionsBlock(QStringLiteral("ACTIVITY & FUN"),
                                  {profileOption(ProfileCardTexts::activityLabel(m_isStudent), QStringLiteral("public"),
                                                 [this] { push(QStringLiteral("/global-players")); })});
    column->insertWidget(at, m_activity);
}

void ProfileView::refresh()
{
    // The streak and the card share one reading of the clock, so both go by the same day.
    const QDateTime now = m_container.read(wallClockProvider)->now();
    UserProfileCard::Data data;
    data.user = m_container.read(currentUserProvider);
    data.isStudent = m_isStudent;
    data.streak = profileStreak(m_container.read(dailyStreakStreamProvider), now);
    data.now = now;
    m_card->setData(data);
}

void ProfileView::push(const QString &location) { m_container.read(routerProvider)->push(location); }

void ProfileView::logout()
{
    std::shared_ptr<SessionExit> exit = m_container.read(sessionExitProvider);
    QPointer<QWidget> from(this);
    // exit and from are captured by value, so the coroutine does not depend on this view staying
    // alive.
    spawnGuarded([exit, from]() -> QCoro::Task<void> { co_await exit->signOut(from); });
}

void ProfileView::scaleChanged()
{
    ScaledWidget::scaleChanged();
    const bool smallTablet = ResponsiveLayout::isSmallTablet(this);
    m_page->setVerticalPadding(smallTablet ? 64 : 24, 110);
    // The button is created only when entering the small-tablet size and dropped only when leaving
    // it, so repeated scale changes never stack buttons.
    if (smallTablet && !m_menu) {
        auto *menu = new AppHeaderButton(QStringLiteral("menu"), m_openDrawer, Qt::black, this);
        menu->setAccessibleName(QStringLiteral("Menu"));
        menu->show();
        m_menu = menu;
    } else if (!smallTablet && m_menu) {
        // Later: the scale broadcast that got here is still walking the widgets.
        discardWidget(m_menu);
        // Cleared at once so that placeChildren and menuButton stop using the button before it is
        // destroyed.
        m_menu = nullptr;
    }
}

void ProfileView::placeChildren()
{
    m_page->setGeometry(rect());
    if (m_menu) {
        const QSize s = m_menu->sizeHint();
        // The button sits 16 by 12 units from the top left and is raised above the page, which
        // fills the whole view.
        m_menu->setGeometry(px(16), px(12), s.width(), s.height());
        m_menu->raise();
    }
}

OptionsBlock *ProfileView::activitySection() const { return m_activity; }

AppHeaderButton *ProfileView::menuButton() const { return m_menu; }
