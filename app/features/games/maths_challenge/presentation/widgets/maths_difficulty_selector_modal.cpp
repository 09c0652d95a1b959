#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_selector_modal.h"

#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"
#include "app/features/games/maths_challenge/presentation/widgets/difficulty_blurb.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_close_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QMouseEvent>
#include <QVariantAnimation>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {

constexpr QuestionTier kTiers[] = {QuestionTier::easy, QuestionTier::medium, QuestionTier::hard};

// The cream sheet (a card with all corners curved on tablet-wide windows) around the scrolling content.
class SelectorSheet : public ScaledWidget {
public:
    explicit SelectorSheet(QWidget *content)
    {
        m_scroll = makeClearScrollArea(content, true, this);
        // Wheel and keys scroll it when the window is too short. A native bar would narrow the content while
        // the sheet is still small in its entry, the lines would wrap, and the taller content would keep it.
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_content = content;
    }
    bool card() const { return ResponsiveLayout::isTablet(this); }
    int padding() const { return px(24); }
    QSize sizeHint() const override
    {
        const QWidget *host = parentWidget();
        const int available = host ? host->width() : px(500);
        const int w = card() ? qMin(px(500), available - 2 * px(16)) : available;
        return QSize(w, heightForWidth(w));
    }
    QSize minimumSizeHint() const override { return QSize(px(280), px(200)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int inner = width - 2 * padding();
        QLayout *layout = m_content->layout();
        const int content = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(inner)
                                                                  : m_content->sizeHint().height();
        return content + 2 * padding();
    }

protected:
    void placeChildren() override
    {
        m_scroll->setGeometry(rect().adjusted(padding(), padding(), -padding(), -padding()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = pxf(28);
        QPainterPath shape;
        if (card()) {
            shape.addRoundedRect(QRectF(rect()), r, r);
        } else {
            // Curved top corners only.
            shape.addRoundedRect(QRectF(0, 0, width(), height() + r), r, r);
        }
        p.fillPath(shape, MathsPalette::cream());
    }
    // Taps on the sheet are its own, never the barrier's.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    QScrollArea *m_scroll;
    QWidget *m_content;
};

} // namespace

MathsDifficultySelectorModal::MathsDifficultySelectorModal(ProviderContainer &container,
                                                           std::function<void(int, QuestionTopic)> onPick,
                                                           std::function<void()> onClose, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_onPick(std::move(onPick)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("mathsDifficultySelector"));
    // The dialog route that shows the picker takes this name as its own.
    setAccessibleName(QStringLiteral("Select Difficulty"));
    auto *content = new ScaledBox(QBoxLayout::TopToBottom);
    m_content = content;
    m_sheet = new SelectorSheet(content);
    m_sheet->setObjectName(QStringLiteral("mathsDifficultySheet"));
    m_sheet->setParent(this);
    m_sheet->hide();

    // The topic controller lives while the picker shows it.
    m_topicKeepAlive = container.listen<std::shared_ptr<SoloTopicController>>(soloTopicControllerProvider, [](const auto &) {});
    m_topics = container.read(soloTopicControllerProvider);
    m_topicConnection = connect(m_topics.get(), &NotifierBase::stateChanged, this, [this] { rebuild(); });
    // Loading, or failed without a value of before: a novice's picker.
    auto levelOf = [](const AsyncValue<PlayerLevel> &value) {
        return value.valueOrPrevious().value_or(PlayerLevel::novice);
    };
    m_levelSubscription = container.listen<AsyncValue<PlayerLevel>>(playerLevelProvider,
                                                                    [this, levelOf](const AsyncValue<PlayerLevel> &value) {
                                                                        const PlayerLevel level = levelOf(value);
                                                                        if (level == m_level)
                                                                            return;
                                                                        m_level = level;
                                                                        rebuild();
                                                                    });
    m_level = levelOf(container.read(playerLevelProvider));
    rebuild();
}

MathsDifficultySelectorModal::~MathsDifficultySelectorModal() { disconnect(m_topicConnection); }

bool MathsDifficultySelectorModal::showsTopicTabs() const { return static_cast<int>(m_level) > 1; }

QuestionTopic MathsDifficultySelectorModal::topic() const
{
    return showsTopicTabs() ? m_topics->state() : QuestionTopic::arithmetic;
}

QList<MathsDifficultyTile *> MathsDifficultySelectorModal::tiles() const
{
    return m_content->findChildren<MathsDifficultyTile *>();
}

void MathsDifficultySelectorModal::rebuild()
{
    auto *column = static_cast<ScaledBox *>(m_content)->box();
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            discardWidget(w);
        }
        delete item;
    }
    m_tabs = nullptr;
    m_close = nullptr;
    column->setDesignSpacing(12);

    auto *titleRow = new ScaledBox(QBoxLayout::LeftToRight);
    auto *balance = new QWidget;
    balance->setFixedSize(px(36), px(36));
    titleRow->box()->addWidget(balance);
    auto *title = new AppText(QStringLiteral("Select Difficulty"), AppTextVariant::headlineSmall);
    KitAccessibility::hide(title); // the picker's dialog is read by this name
    title->setFontWeight(900);
    title->setColor(MathsPalette::black87());
    title->setTextAlign(Qt::AlignHCenter);
    titleRow->box()->addWidget(title, 1, Qt::AlignVCenter);
    auto *close = newMathsCloseButton([this] {
        if (m_onClose)
            m_onClose();
    });
    close->setObjectName(QStringLiteral("selectorClose"));
    m_close = close;
    titleRow->box()->addWidget(close, 0, Qt::AlignVCenter);
    column->addWidget(titleRow);
    auto *subtitle = new AppText(QStringLiteral("Pick a challenge level and start racing!"), AppTextVariant::bodyMedium);
    subtitle->setColor(MathsPalette::grey600());
    subtitle->setTextAlign(Qt::AlignHCenter);
    column->addWidget(subtitle);

    const QuestionTopic shown = topic();
    if (showsTopicTabs()) {
        m_tabs = new MathsTopicTabs(shown, [this](QuestionTopic chosen) { m_topics->choose(chosen); });
        m_tabs->setObjectName(QStringLiteral("selectorTopicTabs"));
        column->addDesignSpacing(4);
        column->addWidget(m_tabs);
    }
    column->addDesignSpacing(4);
    for (QuestionTier tier : kTiers) {
        const int step = MathsDifficultyTile::stepOf(tier);
        column->addWidget(new MathsDifficultyTile(tier, difficultyBlurb(m_level, tier, shown), [this, step, shown] {
            if (m_onPick)
                m_onPick(step, shown);
        }));
    }
    m_content->updateGeometry();
    m_sheet->updateGeometry();
    // Once the new content is laid out, the sheet takes its new height.
    QMetaObject::invokeMethod(this, &MathsDifficultySelectorModal::placeSheet, Qt::QueuedConnection);
}

void MathsDifficultySelectorModal::placeSheet()
{
    if (!m_overlay || m_overlay->animation()->state() == QAbstractAnimation::Running)
        return;
    // Where the overlay keeps it: centred, or at the bottom.
    m_content->layout()->activate();
    const QRect area = m_overlay->rect();
    const int w = qMin(area.width(), m_sheet->sizeHint().width());
    const int h = qMin(area.height(), m_sheet->heightForWidth(w));
    const int y = m_overlay->alignment() == ModalAlignment::center ? (area.height() - h) / 2 : area.height() - h;
    m_sheet->setGeometry((area.width() - w) / 2, y, w, h);
}

void MathsDifficultySelectorModal::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    if (m_overlay)
        return;
    m_sheet->show();
    const ModalAlignment alignment = ResponsiveLayout::isTablet(this) ? ModalAlignment::center : ModalAlignment::bottomCenter;
    QPointer<MathsDifficultySelectorModal> self(this);
    m_overlay = new OverlayModal(m_sheet, true, entryMs, [self] {
        if (self && self->m_onClose)
            self->m_onClose();
    }, alignment, this);
    // The picker is see-through: the overlay blurs the pages of the navigator under its dialog route, as they are now.
    if (Navigator *nav = Navigator::of(this))
        m_overlay->setBackdropPages(nav);
    // The picker's dialog route is the dialog a reader meets: the overlay inside it is read as part of it.
    KitAccessibility::setRole(m_overlay, QAccessible::Client);
    m_overlay->setAccessibleName(QString());
    // The overlay places the sheet while it still measures its content unshown; once the entry ends and the
    // content is shown at its real size, the sheet takes its final height.
    connect(m_overlay->animation(), &QAbstractAnimation::finished, this, [this] {
        QMetaObject::invokeMethod(this, &MathsDifficultySelectorModal::placeSheet, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(this, &MathsDifficultySelectorModal::placeSheet, Qt::QueuedConnection);
}
