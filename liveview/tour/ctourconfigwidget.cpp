/*
 * Shows the tour projects of one group as tiles and lets the operator add, edit and remove them. A
 * click goes from a tile or the add button to the editor dialog or the gateway, and the tile
 * appears, changes or goes when the answering signal arrives, so the panel follows what is stored.
 * The tile map, keyed by project id, is the lasting record; the flow layout is thrown away and
 * rebuilt from it after a resize or a removal. The current group has to be set before its projects
 * are requested, because projects of other groups are dropped on arrival.
 */
#include "ctourconfigwidget.h"
#include "ui_ctourconfigwidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "liveview/tour/ctourprojectconfig.h"
#include "shell/fancymessagebox.h"
#include "shell/flowlayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The product is cut towards zero, not rounded: 115 at a scale of 1.25 is 143.75 and gives 143.
int styleScaled(int px)
{
    return int(float(px) * CMainIni::GetStyleScale());
}

// Used for the margins of the panel and its flow, while tiles and their buttons follow the style
// scale; the two factors are read separately and may differ.
int guiScaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

// ===========================================================================
// Layout picture
// ===========================================================================
CTourNodeWnd::CTourNodeWnd(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TourNodeWnd"));
}

void CTourNodeWnd::setWindowMode(int mode)
{
    m_nWndMode = mode;
    // This only schedules a repaint. paintEvent works the lines out from the stored mode and the
    // size at that moment, so a resize needs no extra step.
    update();
}

QList<QLine> CTourNodeWnd::splitLines(int mode, int w, int h)
{
    QList<QLine> lines;
    switch (mode) {
    case 4:
    case 9:
    case 16:
    case 25:
    case 36:
    case 64: {
        // The modes of this branch are square numbers, so the root is the count of rows and of
        // columns alike: 16 gives 4.
        const int n = int(std::sqrt(float(mode)));
        // Multiplying before dividing spreads the remainder over the panes: three rows in a height
        // of 100 put lines at 33, 66 and 100. The last one falls on the lower edge, just past
        // pixel row 99.
        for (int k = 1; k <= n; ++k)
            lines << QLine(0, k * h / n, w, k * h / n);
        for (int k = 1; k <= n; ++k)
            lines << QLine(k * w / n, 0, k * w / n, h);
        break;
    }
    // Worked on a grid of thirds. In a 90 by 90 picture the lines run (60,30)-(90,30),
    // (0,60)-(90,60), (30,60)-(30,90) and (60,0)-(60,90); the two short ones stop at the large
    // pane's border.
    case 6:
        // One large pane of two thirds by two thirds and five small ones.
        lines << QLine(w * 2 / 3, h / 3, w, h / 3) << QLine(0, h * 2 / 3, w, h * 2 / 3)
              << QLine(w / 3, h * 2 / 3, w / 3, h) << QLine(w * 2 / 3, 0, w * 2 / 3, h);
        break;
    // The same scheme in quarters: three small panes stand beside the large one and four below it.
    case 8:
        // One large pane of three quarters by three quarters and seven small ones.
        lines << QLine(w * 3 / 4, h / 4, w, h / 4) << QLine(w * 3 / 4, h * 2 / 4, w, h * 2 / 4)
              << QLine(0, h * 3 / 4, w, h * 3 / 4) << QLine(w / 4, h * 3 / 4, w / 4, h)
              << QLine(w * 2 / 4, h * 3 / 4, w * 2 / 4, h) << QLine(w * 3 / 4, 0, w * 3 / 4, h);
        break;
    default:
        break;
    }
    return lines;
}

void CTourNodeWnd::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base handler runs, as a widget takes only
        // one active painter at a time.
        QPainter painter(this);
        const int w = width();
        const int h = height();
        painter.fillRect(QRect(0, 0, w, h), QColor(160, 169, 185));
        painter.setPen(QColor(196, 203, 213));
        for (const QLine &line : splitLines(m_nWndMode, w, h))
            painter.drawLine(line);
    }
    QWidget::paintEvent(event);
}

// ===========================================================================
// Tile
// ===========================================================================
CTourNodeWidget::CTourNodeWidget(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("CTourNodeWidget"));
    // The frame is 115 high before scaling, while the panel fixes the whole tile at 135. The
    // stretch below the frame takes the difference and keeps the frame at the top.
    frame->setFixedSize(styleScaled(150), styleScaled(115));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    outer->addWidget(frame);
    outer->addStretch();

    auto *grid = new QGridLayout(frame);
    const int m = styleScaled(6);
    grid->setContentsMargins(m, m, m, m);
    grid->setSpacing(5);

    _nodeWnd = new CTourNodeWnd(frame);
    _nodeWnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(_nodeWnd, 0, 0, 1, 4);

    _labelTip = new QLabel(QStringLiteral("Project 1"), frame);
    _labelTip->setFixedHeight(styleScaled(20));
    grid->addWidget(_labelTip, 1, 0);

    auto *spacer = new QFrame(frame);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(spacer, 1, 1);

    m_btnEdit = new QToolButton(frame);
    m_btnEdit->setObjectName(QStringLiteral("TabEditButton"));
    m_btnEdit->setFixedSize(styleScaled(20), styleScaled(20));
    m_btnEdit->setToolTip(tr("Edit"));
    grid->addWidget(m_btnEdit, 1, 2);

    m_btnDelete = new QToolButton(frame);
    m_btnDelete->setObjectName(QStringLiteral("TabDeleteButton"));
    m_btnDelete->setFixedSize(styleScaled(20), styleScaled(20));
    m_btnDelete->setToolTip(tr("Delete"));
    grid->addWidget(m_btnDelete, 1, 3);

    connect(m_btnDelete, &QToolButton::clicked, this, &CTourNodeWidget::onClose);
    connect(m_btnEdit, &QToolButton::clicked, this, &CTourNodeWidget::onEdit);
}

// Fills a new tile and also refreshes an existing one after an edit. The index must be the
// project's id, since edit and remove send it out and the panel finds the tile by it. The project
// is only read during the call; no pointer to it is kept.
void CTourNodeWidget::init(int index, const Kestrin_ProjectInfo *project)
{
    _labelTip->setText(QStringLiteral("%1").arg(LocalText::readField(project->name)));
    _index = index;
    _nodeWnd->setWindowMode(project->nWindowMode);
}

void CTourNodeWidget::onEdit()
{
    emit edit(_index);
}

void CTourNodeWidget::onClose()
{
    emit remove(_index);
}

// ===========================================================================
// Panel
// ===========================================================================
CTourConfigWidget::CTourConfigWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CTourConfigWidget>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("MainWidget_CTourConfigWidget"));

    createEditor();

    mainFrame = new QFrame(this);
    mainFrame->setObjectName(QStringLiteral("CTourConfigWidget"));
    ui->mainLayout->addWidget(mainFrame);
    auto *frameLayout = new QVBoxLayout(mainFrame);
    const int m = guiScaled(18);
    frameLayout->setContentsMargins(m, m, m, m);
    groupBoxTourNodes = new QGroupBox(tr("Config Tour List"), mainFrame);
    groupBoxTourNodes->setObjectName(QStringLiteral("ButtonPanelGroup"));
    frameLayout->addWidget(groupBoxTourNodes);

    _btnAddTourNode = new QToolButton(mainFrame);
    _btnAddTourNode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _btnAddTourNode->setFixedSize(styleScaled(150), styleScaled(115));
    _btnAddTourNode->setObjectName(QStringLiteral("AddTourNodeButton"));
    _btnAddTourNode->setToolTip(tr("Add"));
    // The flow needs the group box and the add tile needs the flow. The gateway is connected after
    // both, so a project that arrives finds a layout to go into.
    replaceFlow();
    appendAddTile();

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::projectAdded, this, &CTourConfigWidget::onProjectAdded);
    connect(_btnAddTourNode, &QToolButton::clicked, this, &CTourConfigWidget::onAddProject);
    connect(gateway, &CGlobalLogic::projectRemoved, this, &CTourConfigWidget::onProjectRemoved);
}

CTourConfigWidget::~CTourConfigWidget()
{
    // Deleting a child takes it off its parent's list, so the base destructor does not delete it
    // again. The destructor stands in this file because the header only declares the Ui class that
    // the unique_ptr has to destroy.
    delete _projectEdit;
}

void CTourConfigWidget::createEditor()
{
    _projectEdit = new CTourProjectConfig(this, 0);
    connect(_projectEdit, &CTourProjectConfig::projectEdited, this, &CTourConfigWidget::onProjectEdited);
    _projectEdit->hide();
}

// A new flow on the group box holding the add tile only.
void CTourConfigWidget::replaceFlow()
{
    // The mutex is recursive because callers such as resizeEvent already hold it. The old layout
    // goes first, since a widget accepts no second layout while it has one. Deleting a layout
    // leaves its widgets alive, but the new flow starts empty, so the caller has to add the tiles
    // and the add button again.
    QMutexLocker lock(&m_mutexProject);
    delete _layoutTourNodes;
    _layoutTourNodes = new FlowLayout(groupBoxTourNodes, -1, -1, -1);
    _layoutTourNodes->setContentsMargins(guiScaled(30), guiScaled(35), guiScaled(10), guiScaled(20));
}

// The add tile stays the flow's last item.
void CTourConfigWidget::appendAddTile()
{
    _layoutTourNodes->addWidget(_btnAddTourNode);
    _layoutTourNodes->setAlignment(_btnAddTourNode, Qt::AlignCenter);
}

void CTourConfigWidget::addTilesInOrder()
{
    // QMap iterates by ascending key, so a rebuild orders the tiles by project id whatever order
    // they came in: 7, 3, 5 becomes 3, 5, 7.
    QMutexLocker lock(&m_mutexProject);
    for (CTourNodeWidget *node : std::as_const(_tourNodeMap))
        _layoutTourNodes->addWidget(node);
}

QList<CTourNodeWidget *> CTourConfigWidget::tiles() const
{
    QList<CTourNodeWidget *> out;
    // The cast passes over the add button, which shares the flow but is no tile.
    for (int i = 0; i < _layoutTourNodes->count(); ++i)
        if (auto *node = qobject_cast<CTourNodeWidget *>(_layoutTourNodes->itemAt(i)->widget()))
            out << node;
    return out;
}

void CTourConfigWidget::initProjectData(int nGroupID, QString name)
{
    {
        QMutexLocker lock(&m_mutexProject);
        // The map holds dangling pointers from the first delete until it is cleared, so nothing
        // may look a tile up in between.
        for (CTourNodeWidget *node : std::as_const(_tourNodeMap)) {
            _layoutTourNodes->removeWidget(node);
            node->close();
            delete node;
        }
        _tourNodeMap.clear();
        _layoutTourNodes->removeWidget(_btnAddTourNode);
        replaceFlow();
        _layoutTourNodes->addWidget(_btnAddTourNode);
        _layoutTourNodes->setAlignment(_btnAddTourNode, Qt::AlignCenter);
    }
    // Set before the request below: onProjectAdded compares each project's group with this value
    // and would drop the new group's projects if it still held the old one.
    m_currentGroupID = nGroupID;
    groupBoxTourNodes->setTitle(name);
    CGlobalLogic::Instance()->getTourProjectList(nGroupID);
}

void CTourConfigWidget::onProjectAdded(Kestrin_ProjectInfo project)
{
    // The editor is not modal and keeps the group it was prepared with: a
    // project stored for another group has no tile here.
    if (project.nGroupID != m_currentGroupID)
        return;
    auto *node = new CTourNodeWidget(mainFrame);
    node->setFixedSize(styleScaled(150), styleScaled(135));
    node->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    node->init(project.id, &project);
    {
        QMutexLocker lock(&m_mutexProject);
        // A tile already standing for this id gives way to the new one.
        if (CTourNodeWidget *old = _tourNodeMap.value(project.id)) {
            _layoutTourNodes->removeWidget(old);
            delete old;
        }
        _tourNodeMap.insert(project.id, node);
    }
    connect(node, &CTourNodeWidget::edit, this, &CTourConfigWidget::onEditProject);
    connect(node, &CTourNodeWidget::remove, this, &CTourConfigWidget::onRemoveProject);
    // The new tile lands behind the add button, which is then taken out and appended again: [A, +]
    // becomes [A, +, B] and then [A, B, +].
    _layoutTourNodes->addWidget(node);
    _layoutTourNodes->removeWidget(_btnAddTourNode);
    appendAddTile();
}

void CTourConfigWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    {
        QMutexLocker lock(&m_mutexProject);
        replaceFlow();
        addTilesInOrder();
    }
    appendAddTile();
}

void CTourConfigWidget::onAddProject()
{
    // The stored projects are counted, not the tiles: at 29 the editor opens, at 30 the notice
    // appears. The -1 passed on stands for a project that is not stored yet.
    if (CGlobalLogic::Instance()->getTourProjectCountByGroupID(m_currentGroupID) >= kMaxProjects) {
        FancyMessageBox::showMessage(tr("the tour project cann't more the 30"));
        return;
    }
    onEditProject(-1);
}

void CTourConfigWidget::onEditProject(int index)
{
    if (!_projectEdit)
        createEditor();
    // The fields are filled before the dialog is shown. The group goes along because the editor
    // stores the project under it even if another group is opened here meanwhile.
    _projectEdit->initProject(index, m_currentGroupID);
    _projectEdit->showNormal();
}

void CTourConfigWidget::onRemoveProject(int index)
{
    if (CGlobalLogic::Instance()->isTouring()) {
        FancyMessageBox::showMessage(tr("please stop tour first"));
        return;
    }
    // Only a request; the tile itself goes in onProjectRemoved.
    CGlobalLogic::Instance()->removeTourProject(index);
}

void CTourConfigWidget::onProjectRemoved(int index)
{
    {
        QMutexLocker lock(&m_mutexProject);
        // take() drops the map entry and yields null for an id without a tile, so a removal in
        // another group deletes nothing here. The entry has to be gone before the flow is rebuilt
        // from the map.
        if (CTourNodeWidget *node = _tourNodeMap.take(index)) {
            node->close();
            delete node;
        }
        replaceFlow();
        addTilesInOrder();
    }
    appendAddTile();
}

void CTourConfigWidget::onProjectEdited(Kestrin_ProjectInfo project)
{
    // An id without a tile, such as a project of a group not on display, is passed over.
    if (CTourNodeWidget *node = _tourNodeMap.value(project.id))
        node->init(project.id, &project);
}
