/*
 * Draws a fixed-height strip filled with a colour chosen by its Kind, with a spinner and one bold
 * line of text centred together as a group. text() and colour() both derive from the kind fixed at
 * construction, so the strip's wording and colour stay as they were built.
 */
#include "app/features/games/maths_challenge/presentation/widgets/race_connection_strip.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

RaceConnectionStrip::RaceConnectionStrip(Kind kind, QWidget *parent)
    : ScaledWidget(parent), m_kind(kind), m_spinner(new CircularProgress(14, 2, MathsPalette::white(), this)),
      m_text(new AppText(QString(), AppTextVariant::bodyMedium, this))
{
    setObjectName(kind == Kind::self ? QStringLiteral("raceOwnConnectionStrip") : QStringLiteral("raceOpponentConnectionStrip"));
    // The strip ignores mouse events, so they fall through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setText(text());
    m_text->setFontSize(14);
    m_text->setFontWeight(700);
    m_text->setColor(MathsPalette::white());
    m_text->setMaxLines(1);
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString RaceConnectionStrip::text() const
{
    return m_kind == Kind::self ? QStringLiteral("Connection lost... Reconnecting")
                                : QStringLiteral("Opponent disconnected... Waiting 14s");
}

QColor RaceConnectionStrip::colour() const
{
    return m_kind == Kind::self ? MathsPalette::red700() : MathsPalette::orange700();
}

QSize RaceConnectionStrip::sizeHint() const { return QSize(px(320), px(kHeight)); }

void RaceConnectionStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), colour());
}

void RaceConnectionStrip::placeChildren()
{
    const int spin = px(14);
    const int gap = px(10);
    // The text takes the width it asks for, unless the strip is too narrow; then it gets what
    // remains after the spinner and the gap.
    const int textWidth = qMin(width() - spin - gap, m_text->sizeHint().width());
    // Centres spinner, gap and text as one group: width 320, spin 14, gap 10 and text 200 give
    // left 48.
    const int left = (width() - spin - gap - textWidth) / 2;
    m_spinner->setGeometry(left, (height() - spin) / 2, spin, spin);
    const int textHeight = m_text->heightForWidth(textWidth);
    m_text->setGeometry(left + spin + gap, (height() - textHeight) / 2, textWidth, textHeight);
}
