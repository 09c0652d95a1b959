#pragma once

class QWidget;

// Gives `host` a margin-free layout that `child` fills (no child: an empty one), for the wrappers that add a
// behaviour around a screen without changing how it is laid out.
void fillWithChild(QWidget *host, QWidget *child);
