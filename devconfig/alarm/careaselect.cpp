/*
 * Lets the operator choose cells of a grid and keeps the choice as one bit mask per row.
 * setAreaSelectInfo stores the masks, each showing copies them into the grid widget, and OK folds
 * the grid's cells back into m_mRegion, where getAreaSelectInfo reads them. CAreaSelectBase does
 * this through the CMotionAreaGrid interface, while the two derived dialogs supply a form and a
 * function that makes their kind of grid. Their constructors must build and size the form before
 * calling placeGrid, because the grid takes its size from the form's placeholder.
 */
#include "careaselect.h"

#include "cmotiondetectarea.h"
#include "ui_careaselect.h"
#include "ui_cvellareaselect.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 550;
constexpr int kAreaWidth = 700;
constexpr int kAreaHeight = 400;
constexpr int kMarginLeft = 10; // the form's margins: where the placeholder lies
constexpr int kMarginTop = 40;
constexpr int kMarginRight = 10;
constexpr int kMarginBottom = 20;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kColorWidth = 60;
constexpr int kColorHeight = 25;
constexpr int kAreaBackColorId = 36; // "#MotionDetectAreaBack"

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

QString colorSampleSheet()
{
    const QColor c = CStyleManager::color(kAreaBackColorId);
    return QStringLiteral("QLabel{background-color:rgb(%1,%2,%3);}").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A template because the two form classes are generated separately and share no base. Both forms
// must keep the member names used here.
template <typename Form>
void limitForm(QDialog *dialog, Form *ui)
{
    dialog->setFixedSize(scaled(kWidth), scaled(kHeight));
    ui->gridLayout->setContentsMargins(scaled(kMarginLeft), scaled(kMarginTop), scaled(kMarginRight),
                                       scaled(kMarginBottom));
    ui->labelSelectArea->setFixedSize(scaled(kAreaWidth), scaled(kAreaHeight));
    for (QToolButton *b : {ui->toolButtonSelectAll, ui->toolButtonOK, ui->toolButtonCancel})
        b->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
}

// A constructor's address cannot be taken, so this and makeVellArea wrap the two grid classes in
// functions of one signature that placeGrid can receive as a pointer.
CMotionAreaGrid *makeMotionArea(QWidget *parent, int width, int height)
{
    return new CMotionDetectArea(parent, width, height);
}

CMotionAreaGrid *makeVellArea(QWidget *parent, int width, int height)
{
    return new CVellMotionDetectArea(parent, width, height);
}

} // namespace

// ---------------------------------------------------------------------------
// CAreaSelectBase
// ---------------------------------------------------------------------------
CAreaSelectBase::CAreaSelectBase(QWidget *parent) : CBoxDialog(parent)
{
}

void CAreaSelectBase::placeGrid(QLabel *placeholder, CMotionAreaGrid *(*make)(QWidget *, int, int),
                                QToolButton *selectAll, QToolButton *ok, QToolButton *cancel, QLabel *colorSample)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    colorSample->setStyleSheet(colorSampleSheet());
    BoxDialog::centreOnScreen(this);

    // No layout has run yet: the placeholder still stands at the origin, so
    // the grid goes to the form's margins.
    const QRect label = placeholder->geometry();
    const float scale = CMainIni::GetGuiScale();
    nWidth = label.width();
    nHeigth = label.height();
    // At a scale of 1.5, with the placeholder at the origin, the grid lands at x = 15 and y = 60.
    nLabelAreaX = int(float(label.x()) + kMarginLeft * scale);
    nLabelAreaY = int(float(label.y()) + kMarginTop * scale);
    _motionDetectArea = make(this, nWidth, nHeigth);
    _motionDetectArea->move(nLabelAreaX, nLabelAreaY);
    // The hidden placeholder keeps its room, so the buttons stay below the grid.
    QSizePolicy policy = placeholder->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    placeholder->setSizePolicy(policy);
    placeholder->hide();

    m_selectAll = selectAll;
    m_ok = ok;
    m_cancel = cancel;
    m_colorSample = colorSample;
    // The buttons are wired here rather than in the derived classes, so both dialogs share the
    // base's slots.
    connect(selectAll, &QToolButton::clicked, this, &CAreaSelectBase::onSelectAll);
    connect(ok, &QToolButton::clicked, this, &CAreaSelectBase::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CAreaSelectBase::onbtnCancel);
    for (QToolButton *b : {selectAll, ok, cancel})
        b->setObjectName(QStringLiteral("CommonToolButton"));
}

void CAreaSelectBase::setAreaSelectInfo(short row, short col, const unsigned int *region)
{
    if (region) {
        SetRowCol(region, row, col);
        return;
    }
    m_nRow = row;
    m_nCol = col;
    std::memset(m_mRegion, 0, sizeof m_mRegion);
}

void CAreaSelectBase::SetRowCol(const unsigned int *region, short row, short col)
{
    // A refused call leaves the previous masks and counts in place. The row limit matters because
    // the copy below would otherwise run past m_mRegion.
    if (!region || row < 1 || row > kMaskRows)
        return;
    std::memset(m_mRegion, 0, sizeof m_mRegion);
    // Reads only as many masks as there are rows, so the caller's array may be that short; the
    // rest of m_mRegion stays zero from the line above.
    std::memcpy(m_mRegion, region, sizeof(unsigned int) * size_t(row));
    m_nRow = row;
    m_nCol = col;
}

void CAreaSelectBase::getAreaSelectInfo(unsigned int *region) const
{
    // Copies the whole array whatever the row count, so the caller's buffer needs room for all of
    // m_mRegion, not just for the rows in use.
    if (region)
        std::memcpy(region, m_mRegion, sizeof m_mRegion);
}

void CAreaSelectBase::setBackImg(QString path)
{
    _motionDetectArea->SetBackImgFile(path);
}

void CAreaSelectBase::iniDlg()
{
    ShowInformation();
}

// Counts handed in without a region are not checked: a loop visits only
// the masks there are and the cells the grid holds (the others read 0 and
// take nothing).
int CAreaSelectBase::rowsToVisit() const
{
    return qBound(0, m_nRow, kMaskRows);
}

int CAreaSelectBase::colsToVisit() const
{
    return qBound(0, m_nCol, CMotionAreaGrid::kMaxCells);
}

void CAreaSelectBase::ShowInformation()
{
    // The grid gets its row and column counts before its cell values, which are addressed by those
    // rows and columns.
    _motionDetectArea->SetGridRowCol(short(m_nRow), short(m_nCol));
    // What is passed on is the masked bit itself, not 1: column 3 passes 8 when set. That is why
    // onbtnOK tests for non-zero rather than for 1.
    for (int i = 0; i < rowsToVisit(); ++i)
        for (int j = 0; j < colsToVisit(); ++j)
            _motionDetectArea->SetGridValue(i, j, int(m_mRegion[i] & (1u << (j % 32))));
    _motionDetectArea->update();
}

void CAreaSelectBase::onbtnOK()
{
    // The bits of columns the grid does not have are no cell's: they go
    // back as read.
    unsigned int cells = 0;
    // Collects the bits that belong to shown columns: 22 columns give 0x3FFFFF.
    for (int j = 0; j < colsToVisit(); ++j)
        cells |= 1u << (j % 32);
    for (int i = 0; i < rowsToVisit(); ++i) {
        unsigned int mask = 0;
        for (int j = 0; j < colsToVisit(); ++j)
            if (_motionDetectArea->GetGridValue(i, j) != 0)
                mask |= 1u << (j % 32);
        // With 22 columns, an old mask of 0xFFC00001 and only columns 1 and 2 selected, the high
        // bits stay and the low ones are replaced: 0xFFC00006. Rows beyond the visited ones are
        // not written at all.
        m_mRegion[i] = (m_mRegion[i] & ~cells) | mask;
    }
    accept();
}

void CAreaSelectBase::onbtnCancel()
{
    // Nothing needs undoing: m_mRegion is written only by OK and by the setters, and the next
    // showing reloads the grid from it.
    close();
}

void CAreaSelectBase::onSelectAll()
{
    // Only the grid changes here; the masks follow when OK is pressed. The row bound is therefore
    // the grid's limit and not kMaskRows.
    for (int i = 0; i < qBound(0, m_nRow, CMotionAreaGrid::kMaxCells); ++i)
        for (int j = 0; j < colsToVisit(); ++j)
            _motionDetectArea->SetGridValue(i, j, 1);
    _motionDetectArea->update();
}

void CAreaSelectBase::showEvent(QShowEvent *event)
{
    // Loads the grid from the masks as the dialog appears, so setAreaSelectInfo has to be called
    // before showing it; a call made while it is open does not reach the grid by itself.
    if (event->type() == QEvent::Show)
        iniDlg();
    CBoxDialog::showEvent(event);
}

// ---------------------------------------------------------------------------
// CAreaSelect
// ---------------------------------------------------------------------------
CAreaSelect::CAreaSelect(QWidget *parent) : CAreaSelectBase(parent), ui(new Ui::CAreaSelect)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CAreaSelect"));
    // Has to precede placeGrid: it fixes the placeholder's size, 700 by 400 before scaling, and
    // placeGrid builds the grid from that geometry.
    limitUi();
    placeGrid(ui->labelSelectArea, makeMotionArea, ui->toolButtonSelectAll, ui->toolButtonOK, ui->toolButtonCancel,
              ui->labelSelectColor);
}

CAreaSelect::~CAreaSelect()
{
    delete ui;
}

CMotionDetectArea *CAreaSelect::area() const
{
    // The cast holds because the constructor passes makeMotionArea to placeGrid; another factory
    // there would need another type here.
    return static_cast<CMotionDetectArea *>(_motionDetectArea);
}

void CAreaSelect::limitUi()
{
    limitForm(this, ui);
    // Sized here and not in limitForm, so the other dialog's colour sample keeps the size its own
    // form gives it.
    ui->labelSelectColor->setFixedSize(scaled(kColorWidth), scaled(kColorHeight));
}

// ---------------------------------------------------------------------------
// CVellAreaSelect
// ---------------------------------------------------------------------------
CVellAreaSelect::CVellAreaSelect(QWidget *parent) : CAreaSelectBase(parent), ui(new Ui::CVellAreaSelect)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CVellAreaSelect"));
    limitUi();
    placeGrid(ui->labelSelectArea, makeVellArea, ui->toolButtonSelectAll, ui->toolButtonOK, ui->toolButtonCancel,
              ui->labelSelectColor);
}

CVellAreaSelect::~CVellAreaSelect()
{
    delete ui;
}

CVellMotionDetectArea *CVellAreaSelect::area() const
{
    // Relies on makeVellArea being the factory passed in this class's constructor.
    return static_cast<CVellMotionDetectArea *>(_motionDetectArea);
}

void CVellAreaSelect::limitUi()
{
    limitForm(this, ui);
}
