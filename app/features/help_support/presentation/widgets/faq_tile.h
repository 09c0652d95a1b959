#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

class AppText;
class QVariantAnimation;

struct FaqEntry {
    QString q;
    QString a;
};

// The questions and answers of the help screen, in order.
const QList<FaqEntry> &faqEntries();

// A question that unfolds its answer when tapped (and folds it again); the arrow turns half a turn meanwhile.
// Its accessible name is the question.
class FaqTile : public PressableWidget {
    Q_OBJECT
public:
    explicit FaqTile(const FaqEntry &entry, QWidget *parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    void toggle();
    // 0 folded … 1 open, as animated now.
    double openness() const { return m_t; }
    QVariantAnimation *animation() const { return m_anim; }
    AppText *answerView() const { return m_answer; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppText *m_question;
    AppText *m_answer;
    QVariantAnimation *m_anim;
    bool m_expanded = false;
    double m_t = 0;
    int questionHeight(int width) const;
    int answerHeight(int width) const;
    void placeChildren() override;
};

// The three tiles one under the other, thin grey lines between them, on a white rounded ground.
class FaqList : public ScaledWidget {
    Q_OBJECT
public:
    explicit FaqList(QWidget *parent = nullptr);
    QList<FaqTile *> tiles() const { return m_tiles; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<FaqTile *> m_tiles;
};
