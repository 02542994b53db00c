/*
 * Edits one tour project: its name, its stay time, the window layout and the camera channel bound
 * to each pane. The working copy is _projectInfo; binding and unbinding change it together with
 * the pane's text, while name, layout and stay time are taken from the widgets when saving.
 * initProject has to run before each use, as it chooses between a new project and a stored one and
 * fills the widgets. Saving checks the input, hands the copy to the gateway and announces it
 * through projectEdited only if it was stored.
 */
#include "ctourprojectconfig.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/cdevicetreewidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <cstring>

namespace {
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// The layouts offered by the tool panel. The count is derived from the array, so a new entry needs
// no second change here.
const int kSplitModes[] = {1, 4, 6, 8, 9, 16, 36, 64};
constexpr int kSplitModeCount = int(sizeof kSplitModes / sizeof kSplitModes[0]);

// The name is stored as at most 63 local 8-bit bytes: input past that is
// refused, so what is stored is what the operator sees.
class LocalBytesValidator : public QValidator
{
public:
    LocalBytesValidator(int maxBytes, QObject *parent) : QValidator(parent), m_maxBytes(maxBytes) {}
    // Counts encoded bytes, which the line edit's own length limit, set in characters, cannot do.
    // With two bytes to a character and a limit of 63, 31 characters make 62 bytes and pass, while
    // a 32nd would make 64 and is refused as it is typed.
    State validate(QString &input, int &) const override
    {
        return LocalText::toLocal8(input).size() > m_maxBytes ? Invalid : Acceptable;
    }

private:
    int m_maxBytes;
};

QString streamText(int stream)
{
    return stream != 0 ? CTourProjectConfig::tr("Sub Stream") : CTourProjectConfig::tr("Main Stream");
}

// The text of a pane bound to a channel of `device`; `binding` picks the
// form used when a channel is bound, with its trailing space.
QString bindingText(const Kestrin_DeviceInfo &device, int channel, int stream, bool binding)
{
    // Channels count from 0 and are shown from 1. A device "Gate" that is not an IPC gives, for
    // channel 0 on the sub stream, "Gate - 1 - Sub Stream" when binding and "Gate - 1 -Sub Stream"
    // otherwise; an IPC gives "Gate - Sub Stream", without a channel number.
    const QString name = LocalText::readField(device.name);
    QString text;
    if (device.devcType == DeviceType_IPC)
        text = name + QStringLiteral(" - ");
    else
        text = QString(binding ? QStringLiteral("%1 - %2 - ") : QStringLiteral("%1 - %2 -")).arg(name).arg(channel + 1);
    return text + streamText(stream);
}
} // namespace

// The seconds one window needs in a tour. The proposed stay time and the minimum checked on saving
// are multiples of it.
int CTourProjectConfig::oneWindowTourTime()
{
    (void)CMainIni::GetGuiScale(); // the settings are loaded on first use
    return CMainIni::_nOneWndTourTime;
}

CTourProjectConfig::CTourProjectConfig(QWidget *parent, int nGroupID) : CBoxDialog(parent), m_nGroupID(nGroupID)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("BoxDialog_CTourProjectConfig"));
    setWindowTitle(tr("Tour Config"));
    setWindowIcon(QIcon(CStyleManager::styleDir + QStringLiteral("/icons/zorvik.png")));
    std::memset(&_projectInfo, 0, sizeof _projectInfo);
    _projectInfo.nGroupID = nGroupID;
    setMinimumSize(scaled(800), scaled(480));
    setMaximumSize(scaled(800), scaled(480));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(scaled(20), scaled(40), scaled(20), scaled(20));
    grid->addWidget(new QLabel(tr("Name:"), this), 0, 0);
    _lineEditName = new QLineEdit(this);
    _lineEditName->setContextMenuPolicy(Qt::NoContextMenu);
    _lineEditName->setMaxLength(kMaxNameChars);
    // Works beside the length limit above: that one counts characters, this one bytes, and typed
    // input has to satisfy both.
    _lineEditName->setValidator(new LocalBytesValidator(kMaxNameBytes, _lineEditName));
    grid->addWidget(_lineEditName, 0, 1);
    grid->addWidget(new QLabel(tr("StayTime:"), this), 0, 2);
    _lineEditStayTime = new QLineEdit(QStringLiteral("20"), this);
    _lineEditStayTime->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(_lineEditStayTime, 0, 3);
    grid->addWidget(new QLabel(tr("(Seconds)"), this), 0, 4);

    _videoWnd = new CVideoWnd(this);
    grid->addWidget(_videoWnd, 1, 0, 1, 5);

    _treeWidget = new CDeviceTreeWidget(this, DeviceTreeType_TourConfig);
    _treeWidget->setMinimumSize(scaled(200), scaled(200));
    _treeWidget->setMaximumWidth(scaled(200));
    _treeWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid->addWidget(_treeWidget, 0, 5, 2, 2);

    m_toolPanel = new CVToolBtnPanel(kSplitModes, kSplitModeCount, this, 1);
    m_toolPanel->setObjectName(QStringLiteral("VToolBtnPanel"));
    m_toolPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolPanel->setMaximumHeight(scaled(50));
    grid->addWidget(m_toolPanel, 3, 0, 1, 4);

    auto *row = new QHBoxLayout;
    auto *left = new QFrame(this);
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(left);
    const auto makeButton = [this](const QString &text) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        return b;
    };
    m_btnContinue = makeButton(tr("Save And Continue"));
    m_btnContinue->setMinimumSize(scaled(120), scaled(30));
    m_btnSave = makeButton(tr("Save"));
    m_btnSave->setFixedSize(scaled(75), scaled(30));
    m_btnCancel = makeButton(tr("Cancel"));
    m_btnCancel->setFixedSize(scaled(75), scaled(30));
    row->addWidget(m_btnContinue);
    row->addWidget(m_btnSave);
    row->addWidget(m_btnCancel);
    auto *right = new QFrame(this);
    right->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(right);
    grid->addLayout(row, 3, 4, 1, 3);

    _videoWnd->Init(TourConfig_Wnd, kPanes, 6);
    _videoWnd->SetShowWndNum(kPanes); // makes all 64 panes
    // Every pane has been made by now, so initProject can write a text to each of them, shown or
    // not; 4 is merely the layout to start with.
    _videoWnd->SetShowWndNum(4);
    _videoWnd->SetActiveWnd(0);
    _videoWnd->setWndProportionEnable(true);
    _videoWnd->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));

    const int t = oneWindowTourTime();
    _lineEditStayTime->setText(QStringLiteral("%1").arg(4 * t));
    // With 5 seconds a window the upper limit is 64 * 5 * 10 = 3200. It is fixed here for the
    // dialog's lifetime. The lower limit stays 0, because the true minimum depends on the bound
    // panes and is checked in saveProject.
    _lineEditStayTime->setValidator(new CStrictIntValidator(0, kPanes * t * 10, _lineEditStayTime));

    connect(m_btnSave, &QToolButton::clicked, this, &CTourProjectConfig::onSave);
    connect(m_btnContinue, &QToolButton::clicked, this, &CTourProjectConfig::onContinue);
    connect(m_btnCancel, &QToolButton::clicked, this, &QDialog::close);
    connect(_treeWidget, &CDeviceTreeWidget::realPlay, this, &CTourProjectConfig::onBindChannel);
    connect(_treeWidget, &CDeviceTreeWidget::doubleClickedView, this, &CTourProjectConfig::onBindView);
    connect(_videoWnd, &CVideoWnd::wndBtnClicked, this, &CTourProjectConfig::onVideoOpration);
    // Direct connections run in the order they were made: the layout changes first, then the first
    // pane becomes active, then the stay time is proposed for the new count.
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, _videoWnd, &CVideoWnd::SetShowWndNum);
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, this, &CTourProjectConfig::onWindowModeChanged);
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, this, &CTourProjectConfig::onSetShowWndNum);
}

CTourProjectConfig::~CTourProjectConfig()
{
    // Deleted here so that the video window goes while this object's members still exist; left to
    // the parent's clean-up it would go after them.
    delete _videoWnd;
    _videoWnd = nullptr;
}

void CTourProjectConfig::showEvent(QShowEvent *event)
{
    CBoxDialog::showEvent(event);
}

QString CTourProjectConfig::paneText(int i) const
{
    // A handle without a pane gives an empty text.
    CVideoWidget *pane = _videoWnd->GetVideoWidget(_videoWnd->HandleFromeIndex(i));
    return pane ? pane->GetSubWidget()->message() : QString();
}

// Prepares the editor for the project with this id, or for a new one if the id is negative. The
// whole working copy is replaced, so bindings of the previous project do not carry over, and the
// widgets are then filled from the copy in the same way for both cases.
void CTourProjectConfig::initProject(int index, int nGroupID)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    m_nGroupID = nGroupID;
    const int n = gateway->getTourProjectCountByGroupID(nGroupID);
    if (index < 0) {
        _index = -1;
        std::memset(&_projectInfo, 0, sizeof _projectInfo);
        // The number is one above the group's count, so with three projects the proposal is number
        // 4. That name may already be taken; saveProject finds this out.
        LocalText::writeField(_projectInfo.name, QStringLiteral("%1 %2").arg(tr("Project")).arg(n + 1));
        _projectInfo.nGroupID = nGroupID;
        _projectInfo.nStayTime = 20;
        _projectInfo.nWindowMode = 4;
    } else {
        std::memset(&_projectInfo, 0, sizeof _projectInfo);
        if (gateway->getTourProjectInfo(index, &_projectInfo) != 0)
            _index = index;
    }
    // Runs over all panes and not just those shown, so a larger layout chosen later does not
    // uncover texts of the project edited before.
    for (int i = 0; i < kPanes; ++i) {
        const tagKestrin_ProjectVideoInfo &entry = _projectInfo.videoList[i];
        void *pane = _videoWnd->HandleFromeIndex(i);
        if (entry.bValid) {
            Kestrin_DeviceInfo device;
            if (gateway->getDeviceInfo(entry.lDevID, &device) > 0)
                _videoWnd->SetMessage(pane, bindingText(device, entry.nChannel, entry.nStream, false));
        } else {
            _videoWnd->SetMessage(pane, tr("Unbinding Channel"));
        }
    }
    _videoWnd->SetShowWndNum(_projectInfo.nWindowMode);
    _lineEditName->setText(LocalText::readField(_projectInfo.name));
    _lineEditStayTime->setText(QStringLiteral("%1").arg(_projectInfo.nStayTime));
}

int CTourProjectConfig::boundPanesShown() const
{
    // Only panes on display count: with panes 0, 1 and 10 bound and four shown the result is 2.
    // The binding of pane 10 stays in the working copy and is stored with it. The clamp keeps the
    // index inside videoList whatever count the window reports.
    const int shown = qBound(0, _videoWnd->GetWndCount(0), kPanes);
    int a = 0;
    for (int i = 0; i < shown; ++i)
        a += _projectInfo.videoList[i].bValid ? 1 : 0;
    return a;
}

// Checks the input and stores the project. The stored flag is the answer to go by; the return
// value is 0 for input refused here and the gateway's result otherwise. A new project is appended,
// one with an id of 0 or above is edited.
int CTourProjectConfig::saveProject(bool *stored)
{
    *stored = false;
    const int a = boundPanesShown();
    if (a == 0) {
        FancyMessageBox::showMessage(tr("Bind at least one camera !"));
        return 0;
    }
    const int t = oneWindowTourTime();
    bool ok = false;
    int s = _lineEditStayTime->text().toInt(&ok, 10);
    // Text that is no number counts as 0 seconds and so fails the minimum below.
    if (!ok)
        s = 0;
    // Each bound pane on display needs its full share: three of them at 5 seconds require 15, so
    // 14 is refused and 15 accepted.
    if (s < a * t) {
        FancyMessageBox::showMessage(
            QStringLiteral("%1 %2 %3").arg(tr("stay time max more than")).arg(a * t).arg(tr("seconds")));
        return 0;
    }
    _projectInfo.nGroupID = m_nGroupID;
    _projectInfo.nWindowMode = _videoWnd->GetWndCount(0);
    _projectInfo.nStayTime = s;

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    const QString name = _lineEditName->text();
    // Only a new project is tested, since an edited one would find its own stored name.
    if (_index < 0 && gateway->isExistTourProjectName(name, m_nGroupID)) {
        FancyMessageBox::showMessage(tr("Tour name already exist !"));
        return 0;
    }
    if (name.contains(QLatin1Char('\''))) {
        FancyMessageBox::showMessage(tr("name can't contains American single quotes!"));
        return 0;
    }
    // A new project is counted again at the moment it is stored: an editor
    // kept open may have been prepared before the group filled up.
    if (_index < 0 && gateway->getTourProjectCountByGroupID(m_nGroupID) >= 30) {
        FancyMessageBox::showMessage(tr("the tour project cann't more the 30"));
        return 0;
    }
    // Written after the last check, so a refused name does not get into the working copy.
    LocalText::writeField(_projectInfo.name, name);
    const int result =
        _index >= 0 ? gateway->editTourProjectInfo(_index, &_projectInfo) : gateway->appendTourProject(&_projectInfo);
    if (result <= 0) {
        // Nothing was stored: the operator keeps the input to try again.
        FancyMessageBox::showMessage(tr("Save Failed!"));
        return result;
    }
    *stored = true;
    return result;
}

void CTourProjectConfig::onSave()
{
    bool stored = false;
    saveProject(&stored);
    if (!stored)
        return;
    // Sent before closing, with the values just stored, so that the panel can refresh the
    // project's tile.
    emit projectEdited(_projectInfo);
    close();
}

void CTourProjectConfig::onContinue()
{
    bool stored = false;
    saveProject(&stored);
    if (!stored)
        return;
    // From here on the editor stands for a new project, and the next save appends instead of
    // overwriting the one just stored.
    _index = -1;
    // Has to come before initProject, which clears the working copy this signal carries.
    emit projectEdited(_projectInfo);
    initProject(_index, m_nGroupID);
}

// Binds a channel to one pane and returns whether it did. A pane out of range, an unknown device
// or a channel bound elsewhere leaves the pane as it was.
bool CTourProjectConfig::bindWindowChannel(int index, long lDeviceID, int nChannel, int nStream)
{
    if (index < 0 || index >= kPanes)
        return false;
    Kestrin_DeviceInfo device;
    if (Kestrin_Client_GetDeviceInfo(lDeviceID, &device) <= 0)
        return false;
    // Hidden panes are searched too, so a channel can be refused because of a pane not on display.
    // The stream is not compared: main and sub stream of one channel count as the same. The pane's
    // own entry is skipped, which allows changing its stream by binding the channel again.
    for (int j = 0; j < kPanes; ++j) {
        const tagKestrin_ProjectVideoInfo &other = _projectInfo.videoList[j];
        if (j != index && other.bValid && other.lDevID == lDeviceID && other.nChannel == nChannel) {
            FancyMessageBox::showMessage(tr("Channel has been binded!"));
            return false;
        }
    }
    _videoWnd->SetMessage(_videoWnd->HandleFromeIndex(index), bindingText(device, nChannel, nStream, true));
    tagKestrin_ProjectVideoInfo &entry = _projectInfo.videoList[index];
    // The pane may have been bound before, so the old entry is wiped and no field of it remains.
    std::memset(&entry, 0, sizeof entry);
    entry.bValid = true;
    entry.lDevID = int32_t(lDeviceID);
    entry.nChannel = nChannel;
    entry.nStream = nStream;
    return true;
}

void CTourProjectConfig::onBindChannel(long lDeviceID, int nChannel, int nStream, int)
{
    const int i = _videoWnd->IndexFromHandle(_videoWnd->GetCurrentWnd());
    if (i < 0 || i >= kPanes)
        return;
    // The active pane moves on only after a success, so channels chosen one after another fill
    // successive panes, while a refused one leaves the same pane waiting.
    if (bindWindowChannel(i, lDeviceID, nChannel, nStream))
        _videoWnd->ActiveNext(false);
}

// Text and entry are reset together, as the pane must show what would be stored. An index outside
// the panes is ignored, so callers may pass on a failed lookup.
void CTourProjectConfig::unbindWindow(int index)
{
    if (index < 0 || index >= kPanes)
        return;
    _videoWnd->SetMessage(_videoWnd->HandleFromeIndex(index), tr("Unbinding Channel"));
    std::memset(&_projectInfo.videoList[index], 0, sizeof _projectInfo.videoList[index]);
}

void CTourProjectConfig::onVideoOpration(void *hWnd, Btn_Type_EX type)
{
    // Of the pane's buttons only stop has a meaning here: it releases the pane's channel.
    if (type != Btn_Stop_EX)
        return;
    unbindWindow(_videoWnd->IndexFromHandle(hWnd));
}

void CTourProjectConfig::onUnBindWindow(int index)
{
    unbindWindow(index);
}

// Replaces the project's layout and bindings with those of a stored view. Both refusals come
// before anything is cleared, so a view that cannot be read or has too many windows leaves the
// project untouched.
void CTourProjectConfig::onBindView(int viewId)
{
    tagKestrin_ViewProjectInfo view;
    std::memset(&view, 0, sizeof view);
    if (CGlobalLogic::Instance()->getViewProjectInfo(viewId, &view) <= 0)
        return;
    if (view.nCount > kPanes) {
        FancyMessageBox::showMessage(QStringLiteral("%1 %2").arg(tr("Max Window Num is")).arg(kPanes));
        return;
    }
    // Every pane is released first; a channel still bound from before would otherwise make
    // bindWindowChannel refuse it at its new place.
    for (int i = 0; i < kPanes; ++i)
        unbindWindow(i);
    // A negative count is taken as 0, and then nothing is bound.
    const int count = qMax(0, int(view.nCount));
    _videoWnd->SetShowWndNum(count);
    // Called by hand because this path does not pass through the tool panel, whose signal proposes
    // the stay time otherwise.
    onSetShowWndNum(count);
    for (int p = 0; p < count; ++p) {
        const tagKestrin_ProjectVideoInfo &entry = view.videoList[p];
        if (entry.bValid)
            bindWindowChannel(p, entry.lDevID, entry.nChannel, entry.nStream);
    }
}

void CTourProjectConfig::onSetShowWndNum(int n)
{
    // Proposes enough time for every shown pane to be bound: nine windows at 5 seconds give 45.
    // This replaces whatever was typed, and it meets the minimum in saveProject however many of
    // those panes are bound.
    _lineEditStayTime->setText(QStringLiteral("%1").arg(n * oneWindowTourTime()));
}

void CTourProjectConfig::onWindowModeChanged(int)
{
    // The pane active before may not be part of a smaller layout; starting at the first one sends
    // the next chosen channel to a pane on display.
    _videoWnd->SetActiveWnd(0);
}

void CTourProjectConfig::onBtnClose()
{
    close();
}
