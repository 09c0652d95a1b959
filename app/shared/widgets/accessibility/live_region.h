#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A text that screen readers announce when it changes. Qt has no announcement event, so the region's
// accessible name is set to the text and an alert is raised on it; each announcement is also kept on the
// widget, where tests and the accessibility inspector can read it.
class LiveRegion {
public:
    static void announce(QWidget *region, const QString &text);
    // Every text announced on `region`, oldest first.
    static QStringList announced(const QWidget *region);
};
