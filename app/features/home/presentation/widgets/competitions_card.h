#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <memory>

class AppPressedContainer;
class AppText;
class QuizV2Controller;
struct QuizV2State;

// The school pupil's way to the live competitions: a badge with the live count, the title, a line naming
// the school and a "Play now" chip. A home learner (no school on the users row) gets no card and no
// catalogue request. The first time a card is shown it asks for the catalogue once, unless it is already
// loaded or loading.
class CompetitionsCard : public ScaledWidget {
    Q_OBJECT
public:
    CompetitionsCard(ProviderContainer &container, std::function<void()> onOpen, QWidget *parent = nullptr);

    bool isShown() const { return m_institution.has_value(); }
    int liveCount() const { return m_liveCount; }
    QString badgeText() const;
    AppPressedContainer *card() const { return m_card; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // True once the card shows what it keeps: no card for a home learner, else the users row in and the catalogue
    // loaded (or failed, with no badge then) after the card's own check.
    bool isContentKnown() const;

signals:
    void contentKnownChanged();

protected:
    void placeChildren() override;

private:
    ProviderContainer &m_container;
    std::function<void()> m_onOpen;
    std::optional<QString> m_institution;
    bool m_awaitingRow = false; // a pupil's users row still loading: the card keeps its room, not yet drawn
    int m_liveCount = 0;
    bool m_checkScheduled = false;
    bool m_checkRan = false;
    AppPressedContainer *m_card = nullptr;
    AppText *m_badge = nullptr;
    // Before the subscriptions: cancelling the catalogue one disconnects it.
    QMetaObject::Connection m_quizConnection;
    Subscription m_userSubscription;
    Subscription m_catalogSubscription;

    // Live competitions: open now and not yet done by this learner.
    static int liveCountOf(const QuizV2State &state);
    void follow();
    void followQuiz(const std::shared_ptr<QuizV2Controller> &quiz);
    void rebuild();
    void scheduleCheck();
};
