#pragma once

#include <QAccessibleWidget>

// What assistive technology learns of a kit control that takes taps: a button named by its caller's accessible
// name or else by its visible label, disabled while it has no tap action, and selected when its caller says so.
// A surface that has no action (a card, a pill) is no button: it reads as static text named by what it shows, or,
// when it holds controls of its own, as a group around them.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget *widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Makes Qt build this interface for the kit's tappable controls; later calls do nothing.
    static void install();
    // The widget property a control sets to report that it is selected (a chosen option, the current tab).
    static const char *selectedProperty();
    static const char *tappableProperty();
    // Set on a surface that is read by what it shows while it has no action (see PressableWidget::setSurface).
    static const char *surfaceProperty();
    // Tells assistive technology that `widget` became a surface or a button.
    static void roleChanged(QWidget *widget);

private:
    bool isSurface() const;
    bool holdsControls() const;
    // Static text: what it shows is its name, so its parts are not read again.
    bool isLeaf() const;
};
