#pragma once

#include <QString>
#include <QVariant>

// The crash-reporting facade. Crash reporting is inactive on the desktop: recording, user-identifier and
// custom-key calls accept their arguments and do nothing. What it does do is install the two global error
// hooks, so an exception out of an event handler or a queued callback is logged instead of ending the run.
class CrashlyticsService {
public:
    static CrashlyticsService &instance();

    // Installs the framework hook (the host's QApplication::notify override reports through
    // handleFrameworkError) and the dispatcher hook (exceptions escaping queued callbacks).
    void setupErrorHandlers();
    bool errorHandlersInstalled() const { return installed_; }

    // A framework error as the host reports it. Ignored when it is the mouse tracker's failed assertion;
    // otherwise logged at error level as "Qt Framework Error: <text>". Before setupErrorHandlers() the
    // text only goes to Qt's own warning output.
    void handleFrameworkError(const QString &text);

    void recordError(const QString &error, const QString &stackTrace = {}, const QString &reason = {},
                     bool fatal = false);
    void setUserIdentifier(const QString &identifier);
    void setCustomKey(const QString &key, const QVariant &value);
    void log(const QString &message);

    // The UI toolkit's name in framework error lines.
    static QString toolkitName() { return QStringLiteral("Qt"); }
    // The source file of the toolkit's mouse tracking, whose failed assertions are harmless noise.
    static QString mouseTrackerSource() { return QStringLiteral("mouse_tracker"); }

private:
    CrashlyticsService() = default;
    bool installed_ = false;
};
