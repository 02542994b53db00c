/*
 * Runs a dialog that ties the panes of a split view to alarm video numbers. The array vNum holds
 * one string per pane, empty when unbound, and the text on a pane is only its display. Activating
 * a pane sends its entry to the side panel, and a number entered there returns through
 * onUpdateVideoNum to setWindowChannel. The tool bar sets m_WndNum, which decides how many entries
 * onSave joins into the settings file and initProject later splits apart. The constructor loads no
 * project, so initProject has to run before the panes show stored bindings. The device and view
 * slots write pane texts only and leave vNum alone.
 */
#include "clinkprojectconfig.h"

#include "calarmlinkchannelsetwidget.h"
#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/tour/ctourprojectconfig.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/framelesswidget.h"
#include "shell/strictvalidators.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <QToolButton>
#include <cstring>

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kPanelWidth = 250;
constexpr int kPanelMinHeight = 200;
constexpr int kUnlimited = 65535;
constexpr int kToolBarMaxHeight = 50;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 35;
constexpr int kGridThirdValue = 6;
constexpr int kInitialStayTime = 20;

// Modes have to stay within 1 to kPanes: vNum has one slot per pane, and initProject replaces a
// stored count outside that range with the default of 4.
const int kSplitModes[] = {1, 4, 6, 8, 9, 16, 36, 64};
constexpr int kSplitModeCount = int(sizeof kSplitModes / sizeof kSplitModes[0]);

int oneWindowTourTime()
{
    return CTourProjectConfig::oneWindowTourTime();
}
} // namespace

CLinkProjectConfig::CLinkProjectConfig(QWidget *parent)
    : QDialog(parent, (Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint)
{
    setObjectName(QStringLiteral("BoxDialog_CLinkProjectConfig"));
    setWindowTitle(tr("Alarm Link Config"));
    setWindowIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/icons/zorvik.png")));
    _index = -1;
    _projectInfo.alarmWndNum = kDefaultWndNum;
    m_WndNum = kDefaultWndNum;
    // Equal minimum and maximum sizes fix the dialog at 800 by 480.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);

    auto *grid = new QGridLayout(this);
    // The top margin leaves room for the painted title band.
    grid->setContentsMargins(20, 40, 20, 20);
    // Qt layouts give hidden widgets no space, so the name and stay time row stays in the grid
    // without showing.
    const auto hiddenLabel = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->hide();
        return label;
    };
    grid->addWidget(hiddenLabel(tr("Name:")), 0, 0);
    // Hidden but still in use: initProject fills this field and onSave takes the project name from
    // it.
    _lineEditName = new QLineEdit(this);
    _lineEditName->setContextMenuPolicy(Qt::NoContextMenu);
    _lineEditName->setMaxLength(kMaxNameChars);
    _lineEditName->hide();
    grid->addWidget(_lineEditName, 0, 1);
    grid->addWidget(hiddenLabel(tr("StayTime:")), 0, 2);
    _lineEditStayTime = new QLineEdit(QString::number(kInitialStayTime), this);
    _lineEditStayTime->setContextMenuPolicy(Qt::NoContextMenu);
    _lineEditStayTime->hide();
    grid->addWidget(_lineEditStayTime, 0, 3);
    grid->addWidget(hiddenLabel(tr("(Seconds)")), 0, 4);

    _videoWnd = new CVideoWnd(this);
    grid->addWidget(_videoWnd, 1, 0, 1, 5);

    _channelSetWidget = new CAlarmLinkChannelSetWidget(this);
    _channelSetWidget->setMinimumSize(kPanelWidth, kPanelMinHeight);
    _channelSetWidget->setMaximumSize(kPanelWidth, kUnlimited);
    _channelSetWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid->addWidget(_channelSetWidget, 0, 5, 2, 2);

    m_toolPanel = new CVToolBtnPanel(kSplitModes, kSplitModeCount, this, 1);
    m_toolPanel->setObjectName(QStringLiteral("VToolBtnPanel"));
    m_toolPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolPanel->setMaximumHeight(kToolBarMaxHeight);
    grid->addWidget(m_toolPanel, 3, 0, 1, 4);

    auto *row = new QHBoxLayout;
    // The two expanding frames share the spare width on either side of the buttons and so keep
    // them centred.
    auto *left = new QFrame(this);
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(left);
    const auto makeButton = [this](const QString &text) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        return b;
    };
    m_btnSave = makeButton(tr("Save"));
    m_btnCancel = makeButton(tr("Cancel"));
    row->addWidget(m_btnSave);
    row->addWidget(m_btnCancel);
    auto *right = new QFrame(this);
    right->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(right);
    grid->addLayout(row, 3, 4, 1, 3);

    _videoWnd->Init(TourConfig_Wnd, kPanes, kGridThirdValue);
    // Texts are later written to panes the current split hides, so the full set is created before
    // the default split is chosen.
    _videoWnd->SetShowWndNum(kPanes); // makes all 64 panes
    _videoWnd->SetShowWndNum(kDefaultWndNum);
    _videoWnd->SetActiveWnd(0);
    _videoWnd->setWndProportionEnable(true);
    _videoWnd->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));

    const int t = oneWindowTourTime();
    // Replaces the initial 20 with panes times the time per pane: at 20 a pane, 4 panes give 80.
    // The validator's upper limit is ten rounds of all 64 panes, 12800 in the same case.
    _lineEditStayTime->setText(QStringLiteral("%1").arg(kDefaultWndNum * t));
    _lineEditStayTime->setValidator(new CStrictIntValidator(0, kPanes * t * 10, _lineEditStayTime));

    // The connections come after the setup calls above, so none of those can reach the slots of
    // this half-built dialog.
    connect(_videoWnd, &CVideoWnd::activeWnd, this, &CLinkProjectConfig::setWndNum);
    connect(this, &CLinkProjectConfig::updateWndNum, _channelSetWidget, &CAlarmLinkChannelSetWidget::setWndNum);
    connect(_channelSetWidget, &CAlarmLinkChannelSetWidget::updateVideoNum, this,
            &CLinkProjectConfig::onUpdateVideoNum);
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, _videoWnd, &CVideoWnd::SetShowWndNum);
    connect(m_btnCancel, &QToolButton::clicked, this, &QDialog::close);
    connect(m_btnSave, &QToolButton::clicked, this, &CLinkProjectConfig::onSave);
    connect(_videoWnd, &CVideoWnd::wndBtnClicked, this, &CLinkProjectConfig::onVideoOpration);
    // Qt calls directly connected slots in the order of connection. The video window has therefore
    // already changed its split when onSetShowWndNum asks for the active pane.
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, this, &CLinkProjectConfig::onSetShowWndNum);

    // Any spot no child covers drags the dialog, as a caption would.
    BoxDialog::enableCaptionDrag(this);
}

CLinkProjectConfig::~CLinkProjectConfig()
{
    // Deleted here, while the members of this class still exist, rather than later by the QObject
    // base. A deleted child leaves its parent's list, so it is not deleted twice.
    delete _videoWnd;
    _videoWnd = nullptr;
}

QString CLinkProjectConfig::paneText(int i) const
{
    CVideoWidget *pane = _videoWnd->GetVideoWidget(_videoWnd->HandleFromeIndex(i));
    return pane ? pane->GetSubWidget()->message() : QString();
}

// Panes count from 0 in the code and from 1 on screen: pane 0 with number 12 reads "WndNum:1 -
// VideoNum:12" when untranslated.
QString CLinkProjectConfig::boundText(int pane, const QString &number) const
{
    // Filled in one pass, so a number never takes part in the filling.
    return QStringLiteral("%1:%2 - %3:%4").arg(tr("WndNum"), QString::number(pane + 1), tr("VideoNum"), number);
}

void CLinkProjectConfig::showPaneText(int pane, const QString &text)
{
    _videoWnd->SetMessage(_videoWnd->HandleFromeIndex(pane), text);
}

void CLinkProjectConfig::initProject(int index)
{
    if (index < 0) {
        _index = -1;
        _projectInfo.alarmName = QStringLiteral("%1 %2").arg(tr("Project")).arg(1);
        _projectInfo.alarmSet.clear();
        _projectInfo.alarmWndNum = kDefaultWndNum;
        _projectInfo.id = 1;
        for (QString &v : vNum)
            v.clear();
    } else {
        const CIniFile ini(CMainIni::programIniPath());
        _projectInfo.alarmName = ini.stringValue(alarmNameKey());
        _projectInfo.alarmSet = ini.stringValue(alarmSetKey());
        bool ok = false;
        int wndNum = ini.stringValue(alarmWndNumKey()).toInt(&ok, 10);
        // A count the grid cannot show (hand-edited or damaged file) opens
        // the default split rather than running past the panes.
        if (!ok || wndNum < 1 || wndNum > kPanes)
            wndNum = kDefaultWndNum;
        _projectInfo.alarmWndNum = wndNum;
        _index = index;
        // Empty parts must be kept because a piece's position is its pane: "5--7-" gives pane 0
        // the 5, pane 1 nothing, pane 2 the 7 and pane 3 nothing.
        const QStringList pieces = _projectInfo.alarmSet.split(QLatin1Char('-'), Qt::KeepEmptyParts);
        // Pieces beyond the 64th are dropped, as vNum has no slot for them.
        const int filled = int(qMin<qsizetype>(pieces.size(), kPanes));
        for (int i = 0; i < filled; ++i)
            vNum[i] = pieces.at(i);
        for (int i = filled; i < wndNum; ++i)
            vNum[i].clear();
    }
    for (int i = 0; i < kPanes; ++i)
        showPaneText(i, vNum[i].isEmpty() ? tr("Unbinding Channel") : boundText(i, vNum[i]));
    m_WndNum = _projectInfo.alarmWndNum;
    _videoWnd->SetShowWndNum(m_WndNum);
    _lineEditName->setText(_projectInfo.alarmName);
    // The side panel follows the active pane's number as prepared now.
    const int active = _videoWnd->currentIndex();
    // The range check guards the array access when no pane is active.
    if (active >= 0 && active < kPanes)
        emit updateWndNum(vNum[active], active);
}

void CLinkProjectConfig::setWndNum(int nwNum)
{
    if (nwNum < 0 || nwNum >= kPanes)
        return;
    // An unbound pane sends an empty string, so the panel is told of that pane as well.
    emit updateWndNum(vNum[nwNum], nwNum);
}

bool CLinkProjectConfig::setWindowChannel(int pane, QString number)
{
    if (pane < 0 || pane >= kPanes || number.isEmpty())
        return false;
    // A bound pane is never overwritten; its entry must first be emptied, as the stop button does
    // in onVideoOpration.
    if (!vNum[pane].isEmpty()) {
        FancyMessageBox::showMessage(tr("Channel has been binded!"));
        return false;
    }
    vNum[pane] = number;
    showPaneText(pane, boundText(pane, number));
    return true;
}

void CLinkProjectConfig::onUpdateVideoNum(QString strvNum, int nvNum)
{
    // Moves on only after a successful binding, so a refused number leaves the operator on the
    // same pane.
    if (setWindowChannel(nvNum, strvNum))
        _videoWnd->ActiveNext(false);
}

void CLinkProjectConfig::onSave()
{
    // Only panes of the current split count. A number bound to pane 10 under a split of 16 is
    // neither checked nor written once the split is 4.
    const int n = qBound(0, m_WndNum, kPanes);
    bool anyBound = false;
    for (int i = 0; i < n && !anyBound; ++i)
        anyBound = !vNum[i].isEmpty();
    if (!anyBound) {
        FancyMessageBox::showMessage(tr("Bind at least one camera !"));
        return;
    }
    QStringList pieces;
    pieces.reserve(n);
    for (int i = 0; i < n; ++i)
        pieces << vNum[i];
    // Unbound panes add empty pieces, which keeps the positions: 5, nothing, 7, nothing becomes
    // "5--7-", the form initProject splits again.
    const QString s = pieces.join(QLatin1Char('-'));
    const QString name = _lineEditName->text();
    {
        CIniFile ini(CMainIni::programIniPath());
        ini.setValue(alarmSetKey(), s);
        ini.setValue(alarmNameKey(), name);
        ini.setValue(alarmWndNumKey(), QStringLiteral("%1").arg(m_WndNum));
        ini.sync();
    }
    _projectInfo.alarmWndNum = m_WndNum;
    _projectInfo.alarmName = name;
    _projectInfo.alarmSet = s;
    _projectInfo.id = 1;
    // Emitted after the settings object is gone and _projectInfo is updated, so a directly
    // connected receiver finds the new project in both places.
    emit projectEdited(_projectInfo);
    close();
}

void CLinkProjectConfig::onVideoOpration(void *hWnd, Btn_Type_EX type)
{
    if (type != Btn_Stop_EX)
        return;
    const int i = _videoWnd->IndexFromHandle(hWnd);
    if (i < 0 || i >= kPanes)
        return;
    showPaneText(i, tr("Unbinding Channel"));
    // Emptying the entry is what frees the pane; setWindowChannel looks at vNum and not at the
    // text.
    vNum[i].clear();
}

void CLinkProjectConfig::onSetShowWndNum(int n)
{
    _lineEditStayTime->setText(QStringLiteral("%1").arg(n * oneWindowTourTime()));
    // This count is what onSave writes. Entries of panes the split now hides stay in vNum and
    // count again when a larger split returns.
    m_WndNum = n;
    // An active pane the new split hides hands over to the first pane, so
    // the panel never binds a number to a pane that is not shown.
    if (n > 0 && _videoWnd->currentIndex() >= n)
        _videoWnd->SetActiveWnd(_videoWnd->GetHWND(0), true);
}

// Changes the pane's text only, so a channel shown this way does not become part of what onSave
// stores.
bool CLinkProjectConfig::bindWindowChannel(int pane, long lDeviceID, int nChannel, int nStream)
{
    if (pane < 0 || pane >= kPanes)
        return false;
    Kestrin_DeviceInfo device;
    if (Kestrin_Client_GetDeviceInfo(lDeviceID, &device) < 1)
        return false;
    const QString name = LocalText::readField(device.name);
    // An IPC is shown without a channel number. For other types channel 2 with stream 1 reads
    // "Name - 3 - Sub Stream", since channels count from 0.
    QString text = device.devcType == DeviceType_IPC ? name + QStringLiteral(" - ")
                                                     : QStringLiteral("%1 - %2 - ").arg(name).arg(nChannel + 1);
    text += nStream != 0 ? tr("Sub Stream") : tr("Main Stream");
    showPaneText(pane, text);
    return true;
}

void CLinkProjectConfig::onBindChannel(long lDeviceID, int nChannel, int nStream, int)
{
    // A current window that maps to no valid pane is turned down by the range check in
    // bindWindowChannel, and the active pane then stays.
    if (bindWindowChannel(_videoWnd->IndexFromHandle(_videoWnd->GetCurrentWnd()), lDeviceID, nChannel, nStream))
        _videoWnd->ActiveNext(false);
}

void CLinkProjectConfig::onUnBindWindow(int index)
{
    if (index >= 0 && index < kPanes)
        showPaneText(index, tr("Unbinding Channel"));
}

void CLinkProjectConfig::onBindView(int viewId)
{
    tagKestrin_ViewProjectInfo view;
    std::memset(&view, 0, sizeof view);
    if (CGlobalLogic::Instance()->getViewProjectInfo(viewId, &view) <= 0)
        return;
    // Checked before any text is reset, so a view that is too large leaves the panes as they were.
    if (view.nCount > kPanes) {
        FancyMessageBox::showMessage(QStringLiteral("%1 %2").arg(tr("Max Window Num is")).arg(kPanes));
        return;
    }
    for (int i = 0; i < kPanes; ++i)
        showPaneText(i, tr("Unbinding Channel"));
    // A negative count is treated as an empty view.
    const int count = qMax(0, int(view.nCount));
    _videoWnd->SetShowWndNum(count);
    for (int p = 0; p < count; ++p) {
        const tagKestrin_ProjectVideoInfo &entry = view.videoList[p];
        // Panes whose entry is not valid, or whose device lookup fails, keep the unbound text set
        // above.
        if (entry.bValid)
            bindWindowChannel(p, entry.lDevID, entry.nChannel, entry.nStream);
    }
}

bool CLinkProjectConfig::isHasSetChannel(const tagKestrin_ViewProjectInfo *view) const
{
    if (!view)
        return false;
    // Looks through the whole list and not just the first nCount entries; a null view counts as
    // having none.
    for (const tagKestrin_ProjectVideoInfo &entry : view->videoList)
        if (entry.bValid)
            return true;
    return false;
}

void CLinkProjectConfig::onBtnClose()
{
    close();
}

void CLinkProjectConfig::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base handler runs, as a widget may have
        // only one active painter at a time.
        QPainter painter(this);
        BoxDialog::paintTitleBand(painter, BoxDialog::TitleBandStyle::standard(width()), windowTitle());
    }
    QDialog::paintEvent(event);
}

void CLinkProjectConfig::resizeEvent(QResizeEvent *event)
{
    // A widget mask does not follow the widget's size, so it is applied anew on each resize.
    BoxDialog::applyRoundedMask(this, CMainIni::currentBoxDialogTitleArcR());
    QDialog::resizeEvent(event);
}
