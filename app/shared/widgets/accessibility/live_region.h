#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A text that screen readers announce when it changes. Qt 6.4 has no announcement event and its bridge to the
// Linux accessibility bus drops alerts, so the region's accessible name becomes the text, which raises a name
// change the bus carries (raised again for a text equal to the last one); on Windows, whose bridge passes name
// changes on for combo boxes only, a value change in the same words goes with it. Between announcements the name
// stays, so a listener hears nothing else from the region. Each announcement is also kept on the widget, where
// tests and the accessibility inspector can read it.
class LiveRegion {
public:
    static void announce(QWidget *region, const QString &text);
    // Every text announced on `region`, oldest first.
    static QStringList announced(const QWidget *region);
};
