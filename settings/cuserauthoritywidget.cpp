/*
 * Shows the rights of one user as a table of check boxes and turns the boxes back into a bit mask.
 * onShowUserAuthority() has to run before the dialog is opened: it copies the record into
 * m_userInfo and rebuilds the rows. OK reads the rows into that same copy, emits it through
 * setUserInfo and closes; Cancel only closes. Row number, index in m_strRight and bit position are
 * one and the same number, so the three must stay in step.
 */
#include "cuserauthoritywidget.h"

#include "settings/settingsscale.h"
#include "ui_cuserauthoritywidget.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {
constexpr int kWidthPx = 300;
constexpr int kHeightPx = 280;
constexpr int kButtonWidthPx = 70;
constexpr int kButtonHeightPx = 25;
constexpr int kNumberColumnPx = 70;
constexpr int kTextColumnPx = 200;
constexpr int kNumberColumn = 0;
constexpr int kTextColumn = 1;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
} // namespace

CUserAuthorityWidget::CUserAuthorityWidget(QWidget *parent)
    : CBoxDialog(parent),
      ui(std::make_unique<Ui::CUserAuthorityWidget>())
{
    ui->setupUi(this);
    limitUi();
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));

    setFixedSize(SettingsScale::gui(kWidthPx), SettingsScale::gui(kHeightPx));
    setObjectName(QStringLiteral("BoxDialog_CUserAuthorityDlg"));
    setWindowTitle(tr("User Rights"));
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }

    // The order is the bit order: entry 0 names bit 0, entry 9 names bit 9. Moving an entry would
    // put its label on another right.
    m_strRight = {tr("Monitor"),     tr("Playback"),  tr("PTZ"),  tr("DeviceConfig"), tr("DeviceManger"),
                  tr("ClientLog"),   tr("AlarmConfig"), tr("Emap"), tr("ClientConfig"), tr("Record")};

    m_RightModel = new QStandardItemModel(this);
    // The labels also give the model its two columns, which must exist before setColumnWidth()
    // below can take effect.
    m_RightModel->setHorizontalHeaderLabels({tr("No."), tr("Authority")});
    QTableView *table = ui->tableViewRight;
    table->setModel(m_RightModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnWidth(kNumberColumn, SettingsScale::gui(kNumberColumnPx));
    table->setColumnWidth(kTextColumn, SettingsScale::gui(kTextColumnPx));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    m_userInfo = std::make_unique<Kestrin_UserInfo>();
    *m_userInfo = {};

    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserAuthorityWidget::onBtnOk);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserAuthorityWidget::onBtnCancel);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CUserAuthorityWidget::onStateChangded);
}

CUserAuthorityWidget::~CUserAuthorityWidget() = default;

void CUserAuthorityWidget::limitUi()
{
    using SettingsScale::gui;
    ui->gridLayout->setContentsMargins(gui(10), gui(50), gui(10), gui(10));
    ui->toolButtonOK->setFixedSize(gui(kButtonWidthPx), gui(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(gui(kButtonWidthPx), gui(kButtonHeightPx));
}

void CUserAuthorityWidget::onShowUserAuthority(Kestrin_UserInfo info)
{
    *m_userInfo = info;
    // The dialog is reused, so the rows of the previous user go first; the model deletes their
    // items.
    m_RightModel->removeRows(0, m_RightModel->rowCount());
    for (int row = 0; row < kRightCount; ++row) {
        auto *number = new QStandardItem(QString::number(row + 1));
        number->setTextAlignment(kCentred);
        number->setCheckable(true);
        auto *text = new QStandardItem(m_strRight[size_t(row)]);
        text->setTextAlignment(kCentred);
        m_RightModel->insertRow(row, {number, text});
    }
    for (int row = 0; row < kRightCount; ++row) {
        // The bit at position row decides the box: a right of 5 (binary 101) checks rows 0 and 2,
        // Monitor and PTZ. The shift works on an unsigned value, so a negative right brings no
        // sign bits in.
        const bool granted = (unsigned(info.right) >> row) & 1u;
        m_RightModel->item(row, kNumberColumn)->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
    }
    // The administrator keeps every right: shown, never changed here.
    const bool editable = info.type != UserType_Admin;
    ui->checkBoxSelectAll->setEnabled(editable);
    ui->tableViewRight->setEnabled(editable);
    ui->toolButtonOK->setEnabled(editable);
}

void CUserAuthorityWidget::onStateChangded(int state)
{
    // A partly checked box counts as unchecked, so the rows get one of two states only.
    const Qt::CheckState to = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < m_RightModel->rowCount(); ++row)
        m_RightModel->item(row, kNumberColumn)->setCheckState(to);
}

void CUserAuthorityWidget::onBtnOk()
{
    // Built from zero, not from the old value: with all ten rows checked the result is 0x3FF, even
    // if the record came in with 0xFFFF.
    int right = 0;
    for (int row = 0; row < m_RightModel->rowCount() && row < kRightCount; ++row)
        if (m_RightModel->item(row, kNumberColumn)->checkState() == Qt::Checked)
            right |= 1 << row;
    m_userInfo->right = right;
    // Emitted before close(), so a directly connected receiver has stored or refused the rights
    // while the dialog is still open.
    emit setUserInfo(*m_userInfo);
    close();
}

void CUserAuthorityWidget::onBtnCancel()
{
    close();
}
