#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader would hear wrong in a window's accessible tree. The rules (hidden parts aside):
//  - a button that offers no press action, unless its name is in `offButtons` (a form's submit waiting for its
//    fields), which must then read as off; a button that reads as off yet takes a press; a switch with no toggle;
//  - a part named by the code of an icon drawn under the root, or by symbols only (a decoration read aloud);
//  - an animation with no name;
//  - one thing read twice: a part inside a part of the same name that is no control; a text whose words a part
//    around it already reads (a named card, notice or dialog whose text is not hidden); two parts side by side,
//    under one parent, that say the same (a picture named by its caption);
//  - a description that repeats the part's own name, or a state its role already tells ("disabled");
//  - markup read aloud: tags in a name or a description (a tooltip's rich text);
//  - a dialog with no name, or inside another dialog;
//  - a text, a control or any other named part with nothing inside read after one drawn above it in the same
//    column, or left of it in the same row (a question read after its answers);
//  - a part that reports the focus while another widget has it;
//  - two controls of one dialog (or of the page) with one name and one description;
//  - a page's clock (a widget whose object name says it is a clock) that is not read with its time.
// Each fault is described by its role, name and widget.
QStringList accessibleTreeFaults(QWidget *root, const QStringList &offButtons = {});

// What assistive technology reads as `w`'s name (a visible label counts).
QString accessibleNameOf(QWidget *w);

// `w` by its class, object name and parents, so a failing check says where it is.
QString describeWidgetPath(const QWidget *w);
