#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/utils/stream.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>

#include <vector>

class AppHeader;
class AppText;
class ProviderContainer;
class QScrollArea;
class QuizHistoryCard;
class ScaledBox;

// "Past Results": every weekly quiz attempt on this computer, newest first, live as the table changes. A sync is
// asked for once the screen is up, so attempts finished offline come back scored.
class QuizHistoryScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizHistoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QList<QuizHistoryCard *> cards() const;
    // The centred message shown instead of cards ("" while cards or the spinner are shown).
    QString message() const;
    bool isWaiting() const { return m_waiting; }
    AppHeader *header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    AppHeader *m_header;
    QScrollArea *m_scroll;
    ScaledBox *m_column;
    AppText *m_message = nullptr;
    bool m_waiting = true;
    void showRows(const QList<QuizAttempt> &rows);
    void showMessage(const QString &text);
    void clear();
    // Declared last: cancelled before the members their callbacks use.
    std::vector<Subscription> m_rankSubscriptions;
    Subscription m_rows;
};
