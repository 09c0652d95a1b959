#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/screens/student_sign_in_view.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/core/utils/text_input_formatters.h"
#include "app/features/school_auth/presentation/controllers/student_sign_in_controller.h"
#include "app/features/school_auth/presentation/utils/sign_in_error_texts.h"
#include "app/features/school_auth/presentation/widgets/lockout_notice.h"
#include "app/features/school_auth/presentation/widgets/school_search_sheet.h"
#include "app/features/school_auth/presentation/widgets/selected_school_card.h"
#include "app/features/school_auth/presentation/widgets/sign_in_banner.h"
#include "app/features/school_auth/presentation/widgets/sign_in_button.h"
#include "app/features/school_auth/presentation/widgets/sign_in_footer.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/app_labeled_field.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"

#include <QKeyEvent>

namespace {

constexpr double maxWidth = 500;
const QString invalidCredentials = QStringLiteral("INVALID_CREDENTIALS");

AppTextField *makeUsernameField()
{
    AppTextField::Config config;
    config.hint = QStringLiteral("Your username");
    config.inputFormatters = {TextInputFormatters::lengthLimit(64)};
    config.accessibleName = QStringLiteral("Username");
    return new AppTextField(config);
}

AppTextField *makePinField()
{
    AppTextField::Config config;
    config.hint = QStringLiteral("4 digits");
    config.obscureText = true;
    config.obscuredName = QStringLiteral("PIN");
    config.inputFormatters = {TextInputFormatters::digitsOnly(), TextInputFormatters::lengthLimit(4)};
    config.accessibleName = QStringLiteral("PIN, 4 digits");
    return new AppTextField(config);
}

} // namespace

StudentSignInView::StudentSignInView(ProviderContainer &container, std::shared_ptr<StudentSignInController> controller,
                                     QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_controller(std::move(controller)),
      m_session(container.read(sessionLifecycleServiceProvider)), m_timers(container.read(timerFactoryProvider)),
      m_spinner(new CircularProgress(32, 3, theme().primaryColor)), m_form(new QWidget), m_column(new QWidget),
      m_notice(new SignInBanner), m_card(new SelectedSchoolCard), m_username(makeUsernameField()), m_pin(makePinField()),
      m_error(new SignInBanner), m_button(new SignInButton),
      m_footer(new SignInFooter(container.read(urlLauncherProvider), QUrl(container.read(appSettingsProvider).privacyPolicyUrl()))),
      m_last(m_controller->state())
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, m_column);
    column->setDesignMargins(0, 8, 0, 16);
    column->addWidget(m_notice);
    column->addWidget(m_card);
    column->addWidget(new AppLabeledField(QStringLiteral("Username"), m_username));
    column->addDesignSpacing(16);
    column->addWidget(new AppLabeledField(QStringLiteral("PIN"), m_pin, QStringLiteral("PIN, 4 digits")));
    column->addDesignSpacing(16);
    column->addWidget(m_error);
    column->addWidget(m_button);
    column->addWidget(m_footer);
    column->addStretch();

    // The form at its full height, notices included: the page around it scrolls when the window is short,
    // rather than a box of its own squeezing the fields. Centred by a row rather than by alignment or a fixed
    // width: a row asks the column's height at the width it really gives it, so a notice that wraps to another
    // line there makes the page taller.
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignMargins(16, 0, 16, 0);
    row->addStretch(0);
    row->addWidget(m_column, 1);
    row->addStretch(0);
    auto *formBox = new DesignBox(QBoxLayout::TopToBottom, m_form);
    formBox->addLayout(row);
    formBox->addStretch();

    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_spinner, 0, Qt::AlignCenter);
    box->addWidget(m_form, 1);

    m_username->editor()->installEventFilter(this);
    m_pin->editor()->installEventFilter(this);
    connect(m_username->controller(), &TextEditingController::valueChanged, this, [this](const TextEditingValue &value) {
        m_controller->usernameChanged(value.text);
        render();
    });
    connect(m_pin->controller(), &TextEditingController::valueChanged, this, [this](const TextEditingValue &) { render(); });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this]() {
        const State previous = m_last;
        m_last = m_controller->state();
        onState(previous, m_last);
    });
    connect(m_session.get(), &NotifierBase::stateChanged, this, [this]() { render(); });
    m_card->setAction([this]() { changeSchool(); });

    render();
}

void StudentSignInView::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The first frame: the username takes the focus when a school is chosen; the search opens when there is
    // a form but no school yet, or a search signal was already raised.
    afterFrame([this]() {
        m_firstFrameDone = true;
        const StudentSignInState *f = form();
        if (f && f->school)
            m_username->editor()->setFocus(Qt::OtherFocusReason);
        if (f && (!f->school || f->openSearchSignal != 0))
            openSearch();
    });
}

StudentSignInView::~StudentSignInView() = default;

const StudentSignInState *StudentSignInView::form() const
{
    const State &state = m_controller->state();
    return state.hasData() ? &state.value() : nullptr;
}

bool StudentSignInView::isBusy() const
{
    const StudentSignInState *f = form();
    return (f && f->isSubmitting) || m_session->state().status == SessionStatus::authenticating;
}

bool StudentSignInView::canSubmit() const
{
    return !m_username->text().trimmed().isEmpty() && m_pin->text().size() == 4;
}

void StudentSignInView::afterFrame(std::function<void()> callback) { m_timers->singleShot(std::chrono::milliseconds(0), this, std::move(callback)); }

void StudentSignInView::onState(const State &previous, const State &next)
{
    const StudentSignInState *before = previous.hasData() ? &previous.value() : nullptr;
    const StudentSignInState *now = next.hasData() ? &next.value() : nullptr;
    render();
    if (!now)
        return;
    const int previousSignal = before ? before->openSearchSignal : 0;
    // Only a view that is shown opens the sheet (the School tab may be hidden behind the Personal one).
    if (m_firstFrameDone && isVisible() && ((!before && !now->school) || now->openSearchSignal != previousSignal))
        openSearch();
    const std::optional<QString> previousCode = before ? before->errorCode : std::nullopt;
    if (now->errorCode == invalidCredentials && previousCode != invalidCredentials) {
        m_pin->controller()->clear();
        afterFrame([this]() { m_pin->editor()->setFocus(Qt::OtherFocusReason); });
    }
}

void StudentSignInView::render()
{
    const StudentSignInState *f = form();
    m_spinner->setVisible(!f);
    m_form->setVisible(f != nullptr);
    if (!f)
        return;
    const bool busy = isBusy();
    const SessionState &session = m_session->state();
    m_notice->setText(m_hideNotice ? std::nullopt : sessionEndNotice(session.endReason));
    m_card->setSchool(f->school, f->schoolLocked);
    m_card->setAction(busy ? std::function<void()>() : std::function<void()>([this]() { changeSchool(); }));
    m_username->setFieldEnabled(!busy);
    m_pin->setFieldEnabled(!busy);

    if (m_lockout && (!f->lockedUntil || m_lockout->lockedUntil() != *f->lockedUntil)) {
        delete m_lockout;
        m_lockout = nullptr;
    }
    if (f->lockedUntil && !m_lockout) {
        m_lockout = new LockoutNotice(m_container, *f->lockedUntil);
        auto *column = static_cast<QBoxLayout *>(m_column->layout());
        column->insertWidget(column->indexOf(m_error), m_lockout);
        // Read where it is drawn, above the banner and "Sign In", not after the footer it was made after.
        m_lockout->stackUnder(m_error);
        connect(m_lockout, &LockoutNotice::secondsChanged, this, [this]() { render(); });
    }
    m_error->setText(schoolSignInErrorText(f->errorCode));
    const bool locked = m_lockout && m_lockout->isLocked();
    m_button->setState(busy, locked, canSubmit() ? std::function<void()>([this]() { submit(); }) : std::function<void()>());

    // Reading order for Tab: the fields, "Sign In" and the privacy link follow in the order they were made;
    // only the card's button, made when a school is set, is moved up to its card. Moving the field editors
    // themselves would leave their fields (which hand the focus to them) behind and make a loop.
    if (QWidget *button = m_card->button())
        setTabOrder(m_card, button);
}

void StudentSignInView::submit()
{
    if (!canSubmit() || isBusy())
        return;
    const StudentSignInState *f = form();
    if (!f || !f->school) {
        openSearch();
        return;
    }
    m_hideNotice = true;
    const QString pin = m_pin->text();
    const QString username = m_username->text().trimmed();
    m_pin->controller()->clear();
    QCoro::Task<void> signingIn = m_controller->signIn(username, pin);
    spawnGuarded(std::move(signingIn));
    render();
}

void StudentSignInView::changeSchool()
{
    m_hideNotice = true;
    m_controller->changeSchool();
    render();
}

void StudentSignInView::openSearch()
{
    // One sheet at a time: the first frame and a raised signal can ask together.
    if (m_searchOpen)
        return;
    m_searchOpen = true;
    QPointer<StudentSignInView> self(this);
    spawnGuarded([self, &container = m_container]() -> QCoro::Task<void> {
        QCoro::Task<std::optional<InstitutionInfo>> showing = SchoolSearchSheet::show(self, container);
        const std::optional<InstitutionInfo> school = co_await std::move(showing);
        if (!self)
            co_return;
        self->m_searchOpen = false;
        if (school) {
            self->m_controller->selectSchool(*school);
            self->afterFrame([self]() {
                if (self)
                    self->m_username->editor()->setFocus(Qt::OtherFocusReason);
            });
        } else if (TextLinkButton *button = self->m_card->button()) {
            button->setFocus(Qt::OtherFocusReason);
        }
    });
}

void StudentSignInView::onPinDone()
{
    if (!canSubmit()) {
        m_pin->editor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Exactly what a click on "Sign In" does, with its enabled check.
    if (m_button->isActionEnabled())
        submit();
}

void StudentSignInView::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    // Stretched to at most 500 wide, 16 in from each side; the row around it centres it.
    m_column->setMaximumWidth(px(maxWidth));
    if (auto *formBox = qobject_cast<DesignBox *>(m_form->layout()))
        formBox->rescale(scale());
}

bool StudentSignInView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_username->editor()) {
                m_pin->editor()->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (watched == m_pin->editor()) {
                onPinDone();
                return true;
            }
        }
    }
    return ScaledWidget::eventFilter(watched, event);
}
