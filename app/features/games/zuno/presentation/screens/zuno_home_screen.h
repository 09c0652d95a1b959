#pragma once

#include "app/core/utils/subscription.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class ProviderContainer;
class QScrollArea;
class ScaledBox;
class ZunoProgressController;
class ZunoSectionCard;

// The entry to the puzzles: a collapsing header with the learner's star total and one card per section,
// locked or open. Playing a section opens the puzzle screen at the section's level to resume.
class ZunoHomeScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit ZunoHomeScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QList<ZunoSectionCard *> cards() const;
    GameSliverHeaderDelegate *header() const { return m_header; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The location the play button of section `sectionId` opens now.
    QString playLocation(int sectionId) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<ZunoProgressController> m_progress;
    QScrollArea *m_scroll;
    ScaledBox *m_column;
    QPointer<ScaledBox> m_cards;
    QPointer<GameSliverHeaderDelegate> m_header;
    int m_headerTablet = -1;
    int m_headerStars = -1;

    void rebuildCards();
    void rebuildHeader();
    void placeHeader();
    void play(int sectionId);

    Subscription m_progressSubscription; // keeps the progress controller while the list is shown
};
