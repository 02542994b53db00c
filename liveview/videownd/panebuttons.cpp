/*
 * Makes the parts of a title strip: picture buttons styled from a Look, and an information label
 * that stays hidden while it is empty. Both are created as children of the strip, which therefore
 * deletes them.
 */
#include "panebuttons.h"

#include "ctoolbuttonpainter.h"
#include "panescale.h"
#include "shell/cstylemanager.h"

#include <QLabel>
#include <QToolButton>

namespace PaneButtons {

namespace {
constexpr int kLabelMinWidth = 20;
constexpr int kLabelMaxWidth = 150;
} // namespace

QToolButton *make(QWidget *strip, const Look &look, const QString &toolTip, int sidePx, bool painter)
{
    auto *button = new QToolButton(strip);
    const int side = PaneScale::px(sidePx);
    button->setMaximumSize(side, side);
    button->setFocusPolicy(Qt::TabFocus);
    button->setObjectName(QLatin1String(look.objectName));
    button->setToolTip(toolTip);
    // The selectors use the object name, so it must match the one set above, or no picture
    // appears. The arguments fill %1 to %5 in order: skin folder, name, normal, hover, checked.
    button->setStyleSheet(QStringLiteral("#%2{border-image:url(%1/VideoWnd/%3);}"
                                         "#%2:hover{border-image:url(%1/VideoWnd/%4);}"
                                         "#%2:checked{border-image:url(%1/VideoWnd/%5);}")
                              .arg(CStyleManager::styleDir(), QLatin1String(look.objectName),
                                   QLatin1String(look.normal), QLatin1String(look.hover),
                                   QLatin1String(look.checked)));
    if (painter)
        button->installEventFilter(CToolButtonPainter::Instance());
    return button;
}

QLabel *makeInfoLabel(QWidget *strip)
{
    auto *label = new QLabel(strip);
    label->setMinimumWidth(kLabelMinWidth);
    label->setMaximumWidth(kLabelMaxWidth);
    // The text's own width is the upper limit, so the label can shrink but not stretch, within its
    // least and greatest width.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    label->setStyleSheet(QStringLiteral("QComboBox{background-color:transparent;color:rgb(0,255,0);}"));
    label->setFocusPolicy(Qt::NoFocus);
    // Empty, it would only take its least width from the pane's title in a
    // narrow pane: it shows once it has a text.
    label->hide();
    return label;
}

void showInfoText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace PaneButtons
