#include "app/core/utils/age_category_mapper.h"

#include <QStringList>

std::optional<QString> AgeCategoryMapper::toQuizLevel(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QStringList quizLevels = {QStringLiteral("beginner"), QStringLiteral("intermediate"),
                                           QStringLiteral("advanced"), QStringLiteral("expert")};
    static const QStringList categories = {QStringLiteral("novice"), QStringLiteral("apprentice"),
                                           QStringLiteral("challenger"), QStringLiteral("master")};
    const QString lower = trimmed.toLower();
    if (quizLevels.contains(lower))
        return lower;
    const auto index = categories.indexOf(text->toLower());
    if (index >= 0)
        return quizLevels[index];
    return std::nullopt;
}
