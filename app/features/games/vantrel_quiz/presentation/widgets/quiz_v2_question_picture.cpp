/*
 * Shows one question's image. The constructor checks the address against the rules and asks the
 * shared loader for it. The callback stores the decoded image and moves the look from loading to
 * shown or broken. Painting clips to a rounded rectangle and fills the backdrop, then draws either
 * the fitted image or the broken-image icon; while loading, only the backdrop shows.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_picture.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/images/network_image_loader.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

NetworkImageRules QuizV2QuestionPicture::rules()
{
    // The byte cap is 2 × 1024 × 1024 = 2,097,152.
    return NetworkImageRules{{QStringLiteral("http"), QStringLiteral("https")}, 2 * 1024 * 1024, 2048};
}

bool QuizV2QuestionPicture::isAllowed(const QString &address)
{
    // StrictMode parsing turns a malformed address into an invalid QUrl, which the loader's check
    // then judges.
    return NetworkImageLoader::isAllowed(QUrl(address, QUrl::StrictMode), rules());
}

QuizV2QuestionPicture::QuizV2QuestionPicture(const QString &address, std::shared_ptr<NetworkImageLoader> loader,
                                             bool tablet, QWidget *parent)
    : ScaledWidget(parent), m_tablet(tablet)
{
    setObjectName(QStringLiteral("quizV2QuestionPicture"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Question picture"));
    // Without a loader, or with a refused address, the picture is broken at once and no request is
    // made.
    if (!loader || !isAllowed(address)) {
        m_look = Look::broken;
        return;
    }
    // If the widget is destroyed before the image arrives, the QPointer is null and the callback
    // returns without touching it.
    QPointer<QuizV2QuestionPicture> self(this);
    loader->load(QUrl(address, QUrl::StrictMode), rules(), this, [self](const QImage &image) {
        if (!self)
            return;
        self->m_image = image;
        // A null image, from a failed fetch or decode, shows the broken symbol.
        self->m_look = image.isNull() ? Look::broken : Look::shown;
        self->update();
    });
}

void QuizV2QuestionPicture::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    // The height depends on the flag, so the layout is asked to query the size hint again; an
    // unchanged flag returns early.
    updateGeometry();
}

// Width 320 is only a preference that the Expanding policy lets the layout stretch, while the
// Fixed vertical policy pins the height at 180 or 240 design units.
QSize QuizV2QuestionPicture::sizeHint() const { return QSize(px(320), px(designHeight())); }
QSize QuizV2QuestionPicture::minimumSizeHint() const { return QSize(px(48), px(designHeight())); }

void QuizV2QuestionPicture::scaleChanged()
{
    ScaledWidget::scaleChanged();
    updateGeometry();
}

void QuizV2QuestionPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF box(rect());
    clip.addRoundedRect(box, pxf(18), pxf(18));
    p.setClipPath(clip);
    p.fillRect(box, QuizV2Palette::pictureBack());
    if (m_look == Look::shown && !m_image.isNull()) {
        // For example, a 1000×500 image in a 400×180 box scales by 0.36 to 360×180 and is centred
        // with 20 on each side.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        p.drawImage(target, m_image);
    } else if (m_look == Look::broken) {
        // While loading, neither branch runs and only the backdrop shows.
        const double s = pxf(48);
        AppIcon::paint(p, QRectF((box.width() - s) / 2, (box.height() - s) / 2, s, s), QStringLiteral("broken_image"), s,
                       QuizV2Palette::pictureIcon());
    }
}
