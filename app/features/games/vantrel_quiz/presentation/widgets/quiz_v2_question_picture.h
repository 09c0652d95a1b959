#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QImage>
#include <QUrl>

#include <memory>

class NetworkImageLoader;
struct NetworkImageRules;

// A question's picture, 180 (240 on a tablet-wide window) high with round corners, the whole picture shown at
// its own proportions; the broken-image symbol when it cannot be fetched or read.
class QuizV2QuestionPicture : public ScaledWidget {
    Q_OBJECT
public:
    enum class Look { loading, shown, broken };

    QuizV2QuestionPicture(const QString &address, std::shared_ptr<NetworkImageLoader> loader, bool tablet,
                          QWidget *parent = nullptr);

    // Question pictures: http or https only, at most 2 MiB, at most 2048 pixels a side.
    static NetworkImageRules rules();
    static bool isAllowed(const QString &address);

    Look look() const { return m_look; }
    QImage image() const { return m_image; }
    void setTablet(bool tablet);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    Look m_look = Look::loading;
    QImage m_image;
    bool m_tablet;
    double designHeight() const { return m_tablet ? 240 : 180; }
};
