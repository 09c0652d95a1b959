#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class AppButton;
class AppText;

// Across the top of the shell for a pupil on a classroom workstation: "Signed in as <name> · Not you? Sign
// out". Anyone else: it takes no room. A completed sign-out goes to the sign-in page.
class LabStudentHeader : public ScaledWidget {
    Q_OBJECT
public:
    explicit LabStudentHeader(ProviderContainer &container, QWidget *parent = nullptr);

    bool isShown() const { return m_shown; }
    QString label() const;
    AppButton *signOutButton() const { return m_signOut; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    ProviderContainer &m_container;
    bool m_shown = false;
    QWidget *m_row;
    AppText *m_label;
    AppButton *m_signOut;
    std::vector<Subscription> m_subscriptions;

    void refresh();
    void signOut();
};
