#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <optional>

// How a quiz pill looks: a leading symbol (none when `icon` is empty) and the text, in one colour, on a capsule
// tinted with it.
struct QuizPillLook {
    QString icon;
    double iconSize = 0;
    AppTextVariant variant = AppTextVariant::labelLarge;
    std::optional<double> fontSize;
    QColor color;
    double tintOpacity = 0.12;
    QMarginsF padding;
    // The text's object name.
    QString labelName;
};

class QuizPill : public ScaledBox {
public:
    QuizPill(const QString &text, const QuizPillLook &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};
