/*
 * Shows the link state of a recorder's digital channels as a table of four columns. An accepted
 * reply reaches onUpdateConfig, which has fillTable rebuild the rows from _config; fillTable takes
 * each row's texts from rowTexts, where the marks for an unknown size and the state keywords
 * become translated words. The constructor binds _config through init and sets up the model, the
 * table and its sizes once, so later replies change just the rows.
 */
#include "cdigitalchannelstatusconfig.h"
#include "core/debuglog.h"

#include "ui_cdigitalchannelstatusconfig.h"

#include "channelrecords.h"
#include "core/localtext.h"
#include "kestrinclient.h"

#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

constexpr int kTypeChannelStatus = 70;
// Sizes for the unscaled layout; limitUi passes them through scaled(). The columns ask for 100 + 3
// * 150 = 550 of the 750 pixels, and the stretched last one takes the rest.
constexpr int kTableWidthPx = 750;
constexpr int kTableHeightPx = 450;
constexpr int kNameColumnPx = 100;
constexpr int kColumnPx = 150;
constexpr int kColumns = 4;

// The states a recorder reports, matched whole and with their case; any
// other text is shown as sent.
const char *const kStateKeywords[] = {
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "Offline"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "ExceedMaxLink"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "None"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "NoConfig"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "NoLogin"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "NoConnect"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "Connected"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "UnKnown"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "ForbitLocalIP"),
    QT_TRANSLATE_NOOP("CDigitalChannelStatusConfig", "LoginFailed"),
};

// What a recorder sends when it cannot tell a resolution.
const QString kUnknownMark = QStringLiteral("Unknown");
const QString kNoSizeMark = QStringLiteral("0x0");

} // namespace

CDigitalChannelStatusConfig::CDigitalChannelStatusConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CDigitalChannelStatusConfig)
{
    init(kTypeChannelStatus, &_config);
    ui->setupUi(this);
    m_ChannelStatusModel = new QStandardItemModel(0, kColumns, this);
    m_ChannelStatusModel->setHorizontalHeaderLabels(
        {tr("Channel"), tr("Max Resolution"), tr("Current Resolution"), tr("Connect Status")});
    QTableView *table = ui->tableViewDigitalChannelStatus;
    table->setModel(m_ChannelStatusModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // With clicks off, a header click neither sorts nor selects, so the rows keep the order of the
    // record.
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSortIndicatorShown(false);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    limitUi();
    // A read-only page: nothing of its own to save.
    ui->toolButtonApply->hide();
    ui->toolButtonOK->hide();
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

CDigitalChannelStatusConfig::~CDigitalChannelStatusConfig()
{
    // The model is a child of the page and goes with it; the form object has no parent and must be
    // deleted here.
    delete ui;
}

void CDigitalChannelStatusConfig::limitUi()
{
    QTableView *table = ui->tableViewDigitalChannelStatus;
    table->setFixedSize(scaled(kTableWidthPx), scaled(kTableHeightPx));
    table->setColumnWidth(0, scaled(kNameColumnPx));
    for (int column = 1; column < kColumns; ++column)
        table->setColumnWidth(column, scaled(kColumnPx));
    const QSize button(scaled(75), scaled(25));
    for (QToolButton *b : {ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        b->setFixedSize(button);
}

// The order of the texts must match the header labels set in the constructor, since fillTable
// places them by position.
QStringList CDigitalChannelStatusConfig::rowTexts(const tagKestrin_NetDecorderChnStatus &entry)
{
    const QString unknown = tr("UnKnown");
    const QString maxRes = ChannelRecords::latin1Field(entry.pMaxResName);
    QString curRes = ChannelRecords::latin1Field(entry.pCurResName);
    // A whole "Unknown" is swapped for the translated word; otherwise replace() also finds the 0x0
    // mark inside a longer text, so "0x0@25" shows the word followed by "@25".
    if (curRes == kUnknownMark)
        curRes = unknown;
    else
        curRes.replace(kNoSizeMark, unknown);
    QString state = LocalText::readField(entry.pStatus);
    for (const char *keyword : kStateKeywords) {
        if (state == QLatin1String(keyword)) {
            // tr() looks the keyword up at run time; the QT_TRANSLATE_NOOP marks on the list are
            // what bring these words into the translation files.
            state = tr(keyword);
            break;
        }
    }
    return {LocalText::readField(entry.ChnName), maxRes == kUnknownMark || maxRes == kNoSizeMark ? unknown : maxRes,
            curRes, state};
}

void CDigitalChannelStatusConfig::fillTable()
{
    // removeRows leaves the header labels and column widths in place, which clear() would drop.
    m_ChannelStatusModel->removeRows(0, m_ChannelStatusModel->rowCount());
    for (const tagKestrin_NetDecorderChnStatus &entry : _config->ChnStatusAll) {
        // The first entry without a name ends the list; entries after it are not looked at.
        if (entry.ChnName[0] == '\0')
            break;
        QList<QStandardItem *> cells;
        for (const QString &text : rowTexts(entry)) {
            auto *cell = new QStandardItem;
            cell->setData(text, Qt::EditRole);
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setEditable(false);
            cells << cell;
        }
        // The model takes ownership of the cells.
        m_ChannelStatusModel->appendRow(cells);
    }
}

void CDigitalChannelStatusConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update DigitalChannelStatusConfig";
    onEnableAllControl(nResult != 0);
    // Rebuilt from the page's own record whatever the result: a failed read
    // shows what the record held before.
    fillTable();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}
