#pragma once

#include "app/features/ranking/domain/models/leaderboard_entry.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/box_shadow.h"

class AppText;

// "04": a rank as at least two digits.
QString twoDigitRank(qint64 rank);

// One place above the podium: the medal (first place only), the avatar in a tinted halo with a ring of the
// place's colour, the name on one line and the score after the XP icon.
class PodiumUser : public ScaledWidget {
    Q_OBJECT
public:
    PodiumUser(const LeaderboardEntry &entry, double avatarSize, QColor color, bool first, bool tablet, QWidget *parent = nullptr);
    const LeaderboardEntry &entry() const { return m_entry; }
    AppText *nameText() const { return m_name; }
    AppText *scoreText() const { return m_score; }
    QSize sizeHint() const override;

protected:
    void placeChildren() override;

private:
    LeaderboardEntry m_entry;
    AppText *m_name = nullptr;
    AppText *m_score = nullptr;
    QWidget *m_column;
};

// The first three above the drawn podium, in list order (gold, silver, bronze); missing places stay empty.
class PodiumArea : public ScaledWidget {
    Q_OBJECT
public:
    PodiumArea(const QList<LeaderboardEntry> &topThree, bool tablet, QWidget *parent = nullptr);
    QList<PodiumUser *> users() const { return m_users; }
    QWidget *podium() const { return m_podium; }
    QSize sizeHint() const override;

protected:
    void placeChildren() override;

private:
    bool m_tablet;
    QWidget *m_podium;
    QList<PodiumUser *> m_users;
    double unit() const { return m_tablet ? 1.6 : 1.0; }
};

// One line of the list below the podium: rank, avatar, name and score.
class LeaderboardRow : public ScaledWidget {
    Q_OBJECT
public:
    LeaderboardRow(const LeaderboardEntry &entry, bool tablet, QWidget *parent = nullptr);
    QString rankText() const;
    QSize sizeHint() const override;

protected:
    void placeChildren() override;

private:
    AppText *m_rank;
    QWidget *m_row;
};

// The learner's own rank in a white pill at the bottom.
class YourRankBar : public ScaledWidget {
    Q_OBJECT
public:
    YourRankBar(const LeaderboardEntry &entry, bool tablet, QWidget *parent = nullptr);
    const LeaderboardEntry &entry() const { return m_entry; }
    QString rankText() const;
    QString scoreText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    LeaderboardEntry m_entry;
    AppText *m_rank;
    AppText *m_score;
    QWidget *m_row;
    // Repainted with every frame of the sunburst under it.
    CachedBoxShadow m_shadow;
};
