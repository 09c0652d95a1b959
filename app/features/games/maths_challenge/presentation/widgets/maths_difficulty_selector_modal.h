#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/utils/subscription.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/modals/overlay_modal.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class MathsDifficultyTile;
class MathsTopicTabs;
class OverlayModal;
class PressableWidget;
class ProviderContainer;
class SoloTopicController;

// The solo difficulty picker, the content of a transparent dialog route: the hub as it is now, blurred and
// dimmed behind a cream sheet (a card on tablet-wide windows) with the title and close button, the topic tabs
// when the learner's level allows algebra, and the three tiers. A tier reports its step and the topic shown;
// the close button, a tap outside and back only close.
class MathsDifficultySelectorModal : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int entryMs = 400;

    MathsDifficultySelectorModal(ProviderContainer &container,
                                 std::function<void(int difficultyStep, QuestionTopic topic)> onPick,
                                 std::function<void()> onClose, QWidget *parent = nullptr);
    ~MathsDifficultySelectorModal() override;

    // The level as the picker reads it: novice until known, or when it failed.
    PlayerLevel level() const { return m_level; }
    QuestionTopic topic() const;
    bool showsTopicTabs() const;
    MathsTopicTabs *topicTabs() const { return m_tabs; }
    QList<MathsDifficultyTile *> tiles() const;
    PressableWidget *closeButton() const { return m_close; }
    OverlayModal *overlay() const { return m_overlay; }
    QWidget *sheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    std::function<void(int, QuestionTopic)> m_onPick;
    std::function<void()> m_onClose;
    std::shared_ptr<SoloTopicController> m_topics;
    PlayerLevel m_level = PlayerLevel::novice;
    QWidget *m_sheet;
    QWidget *m_content;
    MathsTopicTabs *m_tabs = nullptr;
    PressableWidget *m_close = nullptr;
    QPointer<OverlayModal> m_overlay;

    void rebuild();
    void placeSheet();
    void readLevel();

    Subscription m_levelSubscription;
    Subscription m_topicKeepAlive;
    QMetaObject::Connection m_topicConnection;
};
