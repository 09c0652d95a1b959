#pragma once

// Small helpers of the pupil screen tests: the shown widget of a type; pictures and centres come from the
// shared screen harness.

#include "tests/support/screen_harness.h"

#include <QApplication>
#include <QWidget>

template <typename T>
T *shown()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}
