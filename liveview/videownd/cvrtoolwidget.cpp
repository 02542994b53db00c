/*
 * Builds a translucent grid of checkable picture buttons and turns a click on one into a mount and
 * a shape. The lens type picks the layout once, in the constructor, and the shape buttons then
 * live in the button group under a combined id. That id is packed in addShape, looked up in
 * setShowType and unpacked in onBtnClicked, so the three must use the same formula. The owner's
 * calls and the user's clicks both end in setShowType, but only a click emits the signal.
 */
#include "cvrtoolwidget.h"

#include "panescale.h"
#include "shell/cstylemanager.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kButtonPx = 20;
constexpr int kSmallButtonPx = 10;
constexpr int kSmallSize = 1;
constexpr int kOneRowMount = 4;
constexpr int kMounts = 5; // ids 0 .. 54
constexpr int kBackgroundAlpha = 200;

const char *const kShapeNames[CVRToolWidget::kShapeCount] = {
    "Ball",         "Ball_Hat", "Ball_Bowl",  "Cylinder",   "Cylinders", "Rectangle",
    "Rectangle_2R", "Grid_4R",  "Grid_1O_5R", "Grid_1L_2R", "Grid_3R",
};

QString buttonStyle(const QString &name)
{
    return QStringLiteral("QToolButton{border:0px;background: transparent;border-image:url(%1/VRSoft/VR_%2_Normal.png)}"
                          "QToolButton:hover{border:0px;background: transparent;border-image:url(%1/VRSoft/VR_%2_Select.png)}"
                          "QToolButton:press{border:0px;background: transparent;border-image:url(%1/VRSoft/VR_%2_Select.png)}"
                          "QToolButton:checked{border:0px;background: transparent;border-image:url(%1/VRSoft/VR_%2_Select.png);color:rgb(250,250,250)}")
        .arg(CStyleManager::styleDir + QStringLiteral("/icons"), name);
}
} // namespace

CVRToolWidget::CVRToolWidget(int lensType, int mount, int shape, QWidget *parent)
    : QWidget(parent)
    , m_nLenType(lensType)
    , m_nMount(mount)
    , m_nShape(shape)
{
    m_mainLayout = new QGridLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    setObjectName(QStringLiteral("VRtoolWidget"));
    m_btnGroup = new QButtonGroup(this);
    // The checks are managed in setShowType. An exclusive group would refuse to uncheck its
    // checked button, so the clearing loop there would not work.
    m_btnGroup->setExclusive(false);
    connect(m_btnGroup, &QButtonGroup::idClicked, this, &CVRToolWidget::onBtnClicked);
    // The buttons must exist before setShowType can check one of them.
    setUiType(lensType);
    setShowType(mount, shape);
}

bool CVRToolWidget::isTwoRow() const
{
    return m_nLenType == 1 || m_nLenType == 2 || m_nLenType == 4;
}

bool CVRToolWidget::isOneRow() const
{
    return m_nLenType == 3 || m_nLenType == 5;
}

QToolButton *CVRToolWidget::makeButton(const QString &imageName, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setMaximumSize(PaneScale::px(kButtonPx), PaneScale::px(kButtonPx));
    button->setCheckable(true);
    button->setChecked(false);
    button->setStyleSheet(buttonStyle(imageName));
    button->setToolTip(tip);
    return button;
}

// Mount 1 with shape 5 gets the id 1 * 11 + 5 = 16. imageName replaces only the picture; the
// tooltip still comes from the shape's own name.
void CVRToolWidget::addShape(int row, int column, int mount, int shape, const char *imageName)
{
    QToolButton *button = makeButton(QLatin1String(imageName ? imageName : kShapeNames[shape]),
                                     tr(kShapeNames[shape]));
    m_btnGroup->addButton(button, mount * kShapeCount + shape);
    m_mainLayout->addWidget(button, row, column);
}

// Meant to run once per widget: it adds buttons to the layout and the group and removes none. Lens
// types outside 0 to 5 add nothing.
void CVRToolWidget::setUiType(int lensType)
{
    m_nLenType = lensType;
    if (lensType == 0) {
        hide();
        return;
    }
    if (isTwoRow()) {
        m_btnCeiling = makeButton(QStringLiteral("Ceiling"), tr("Ceiling"));
        m_mainLayout->addWidget(m_btnCeiling, 0, 0);
        // Column 0 belongs to the mount button, so shapes 0 to 9 take columns 1 to 10; the last
        // shape gets no button here. The mount buttons are not in the group, so clicking them does
        // not reach onBtnClicked.
        for (int shape = 0; shape < kShapeCount - 1; ++shape)
            addShape(0, shape + 1, 0, shape);
        m_btnWall = makeButton(QStringLiteral("Wall"), tr("Wall"));
        m_mainLayout->addWidget(m_btnWall, 1, 0);
        addShape(1, 1, 1, 0);
        addShape(1, 2, 1, 5);
    } else if (isOneRow()) {
        // The one-row ball takes the cylinders' pictures.
        addShape(0, 0, kOneRowMount, 0, "Cylinders");
        addShape(0, 1, kOneRowMount, 3);
        addShape(0, 2, kOneRowMount, 5);
        addShape(0, 3, kOneRowMount, 7);
        addShape(0, 4, kOneRowMount, 10);
    }
}

QAbstractButton *CVRToolWidget::shapeButton(int id) const
{
    return m_btnGroup->button(id);
}

void CVRToolWidget::setShowType(int mount, int shape)
{
    m_nMount = mount;
    m_nShape = shape;
    if (m_nLenType == 0) {
        hide();
        return;
    }
    int firstMount = 0;
    int lastMount = 0;
    if (isTwoRow()) {
        if (m_btnCeiling && m_btnWall) {
            m_btnCeiling->setChecked(mount == 0);
            m_btnWall->setChecked(mount == 1);
        }
        // Only mounts 0 and 1 have buttons in this layout; for the other ids the group returns
        // null and the loop passes on.
        firstMount = 0;
        lastMount = 3;
    } else if (isOneRow()) {
        firstMount = lastMount = kOneRowMount;
    } else {
        return;
    }
    for (int m = firstMount; m <= lastMount; ++m)
        for (int s = 0; s < kShapeCount; ++s)
            if (QAbstractButton *button = m_btnGroup->button(m * kShapeCount + s))
                button->setChecked(false);
    // A pair without a button, such as mount 1 with shape 3 (id 14), leaves the shape buttons
    // unchecked.
    if (QAbstractButton *button = m_btnGroup->button(mount * kShapeCount + shape))
        button->setChecked(true);
}

void CVRToolWidget::onBtnClicked(int id)
{
    if (id < 0)
        return;
    // The click has already toggled the button. Setting the whole state again keeps a second click
    // on the checked shape from unchecking it. Id 16 splits into mount 1 and shape 5.
    setShowType(id / kShapeCount, id % kShapeCount);
    emit sig_setVRMountAndShapeType(id / kShapeCount, id % kShapeCount);
}

void CVRToolWidget::changedBtnSize(int sizeType)
{
    if (sizeType == m_nSizeType)
        return;
    // The stored size starts at -1, so the first call takes effect for size 0 as well.
    m_nSizeType = sizeType;
    const int side = PaneScale::px(sizeType == kSmallSize ? kSmallButtonPx : kButtonPx);
    for (QToolButton *button : {m_btnCeiling, m_btnWall})
        if (button)
            button->setFixedSize(side, side);
    for (int id = 0; id < kMounts * kShapeCount; ++id)
        if (QAbstractButton *button = m_btnGroup->button(id))
            button->setFixedSize(side, side);
}

// The owner sizes the whole tool by this value, so it must agree with the grid built in setUiType.
int CVRToolWidget::getVRType() const
{
    if (isTwoRow())
        return 1;
    if (isOneRow())
        return 2;
    return 0;
}

void CVRToolWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kBackgroundAlpha));
}
