#pragma once

#include "app/core/session/institution_info.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QSet>

class QScrollArea;
class SchoolLogoLoader;
class SchoolResultTile;
class SearchMessage;

// The matching schools in the sheet, one tile each; codes are shown for names that occur more than once,
// and a long list ends with a hint to type more.
class SearchResults : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int longListSize = 50;

    SearchResults(const QList<InstitutionInfo> &schools, int highlighted,
                  std::function<void(const InstitutionInfo &)> onChoose, SchoolLogoLoader *logos,
                  QWidget *parent = nullptr);

    // Names that occur more than once in `schools`.
    static QSet<QString> duplicatedNames(const QList<InstitutionInfo> &schools);

    void setHighlighted(int index);
    QList<SchoolResultTile *> tiles() const { return m_tiles; }
    // The closing hint of a long list, or null.
    SearchMessage *moreMessage() const { return m_more; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
    QList<SchoolResultTile *> m_tiles;
    SearchMessage *m_more = nullptr;
};
