#pragma once

#include "app/shared/widgets/typography/app_text.h"

#include <QColor>

#include <optional>

// How a piece of game text is set over its theme style: each given figure replaces the style's own.
struct AppTextLook {
    AppTextVariant variant = AppTextVariant::titleMedium;
    std::optional<double> size{};
    std::optional<int> weight{};
    std::optional<QColor> colour{};
    Qt::Alignment align = Qt::AlignLeft;
    std::optional<int> maxLines{};
};

AppText *styledText(const QString &text, const AppTextLook &look, QWidget *parent = nullptr);
