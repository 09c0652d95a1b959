/*
 * A bottom sheet that searches schools as the pupil types and hands back the chosen one through a
 * shared completion object. Each text change re-subscribes to the search provider for that text
 * and restarts a single-shot timer, which shows a spinner only if loading lasts longer than the
 * debounce. render() maps the text length and the result state to one content kind. It keeps the
 * current view when nothing that view depends on has changed, and otherwise replaces the view
 * inside m_holder. Keys on the field's editor move the highlight, choose or dismiss. The
 * completion finishes at most once, whether from a choice, Escape or the sheet's destruction.
 */
#include "app/features/school_auth/presentation/widgets/school_search_sheet.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/presentation/providers/school_search_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/widgets/school_logo_loader.h"
#include "app/features/school_auth/presentation/widgets/school_result_tile.h"
#include "app/features/school_auth/presentation/widgets/search_message.h"
#include "app/features/school_auth/presentation/widgets/search_results.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <qcoro/qcorosignal.h>

void SchoolSearchCompletion::finish(std::optional<InstitutionInfo> chosen)
{
    // Only the first finish counts, so a choice followed by the destructor's queued "no school"
    // still yields the choice.
    if (finished)
        return;
    finished = true;
    school = std::move(chosen);
    emit done();
}

QCoro::Task<std::optional<InstitutionInfo>> SchoolSearchSheet::show(QWidget *context, ProviderContainer &container)
{
    auto completion = std::make_shared<SchoolSearchCompletion>();
    auto *sheet = new SchoolSearchSheet(container, completion);
    ContextExtensions::showModal(context, sheet, ModalAlignment::bottomCenter, true);
    // The sheet may already have finished while being shown; awaiting then would wait for a signal
    // that never comes.
    if (!completion->finished)
        co_await qCoro(completion.get(), &SchoolSearchCompletion::done);
    co_return completion->school;
}

SchoolSearchSheet::SchoolSearchSheet(ProviderContainer &container, std::shared_ptr<SchoolSearchCompletion> completion,
                                     QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_completion(std::move(completion)),
      m_logos(container.read(schoolLogoLoaderProvider)), m_holder(new QWidget)
{
    // The sheet shows no title: its dialog is read by this name, before the field's own.
    setAccessibleName(QStringLiteral("Find your school"));
    AppTextField::Config config;
    config.hint = QStringLiteral("Search for your school");
    config.prefixIcon = QStringLiteral("search");
    config.accessibleName = QStringLiteral("Search for your school");
    m_field = new AppTextField(config);
    // The filter sees the editor's keys before the editor does, for the list navigation in
    // handleKey.
    m_field->editor()->installEventFilter(this);
    connect(m_field->controller(), &TextEditingController::valueChanged, this,
            [this](const TextEditingValue &value) {
                // Only real text changes restart the search; other value updates with the same
                // text are ignored.
                if (value.text != m_text)
                    onTextChanged(value.text);
            });
    m_spinnerTimer = container.read(timerFactoryProvider)->createTimer();
    // Single-shot: one timeout per text change turns the spinner on, and onTextChanged turns it
    // off again.
    m_spinnerTimer->setSingleShot(true);
    connect(m_spinnerTimer.get(), &AppTimer::timeout, this, [this]() {
        m_spinner = true;
        render();
    });
    // Gives m_holder the box layout that render() later casts and refills.
    auto *holderBox = new DesignBox(QBoxLayout::TopToBottom, m_holder);
    (void)holderBox;
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(20, 24, 20, 16);
    box->addWidget(m_field);
    box->addDesignSpacing(8);
    box->addWidget(m_holder, 1);
    // Subscribe before the first render so the initial text's results are already tracked.
    listen();
    render();
}

SchoolSearchSheet::~SchoolSearchSheet()
{
    // Stops provider callbacks and the spinner timer before members they touch are destroyed.
    m_subscription.cancel();
    if (m_spinnerTimer)
        m_spinnerTimer->stop();
    // Removed by something else (a tap beside it, a session change): the caller hears "no school", after
    // this deletion has finished.
    if (m_completion && !m_completion->finished) {
        // The lambda holds its own reference, so the completion outlives the sheet until the
        // queued finish runs.
        std::shared_ptr<SchoolSearchCompletion> completion = m_completion;
        QMetaObject::invokeMethod(completion.get(), [completion]() { completion->finish(std::nullopt); }, Qt::QueuedConnection);
    }
}

// One height whatever the content, so the field never moves while results come and go.
QSize SchoolSearchSheet::sizeHint() const
{
    const QWidget *top = window();
    // In a window 600 tall: 80% is 480, below 520, so the sheet asks for 480.
    const int maxHeight = top ? int(top->height() * 0.8) : px(520);
    return QSize(px(560), qMin(px(520), maxHeight));
}

void SchoolSearchSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = pxf(20);
    QPainterPath path;
    // The rectangle extends r past the bottom, so only the top corners show rounded.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(path, theme().colorScheme.surface);
}

void SchoolSearchSheet::onTextChanged(const QString &text)
{
    // The text is stored first because listen() and render() both read m_text.
    m_text = text;
    listen();
    m_spinnerTimer->stop();
    m_spinner = false;
    // A new text invalidates any highlight, as the list it pointed into is about to change.
    m_highlight = -1;
    m_spinnerTimer->start(schoolSearchDebounce);
    render();
}

void SchoolSearchSheet::listen()
{
    // Only the member of the present text is listened to; the previous one goes with its subscription.
    m_subscription.cancel();
    // One provider member per text; results arriving for it replace m_results and redraw.
    m_subscription = m_container.listen<Results>(
        schoolSearchProvider(m_text),
        [this](const Results &value) {
            m_results = value;
            render();
        },
        true);
}

void SchoolSearchSheet::retry()
{
    // Invalidating drops the failed result for this text; the new subscription then fetches it
    // again.
    m_container.invalidate(schoolSearchProvider(m_text));
    listen();
    render();
}

QList<InstitutionInfo> SchoolSearchSheet::shownList() const
{
    // Below two trimmed characters, or without data, no list exists, so the arrow and Enter keys
    // do nothing.
    if (m_text.trimmed().size() < 2 || !m_results.hasData())
        return {};
    return m_results.value();
}

SchoolSearchSheet::Content SchoolSearchSheet::contentFor() const
{
    if (m_text.trimmed().size() < 2)
        return Content::hint;
    // While loading, nothing is shown until the spinner timer has fired, so fast answers never
    // flash a spinner.
    if (m_results.isLoading())
        return m_spinner ? Content::spinner : Content::nothing;
    if (m_results.hasError())
        return Content::error;
    return m_results.value().isEmpty() ? Content::noMatch : Content::results;
}

void SchoolSearchSheet::render()
{
    const Content next = contentFor();
    // Views that depend on nothing but their kind stay as they are.
    if (next == m_content && m_view && (next == Content::hint || next == Content::nothing || next == Content::spinner))
        return;
    // The same schools in the same order keep their tiles and any loaded logos; only the highlight
    // moves.
    if (next == Content::results && m_content == Content::results && m_view) {
        auto *list = qobject_cast<SearchResults *>(m_view);
        if (list && list->tiles().size() == m_results.value().size()) {
            bool same = true;
            for (int i = 0; same && i < list->tiles().size(); ++i)
                same = list->tiles()[i]->school() == m_results.value()[i];
            if (same) {
                list->setHighlighted(m_highlight);
                return;
            }
        }
    }
    // The view being replaced goes at once: left for a later deletion it stays drawn under the new one.
    discardWidget(m_view);
    m_view = nullptr;
    m_content = next;
    QWidget *view = nullptr;
    switch (next) {
    case Content::hint:
        view = new SearchMessage(QStringLiteral("Type at least 2 letters"));
        break;
    case Content::nothing:
        break;
    case Content::spinner: {
        auto *holder = new QWidget;
        auto *box = new DesignBox(QBoxLayout::TopToBottom, holder);
        box->setDesignMargins(0, 24, 0, 24);
        box->addWidget(new CircularProgress(28, 3, theme().primaryColor), 0, Qt::AlignHCenter);
        view = holder;
        break;
    }
    case Content::noMatch:
        view = new SearchMessage(QStringLiteral("No schools match \"%1\". Check the spelling or ask your teacher.")
                                     .arg(m_text.trimmed()));
        break;
    case Content::results:
        view = new SearchResults(
            m_results.value(), m_highlight, [this](const InstitutionInfo &school) { choose(school); }, m_logos.get());
        break;
    case Content::error: {
        const std::optional<Failure> failure = m_results.failure();
        view = new SearchError(failure ? failure->code : std::nullopt, [this]() { retry(); });
        break;
    }
    }
    // The "nothing" kind still gets an empty widget, so m_view is never null after a render.
    if (!view)
        view = new QWidget;
    m_view = view;
    auto *box = static_cast<QBoxLayout *>(m_holder->layout());
    // Removes the old layout items; the view widgets were already discarded or are new.
    while (QLayoutItem *item = box->takeAt(0))
        delete item;
    // A results list stretches to fill the sheet; messages and the spinner sit at the top.
    if (next == Content::results)
        box->addWidget(view, 1);
    else
        box->addWidget(view, 0, Qt::AlignTop);
    view->show();
}

void SchoolSearchSheet::choose(const InstitutionInfo &school) { close(school); }

void SchoolSearchSheet::close(std::optional<InstitutionInfo> school)
{
    if (m_completion)
        m_completion->finish(std::move(school));
    // The modal is removed only when it is this sheet, not another one shown on top.
    if (OverlayModal *modal = ContextExtensions::currentModal(); modal && modal->child() == this)
        ContextExtensions::removeModal();
}

bool SchoolSearchSheet::handleKey(int key)
{
    const QList<InstitutionInfo> list = shownList();
    const int n = int(list.size());
    switch (key) {
    case Qt::Key_Down:
        if (n == 0)
            return false;
        // With 3 rows: from none (-1) to 0, and from 2 back to 0.
        m_highlight = (m_highlight + 1) % n;
        render();
        return true;
    case Qt::Key_Up:
        if (n == 0)
            return false;
        // Wraps upwards: with 3 rows, 0 goes to 2 and 2 to 1.
        m_highlight = ((m_highlight + n - 1) % n + n) % n;
        render();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a highlight inside the list shown now counts.
        if (m_highlight < 0 || m_highlight >= n)
            return false;
        close(list[m_highlight]);
        return true;
    case Qt::Key_Escape:
        // Escape finishes with no school before the modal goes.
        close(std::nullopt);
        return true;
    default:
        return false;
    }
}

bool SchoolSearchSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field->editor()) {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                // Accepting the override keeps Escape from firing a shortcut, so it arrives as a
                // key press that handleKey can use.
                event->accept();
                return false;
            }
        }
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return ScaledWidget::eventFilter(watched, event);
}
