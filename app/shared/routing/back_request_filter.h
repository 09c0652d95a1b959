#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppRouter;

// The desktop's back request: the mouse's back button and Alt+Left anywhere in the window of `root` become
// the router's back, so the top page's pop-attempt hook (a game asking whether to forfeit) runs. Escape stays
// the window's (dialogs and sheets close on it). Lives as long as `root`.
class BackRequestFilter final : public QObject {
public:
    BackRequestFilter(QWidget *root, std::weak_ptr<AppRouter> router);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_root;
    std::weak_ptr<AppRouter> m_router;
};
