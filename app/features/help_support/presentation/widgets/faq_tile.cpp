/*
 * Implements the help screen's FAQ: a fixed list of three question and answer pairs, a tile for
 * each entry that folds and unfolds its answer, and a list stacking the tiles on one rounded card.
 * Each tile's openness m_t runs from 0 to 1, either animated or set at once. Every change reruns
 * the height query, child placement and painting, so the height, the answer's visibility and the
 * arrow's rotation all follow it.
 */
#include "app/features/help_support/presentation/widgets/faq_tile.h"

#include "app/core/theme/app_motion.h"
#include "app/features/help_support/presentation/widgets/help_palette.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr double faqPadding = 16;
constexpr double faqArrow = 32;
constexpr int faqMotionMs = 300;
} // namespace

const QList<FaqEntry> &faqEntries()
{
    static const QList<FaqEntry> entries{
        {QStringLiteral("How do I save my game progress?"),
         QStringLiteral("Your progress is automatically saved to the cloud whenever you complete a level while connected to the "
                        "internet.")},
        {QStringLiteral("What happens if I forget my password?"),
         QStringLiteral("You can tap on \"Forgot Password\" on the login screen to receive a secure password reset link via email.")},
        {QStringLiteral("Can I play offline?"),
         QStringLiteral("Yes! You can play Zuno, Solo Training in Raduza Dired, and Solo Practice in Maths Challenge offline. Your "
                        "progress will sync next time you connect.")},
    };
    return entries;
}

FaqTile::FaqTile(const FaqEntry &entry, QWidget *parent)
    : PressableWidget(parent), m_question(new AppText(entry.q, AppTextVariant::titleSmall, this)),
      m_answer(new AppText(entry.a, AppTextVariant::bodyMedium, this)), m_anim(new QVariantAnimation(this))
{
    m_question->setFontWeight(700);
    m_question->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_answer->setColor(HelpPalette::faqAnswer());
    m_answer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_answer->hide();
    setAccessibleName(entry.q);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_anim->setEasingCurve(QEasingCurve::InOutCubic);
    // Every animation step triggers a relayout; the answer stays visible for any openness above 0
    // and hides only at exactly 0.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        m_answer->setVisible(m_t > 0);
        updateGeometry();
        placeChildren();
        update();
    });
    setOnTap([this] { toggle(); });
}

void FaqTile::toggle()
{
    m_expanded = !m_expanded;
    setSelected(m_expanded);
    // Restarting from the current m_t lets a tap in mid-animation reverse from where the tile is,
    // instead of jumping to an end.
    m_anim->stop();
    m_anim->setStartValue(m_t);
    m_anim->setEndValue(m_expanded ? 1.0 : 0.0);
    const int ms = AppMotion::effective(faqMotionMs);
    if (ms == 0) {
        m_t = m_expanded ? 1.0 : 0.0;
        m_answer->setVisible(m_expanded);
        updateGeometry();
        placeChildren();
        update();
        return;
    }
    m_anim->setDuration(ms);
    m_anim->start();
}

int FaqTile::questionHeight(int width) const
{
    // The text width leaves padding on the left, between the text and the arrow, and on the right,
    // plus the arrow itself, and is clamped to 1. The row height is the taller of text and arrow
    // plus padding above and below: at scale 1 a 20-high question gives max(20, 32) + 32 = 64.
    const int textW = qMax(1, width - 3 * px(faqPadding) - px(faqArrow));
    return qMax(m_question->heightForWidth(textW), px(faqArrow)) + 2 * px(faqPadding);
}

int FaqTile::answerHeight(int width) const
{
    return m_answer->heightForWidth(qMax(1, width - 2 * px(faqPadding))) + px(faqPadding);
}

// A folded tile is just the question row; at m_t 0.5, with a 64 row and an 80 answer block, the
// height is 64 + 40 = 104.
int FaqTile::heightForWidth(int width) const { return questionHeight(width) + qRound(m_t * answerHeight(width)); }

QSize FaqTile::sizeHint() const
{
    // Before the tile has a width, the hint is computed for 400 design units.
    const int w = width() > 0 ? width() : px(400);
    return QSize(w, heightForWidth(w));
}

void FaqTile::placeChildren()
{
    const int pad = px(faqPadding);
    const int qh = questionHeight(width());
    const int textW = qMax(1, width() - 3 * pad - px(faqArrow));
    const int textH = m_question->heightForWidth(textW);
    // The question is centred vertically in its row; the answer is placed at full height below it,
    // and the tile's smaller height hides the part not yet unfolded.
    m_question->setGeometry(pad, (qh - textH) / 2, textW, textH);
    const int aw = qMax(1, width() - 2 * pad);
    m_answer->setGeometry(pad, qh, aw, m_answer->heightForWidth(aw));
}

void FaqTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const int qh = questionHeight(width());
    const double d = pxf(faqArrow);
    const QRectF circle(width() - pxf(faqPadding) - d, (qh - d) / 2, d, d);
    QPainterPath ring;
    ring.addEllipse(circle);
    // The circle darkens past halfway, and the arrow turns 180·m_t degrees about its centre, so it
    // points up when fully open.
    p.fillPath(ring, m_t > 0.5 ? HelpPalette::faqArrowCircleOpen() : HelpPalette::faqArrowCircle());
    p.save();
    p.translate(circle.center());
    p.rotate(180 * m_t);
    AppIcon::paint(p, QRectF(-d / 2, -d / 2, d, d), QStringLiteral("keyboard_arrow_down"), d * 0.7, HelpPalette::faqAnswer(),
                   IconStyle::filled);
    p.restore();
    QPainterPath focus;
    focus.addRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintFocusRing(p, focus);
}

FaqList::FaqList(QWidget *parent) : ScaledWidget(parent)
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, this);
    column->setDesignSpacing(1);
    for (const FaqEntry &entry : faqEntries()) {
        auto *tile = new FaqTile(entry);
        m_tiles << tile;
        column->addWidget(tile);
    }
}

void FaqList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), pxf(16), pxf(16));
    p.fillPath(ground, HelpPalette::card());
    // Dividers start at the second tile, one pixel above its top (inside the 1-unit spacing), and
    // are inset 16 on each side.
    for (int i = 1; i < m_tiles.size(); ++i) {
        const int y = m_tiles[i]->geometry().top() - 1;
        p.fillRect(QRectF(pxf(16), y, width() - 2 * pxf(16), 1), HelpPalette::faqDivider());
    }
}
