#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>
#include <memory>

class AppDrawer;
class AppFloatingNavbar;
class AppSideNavbar;
class HomeController;
class HomeReveal;
class LabStudentHeader;
class NavbarIndexNotifier;
class ShimmerLoading;

// The signed-in shell at "/": the Home, Ranking and Profile tabs with the navigation bar that suits the
// width (a floating bar on phones, a rail in a side drawer on small tablets, a fixed rail on desktops), the
// classroom pupil bar across the top, and an exit prompt instead of leaving on a back request. It is first seen
// as it stays: until its tab's data is in and laid out, what was on screen before stays over it.
class HomeScreen : public ScaledWidget, public PopAttemptHandler, public RevealHoldingPage {
    Q_OBJECT
public:
    enum class Form { phone, smallTablet, desktop };

    explicit HomeScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~HomeScreen() override;

    int selectedIndex() const;
    Form form() const { return m_form; }
    // The selected tab's view (null while the skeleton or the error is shown).
    QWidget *tabView() const { return m_tab; }
    ShimmerLoading *content() const { return m_content; }
    AppFloatingNavbar *floatingNavbar() const;
    AppSideNavbar *sideNavbar() const;
    AppDrawer *drawer() const;
    LabStudentHeader *pupilBar() const { return m_pupilBar; }
    void openDrawer();

    bool onPopAttempt() override;
    bool holdsReveal() const override;
    HomeReveal *reveal() const { return m_reveal; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<HomeController> m_controller;
    std::shared_ptr<NavbarIndexNotifier> m_index;
    Form m_form = Form::desktop;
    LabStudentHeader *m_pupilBar = nullptr;
    ShimmerLoading *m_content = nullptr;
    QPointer<QWidget> m_tab;
    QPointer<AppFloatingNavbar> m_floating;
    QPointer<AppSideNavbar> m_rail;
    QPointer<AppDrawer> m_drawer;
    bool m_backHooked = false;
    bool m_relayoutQueued = false;
    bool m_painted = false;
    HomeReveal *m_reveal = nullptr;
    std::vector<Subscription> m_subscriptions;

    Form currentForm() const;
    void select(int index);
    void buildNavigation();
    void buildContent();
    QWidget *contentForState();
    void showState();
    QWidget *buildTab(int index);
    bool isTabContentKnown() const;
    void placeChildren() override;
};
