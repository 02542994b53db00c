/*
 * Gives the picture rule dialogs one fixed frame by applying pixel sizes designed at normal scale
 * through the page base's scaling function. It holds no state: each function only sets properties
 * on the widgets passed in, so the dialogs still create, place and connect them.
 */
#include "ruledialoglayout.h"

#include "devconfig/system/cconfigpagebase.h"
#include "shell/cstylemanager.h"

#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace RuleDialogLayout {

namespace {
constexpr int kWidth = 820;
constexpr int kHeight = 680;
// The picture and both side margins fill the dialog's width exactly, 10 + 800 + 10 = 820, so these
// values have to change together.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 450;
constexpr int kToolSide = 48;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMarginSide = 10;
constexpr int kMarginTop = 40;
constexpr int kMarginBottom = 20;
constexpr int kSpacing = 15;

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;
} // namespace

void layOut(QDialog *dialog, QGridLayout *grid, QLabel *picture)
{
    dialog->setFixedSize(scaled(kWidth), scaled(kHeight));
    grid->setContentsMargins(scaled(kMarginSide), scaled(kMarginTop), scaled(kMarginSide), scaled(kMarginBottom));
    grid->setVerticalSpacing(scaled(kSpacing));
    grid->setHorizontalSpacing(scaled(kSpacing));
    picture->setFixedSize(scaled(kPictureWidth), scaled(kPictureHeight));
}

void setTool(QToolButton *button, const QString &iconName)
{
    button->setFixedSize(scaled(kToolSide), scaled(kToolSide));
    button->setIconSize(QSize(scaled(kToolSide), scaled(kToolSide)));
    button->setIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/icons/") + iconName + QStringLiteral(".bmp")));
}

void setActions(const QList<QPushButton *> &buttons)
{
    for (QPushButton *b : buttons) {
        b->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
        // All action buttons share this object name, which replaces any earlier one, so it cannot
        // be used to find a particular button.
        b->setObjectName(QStringLiteral("CommonToolButton"));
    }
}

} // namespace RuleDialogLayout
