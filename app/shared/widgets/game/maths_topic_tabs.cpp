/*
 * Shows two pressable tabs, arithmetic then algebra, side by side at equal width. A tap only
 * reports its topic to the callback. The styling moves only when the owner calls setSelected,
 * whose restyle recolours, re-pads and re-places both tabs. restyle also runs on each scale
 * change, before the base class handles it.
 */
#include "app/shared/widgets/game/maths_topic_tabs.h"

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {
// The order here fixes the index of each tab: 0 is arithmetic, 1 algebra.
constexpr QuestionTopic topics[2] = {QuestionTopic::arithmetic, QuestionTopic::algebra};
const QColor blue = QColor::fromRgba(0xFF2196F3);
const QColor blueEdge = QColor::fromRgba(0xFF1565C0);
const QColor greyEdge = QColor::fromRgba(0xFFE0E0E0);
const QColor black54 = QColor::fromRgba(0x8A000000);
} // namespace

MathsTopicTabs::MathsTopicTabs(QuestionTopic selected, std::function<void(QuestionTopic)> onChanged, QWidget *parent)
    : ScaledWidget(parent), m_selected(selected), m_onChanged(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < 2; ++i) {
        const QuestionTopic topic = topics[i];
        m_labels[i] = new AppText(questionTopicLabel(topic), AppTextVariant::titleMedium);
        m_labels[i]->setFontWeight(800);
        m_labels[i]->setTextAlign(Qt::AlignHCenter);
        m_labels[i]->setMaxLines(1);
        m_labels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tabs[i] = new AppPressedContainer(m_labels[i], Qt::white, this);
        m_tabs[i]->setRadius(16);
        m_tabs[i]->setEnableHover(false);
        m_tabs[i]->setObjectName(questionTopicName(topic)); // the tab's identity
        m_tabs[i]->setAccessibleName(questionTopicLabel(topic));
        m_tabs[i]->setOnTap([this, topic] {
            if (m_onChanged)
                m_onChanged(topic); // also for the tab already selected
        });
    }
    restyle();
}

AppPressedContainer *MathsTopicTabs::tab(QuestionTopic topic) const
{
    // Any topic other than algebra maps to the first tab.
    return m_tabs[topic == QuestionTopic::algebra ? 1 : 0];
}

void MathsTopicTabs::setSelected(QuestionTopic topic)
{
    m_selected = topic;
    restyle();
}

void MathsTopicTabs::restyle()
{
    const double padV = pick(16, 12);
    for (int i = 0; i < 2; ++i) {
        const bool on = topics[i] == m_selected;
        m_tabs[i]->setColor(on ? blue : QColor(Qt::white));
        m_tabs[i]->setShadowColor(on ? blueEdge : greyEdge);
        // The selected tab is deeper, 4 against 2.
        m_tabs[i]->setDepth(on ? 4 : 2);
        m_tabs[i]->setPadding(QMarginsF(8, padV, 8, padV));
        m_labels[i]->setColor(on ? QColor(Qt::white) : black54);
        m_tabs[i]->setSelected(on);
    }
    updateGeometry();
    placeChildren();
}

QSize MathsTopicTabs::sizeHint() const
{
    int h = 0;
    // The row is as tall as the taller tab.
    for (AppPressedContainer *t : m_tabs)
        h = qMax(h, t->sizeHint().height());
    return QSize(px(320), h);
}

void MathsTopicTabs::placeChildren()
{
    const int gap = px(pick(12, 8));
    // At 320 pixels with an 8 pixel gap each tab is 156 wide and the second starts at 164; an odd
    // leftover pixel stays at the right.
    const int w = (width() - gap) / 2;
    // Tabs are aligned to the bottom, so tabs of different heights share a base line.
    for (int i = 0; i < 2; ++i)
        m_tabs[i]->setGeometry(i * (w + gap), height() - m_tabs[i]->sizeHint().height(), w, m_tabs[i]->sizeHint().height());
}

void MathsTopicTabs::scaleChanged()
{
    restyle();
    ScaledWidget::scaleChanged();
}
