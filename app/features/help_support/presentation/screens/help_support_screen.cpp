/*
 * Builds the Help & Support page: a header over a scrolling column at most 700 wide, with four
 * contact cards in two rows and a list of common questions. The chat, mail and phone cards open
 * links built from the app settings through the URL launcher. The fourth card opens the issue
 * report form as a modal. scaleChanged sets the card rows' height, and placeChildren splits the
 * screen between the header and the page.
 */
#include "app/features/help_support/presentation/screens/help_support_screen.h"

#include "app/core/config/asset_images.h"
#include "app/core/network/network_info.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/core/utils/app_logger.h"
#include "app/features/help_support/presentation/providers/support_providers.h"
#include "app/features/help_support/presentation/widgets/contact_card.h"
#include "app/features/help_support/presentation/widgets/faq_tile.h"
#include "app/features/help_support/presentation/widgets/help_palette.h"
#include "app/features/help_support/presentation/widgets/report_issue_form.h"
#include "app/platform/url_launcher.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QUrl>

#include <exception>

namespace {

AppText *helpHeading(const QString &text)
{
    auto *heading = new AppText(text, AppTextVariant::titleLarge);
    heading->setFontWeight(800);
    return heading;
}

} // namespace

HelpSupportScreen::HelpSupportScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container),
      m_header(new AppHeader(QStringLiteral("Help & Support"), nullptr, nullptr, this)), m_page(new CenteredScrollColumn(700, 24, this))
{
    setObjectName(QStringLiteral("helpSupportScreen"));
    m_page->setVerticalPadding(8, 40);
    DesignBox *column = m_page->column();
    column->setDesignSpacing(16);
    column->addWidget(helpHeading(QStringLiteral("How can we help?")));

    // Settings are read once, here. A later change does not reach the links the cards have already
    // captured.
    const AppSettings settings = m_container.read(appSettingsProvider);
    const QString chat = settings.supportChatUrl();
    const QString mail = QStringLiteral("mailto:") + settings.supportEmail;
    const QString phone = QStringLiteral("tel:") + settings.supportPhone;
    // Card order matters. The loop below puts cards 0 and 1 in the first row and cards 2 and 3 in
    // the second, so WhatsApp and Email sit above Call and Report.
    m_cards << new ContactCard({QStringLiteral("Whatsapp Us"), QStringLiteral("Typical reply: 5m"), AssetImages::whatsapp, QString(),
                                HelpPalette::chatIcon(), HelpPalette::chatTint()},
                               [this, chat] { openLink(chat); });
    m_cards << new ContactCard({QStringLiteral("Email Us"), settings.supportEmail, QString(), QStringLiteral("mail"),
                                HelpPalette::mailIcon(), HelpPalette::mailTint()},
                               [this, mail] { openLink(mail); });
    m_cards << new ContactCard({QStringLiteral("Call Us"), QStringLiteral("Mon-Fri, 9am-5pm"), QString(), QStringLiteral("call"),
                                HelpPalette::callIcon(), HelpPalette::callTint()},
                               [this, phone] { openLink(phone); });
    m_cards << new ContactCard({QStringLiteral("Report Issue"), QStringLiteral("Report an issue"), QString(),
                                QStringLiteral("bug_report"), HelpPalette::reportIcon(), HelpPalette::reportTint()},
                               [this] { openReportForm(); });
    for (int row = 0; row < 2; ++row) {
        auto *line = new QWidget;
        auto *box = new DesignBox(QBoxLayout::LeftToRight, line);
        box->setDesignSpacing(16);
        // Stretch 1 on both cards of a line gives them equal width.
        box->addWidget(m_cards[row * 2], 1);
        box->addWidget(m_cards[row * 2 + 1], 1);
        m_cardRows << line;
        column->addWidget(line);
    }
    column->addDesignSpacing(8);
    column->addWidget(helpHeading(QStringLiteral("Frequently Asked Questions")));
    m_faq = new FaqList;
    column->addWidget(m_faq);
    // Called once here so the rows have their height before the first layout.
    scaleChanged();
}

HelpSupportScreen::~HelpSupportScreen()
{
    // While a report form is set, its modal is removed along with the screen.
    if (m_form)
        ContextExtensions::removeModal();
}

void HelpSupportScreen::openLink(const QString &address)
{
    std::shared_ptr<UrlLauncher> launcher = m_container.read(urlLauncherProvider);
    const QUrl url(address);
    try {
        // If the launcher returns false or throws, the failure is only logged and the learner sees
        // nothing.
        if (!launcher->openUrl(url))
            AppLogger::d(QStringLiteral("Could not launch ") + address);
    } catch (const std::exception &error) {
        AppLogger::d(QStringLiteral("Error launching ") + address + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

void HelpSupportScreen::openReportForm()
{
    if (!m_controller) {
        // Made when the form first needs it, then kept (listened) while this screen lives.
        m_subscriptions.push_back(
            m_container.listen<std::shared_ptr<ReportIssueController>>(reportIssueControllerProvider, [](const auto &) {}));
        m_controller = m_container.read(reportIssueControllerProvider);
    }
    QPointer<HelpSupportScreen> self(this);
    // The network check runs each time the form calls isOnline, not when the form is built.
    std::shared_ptr<INetworkInfo> network = m_container.read(networkInfoProvider);
    ReportIssueForm::Actions actions;
    actions.isOnline = [network]() { return network->isConnected(); };
    actions.close = [] { ContextExtensions::removeModal(); };
    // The snackbars show only while the screen exists; a message that arrives after it is gone is
    // dropped.
    actions.showError = [self](const QString &message) {
        if (self)
            ContextExtensions::showErrorSnackBar(self, message);
    };
    actions.showSuccess = [self](const QString &message) {
        if (self)
            ContextExtensions::showSuccessSnackBar(self, message);
    };
    // Each opening builds a new form, but every form shares m_controller, so its last state
    // carries over from one opening to the next.
    auto *form = new ReportIssueForm(m_controller, std::move(actions));
    // The modal's close button and the form's close action both go through removeModal.
    auto *card = new ModalContainer(form, true, [] { ContextExtensions::removeModal(); });
    if (card->closeButton())
        card->closeButton()->setAccessibleName(QStringLiteral("Close"));
    m_form = form;
    // On a tablet the modal is centred; otherwise it sits at the bottom centre.
    ContextExtensions::showModal(this, card, ResponsiveLayout::isTablet(this) ? ModalAlignment::center : ModalAlignment::bottomCenter,
                                 true);
    // Focus moves to the title field once the modal is shown.
    form->titleField()->setFocus(Qt::OtherFocusReason);
}

void HelpSupportScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // Each card row is 200 design units high on a tablet and 180 otherwise.
    const int rowH = px(ResponsiveLayout::isTablet(this) ? 200 : 180);
    for (QWidget *row : m_cardRows)
        row->setFixedHeight(rowH);
}

void HelpSupportScreen::placeChildren()
{
    // The header takes its preferred height at the top, and the page gets the rest of the height.
    const int headerH = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), headerH);
    m_page->setGeometry(0, headerH, width(), height() - headerH);
}

ReportIssueForm *HelpSupportScreen::reportForm() const { return m_form; }
