/*
 * Shows a one-line bar naming the signed-in pupil, with a text button that signs them out. The row
 * is built once. Four provider subscriptions all call refresh, which decides visibility from the
 * desktop flag, the workstation setting and the student flag, then resets the label. When the bar
 * is not shown, the widget is hidden and its sizeHint is 0x0, so it takes no room. Sign-out reads
 * the session exit service at click time and runs it as a guarded coroutine.
 */
#include "app/features/home/presentation/widgets/lab_student_header.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/home/domain/services/home_texts.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPointer>

LabStudentHeader::LabStudentHeader(ProviderContainer &container, QWidget *parent) : ScaledWidget(parent), m_container(container)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight, this);
    row->box()->setDesignMargins(16, 6, 16, 6);
    row->box()->setDesignSpacing(4);
    m_label = new AppText(QString(), AppTextVariant::bodyMedium);
    m_label->setMaxLines(1);
    m_label->setOverflow(AppTextOverflow::ellipsis);
    // The name and the way out read as one line at the left; the label still shrinks with an ellipsis.
    row->box()->addWidget(m_label, 0, Qt::AlignVCenter);
    auto *separator = new AppText(QStringLiteral(" · "), AppTextVariant::bodyMedium);
    // A mark between the two, not something to read.
    KitAccessibility::hide(separator);
    row->box()->addWidget(separator, 0, Qt::AlignVCenter);
    m_signOut = new AppButton(QStringLiteral("Not you? Sign out"), [this] { signOut(); }, AppButtonVariant::text);
    row->box()->addWidget(m_signOut, 0, Qt::AlignVCenter);
    row->box()->addStretch(1);
    m_row = row;
    // One callback serves all four providers: refresh reads every value fresh from the container,
    // so it does not matter which provider changed or in what order.
    auto follow = [this](const auto &) { refresh(); };
    m_subscriptions.push_back(m_container.listen<bool>(isDesktopProvider, follow));
    m_subscriptions.push_back(m_container.listen<ClassroomWorkstationSetting>(classroomWorkstationProvider, follow));
    m_subscriptions.push_back(m_container.listen<SessionState>(sessionStateProvider, follow));
    m_subscriptions.push_back(m_container.listen<std::optional<QString>>(labStudentNameProvider, follow));
    // Called directly so visibility and label are set before any provider reports a change.
    refresh();
}

QString LabStudentHeader::label() const { return m_label->text(); }

void LabStudentHeader::refresh()
{
    m_shown = HomeTexts::pupilBarVisible(m_container.read(isDesktopProvider),
                                         m_container.read(classroomWorkstationProvider).isWorkstation,
                                         m_container.read(sessionStateProvider).isStudent);
    m_label->setText(HomeTexts::pupilBarLabel(m_container.read(labStudentNameProvider)));
    setVisible(m_shown);
    // sizeHint depends on m_shown, so the layout holding this bar must be told to ask again.
    updateGeometry();
}

void LabStudentHeader::signOut()
{
    // The service is captured as a shared_ptr, so the coroutine keeps it alive. from is a
    // QPointer, which turns null rather than dangling if the header is destroyed before the
    // coroutine uses it.
    std::shared_ptr<SessionExit> exit = m_container.read(sessionExitProvider);
    QPointer<QWidget> from(this);
    spawnGuarded([exit, from]() -> QCoro::Task<void> { co_await exit->signOut(from); });
}

// A hidden bar reports 0x0, so the shell gives it no height.
QSize LabStudentHeader::sizeHint() const { return m_shown ? m_row->sizeHint() : QSize(0, 0); }

void LabStudentHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colorScheme.surface);
    // A divider one design unit tall along the bottom edge, painted over the surface fill.
    p.fillRect(QRectF(0, height() - pxf(1), width(), pxf(1)), theme().dividerColor);
}

void LabStudentHeader::placeChildren() { m_row->setGeometry(rect()); }
