#pragma once

#include "app/shared/widgets/layout/app_scaffold.h"

class AppButton;

// Stands for a screen that is not built yet: its path and arguments as plain text, and a Back button while a
// page lies below (a back request, so the page's own pop hooks still run).
class PlaceholderScreen : public AppScaffold {
    Q_OBJECT
public:
    PlaceholderScreen(const QString &path, const QString &arguments, QWidget *parent = nullptr);
    QString path() const { return m_path; }
    QString arguments() const { return m_arguments; }
    AppButton *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_path;
    QString m_arguments;
    AppButton *m_back;
};
