/*
 * Declares the help screen, built from the provider container: a header, a centred scrolling
 * column holding the contact cards (grouped into row widgets) and the FAQ list, plus a
 * report-issue controller shared with the report form it opens.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/help_support/presentation/controllers/report_issue_controller.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <memory>
#include <vector>

class AppHeader;
class CenteredScrollColumn;
class ContactCard;
class FaqList;
class ReportIssueForm;

// "/help-support": the four ways to reach support and the frequently asked questions.
class HelpSupportScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit HelpSupportScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~HelpSupportScreen() override;

    AppHeader *header() const { return m_header; }
    QList<ContactCard *> contactCards() const { return m_cards; }
    FaqList *faqList() const { return m_faq; }
    // The open report form, if any.
    ReportIssueForm *reportForm() const;
    void openReportForm();

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    AppHeader *m_header;
    CenteredScrollColumn *m_page;
    QList<ContactCard *> m_cards;
    QList<QWidget *> m_cardRows;
    FaqList *m_faq;
    std::shared_ptr<ReportIssueController> m_controller;
    // QPointer clears itself when the form is destroyed, so a closed form reads as null rather
    // than as a dangling pointer.
    QPointer<ReportIssueForm> m_form;
    void openLink(const QString &address);
    std::vector<Subscription> m_subscriptions;
};
