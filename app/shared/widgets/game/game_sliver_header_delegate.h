#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class AppHeaderButton;
class AppPressedContainer;
class AppText;
class QAbstractScrollArea;

// The collapsing header pinned at the top of a game home page. Its height and drawing follow how far the
// page has scrolled: picture, description and big title at rest; a slim bar with a centred title collapsed.
// The whole header is a shared-element end under its tag.
class GameSliverHeaderDelegate : public ScaledWidget {
    Q_OBJECT
public:
    // Where back leads: pop when the router can, else go to a location.
    struct Navigation {
        std::function<bool()> canPop;
        std::function<void()> pop;
        std::function<void(const QString &)> go;
    };

    // A measure in design units on a narrow and on a tablet-width window.
    struct Measure {
        double narrow = 0, tablet = 0;
        double of(bool isTablet) const { return isTablet ? tablet : narrow; }
    };
    static constexpr Measure kExpanded{220, 260};
    static constexpr Measure kDescriptionFree{128, 200};

    struct Config {
        QString tag{}, title{}, description{}, picture{};
        // The height at rest (without the inset) and the room the description leaves free at the right.
        Measure expanded = kExpanded;
        Measure descriptionFree = kDescriptionFree;
        QColor background{}, edge{};
        QString chipLabel{};
        // What a screen reader says for the chip, which shows only a figure beside its picture.
        QString chipAccessibleName{};
        std::optional<QString> chipImage{};
        std::optional<QString> chipIcon{};
        double topInset = 0;
        bool isTablet = false;
        Navigation navigation{}; // unset parts fall back to the page's navigator
    };

    // The interpolated values for a shrink offset (design units).
    struct Values {
        double t = 0, radius = 0, depth = 0, fade = 1, pictureTop = 0, titleTop = 0, titleAlign = 0;
        double titleLeft = 0, titleRight = 0, titleSize = 0;
        QColor background, edge;
    };
    static double maxExtent(double topInset, bool tablet);
    static double minExtent(double topInset, bool tablet);
    // `expanded`: the height at rest without the inset, the kit's by default.
    static Values valuesAt(double shrinkOffset, double topInset, bool tablet, QColor background, QColor edge,
                           QColor pageBackground, Measure expanded = kExpanded);
    // The height at rest of this header (design units, the inset included).
    double expandedExtent() const;

    explicit GameSliverHeaderDelegate(Config config, QWidget *parent = nullptr);

    void setShrinkOffset(double designOffset);
    double shrinkOffset() const { return m_offset; }
    // Follows the vertical scroll of `area` (pixels turned into design units).
    void attachTo(QAbstractScrollArea *area);
    Values values() const;
    // The extent now (design units).
    double extent() const;
    void back();
    AppHeaderButton *backButton() const { return m_back; }
    AppPressedContainer *chip() const { return m_chip; }
    // A new figure for the chip (a best streak that changed), with what a screen reader says for it.
    void setChipLabel(const QString &label, const QString &accessibleName);
    // A best-streak chip's reading: "Best streak: 10". The hubs' figure is a game's best run of answers,
    // not days in a row, so it is never read as days.
    static QString bestStreakChipName(int best);
    QString chipLabel() const { return m_config.chipLabel; }

    QSize sizeHint() const override;

signals:
    void extentChanged(double extent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    Config m_config;
    double m_offset = 0;
    QPixmap m_picture;
    AppHeaderButton *m_back;
    AppPressedContainer *m_chip;
    AppText *m_chipLabel;
    QRectF contentBox() const; // pixels
};
