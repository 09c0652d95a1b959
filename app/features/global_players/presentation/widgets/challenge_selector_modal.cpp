#include "app/features/global_players/presentation/widgets/challenge_selector_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/features/global_players/presentation/widgets/challenge_now_section.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

const ChallengeSelectorModal::Game ChallengeSelectorModal::games[2] = {
    {"speed_race", "Speed Race", "Race to solve maths problems fast!", "assets/icons/race.png"},
    {"raduza_dired", "Raduza Dired", "Slice problems in a 1v1 duel!", "assets/icons/solo.png"},
};

namespace {

constexpr double kSelectorCardWidth = 500;
constexpr double kSelectorRadius = 28;

// The dialog route's own view: transparent, the modal draws over it.
class SelectorRouteContent : public QWidget {
public:
    SelectorRouteContent() { setAttribute(Qt::WA_TranslucentBackground); }
};

// The white card or sheet (only its top corners curved) with the drag handle at its top.
class SelectorFace : public ScaledWidget {
public:
    explicit SelectorFace(bool sheet) : m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = pxf(kSelectorRadius);
        QPainterPath path;
        path.addRoundedRect(m_sheet ? QRectF(rect()).adjusted(0, 0, 0, radius) : QRectF(rect()), radius, radius);
        p.setClipRect(rect());
        p.fillPath(path, AppColors::white());
        const QSizeF handle(pxf(40), pxf(4));
        QPainterPath grip;
        grip.addRoundedRect(QRectF((width() - handle.width()) / 2, pxf(12), handle.width(), handle.height()), handle.height() / 2,
                            handle.height() / 2);
        p.fillPath(grip, AppColors::grey300());
    }

private:
    bool m_sheet;
};

AppPressedContainer *selectorGameOption(const ChallengeSelectorModal::Game &game)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->setAutoFillBackground(false);
    row->box()->setDesignSpacing(14);
    row->box()->addWidget(new AssetImage(QString::fromLatin1(game.picture), 48), 0, Qt::AlignVCenter);
    auto *texts = new DesignBox(QBoxLayout::TopToBottom);
    auto *title = new AppText(QString::fromLatin1(game.title), AppTextVariant::titleMedium);
    title->setFontWeight(800);
    texts->addWidget(title);
    auto *line = new AppText(QString::fromLatin1(game.description), AppTextVariant::bodyMedium);
    line->setColor(AppColors::grey600());
    texts->addWidget(line);
    row->box()->addLayout(texts, 1);
    row->box()->addWidget(new AppIcon(AppIcons::chevronRight, 24, AppColors::grey500()), 0, Qt::AlignVCenter);
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *option = new AppPressedContainer(row, AppColors::blue50());
    option->setShadowColor(AppColors::blue300());
    option->setRadius(20);
    option->setDepth(4);
    option->setPadding(QMarginsF(16, 12, 16, 12));
    option->setAccessibleName(QString::fromLatin1(game.title));
    return option;
}

} // namespace

ChallengeSelectorModal::ChallengeSelectorModal(const GlobalPlayer &player, std::optional<QString> gameType, PlayerLevel level,
                                               ChallengeSendAction send, bool sheet)
    : m_player(player), m_send(std::move(send)), m_sheet(sheet)
{
    setObjectName(QStringLiteral("ChallengeSelectorModal"));
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *face = new SelectorFace(sheet);
    outer->addWidget(face);
    auto *column = new DesignBox(QBoxLayout::TopToBottom, face);
    // Room for the drag handle above; the sheet keeps clear of the bottom safe area.
    column->setDesignMargins(24, 28, 24, sheet ? 44 : 24);
    column->setDesignSpacing(12);

    auto *titleRow = new DesignBox(QBoxLayout::LeftToRight);
    auto *title = new AppText(QStringLiteral("Challenge ") + player.name, AppTextVariant::headlineSmall);
    title->setFontWeight(800);
    title->setMaxLines(1);
    titleRow->addWidget(title, 1);
    auto *closeIcon = new AppIcon(AppIcons::close, 20, AppColors::grey800());
    closeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_close = new AppPressedContainer(closeIcon, AppColors::grey100());
    m_close->setRadius(20);
    m_close->setDepth(2);
    m_close->setPadding(QMarginsF(8, 8, 8, 8));
    m_close->setAccessibleName(QStringLiteral("Close"));
    QPointer<ChallengeSelectorModal> self(this);
    m_close->setOnTap([self]() {
        if (self)
            self->closeSelector();
    });
    titleRow->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto *hint = new AppText(gameType ? QStringLiteral("Send a challenge request to start the match!")
                                      : QStringLiteral("Select a game mode to challenge this player."),
                             AppTextVariant::bodyMedium);
    hint->setColor(AppColors::grey600());
    column->addWidget(hint);
    column->addDesignSpacing(4);

    if (gameType) {
        const QString chosen = *gameType;
        m_now = new ChallengeNowSection(chosen, level, [self, chosen](QuestionTopic topic) {
            if (self)
                self->choose(chosen, topic);
        });
        column->addWidget(m_now);
        return;
    }
    for (const Game &game : games) {
        AppPressedContainer *option = selectorGameOption(game);
        const QString type = QString::fromLatin1(game.gameType);
        option->setOnTap([self, type]() {
            if (self)
                self->choose(type, QuestionTopic::arithmetic);
        });
        m_options << option;
        column->addWidget(option);
    }
}

ChallengeSelectorModal *ChallengeSelectorModal::show(QWidget *context, const GlobalPlayer &player, std::optional<QString> gameType,
                                                     PlayerLevel level, ChallengeSendAction send)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return nullptr;
    const bool tablet = ResponsiveLayout::isTablet(context);
    Route *route = navigator->pushDialog(new SelectorRouteContent, true, Navigator::DialogBarrier::transparent);
    auto *selector = new ChallengeSelectorModal(player, std::move(gameType), level, std::move(send), !tablet);
    selector->m_route = route;
    QPointer<Navigator> nav(navigator);
    QPointer<Route> guardedRoute(route);
    auto *modal = new OverlayModal(
        selector, true, kAnimationMs,
        [nav, guardedRoute]() {
            if (nav && guardedRoute)
                nav->removeRoute(guardedRoute.data());
        },
        tablet ? ModalAlignment::center : ModalAlignment::bottomCenter, navigator);
    selector->m_modal = modal;
    // The modal lives exactly as long as its route.
    QObject::connect(route, &Route::closed, modal, [modal]() { modal->deleteLater(); });
    return selector;
}

void ChallengeSelectorModal::choose(const QString &gameType, QuestionTopic topic)
{
    // Copies first: closing takes this picker away.
    const ChallengeSendAction send = m_send;
    const GlobalPlayer player = m_player;
    closeSelector();
    if (send)
        send(player, gameType, topic);
}

void ChallengeSelectorModal::closeSelector()
{
    if (!m_route)
        return;
    if (auto *navigator = Navigator::of(m_route->view()))
        navigator->removeRoute(m_route.data());
}

QSize ChallengeSelectorModal::sizeHint() const
{
    const int width = m_sheet ? QWIDGETSIZE_MAX : px(kSelectorCardWidth);
    return QSize(width, layout() ? layout()->sizeHint().height() : 0);
}

int ChallengeSelectorModal::heightForWidth(int width) const
{
    if (!layout())
        return 0;
    return layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
}

OverlayModal *ChallengeSelectorModal::modal() const { return static_cast<OverlayModal *>(m_modal.data()); }
