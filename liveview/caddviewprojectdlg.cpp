/*
 * Builds a small frameless dialog that asks for a view name and reports an acceptable one by
 * signal. Save runs the text through checkName: a refusal is shown and the dialog stays open,
 * otherwise viewSaved is emitted and the dialog closes. Cancel closes without a signal. Two flags
 * hold the state: one lets a dialog object report a single name, the other limits the placing to
 * the first show.
 */
#include "caddviewprojectdlg.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"
#include "shell/ownedwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMarginSidePx = 60;
constexpr int kMarginTopBottomPx = 30;
constexpr int kSpacingPx = 20;
constexpr int kFieldHeightPx = 30;
constexpr int kButtonWidthPx = 80;
constexpr int kButtonHeightPx = 35;

int scaled(int designPx)
{
    // The fraction is cut off, not rounded: 35 at a scale of 1.5 is 52.5 and gives 52.
    return int(float(designPx) * CMainIni::GetGuiScale());
}
} // namespace

CAddViewProjectDlg::CAddViewProjectDlg(QWidget *parent)
    : CBoxDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    OwnedWindow::keepAboveOwner(this);
    setFixedSize(scaled(kWidth), scaled(kHeight));
    setWindowTitle(tr("Add View"));
    setObjectName(QStringLiteral("BoxDialog_CAddViewProjectDlg"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(kMarginSidePx), scaled(kMarginTopBottomPx), scaled(kMarginSidePx),
                               scaled(kMarginTopBottomPx));
    layout->setSpacing(scaled(kSpacingPx));

    auto *nameRow = new QHBoxLayout;
    _lableName = new QLabel(tr("Name:"), this);
    _lableName->setFixedHeight(scaled(kFieldHeightPx));
    _lineEditName = new QLineEdit(this);
    _lineEditName->setFixedHeight(scaled(kFieldHeightPx));
    _lineEditName->setPlaceholderText(tr("Input view name please"));
    nameRow->addWidget(_lableName);
    nameRow->addWidget(_lineEditName);
    layout->addLayout(nameRow);

    auto *buttonRow = new QHBoxLayout;
    m_btnSave = new QToolButton(this);
    m_btnSave->setText(tr("Save"));
    m_btnSave->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    m_btnCancel = new QToolButton(this);
    m_btnCancel->setText(tr("Cancel"));
    m_btnCancel->setFixedHeight(scaled(kButtonHeightPx));
    m_btnCancel->setFixedWidth(scaled(kButtonWidthPx));
    for (QToolButton *button : {m_btnSave, m_btnCancel}) {
        button->setObjectName(QStringLiteral("CommonToolButton"));
        buttonRow->addWidget(button);
    }
    layout->addLayout(buttonRow);

    connect(m_btnSave, &QToolButton::clicked, this, &CAddViewProjectDlg::onSave);
    connect(m_btnCancel, &QToolButton::clicked, this, &CAddViewProjectDlg::onCancel);
}

QString CAddViewProjectDlg::checkName(const QString &name)
{
    // The limit counts bytes, not characters: 32 characters of two bytes each make 64 bytes and
    // are refused.
    const QByteArray local8 = LocalText::toLocal8(name);
    if (local8.isEmpty())
        return tr("Input view name!");
    // The library keeps the name in a 64-byte field with its terminator: a
    // 64-byte name would be cut or lose its end.
    if (local8.size() >= kNameFieldBytes)
        return QStringLiteral("%1 %2 %3")
            .arg(tr("View name"), tr("Maximum character limit is"), QString::number(kNameFieldBytes));
    if (name.contains(QLatin1Char('\'')))
        return tr("View name can't contains American single quotes!");
    return {};
}

void CAddViewProjectDlg::onSave()
{
    // A second press while the first is being handled must not save twice.
    if (m_bSaved)
        return;
    const QString name = _lineEditName->text();
    const QString refusal = checkName(name);
    if (!refusal.isEmpty()) {
        FancyMessageBox::showMessage(refusal);
        return;
    }
    // Set before the signal, because a slot connected to viewSaved may open a notice that runs its
    // own event loop, and a second press could arrive there. A refused name leaves it unset, so
    // the operator can try again.
    m_bSaved = true;
    // Directly connected slots finish before the dialog closes, so a notice they show appears
    // while it is still open.
    emit viewSaved(name);
    close();
}

void CAddViewProjectDlg::onCancel()
{
    close();
}

void CAddViewProjectDlg::showEvent(QShowEvent *event)
{
    if (!m_bPlaced) {
        m_bPlaced = true;
        // The parent may be a widget deep inside a page, so the dialog is centred on the top-level
        // window around it. Without a visible one the screen's free area is used.
        const QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr;
        if (anchor && anchor->isVisible())
            move(anchor->geometry().center() - rect().center());
        else if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    // Calls QWidget's handler directly, so that the placing done by the base dialogs is skipped.
    QWidget::showEvent(event);
}
