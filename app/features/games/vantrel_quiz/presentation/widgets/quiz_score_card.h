#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <optional>

class AppLinearProgressBar;
class AppText;

// The tier an accuracy earns: its label, colour and badge symbol.
struct QuizTier {
    QString label;
    QColor color;
    QString icon;
    bool operator==(const QuizTier &) const = default;
};

// The results' headline card: a tier badge and label, the total points, the accuracy with its bar, and an
// optional ranking pill.
class QuizScoreCard : public ScaledBox {
    Q_OBJECT
public:
    QuizScoreCard(int totalPoints, int accuracy, std::optional<QString> subtitle, bool tablet,
                  QWidget *parent = nullptr);

    static QuizTier tierFor(int accuracy);
    // Green from 70, amber from 45, red below.
    static QColor accuracyColor(int accuracy);

    AppText *tierLabel() const { return m_tierLabel; }
    AppText *points() const { return m_points; }
    AppText *accuracyText() const { return m_accuracy; }
    AppLinearProgressBar *accuracyBar() const { return m_bar; }
    // The ranking pill's text, or none when the card has no pill.
    std::optional<QString> subtitle() const { return m_subtitle; }

private:
    std::optional<QString> m_subtitle;
    AppText *m_tierLabel;
    AppText *m_points;
    AppText *m_accuracy;
    AppLinearProgressBar *m_bar;
};
