/*
 * Shows a competition's leaderboard as a bottom modal sheet driven by QuizV2Controller state.
 * showQuizV2Leaderboard starts the load without waiting for it, then opens the sheet. The sheet
 * has a fixed handle and header, a scroll area, and a holder below it for the learner's own pinned
 * row. render() rebuilds the scroll content and the pinned row each time the controller's state
 * changes. sizeHint measures the fixed parts plus the current content, so the modal can size the
 * sheet, and caps the height at three quarters of the window.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_sheet.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/theme/app_colors.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_row.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QCoreApplication>
#include <QLayout>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The grab handle at the top of the sheet.
class LeaderboardSheetHandle : public ScaledWidget {
public:
    // The handle is a 40 × 4 pill. Its corner radius is half its height.
    LeaderboardSheetHandle() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return QSize(px(40), px(4)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QuizV2Palette::sheetHandle());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// The amber trophy tile of the header.
class LeaderboardSheetIcon : public ScaledWidget {
public:
    // The icon is a 44 × 44 rounded tile at 15% of the icon back colour, with a 24 px leaderboard
    // icon centred on it.
    LeaderboardSheetIcon() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return QSize(px(44), px(44)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(QuizV2Palette::sheetIconBack(), 0.15));
        p.drawRoundedRect(QRectF(rect()), pxf(12), pxf(12));
        const double s = pxf(24);
        AppIcon::paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), QStringLiteral("leaderboard"), s,
                       QuizV2Palette::sheetIcon());
    }
};

} // namespace

// The load is spawned before the sheet exists. The sheet reads the controller's state when built
// and renders again on each stateChanged, so it shows whatever stage the load has reached.
void showQuizV2Leaderboard(QWidget *context, std::shared_ptr<QuizV2Controller> controller, const QString &level,
                           const QuizV2CatalogItem &item)
{
    spawnGuarded(controller->loadLeaderboard(level, item.id));
    ContextExtensions::showModal(context, new QuizV2LeaderboardSheet(controller, item.title), ModalAlignment::bottomCenter,
                                 true);
}

// The pill, scroll area and pinned holder are created here because render() writes to them, and
// the constructor calls render() at its end.
QuizV2LeaderboardSheet::QuizV2LeaderboardSheet(std::shared_ptr<QuizV2Controller> controller, const QString &quizTitle,
                                               QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_pill(new TintedBox(QuizV2Palette::pictureBack(), TintedBox::kPill, QBoxLayout::LeftToRight)),
      m_pillText(new AppText(QString(), AppTextVariant::labelMedium)), m_scroll(new QScrollArea),
      m_pinnedHolder(new QWidget)
{
    setObjectName(QStringLiteral("quizV2LeaderboardSheet"));
    setAccessibleName(QStringLiteral("Leaderboard"));
    auto *layout = new DesignBox(QBoxLayout::TopToBottom, this);
    layout->setDesignMargins(24, 12, 24, 24);
    layout->setDesignSpacing(0);
    layout->addWidget(new LeaderboardSheetHandle, 0, Qt::AlignHCenter);
    layout->addDesignSpacing(20);

    auto *header = new DesignBox(QBoxLayout::LeftToRight);
    m_header = header;
    header->setDesignSpacing(12);
    header->addWidget(new LeaderboardSheetIcon, 0, Qt::AlignVCenter);
    auto *titles = new DesignBox(QBoxLayout::TopToBottom);
    titles->setDesignSpacing(2);
    auto *title = new AppText(QStringLiteral("Leaderboard"), AppTextVariant::titleLarge);
    title->setFontSize(20);
    title->setFontWeight(800);
    title->setColor(QuizV2Palette::sheetTitle());
    titles->addWidget(title);
    auto *quiz = new AppText(quizTitle, AppTextVariant::bodyMedium);
    quiz->setObjectName(QStringLiteral("quizV2LeaderboardQuizTitle"));
    quiz->setColor(QuizV2Palette::slate());
    quiz->setMaxLines(1);
    quiz->setOverflow(AppTextOverflow::ellipsis);
    titles->addWidget(quiz);
    header->addLayout(titles, 1);
    m_pill->box()->setDesignMargins(10, 4, 10, 4);
    m_pillText->setColor(AppColors::grey600());
    m_pill->box()->addWidget(m_pillText);
    // The pill stays hidden until render() finds more than zero participants.
    m_pill->hide();
    header->addWidget(m_pill, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    layout->addDesignSpacing(20);

    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the content take the viewport's width, so rows fill the sheet
    // horizontally.
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // This DesignBox becomes m_pinnedHolder's layout. render() adds the pinned row to it through
    // m_pinnedHolder->layout(), and its 12-unit top margin separates that row from the list.
    auto *pinned = new DesignBox(QBoxLayout::TopToBottom, m_pinnedHolder);
    pinned->setDesignMargins(0, 12, 0, 0);
    m_pinnedHolder->hide();
    layout->addWidget(m_pinnedHolder);

    // The connection is tied to this sheet, so it ends when the sheet is destroyed. The first
    // render() builds the content for whatever state already exists.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    render();
}

// Stays null until a forbidden, failed or empty body is shown, and render() resets it each time.
QString QuizV2LeaderboardSheet::messageText() const { return m_message ? m_message->text() : QString(); }

// Returns an empty string while the pill is hidden, that is, when there is no leaderboard or it
// has zero participants.
QString QuizV2LeaderboardSheet::participantsText() const { return m_pill->isHidden() ? QString() : m_pillText->text(); }

void QuizV2LeaderboardSheet::render()
{
    const QuizV2State &s = m_controller->state();
    const QuizV2ResultsRules::SheetBody body = QuizV2ResultsRules::sheetBodyFor(s);
    // Rebuilding is skipped when the body kind, the leaderboard and the error code all match what
    // is shown. Changes to other parts of the controller state therefore do not recreate the rows.
    // m_built forces the first call through.
    if (m_built && body == m_body && s.leaderboard == m_shownBoard && s.errorCode == m_shownError)
        return;
    m_built = true;
    m_body = body;
    m_shownBoard = s.leaderboard;
    m_shownError = s.errorCode;

    // Without a leaderboard the count is 0, which hides the pill.
    const qint64 participants = s.leaderboard ? s.leaderboard->totalParticipants : 0;
    m_pillText->setText(QString::number(participants) + QStringLiteral(" participants"));
    m_pill->setVisible(participants > 0);

    auto *content = new ScaledBox(QBoxLayout::TopToBottom);
    content->setAutoFillBackground(false);
    // The old row pointers are dropped here. Their widgets belong to the old content, which is
    // discarded below.
    m_rows.clear();
    m_message = nullptr;
    const std::optional<QuizV2LeaderboardEntry> me = s.leaderboard ? s.leaderboard->currentUser : std::nullopt;
    // All three message bodies share one centred text with 48-unit vertical margins. The helper
    // also sets m_message, which messageText reads.
    const auto message = [this, content](const QString &text) {
        m_message = new AppText(text, AppTextVariant::bodyMedium);
        m_message->setObjectName(QStringLiteral("quizV2LeaderboardMessage"));
        m_message->setColor(QuizV2Palette::slate());
        m_message->setTextAlign(Qt::AlignHCenter);
        content->box()->setDesignMargins(0, 48, 0, 48);
        content->box()->addWidget(m_message);
    };
    switch (body) {
    case QuizV2ResultsRules::SheetBody::spinner:
        content->box()->setDesignMargins(0, 48, 0, 48);
        content->box()->addWidget(new CircularProgress(32, 3, QuizV2Palette::brandGreen()), 0, Qt::AlignHCenter);
        break;
    case QuizV2ResultsRules::SheetBody::forbidden: message(QStringLiteral("This leaderboard isn't available to you.")); break;
    case QuizV2ResultsRules::SheetBody::failed: message(QStringLiteral("Couldn't load the leaderboard. Try again later.")); break;
    case QuizV2ResultsRules::SheetBody::empty: message(QStringLiteral("No participants yet.")); break;
    case QuizV2ResultsRules::SheetBody::rows:
        content->box()->setDesignSpacing(10);
        // This case reads s.leaderboard without a check, so it relies on sheetBodyFor returning
        // rows only when a leaderboard is present.
        for (const QuizV2LeaderboardEntry &entry : s.leaderboard->entries) {
            // A row is highlighted when its user id matches the current user's entry.
            auto *row = new QuizV2LeaderboardRow(entry, me && me->userId == entry.userId);
            m_rows << row;
            content->box()->addWidget(row);
        }
        content->box()->addStretch(1);
        break;
    }
    // takeWidget detaches the old content from the scroll area before discardWidget disposes of
    // it. setWidget then gives the new content to the scroll area.
    QWidget *old = m_scroll->takeWidget();
    discardWidget(old);
    m_scroll->setWidget(content);

    // The previous pinned row is disposed of on every rebuild, so at most one exists.
    if (m_pinned) {
        discardWidget(m_pinned);
        m_pinned = nullptr;
    }
    // A pinned row appears only for a rows body with a leaderboard that isPinned accepts. It is
    // built from *me, so isPinned must hold only when currentUser is set.
    const bool pinned = body == QuizV2ResultsRules::SheetBody::rows && s.leaderboard && QuizV2ResultsRules::isPinned(*s.leaderboard);
    if (pinned) {
        m_pinned = new QuizV2LeaderboardRow(*me, true);
        m_pinnedHolder->layout()->addWidget(m_pinned);
    }
    m_pinnedHolder->setVisible(pinned);
    // The modal slot sizes the sheet from its size hint when the sheet asks for a new layout.
    updateGeometry();
    // The event is posted rather than sent, so it is handled after this render returns and the new
    // content is in place.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

int QuizV2LeaderboardSheet::fixedPartsHeight() const
{
    // Margins 12 + 24, the handle 4, two gaps of 20, the header.
    int h = px(12 + 24 + 4 + 20 + 20) + m_header->sizeHint().height();
    // Uses isHidden rather than isVisible, so the holder's height counts even before the sheet
    // itself appears on screen.
    if (!m_pinnedHolder->isHidden())
        h += m_pinnedHolder->sizeHint().height();
    return h;
}

// Width is the scaled maxWidth, capped by the window's width. The body is the content's height at
// that width minus 48, the two 24-unit side margins, or 120 px when there is no content. Height is
// capped at 75% of the window, so an 800-tall window allows at most 600, and the scroll area takes
// any excess.
QSize QuizV2LeaderboardSheet::sizeHint() const
{
    const QWidget *top = window();
    const int windowWidth = top ? top->width() : px(maxWidth);
    const int windowHeight = top ? top->height() : px(600);
    const int width = std::min(px(maxWidth), windowWidth);
    int body = px(120);
    if (QWidget *content = m_scroll->widget()) {
        const int inner = width - px(48);
        body = content->hasHeightForWidth() ? content->heightForWidth(inner) : content->sizeHint().height();
    }
    const int height = std::min(int(windowHeight * 0.75), fixedPartsHeight() + body);
    return QSize(width, height);
}

// The minimum is 280 × 160 scaled, narrower only when maxWidth is below 280.
QSize QuizV2LeaderboardSheet::minimumSizeHint() const { return QSize(std::min(px(maxWidth), px(280)), px(160)); }

void QuizV2LeaderboardSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = pxf(28);
    QPainterPath path;
    // The rect is extended by r below the widget. Its bottom corners fall outside the painted
    // area, so only the top corners show as rounded.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(path, AppColors::white());
}
