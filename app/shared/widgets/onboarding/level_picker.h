#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <optional>

// One level of the picker: a pill, blue-tinted with a blue border when selected.
class LevelChip : public PressableWidget {
    Q_OBJECT
public:
    LevelChip(const QString &label, bool selected, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    void select(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QFont labelFont() const;
};

// The levels as a wrapping row of chips (12 apart both ways). A chip is selected when its text equals the
// selected level; a tap reports the chip's text.
class LevelPicker : public ScaledWidget {
    Q_OBJECT
public:
    LevelPicker(const QStringList &levels, std::optional<QString> selected, std::function<void(const QString &)> onSelect,
                QWidget *parent = nullptr);

    void setSelected(std::optional<QString> selected);
    QList<LevelChip *> chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    QList<LevelChip *> m_chips;
    std::function<void(const QString &)> m_onSelect;
    // Lays the chips out in `width`; returns the height used. Moves them only when `apply`.
    int flow(int width, bool apply) const;
};
