#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextLayout;

enum class AppTextOverflow { clip, ellipsis, visible };

// A dark rim drawn around every glyph under the text itself, so that light text stays readable on a light or
// busy background. `width` is in design units, measured out from the glyph's edge.
struct AppTextHalo {
    QColor color;
    double width = 2;
    bool operator==(const AppTextHalo &) const = default;
};

// Text in one of the theme's styles, laid out with QTextLayout (letter spacing, line height as a multiple
// of the size, word wrap, maxLines with an ellipsis). Always plain text: nothing in it is interpreted.
class AppText : public ScaledWidget {
    Q_OBJECT
public:
    AppText(const QString &text, AppTextVariant variant, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setVariant(AppTextVariant variant);
    AppTextVariant variant() const { return m_variant; }
    void setColor(std::optional<QColor> color);
    void setFontWeight(std::optional<int> weight);
    void setFontSize(std::optional<double> size);
    void setFontFamily(std::optional<QString> family);
    void setLineHeight(std::optional<double> height);
    void setTextAlign(Qt::Alignment align);
    void setMaxLines(std::optional<int> maxLines);
    void setOverflow(std::optional<AppTextOverflow> overflow);
    void setHalo(std::optional<AppTextHalo> halo);
    std::optional<AppTextHalo> halo() const { return m_halo; }

    // The installed theme's style for the variant with the given replacements applied (design units).
    AppTextStyle resolvedStyle() const;
    AppTextOverflow effectiveOverflow() const;
    // The font at the present scale.
    QFont resolvedFont() const;
    // The lines as drawn at `width` pixels (the present width when -1); an ellipsised last line ends in "…".
    QStringList visibleLines(int width = -1) const;
    bool isTruncated(int width = -1) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    struct Line {
        std::shared_ptr<QTextLayout> layout; // one line each
        QString text;
    };
    struct Laid {
        std::vector<Line> lines;
        double lineHeight = 0;
        double baselineShift = 0; // from the line box top to the QTextLine top
        bool truncated = false;
        double naturalWidth = 0;
    };
    // What a layout depends on; the theme and the scale reach it through the font and the line height.
    struct LaidKey {
        double width = 0;
        QFont font;
        double lineHeight = 0;
        QString text;
        std::optional<int> maxLines;
        AppTextOverflow overflow = AppTextOverflow::clip;
        bool operator==(const LaidKey &) const = default;
    };
    // The halo's rim as last stroked, with what it was stroked for: stroking every glyph's outline is the dear
    // part of a frame, and text over a moving background is painted again every frame.
    struct Rim {
        std::vector<std::shared_ptr<QTextLayout>> layouts; // held, so that none is taken for a new one
        std::vector<QPointF> origins;
        AppTextHalo halo;
        qreal dpr = 0;
        QSize size;
        QImage image;
    };
    QFont fontFor(const AppTextStyle &style) const; // at the present scale
    int haloInset() const; // pixels kept free on each side for the halo's rim
    Laid layoutFor(double width) const;
    Laid layOut(const LaidKey &key) const;
    static std::shared_ptr<QTextLayout> singleLine(const QString &text, double width, const QFont &font);

    QString m_text;
    AppTextVariant m_variant;
    std::optional<QColor> m_color;
    std::optional<int> m_weight;
    std::optional<double> m_size;
    std::optional<QString> m_family;
    std::optional<double> m_height;
    Qt::Alignment m_align = Qt::AlignLeft;
    std::optional<int> m_maxLines;
    std::optional<AppTextOverflow> m_overflow;
    std::optional<AppTextHalo> m_halo;
    // The last few layouts: a layout pass asks for the natural size and for several widths, each more than
    // once, and shaping (a colour emoji above all) is costly.
    mutable std::optional<std::pair<LaidKey, Laid>> m_laid[4];
    mutable size_t m_nextLaidSlot = 0;
    Rim m_rim;
    const QImage &rimFor(const Laid &laid, const std::vector<QPointF> &origins);
    void changed();
};
