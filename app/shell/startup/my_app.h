#pragma once

#include <QWidget>

#include <memory>

class AppRouter;
class AppStartupWidget;
class DesktopScale;
class ProviderContainer;
class StoreVersionChecker;

// The root view: the theme, the locale and the application-wide wrappers around the router's navigator,
// outermost first: desktop scale, store upgrade alert, session overlay closer, orientation lock (nothing to
// lock on the desktop), snack-bar width with the messenger, the start-up gate, the challenge listener.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(ProviderContainer &container, QWidget *parent = nullptr);
    ~MyApp() override;

    static QString title() { return QStringLiteral("Vantrel Zuzu"); }
    // The store checker the upgrade alert asks (none on the desktop); tests set a fake before building.
    static void setStoreVersionCheckerForTests(std::shared_ptr<StoreVersionChecker> checker);

    AppRouter *router() const { return m_router.get(); }
    AppStartupWidget *startupGate() const { return m_gate; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<AppRouter> m_router;
    DesktopScale *m_scale;
    AppStartupWidget *m_gate = nullptr;
};
