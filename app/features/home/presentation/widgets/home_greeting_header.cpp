#include "app/features/home/presentation/widgets/home_greeting_header.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/core/constants/app_images.h"
#include "app/core/providers/progress_providers.h"
#include "app/features/home/presentation/providers/total_xp_provider.h"
#include "app/features/home/domain/services/home_texts.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The desktop's rounded header panel; its shadow deepens as it rises.
class HeaderPanel : public ScaledBox {
public:
    HeaderPanel() : ScaledBox(QBoxLayout::LeftToRight) {}
    double lift = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(pxf(6), pxf(4), -pxf(6), -pxf(10)), pxf(24), pxf(24));
        m_shadow.paint(p, BoxShadow{AppColors::blackAlpha(int(20 + 25 * lift)), QPointF(0, pxf(4 + 4 * lift)), pxf(12 + 8 * lift)},
                       shape);
        p.fillPath(shape, HomePalette::headerPanel());
    }

private:
    // Blurred again only when the panel's size, scale or lift changes, not on every repaint.
    CachedBoxShadow m_shadow;
};

// The XP figure in an amber-bordered pill (desktop).
class XpPill : public ScaledBox {
public:
    XpPill() : ScaledBox(QBoxLayout::LeftToRight) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(pxf(1), pxf(1), -pxf(1), -pxf(1));
        p.setPen(QPen(HomePalette::amber(), pxf(2)));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

// The users row of the session user, else the account service's signed-in user.
std::optional<AuthUser> userOf(ProviderContainer &c) { return c.read(currentUserProvider); }

// Whether the users row is still on its way from the local store (a restored start): until it comes, the
// avatar and the school are not known, and the account's own user does not stand in for them.
bool rowLoading(ProviderContainer &c) { return c.read(localUserProvider).isLoading(); }

bool rowHasInstitution(ProviderContainer &c)
{
    const auto row = c.read(localUserProvider);
    return row.hasData() && row.value() && row.value()->institutionName && !row.value()->institutionName->trimmed().isEmpty();
}

} // namespace

HomeGreetingHeader::HomeGreetingHeader(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_openDrawer(std::move(openDrawer))
{
    rebuild();
    // The users row (name, avatar, school) is read through the signed-in user, which is rebuilt, and so heard,
    // on every change of the row as well as of the account.
    m_userSubscription = m_container.listen<std::optional<AuthUser>>(currentUserProvider, [this](const auto &) { rebuild(); });
    // The row's arrival shows the avatar, also where it leaves the signed-in user as it was.
    m_rowSubscription = m_container.listen<AsyncValue<std::optional<AuthUser>>>(localUserProvider, [this](const auto &row) {
        if (row.isLoading() != m_rowLoading)
            rebuild();
    });
    m_xpSubscription = m_container.listen<AsyncValue<qint64>>(totalXpStreamProvider, [this](const auto &) { refreshXp(); });
}

int HomeGreetingHeader::widthClass() const
{
    const double w = ResponsiveLayout::windowWidth(this);
    return ResponsiveLayout::isDesktopWidth(w) ? 2 : ResponsiveLayout::isSmallTabletWidth(w) ? 1 : 0;
}

QString HomeGreetingHeader::greeting() const { return m_greeting ? m_greeting->text() : QString(); }

bool HomeGreetingHeader::isXpKnown() const { return m_xp && !m_xp->isHidden(); }

QString HomeGreetingHeader::xpText() const { return m_xp ? m_xp->text() : QString(); }

void HomeGreetingHeader::refreshXp()
{
    if (!m_xp)
        return;
    const AsyncValue<qint64> xp = m_container.read(totalXpStreamProvider);
    const std::optional<qint64> total = xp.valueOrPrevious();
    // Until the total is known the pill keeps its room and shows no figure (never a 0, or a part of the total).
    m_xp->setText(QString::number(total.value_or(0)));
    m_xp->setVisible(total.has_value());
    // The pill's picture says what the number counts.
    m_xp->setAccessibleName(total ? m_xp->text() + QStringLiteral(" XP") : QStringLiteral("XP: loading"));
    // Laid out now, from the figure up to the header, not one box a turn: a frame painted in between would draw
    // the new figure in the room of the old one, cut to its first digit.
    for (QWidget *w = m_xp; w && w != this; w = w->parentWidget()) {
        if (QLayout *box = w->layout()) {
            box->invalidate();
            box->activate();
        }
        w->updateGeometry();
    }
    emit contentKnownChanged();
}

void HomeGreetingHeader::rebuild()
{
    discardWidget(m_root);
    m_builtClass = widthClass();
    const bool desktop = m_builtClass == 2;
    const std::optional<AuthUser> user = userOf(m_container);
    m_rowLoading = rowLoading(m_container);

    auto *row = desktop ? new HeaderPanel : new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignMargins(desktop ? 24 : 0, desktop ? 16 : 0, desktop ? 24 : 0, desktop ? 22 : 0);
    row->box()->setDesignSpacing(12);
    m_menu = nullptr;
    if (m_builtClass == 1) {
        auto *menu = new AppHeaderButton(QStringLiteral("menu"), [this] {
            if (m_openDrawer)
                m_openDrawer();
        }, Qt::black);
        menu->setAccessibleName(QStringLiteral("Menu"));
        m_menu = menu;
        row->box()->addWidget(menu, 0, Qt::AlignVCenter);
    }
    m_avatar = new AvatarCircle(m_rowLoading ? QString() : AppImages::getAvatar(user ? user->photoUrl : std::nullopt),
                                desktop ? 56 : 48, AvatarCircle::Look{HomePalette::amber(), 2, std::nullopt});
    row->box()->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *column = new ScaledBox;
    column->box()->setDesignSpacing(4);
    m_greeting = new AppText(QStringLiteral("Hi, ") + HomeTexts::firstName(user) + QStringLiteral(" 👋"),
                             desktop ? AppTextVariant::headlineSmall : AppTextVariant::titleLarge);
    m_greeting->setFontWeight(800);
    m_greeting->setMaxLines(1);
    m_greeting->setOverflow(AppTextOverflow::ellipsis);
    column->box()->addWidget(m_greeting);
    m_hasBadge = rowHasInstitution(m_container);
    if (m_hasBadge) {
        const auto row = m_container.read(localUserProvider).value();
        column->box()->addWidget(new InstitutionBadge(*row->institutionName, row->institutionRole, true), 0, Qt::AlignLeft);
    } else if (m_rowLoading && m_container.read(sessionStateProvider).isStudent) {
        // A pupil's school comes with the users row: its badge keeps its room meanwhile and is drawn once known,
        // so the greeting does not grow under the pupil's eyes.
        auto *pending = new InstitutionBadge(QString(), std::nullopt, true);
        QSizePolicy keepRoom = pending->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        pending->setSizePolicy(keepRoom);
        pending->hide();
        column->box()->addWidget(pending, 0, Qt::AlignLeft);
    }
    auto *ready = new AppText(QStringLiteral("Ready to learn today?"), AppTextVariant::bodyMedium);
    ready->setMaxLines(1);
    ready->setOverflow(AppTextOverflow::ellipsis);
    column->box()->addWidget(ready);
    row->box()->addWidget(column, 1, Qt::AlignVCenter);

    auto *xpRow = desktop ? new XpPill : new ScaledBox(QBoxLayout::LeftToRight);
    xpRow->box()->setDesignMargins(14, 8, 16, 8);
    xpRow->box()->setDesignSpacing(6);
    xpRow->box()->addWidget(new AssetImage(AssetImages::xp, 24), 0, Qt::AlignVCenter);
    m_xp = new AppText(QStringLiteral("0"), AppTextVariant::titleMedium);
    m_xp->setFontWeight(800);
    QSizePolicy keepRoom = m_xp->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_xp->setSizePolicy(keepRoom);
    xpRow->box()->addWidget(m_xp, 0, Qt::AlignVCenter);
    if (desktop) {
        row->box()->addWidget(xpRow, 0, Qt::AlignVCenter);
        auto *nudge = new HoverNudge([row](HoverNudge *, double t, QWidget *) {
            static_cast<HeaderPanel *>(row)->lift = t;
            row->update();
        }, row, false, this);
        m_root = nudge;
    } else {
        auto *pill = new AppPressedContainer(xpRow, Qt::white);
        pill->setRadius(20);
        pill->setFocusPolicy(Qt::NoFocus);
        row->box()->addWidget(pill, 0, Qt::AlignVCenter);
        row->setParent(this);
        m_root = row;
    }
    m_root->setGeometry(rect());
    m_root->show();
    refreshXp();
    updateGeometry();
}

int HomeGreetingHeader::heightForWidth(int width) const
{
    if (!m_root)
        return 0;
    const int h = m_root->hasHeightForWidth() ? m_root->heightForWidth(width) : -1;
    return h >= 0 ? h : m_root->sizeHint().height();
}

QSize HomeGreetingHeader::sizeHint() const { return m_root ? m_root->sizeHint() : QSize(); }

void HomeGreetingHeader::placeChildren()
{
    if (m_root)
        m_root->setGeometry(rect());
}

void HomeGreetingHeader::scaleChanged()
{
    ScaledWidget::scaleChanged();
    if (widthClass() == m_builtClass || m_rebuildQueued)
        return;
    // On the next turn: the scale broadcast that got here is still walking the old widgets.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildQueued = false;
        if (widthClass() != m_builtClass)
            rebuild();
    }, Qt::QueuedConnection);
}
