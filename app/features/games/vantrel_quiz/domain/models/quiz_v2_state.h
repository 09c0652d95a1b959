#pragma once

#include <QList>
#include <QString>

// One competition of the catalogue, as far as counting the live ones needs it.
struct QuizV2CatalogItem {
    QString id;
    bool active = false;
    bool hasAttempted = false;

    // Open now and not yet tried by this learner.
    bool isLive() const { return active && !hasAttempted; }
    bool operator==(const QuizV2CatalogItem &) const = default;
};

// The competitions' state the home reads: the catalogue and whether it is loading.
struct QuizV2State {
    QList<QuizV2CatalogItem> catalog;
    bool isLoading = false;

    int liveCount() const
    {
        int n = 0;
        for (const QuizV2CatalogItem &item : catalog)
            n += item.isLive() ? 1 : 0;
        return n;
    }
    bool operator==(const QuizV2State &) const = default;
};
