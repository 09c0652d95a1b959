#pragma once

#include <QColor>

// The onboarding controls' colours and the content width limits (design units).
struct OnboardingTheme {
    QColor blue = QColor::fromRgba(0xFF2196F3);
    QColor blue800 = QColor::fromRgba(0xFF1565C0);
    QColor grey100 = QColor::fromRgba(0xFFF5F5F5);
    QColor grey300 = QColor::fromRgba(0xFFE0E0E0);
    QColor grey400 = QColor::fromRgba(0xFFBDBDBD);
    QColor grey600 = QColor::fromRgba(0xFF757575);
    QColor black87 = QColor::fromRgba(0xDD000000);
    QColor black26 = QColor::fromRgba(0x42000000);
    QColor page = QColor::fromRgba(0xFFFAFAFA);
    QColor backButtonEdge = QColor::fromRgba(0xFFD7DBE0);
    QColor white = QColor::fromRgba(0xFFFFFFFF);
    QColor barShadow = QColor::fromRgba(0x0F000000); // black at 6 %
    double phoneWidth = 500, portraitWidth = 700, landscapeWidth = 1000;

    static const OnboardingTheme &standard()
    {
        static const OnboardingTheme t;
        return t;
    }
};

class QWidget;

// The window as the views see it (design units), and the content width limit it calls for.
class OnboardingMetrics {
public:
    static double windowWidth(const QWidget *context);
    static double windowHeight(const QWidget *context);
    static bool isLandscape(const QWidget *context) { return windowWidth(context) > windowHeight(context); }
    static double contentWidthLimit(const QWidget *context);
};
