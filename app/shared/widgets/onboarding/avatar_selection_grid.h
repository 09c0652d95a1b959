#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <QPixmap>

#include <optional>

class AppText;
class QPainter;
class QVariantAnimation;

// One avatar of the grid: a round picture in a round frame whose border turns blue with a glow when selected.
class AvatarCell : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int selectMs = 200; // the glow coming and going

    AvatarCell(int index, const QString &image, QWidget *parent = nullptr);
    void select(bool selected);
    int index() const { return m_index; }
    // 0 unselected … 1 selected, as animated now.
    double selection() const { return m_t; }
    QVariantAnimation *animation() const { return m_anim; }
    QSize sizeHint() const override;
    // How far the selection glow reaches beyond the cell (design units), and its painting, in the grid's
    // coordinates.
    static constexpr double glowReach = 16;
    void paintGlow(QPainter &p) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QPixmap m_image;
    double m_t = 0;
    QVariantAnimation *m_anim;
};

// The avatar picker: a caption and the twelve avatars in 5 (tablet landscape), 4 (tablet portrait) or
// 3 columns. A tap reports the cell's index; the selection changes only when the owner sets it.
class AvatarSelectionGrid : public ScaledWidget {
    Q_OBJECT
public:
    AvatarSelectionGrid(const QStringList &images, std::optional<int> selected, std::function<void(int)> onSelect,
                        QWidget *parent = nullptr);

    void setSelected(std::optional<int> selected);
    int columns() const;
    QList<AvatarCell *> cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    AppText *m_caption;
    QList<AvatarCell *> m_cells;
    std::function<void(int)> m_onSelect;
    int m_placedColumns = 0;
    void placeChildren() override;
};
