#pragma once

#include <QAccessibleWidget>

// What assistive technology learns of a kit control that takes taps: a button named by its caller's accessible
// name or else by its visible label, disabled while it has no tap action, and selected when its caller says so.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Makes Qt build this interface for the kit's tappable controls; later calls do nothing.
    static void install();
    // The widget property a control sets to report that it is selected (a chosen option, the current tab).
    static const char *selectedProperty();
    static const char *tappableProperty();
};
