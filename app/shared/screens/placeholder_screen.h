#pragma once

#include "app/shared/widgets/layout/app_scaffold.h"

// Stands for a screen that is not built yet: its path and arguments as plain text.
class PlaceholderScreen : public AppScaffold {
    Q_OBJECT
public:
    PlaceholderScreen(const QString &path, const QString &arguments, QWidget *parent = nullptr);
    QString path() const { return m_path; }
    QString arguments() const { return m_arguments; }

private:
    QString m_path;
    QString m_arguments;
};
