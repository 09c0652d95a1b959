/*
 * Shows the daily streak and this week's days in a card styled like a pressable container that
 * does nothing when pressed. The streak stream subscription drives refresh. refresh records
 * whether the row is still loading, rebuilds the model from the row and the wall clock, rebuilds
 * the content and signals. Content is rebuilt on every refresh, and also when a scale change moves
 * the window into another form (phone, tablet, desktop). A HoverNudge built around the card is
 * placed over the whole widget, and size questions go to the nudge or the card.
 */
#include "app/features/home/presentation/widgets/streak_card.h"

#include "app/core/config/asset_images.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/home/presentation/widgets/fire_text.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/features/home/presentation/widgets/streak_day_item.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

StreakCard::StreakCard(ProviderContainer &container, QWidget *parent) : ScaledWidget(parent), m_container(container)
{
    m_card = new AppPressedContainer(nullptr, HomePalette::cardFace());
    m_card->setShadowColor(HomePalette::cardEdge());
    m_card->setRadius(28);
    m_card->setPadding(QMarginsF(20, 16, 20, 16));
    m_card->setFocusPolicy(Qt::NoFocus);
    // The card does nothing when pressed: it is read as the figure it shows, not as a button.
    KitAccessibility::setRole(m_card, QAccessible::StaticText);
    m_hover = new HoverNudge([](HoverNudge *, double, QWidget *) {}, m_card, false, this);
    // Must be set before the refresh below, because buildContent branches on m_form.
    m_form = currentForm();
    m_rowSubscription = m_container.listen<AsyncValue<DailyStreakData>>(dailyStreakStreamProvider,
                                                                        [this](const AsyncValue<DailyStreakData> &) { refresh(); });
    // Builds the content once now instead of waiting for the stream to report a change.
    refresh();
}

StreakCard::Form StreakCard::currentForm() const
{
    const double w = ResponsiveLayout::windowWidth(this);
    if (ResponsiveLayout::isDesktopWidth(w))
        return Form::desktop;
    return ResponsiveLayout::isTabletWidth(w) ? Form::tablet : Form::phone;
}

void StreakCard::refresh()
{
    const QDateTime now = m_container.read(wallClockProvider)->now();
    const AsyncValue<DailyStreakData> row = m_container.read(dailyStreakStreamProvider);
    // While the row loads the streak is unknown, not 0: the card shows its empty face meanwhile.
    m_known = !row.isLoading();
    // Computed even while loading, so the hidden content still has the layout and size it will
    // have once the row arrives.
    m_model = streakCardModel(row, now);
    rebuild();
    // Emitted on every refresh, not only when m_known flips, so listeners re-check isFigureKnown
    // each time.
    emit contentKnownChanged();
}

void StreakCard::rebuild()
{
    // The old content goes on the next turn (see discardWidget); the card adopts the new one now.
    if (QWidget *old = m_card->child()) {
        // Taken out of the card before the new child goes in, so the card never holds two contents
        // at once.
        old->setParent(nullptr);
        discardWidget(old);
    }
    m_card->setChild(buildContent());
    // Laid out while hidden, so the card keeps the size it will have.
    m_card->child()->setVisible(m_known);
    // Example: a streak of 1 reads "1 day"; 0 or 5 read "0 days" or "5 days".
    m_card->setAccessibleName(!m_known               ? QStringLiteral("Current streak: loading")
                              : m_model.streak == 1 ? QStringLiteral("Current streak: 1 day")
                                                    : QStringLiteral("Current streak: %1 days").arg(m_model.streak));
    updateGeometry();
    // The nudge is re-fitted after the content changes, because the widget's own size may not
    // change and trigger placeChildren.
    m_hover->setGeometry(rect());
}

QWidget *StreakCard::buildFlame(double size)
{
    auto *label = new QLabel;
    label->setAccessibleName(QStringLiteral("Streak flame"));
    // The label and the movie are sized to the same pixel square, so the flame is not cropped or
    // stretched when the scale changes.
    const int side = px(size);
    label->setFixedSize(side, side);
    QMovie *movie = AssetImages::movie(AssetImages::fire, QSize(side, side), label);
    label->setMovie(movie);
    movie->start();
    return label;
}

QWidget *StreakCard::buildWeekRow(bool large)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    // One StreakDayItem per week entry, each with stretch 1, so the days share the row width
    // equally whatever their count.
    for (const StreakWeekDay &day : m_model.week)
        row->box()->addWidget(new StreakDayItem(day, large), 1);
    return row;
}

QWidget *StreakCard::buildContent()
{
    const QString number = QString::number(m_model.streak);
    // Desktop puts the figure panel and the week side by side; phone and tablet stack the figure
    // row above the week.
    auto *content = new ScaledBox(m_form == Form::desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_form == Form::desktop) {
        auto *panel = new TintedBox(HomePalette::panel(), 20, QBoxLayout::LeftToRight);
        panel->box()->setDesignMargins(16, 12, 20, 12);
        panel->box()->setDesignSpacing(12);
        panel->box()->addWidget(buildFlame(48), 0, Qt::AlignVCenter);
        auto *column = new ScaledBox;
        auto *label = new AppText(QStringLiteral("CURRENT STREAK"), AppTextVariant::labelMedium);
        label->setFontWeight(800);
        KitAccessibility::hide(label); // the card's name reads the streak: its pieces are not read again
        column->box()->addWidget(label);
        auto *line = new ScaledBox(QBoxLayout::LeftToRight);
        line->box()->setDesignSpacing(6);
        // m_number is a QPointer that is pointed at the newest FireText on each build; the
        // previous one is dropped with the old content.
        m_number = new FireText(number, 32);
        KitAccessibility::hide(m_number);
        line->box()->addWidget(m_number, 0, Qt::AlignBottom);
        auto *days = new AppText(QStringLiteral("Days"), AppTextVariant::titleMedium);
        days->setFontWeight(700);
        KitAccessibility::hide(days);
        line->box()->addWidget(days, 0, Qt::AlignBottom);
        line->box()->addStretch();
        column->box()->addWidget(line);
        panel->box()->addWidget(column, 0, Qt::AlignVCenter);
        content->box()->addWidget(panel, 0, Qt::AlignVCenter);
        content->box()->addDesignSpacing(40);
        content->box()->addWidget(buildWeekRow(true), 1);
        return content;
    }
    const bool tablet = m_form == Form::tablet;
    auto *top = new ScaledBox(QBoxLayout::LeftToRight);
    top->box()->setDesignSpacing(8);
    m_number = new FireText(number, tablet ? 64 : 38);
    KitAccessibility::hide(m_number); // the card's name reads the streak: its pieces are not read again
    top->box()->addWidget(m_number, 0, Qt::AlignVCenter);
    auto *days = new AppText(QStringLiteral("Days Streak"), tablet ? AppTextVariant::titleLarge : AppTextVariant::titleMedium);
    days->setFontWeight(700);
    KitAccessibility::hide(days);
    top->box()->addWidget(days, 0, Qt::AlignVCenter);
    top->box()->addStretch();
    top->box()->addWidget(buildFlame(tablet ? 80 : 52), 0, Qt::AlignVCenter);
    content->box()->addWidget(top);
    content->box()->addDesignSpacing(tablet ? 16 : 10);
    content->box()->addWidget(buildWeekRow(tablet));
    return content;
}

QSize StreakCard::sizeHint() const { return m_hover->sizeHint(); }

int StreakCard::heightForWidth(int width) const
{
    // A card that does not support heightForWidth answers -1, so its preferred height is used
    // instead.
    const int h = m_card->heightForWidth(width);
    return h >= 0 ? h : m_card->sizeHint().height();
}

void StreakCard::placeChildren() { m_hover->setGeometry(rect()); }

void StreakCard::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // Nothing is queued if the form is unchanged, or if a rebuild is already pending. The pending
    // rebuild reads the form again when it runs.
    if (currentForm() == m_form || m_rebuildQueued)
        return;
    // On the next turn: the scale broadcast that got here is still walking the old content.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildQueued = false;
        const Form form = currentForm();
        // Checked again, because the width can cross back before the queued call runs. Example:
        // phone to tablet to phone within one turn leaves m_form as phone, and no rebuild happens.
        if (form != m_form) {
            m_form = form;
            rebuild();
        }
    }, Qt::QueuedConnection);
}
