// The frame the two picture rule dialogs share: a boxed, frameless dialog
// of 820 × 680 with the 800 × 450 picture at the top, 48-pixel tool buttons
// with skin pictures and 75 × 25 action buttons, all at the GUI scale.
#pragma once

#include <QList>
#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace RuleDialogLayout {

// Sizes, margins and spacing of the dialog, its grid and its picture.
void layOut(QDialog *dialog, QGridLayout *grid, QLabel *picture);
// The tool button shows "<skin>/icons/<name>.bmp" at 48 × 48.
void setTool(QToolButton *button, const QString &iconName);
// Action buttons at 75 × 25, styled as the common action buttons.
void setActions(const QList<QPushButton *> &buttons);

} // namespace RuleDialogLayout
