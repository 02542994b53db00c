/*
 * Runs the decoder wall page: schemes live in m_xmlDecoder as PREPROGRAM objects, the combo box
 * holds their addresses and the scene draws the current one. Picking an entry reaches
 * onComboScheme, which marks that scheme in use, hands it to the scene and sets the buttons. New
 * and Modify turn editing on through onModify; onSavePreProgram turns it off and writes the store.
 * Since scene and list refer to store objects by address, a scheme must leave the scene before the
 * store deletes it. Decoder ids from the wall or the tree lead to the display box or a menu.
 */
#include "cdeccofingpanel.h"
#include "ui_cdeccofingpanel.h"

#include "cdecoderdisplaybox.h"
#include "cdigichannelcfgpanel.h"
#include "cinputdialog.h"
#include "cxmldecoderpreprogrammanager.h"
#include "qtvwallscene.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "liveview/cmyfiltertreeview.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Widget sizes are given at scale 1 and go through scaled() before use; the wall's 2000 by 1000
// are scene units and do not follow the GUI scale.
constexpr int kDrawerWidthPx = 190;
constexpr int kListWidthPx = 200;
constexpr int kListHeightPx = 25;
constexpr int kButtonWidthPx = 80;
constexpr int kButtonHeightPx = 25;
constexpr int kBoxWidthPx = 800;
constexpr int kBoxHeightPx = 600;
constexpr int kWallWidth = 2000;
constexpr int kWallHeight = 1000;
constexpr int kMaxProposals = 256;
constexpr int kSaveAnswerOk = 0;

int scaled(int designPx)
{
    // The fraction is cut off, not rounded: 25 at scale 1.5 gives 37.
    return int(designPx * CMainIni::GetGuiScale());
}

QString currentUserName()
{
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return LocalText::readField(user.name);
}

} // namespace

CDecCofingPanel::CDecCofingPanel(QWidget *parent)
    : CDropWidget(parent)
    , ui(std::make_unique<Ui::CDecCofingPanel>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("MainWidget_CDecCofingPanel"));
    limitUi();
    createTree();

    scene = new QTVWallScene(nullptr);
    scene->setSceneRect(0, 0, kWallWidth, kWallHeight);
    ui->view->setScene(scene);
    ui->view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Scroll bars only while the wall holds something to scroll to: an
    // empty wall shows none.
    const auto fitScrollBars = [this] {
        const Qt::ScrollBarPolicy policy =
            scene && !scene->items().isEmpty() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        ui->view->setHorizontalScrollBarPolicy(policy);
        ui->view->setVerticalScrollBarPolicy(policy);
    };
    fitScrollBars();
    connect(scene, &QGraphicsScene::changed, this, fitScrollBars);

    m_filePath = CMainIni::userDir(currentUserName()) + QLatin1String("/DecoderXml.xml");
    m_xmlDecoder = std::make_unique<CXmlDecoderPreProgramManager>();
    m_xmlDecoder->loadFile(QFile::encodeName(m_filePath).constData());
    updatePreProgram();

    translate();
    for (QPushButton *b : {ui->m_btnNew, ui->m_btnModify, ui->m_btnDelete, ui->m_btnSave})
        b->setObjectName(QStringLiteral("CommonToolButton"));

    // The lambdas drop the checked flag of clicked: passed on, its false would reach onModify and
    // switch editing off instead of using the default argument.
    connect(ui->m_btnSave, &QPushButton::clicked, this, [this] { onSavePreProgram(); });
    connect(ui->m_btnModify, &QPushButton::clicked, this, [this] { onModify(); });
    connect(ui->m_btnNew, &QPushButton::clicked, this, &CDecCofingPanel::onNewScheme);
    connect(ui->m_btnDelete, &QPushButton::clicked, this, &CDecCofingPanel::onRemoveScheme);
    connect(scene, &QTVWallScene::doubleClicked, this, &CDecCofingPanel::onShowDecoderDisplay);
    connect(scene, &QTVWallScene::rightClicked, this, [this](long decId) { onShowDecRightMenu(decId); });
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::deviceDisconected, scene, &QTVWallScene::onDeviceDisconnect);
    connect(gateway, &CGlobalLogic::deviceConnected, scene, &QTVWallScene::onDeviceConnect);
    // Connected last, so filling the list in updatePreProgram does not fire onComboScheme, which
    // that method calls itself.
    connect(ui->m_comboBox, &QComboBox::currentIndexChanged, this, &CDecCofingPanel::onComboScheme);
}

CDecCofingPanel::~CDecCofingPanel()
{
    // The wall's items point into the store's schemes: they go first.
    ui->view->setScene(nullptr);
    // The scene has no parent, so it is deleted by hand. m_xmlDecoder is destroyed only after this
    // body, so the schemes still exist while the items go.
    delete scene;
    scene = nullptr;
}

void CDecCofingPanel::limitUi()
{
    ui->m_drawer->setFixedWidth(scaled(kDrawerWidthPx));
    ui->m_comboBox->setFixedSize(scaled(kListWidthPx), scaled(kListHeightPx));
    for (QPushButton *b : {ui->m_btnNew, ui->m_btnModify, ui->m_btnDelete, ui->m_btnSave})
        b->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
}

void CDecCofingPanel::translate()
{
    ui->m_lbScheme->setText(tr("Scheme"));
    ui->m_btnNew->setText(tr("New"));
    ui->m_btnModify->setText(tr("Modify"));
    ui->m_btnDelete->setText(tr("Delete"));
    ui->m_btnSave->setText(tr("save"));
}

void CDecCofingPanel::createTree()
{
    CModelManager *models = CModelManager::Instance();
    m_pDecoders = new CMyFilterTreeView(this);
    m_pDecoders->setModel(models->getModel(ModelType_DeviceTreeNVR));
    m_pDecoders->setDragEnabled(true);
    m_pDecoders->setDragDropMode(QAbstractItemView::DragOnly);
    // Mouse events of an item view arrive at its viewport, so the filter sits there and not on the
    // view.
    m_pDecoders->viewport()->installEventFilter(this);

    m_pCameras = new CMyFilterTreeView(this);
    m_pCameras->setModel(models->getModel(ModelType_DeviceTreeIPCAndDVR));
    m_pCameras->setDragEnabled(true);
    m_pCameras->setDragDropMode(QAbstractItemView::DragOnly);

    ui->m_drawer->addItem(tr("Decoder"), m_pDecoders);
    ui->m_drawer->addItem(tr("Cameras"), m_pCameras);
}

QGraphicsView *CDecCofingPanel::wallView() const
{
    return ui->view;
}

CDecoderDisplayBox *CDecCofingPanel::displayBox() const
{
    return m_displayBox;
}

QComboBox *CDecCofingPanel::schemeList() const
{
    return ui->m_comboBox;
}

QPushButton *CDecCofingPanel::newButton() const
{
    return ui->m_btnNew;
}

QPushButton *CDecCofingPanel::modifyButton() const
{
    return ui->m_btnModify;
}

QPushButton *CDecCofingPanel::deleteButton() const
{
    return ui->m_btnDelete;
}

QPushButton *CDecCofingPanel::saveButton() const
{
    return ui->m_btnSave;
}

bool CDecCofingPanel::getSechemeNameExisting(const QString &name) const
{
    return m_xmlDecoder->IsNameExist(name);
}

PREPROGRAM *CDecCofingPanel::schemeAt(int index) const
{
    if (index < 0 || index >= ui->m_comboBox->count())
        return nullptr;
    // Kept as a plain number and only compared below, so a stale entry is not dereferenced.
    const quintptr address = quintptr(ui->m_comboBox->itemData(index, Qt::UserRole).toULongLong());
    // Only an address the store still holds is a scheme.
    for (PREPROGRAM *p : m_xmlDecoder->GetPreProgramMap())
        if (quintptr(p) == address)
            return p;
    return nullptr;
}

void CDecCofingPanel::updatePreProgram()
{
    const QMap<int, PREPROGRAM *> &schemes = m_xmlDecoder->GetPreProgramMap();
    if (schemes.isEmpty()) {
        ui->m_btnNew->show();
        ui->m_btnModify->hide();
        ui->m_btnSave->hide();
        ui->m_btnDelete->hide();
        return;
    }
    for (PREPROGRAM *p : schemes) {
        ui->m_comboBox->addItem(p->chName, QVariant::fromValue(qulonglong(quintptr(p))));
        if (p->bUse) {
            const int index = ui->m_comboBox->count() - 1;
            ui->m_comboBox->setCurrentIndex(index);
            // The list's signal is not connected yet, so the switch is made by hand. If two
            // schemes A and C are marked, A is shown first, then C, and onComboScheme clears A's
            // mark, so the last one wins.
            onComboScheme(index);
            m_pCurScheme = p;
        }
    }
    onModify(false);
}

void CDecCofingPanel::onComboScheme(int nIndex)
{
    // onNewScheme sets bModified, so the question comes when the user leaves a scheme just added.
    // Both flags are cleared whatever the answer, so the scheme switched to opens for viewing.
    if (bModified) {
        const int answer = CMessageBox::warning(this, tr("Prompt"),
                                                tr("Current Scheme has not been saved, do you want to save it or not?"),
                                                tr("OK"), tr("Cancel"));
        if (answer == kSaveAnswerOk)
            onSavePreProgram(true);
        bModified = false;
        bNew = false;
    }

    PREPROGRAM *p = schemeAt(nIndex);
    if (p) {
        p->bUse = true;
        scene->initScene(p);
        // Choosing the current scheme again must not clear the mark just set, hence the
        // comparison.
        if (m_pCurScheme && m_pCurScheme != p)
            m_pCurScheme->bUse = false;
        m_pCurScheme = p;
        // bNew is still true when onNewScheme caused this call, so a new scheme opens for editing.
        onModify(bNew);
        return;
    }
    scene->clear();
    m_pCurScheme = nullptr;
    bNew = false;
    onModify(false);
}

void CDecCofingPanel::onModify(bool bModify)
{
    ui->m_btnNew->setVisible(!bModify);
    ui->m_btnDelete->setVisible(!bModify);
    ui->m_btnModify->setVisible(!bModify);
    ui->m_btnSave->setVisible(bModify);
    scene->setEditable(bModify);
    bEditable = bModify;
}

int CDecCofingPanel::onSavePreProgram(bool)
{
    ui->m_btnNew->show();
    ui->m_btnModify->show();
    ui->m_btnDelete->show();
    ui->m_btnSave->hide();
    bNew = false;
    bEditable = false;
    bModified = false;
    scene->setEditable(false);
    const int result = m_xmlDecoder->saveFile();
    if (result != CXmlDecoderPreProgramManager::Ok)
        FancyMessageBox::showMessage(tr("The schemes could not be saved to %1.").arg(m_filePath));
    return result;
}

void CDecCofingPanel::onNewScheme()
{
    const QString base = tr("New Scheme");
    // Preset for when the loop finds no free name. With 1 and 2 taken the loop proposes "New
    // Scheme 3"; with all 256 taken the field starts at "New Scheme 256".
    QString proposal = QStringLiteral("%1 %2").arg(base).arg(kMaxProposals);
    for (int i = 1; i <= kMaxProposals; ++i) {
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(i);
        if (!m_xmlDecoder->IsNameExist(candidate)) {
            proposal = candidate;
            break;
        }
    }
    bool ok = false;
    const QString name = CInputDialog::getText(this, tr("New Scheme"), tr("Scheme Name:"), QLineEdit::Normal, proposal,
                                               &ok);
    if (!ok || name.isEmpty())
        return;
    PREPROGRAM *p = m_xmlDecoder->AddPreProgram(name);
    if (!p)
        return;
    // Set before addItem, because in an empty list addItem already runs onComboScheme, which reads
    // bNew to decide on editing.
    bNew = true;
    ui->m_comboBox->addItem(p->chName, QVariant::fromValue(qulonglong(quintptr(p))));
    // The first entry of an empty list is current as soon as it is added,
    // which shows it already.
    ui->m_comboBox->setCurrentIndex(ui->m_comboBox->count() - 1);
    // Set last: any earlier, onComboScheme would ask about saving during this very switch and
    // clear bNew, and the new scheme would open for viewing.
    bModified = true;
}

void CDecCofingPanel::onRemoveScheme()
{
    if (!m_pCurScheme)
        return;
    PREPROGRAM *gone = m_pCurScheme;
    // Cleared first, because removeItem below runs onComboScheme for the new current index, and
    // that would otherwise write bUse into the deleted scheme.
    m_pCurScheme = nullptr;
    // The wall lets go of the scheme before the store destroys it.
    scene->forgetScheme(gone);
    const int row = ui->m_comboBox->currentIndex();
    m_xmlDecoder->DelPreProgram(gone->nID);
    ui->m_comboBox->removeItem(row);
    // Runs after removeItem, so a neighbour that became current has its in-use mark before the
    // store is written. It also shows Modify and Delete again, which is why an empty list hides
    // them afterwards.
    onSavePreProgram(false);
    if (ui->m_comboBox->count() == 0) {
        ui->m_btnModify->hide();
        ui->m_btnDelete->hide();
    }
}

void CDecCofingPanel::onShowDecRightMenu(long decId, int nAuto)
{
    // The menu's slots take no id and read this member, so it must be set before runMenu and holds
    // only until the menu closes.
    m_curDecID = decId;
    QMenu menu(this);
    menu.addAction(tr("Preview"))->setData(int(Menu_Preview));
    // The tree passes nAuto 0 and so gets Preview alone; Delete needs both a non-zero nAuto and
    // edit mode.
    if (nAuto != 0 && bEditable)
        menu.addAction(tr("Delete"))->setData(int(Menu_Delete));
    connect(&menu, &QMenu::triggered, this, &CDecCofingPanel::onMenuTriggered);
    MainTabBar::runMenu(&menu, QCursor::pos());
    m_curDecID = -1;
}

void CDecCofingPanel::onMenuTriggered(QAction *action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case Menu_Preview:
        onTreeDecoderShow();
        break;
    case Menu_Config:
        onTreeDecoderConfig();
        break;
    case Menu_Delete:
        onRemoveWnd();
        break;
    default:
        break;
    }
}

void CDecCofingPanel::onTreeDecoderShow()
{
    onShowDecoderDisplay(m_curDecID);
}

void CDecCofingPanel::onTreeDecoderConfig()
{
    onShowDigiChlCfg(m_curDecID);
}

void CDecCofingPanel::onRemoveWnd()
{
    scene->removeItem(m_curDecID);
}

void CDecCofingPanel::onShowDecoderDisplay(long decId)
{
    if (!m_displayBox) {
        m_displayBox = new CDecoderDisplayBox(this);
        m_displayBox->resize(scaled(kBoxWidthPx), scaled(kBoxHeightPx));
        // Placed over the wall's top left corner at creation only; later calls leave the box where
        // it is.
        m_displayBox->move(ui->view->mapToGlobal(QPoint(0, 0)));
    }
    // A decoder the box does not accept hides it, so the previous one does not stay on screen.
    if (m_displayBox->setDecoder(decId))
        m_displayBox->show();
    else
        m_displayBox->hide();
}

void CDecCofingPanel::onShowDigiChlCfg(long decId)
{
    if (!m_digiChlCfg)
        m_digiChlCfg = new CDigiChannelCfgPanel(this);
    m_digiChlCfg->setDecoder(decId);
    m_digiChlCfg->show();
}

bool CDecCofingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pDecoders && watched == m_pDecoders->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The event comes from the viewport, so its position is already in the coordinates
            // indexAt expects.
            const QModelIndex index = m_pDecoders->indexAt(mouse->position().toPoint());
            if (index.isValid() && index.data(DeviceTypeRole).toInt() == DeviceType_HVR)
                onShowDecRightMenu(long(index.data(NIDRole).toLongLong()), 0);
        }
    }
    return CDropWidget::eventFilter(watched, event);
}

void CDecCofingPanel::setVisible(bool visible)
{
    if (!visible) {
        if (m_displayBox)
            m_displayBox->hide();
        // Noted before hiding, as isVisible would be false afterwards. Only this panel comes back
        // on the next show; the display box stays hidden until a decoder is chosen again.
        m_bDigiChlCfgShow = m_digiChlCfg && m_digiChlCfg->isVisible();
        if (m_digiChlCfg)
            m_digiChlCfg->hide();
    } else if (m_bDigiChlCfgShow && m_digiChlCfg) {
        m_digiChlCfg->show();
    }
    CDropWidget::setVisible(visible);
}

void CDecCofingPanel::resizeEvent(QResizeEvent *event)
{
    CDropWidget::resizeEvent(event);
}
