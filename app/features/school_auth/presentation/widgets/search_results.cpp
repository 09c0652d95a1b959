/*
 * Lays out the matching schools as a column of tiles inside a frameless scroll area, one tile per
 * entry and in the given order. Names shared by two or more entries are found first so their tiles
 * can be marked. The tile at the starting index is drawn highlighted, and each tile's tap calls
 * the chooser with its own school. setHighlighted later moves the highlight without rebuilding
 * anything and scrolls the new tile into view.
 */
#include "app/features/school_auth/presentation/widgets/search_results.h"

#include "app/features/school_auth/presentation/widgets/school_result_tile.h"
#include "app/features/school_auth/presentation/widgets/search_message.h"
#include "app/shared/widgets/layout/design_box.h"

#include <QHash>
#include <QScrollArea>
#include <QScrollBar>

// Counts each name, then keeps those seen more than once: names A, B, A give {A}, and an empty
// list gives an empty set.
QSet<QString> SearchResults::duplicatedNames(const QList<InstitutionInfo> &schools)
{
    QHash<QString, int> counts;
    for (const InstitutionInfo &s : schools)
        ++counts[s.name];
    QSet<QString> names;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1)
            names.insert(it.key());
    return names;
}

SearchResults::SearchResults(const QList<InstitutionInfo> &schools, int highlighted,
                             std::function<void(const InstitutionInfo &)> onChoose, SchoolLogoLoader *logos,
                             QWidget *parent)
    : ScaledWidget(parent), m_scroll(new QScrollArea)
{
    const QSet<QString> duplicated = duplicatedNames(schools);
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *list = new DesignBox(QBoxLayout::TopToBottom, column);
    for (int i = 0; i < schools.size(); ++i) {
        // The copy is captured by value in the tile's callback, so each tile hands over its own
        // school even after the list is gone.
        const InstitutionInfo school = schools[i];
        auto *tile = new SchoolResultTile(school, duplicated.contains(school.name), i == highlighted,
                                          [onChoose, school]() { onChoose(school); }, logos);
        tile->setObjectName(school.id);
        m_tiles << tile;
        list->addWidget(tile);
    }
    // With 50 or more entries the note to type more is added after the last tile; with 49 there is
    // none.
    if (schools.size() >= longListSize) {
        m_more = new SearchMessage(QStringLiteral("Showing the first 50. Type more of the name."));
        list->addWidget(m_more);
    }
    list->addStretch();
    m_scroll->setWidget(column);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_scroll);
}

void SearchResults::setHighlighted(int index)
{
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setHighlighted(i == index);
    // An index of -1 or one past the end clears every tile's highlight and scrolls nowhere.
    if (index >= 0 && index < m_tiles.size())
        m_scroll->ensureWidgetVisible(m_tiles[index], 0, 0);
}
