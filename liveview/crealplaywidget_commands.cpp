// The live-view page's single commands: the active pane's snapshot,
// recording, sound, PTZ and fish-eye mode, and the device panel's device and
// group commands.
#include "crealplaywidget.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/localtext.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <cstring>

namespace {

// The hook sits in a function-local static, so it is built on first use and shared by the four
// pages. It starts out empty, and an empty function tests false, which is how confirmDevice
// chooses the message box.
std::function<bool(const QString &)> &questionRunner()
{
    static std::function<bool(const QString &)> runner;
    return runner;
}

} // namespace

// Passing an empty function brings the real message box back. The hook is program-wide, so it
// stays set for later pages until it is replaced.
void CRealPlayWidget::setQuestionRunner(std::function<bool(const QString &)> runner)
{
    questionRunner() = std::move(runner);
}

// Turns a pane's place on this page into its library window number. On the page with function id 3
// the base is (3 - 2) x 64 = 64, so index 5 activates window 69. Callers go on only when this
// returns true, and then read the window from _nActiveWindowNo.
bool CRealPlayWidget::activatePane(int index)
{
    if (index < 0)
        return false;
    SetActiveWndNo(_nBaseWindowNo + index);
    return true;
}

// The pane becomes the active one before the picture is taken, so a later PTZ command goes to the
// same pane. A negative index captures nothing and leaves the active pane as it was.
void CRealPlayWidget::onCapture(int index)
{
    if (activatePane(index))
        CGlobalLogic::Instance()->captureByWnd(_nActiveWindowNo, PictureFormat_BMP, QString());
}

void CRealPlayWidget::onStartRecord(int index)
{
    if (activatePane(index))
        CGlobalLogic::Instance()->startRecordByWnd(_nActiveWindowNo);
}

void CRealPlayWidget::onStopRecord(int index)
{
    if (activatePane(index))
        CGlobalLogic::Instance()->stopRecordByWnd(_nActiveWindowNo);
}

void CRealPlayWidget::onOpenSound(int index)
{
    if (activatePane(index))
        CGlobalLogic::Instance()->openSoundByWnd(_nActiveWindowNo);
}

void CRealPlayWidget::onCloseSound(int index)
{
    if (activatePane(index))
        CGlobalLogic::Instance()->closeSoundByWnd(_nActiveWindowNo);
}

// ---------------------------------------------------------------------------
// PTZ
// ---------------------------------------------------------------------------
bool CRealPlayWidget::ptzCode(int command, int param, int *code, int *sent)
{
    *sent = param;
    // The range test needs the PTZ_ values from PTZ_UP to PTZ_REDUCE_APERTURE to stay consecutive.
    // The command number itself goes out as the control code, so renumbering either side breaks
    // the moves. The parameter is inverted: param 0 is sent as 1, any other value as 0.
    if (command >= PTZ_UP && command <= PTZ_REDUCE_APERTURE) {
        // Directions, zoom, focus and aperture: 1 starts the move, 0 stops it.
        *code = command;
        *sent = param == 0 ? 1 : 0;
        return true;
    }
    switch (command) {
    case PTZ_PRESET_GO: *code = PTZControlType_GotoPoint; return true;
    case PTZ_PRESET_ADD: *code = PTZControlType_AddPoint; return true;
    case PTZ_PRESET_DEL: *code = PTZControlType_DelPoint; return true;
    case PTZ_TOUR_START: *code = PTZControlType_LoopStart; return true;
    case PTZ_TOUR_STOP: *code = PTZControlType_LoopStop; return true;
    case PTZ_TOUR_ADD: *code = PTZControlType_AddPointToLoop; return true;
    case PTZ_TOUR_DEL: *code = PTZControlType_DelPointFromLoop; return true;
    case PTZ_TOUR_CLEAR: *code = PTZControlType_DelLoop; return true;
    // Here a nonzero param starts the scan, the reverse of the moves above, and the choice lies in
    // the code; param still goes out unchanged in sent.
    case PTZ_PANCRUISE: *code = param != 0 ? PTZControlType_ScanStart : PTZControlType_ScanStop; return true;
    // On false, code is left untouched although sent has already been written, so a caller must
    // test the result before using either.
    default: return false;
    }
}

void CRealPlayWidget::onPTZControl(int command, int param)
{
    // A speed change sends nothing to the camera. The page keeps the value and passes it along
    // with each later command, so it has to be handled before ptzCode, which has no case for it.
    if (command == PTZ_SPEED) {
        _nPTZSpeed = param;
        return;
    }
    int code = 0;
    int sent = 0;
    if (!ptzCode(command, param, &code, &sent))
        return;
    // The camera's answer, or its absence, is told by the gateway; a command
    // refused at once is told here.
    const int result = CGlobalLogic::Instance()->ptzControl(_nActiveWindowNo, code, _nPTZSpeed, sent);
    if (result <= 0)
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
}

void CRealPlayWidget::onCruiseControl(int command, int a, int b, int c)
{
    // Packs three values into one parameter, a in the low byte, b from bit 8 and c from bit 16: 1,
    // 2, 3 give 1 + 512 + 196608 = 197121. Values a and b must stay within 0 to 255, or their bits
    // run into the next field.
    onPTZControl(command, a | b << 8 | c << 16);
}

void CRealPlayWidget::onChangeFishMode(int wnd, int mode)
{
    // Unlike the pane commands above, wnd goes through as given: no base is added and the active
    // pane does not change.
    CGlobalLogic::Instance()->setFishEyeMode(wnd, mode);
}

// ---------------------------------------------------------------------------
// Talk
// ---------------------------------------------------------------------------
void CRealPlayWidget::onTalk(long lDeviceID, int nChannel)
{
    CGlobalData *data = CGlobalData::Instance();
    CGlobalLogic *logic = CGlobalLogic::Instance();
    const long talking = data->GetTalkingDeviceID();
    const int talkingChannel = data->GetTalkingDeviceChn();
    // A running talk is stopped first, whichever channel was clicked. With device 3 channel 1
    // talking, a click on 3/1 only ends it, while a click on 3/2 ends it and goes on to start 3/2.
    if (talking > 0) {
        logic->stopTalk(talking, talkingChannel);
        if (DEVICE_INFO *device = data->GetDevice(talking))
            device->bTalking = false;
        // Nobody talks any more, whatever comes next.
        data->SetTalkingDeviceID(-1);
        data->SetTalkingDeviceChn(-1);
        if (talking == lDeviceID && talkingChannel == nChannel)
            return; // the click ended the talk
    }
    Kestrin_DeviceInfo info{};
    // The old talk has already ended here, so a device whose information cannot be read leaves
    // nobody talking.
    if (logic->getDeviceInfo(lDeviceID, &info) <= 0)
        return;
    // The entry must exist before the start, because the talking mark is set through it below.
    if (!data->GetDevice(lDeviceID))
        data->AddDevice(DEVICE_INFO{info.vendorType, lDeviceID, false});
    // Marked as talking until the device refuses the start or leaves it
    // unanswered (the gateway then tells it and takes the mark back).
    const int result = logic->startTalk(lDeviceID, nChannel);
    if (result <= 0) {
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return;
    }
    data->GetDevice(lDeviceID)->bTalking = true;
    data->SetTalkingDeviceID(int(lDeviceID));
    data->SetTalkingDeviceChn(nChannel);
}

// ---------------------------------------------------------------------------
// Device commands
// ---------------------------------------------------------------------------
bool CRealPlayWidget::confirmDevice(long lDeviceID, const QString &question)
{
    Kestrin_DeviceInfo info{};
    // Without device information there is no name to ask about, so the answer counts as no and the
    // command is dropped.
    if (CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &info) <= 0)
        return false;
    const QString text = question + LocalText::readField(info.name) + QStringLiteral(" ?");
    if (questionRunner())
        return questionRunner()(text);
    // Button 0 is the first one, Yes; any other result means no.
    return CMessageBox::question(this, tr("Prompt"), text, tr("Yes"), tr("No")) == 0;
}

void CRealPlayWidget::onRebootDevice(long lDeviceID)
{
    if (!confirmDevice(lDeviceID, tr("Are you sure to restart device:")))
        return;
    // The gateway tells every end of it.
    CGlobalLogic::Instance()->rebootDevice(lDeviceID);
}

void CRealPlayWidget::onResetConfig(long lDeviceID)
{
    if (!confirmDevice(lDeviceID, tr("Are you sure to restore device:")))
        return;
    if (!m_resetRecord)
        m_resetRecord = std::make_unique<tagKestrin_ResumeDefaultConfig>();
    // The record is reused between restores, so it is cleared before the flags are set again.
    std::memset(m_resetRecord.get(), 0, sizeof(tagKestrin_ResumeDefaultConfig));
    for (bool &kind : m_resetRecord->stSetDefaultCfgTypes.vSetDefaultKinds)
        kind = true;
    m_resetRecord->stSetDefaultCfgTypes.vDefaultFactory = true;
    // Only the page that asked answers for it, within the shared limit.
    const int result = m_saveWait->write({lDeviceID, kResetConfigChannel, kResetConfigType, 0, true},
                                         [lDeviceID, record = *m_resetRecord]() mutable {
                                             // The closure holds its own copy of the record, so a
                                             // later restore that clears the member cannot change
                                             // this one. The lambda is mutable because the save
                                             // takes a non-const pointer.
                                             return CGlobalLogic::Instance()->saveDeviceConfig(
                                                 lDeviceID, kResetConfigChannel, kResetConfigType,
                                                 reinterpret_cast<char *>(&record),
                                                 int(sizeof(tagKestrin_ResumeDefaultConfig)));
                                         });
    if (result <= 0)
        FancyMessageBox::showMessage(QStringLiteral("%1 %2").arg(tr("Reset Fail"), CGlobalLogic::parseError(result)));
}

void CRealPlayWidget::onResetConfigAnswer(long lDeviceID, int nResult)
{
    // Of the results that are not positive, only -4 counts as success; 0 or -1 shows the failure
    // text and leaves the device logged in.
    if (nResult > 0 || nResult == kResetTimedOut) {
        // A time-out means the device is restarting with its factory settings.
        FancyMessageBox::showMessage(tr("Reset Config Success,Please search or re-add the device!"));
        onLogoutDevice(lDeviceID);
    } else {
        FancyMessageBox::showMessage(QStringLiteral("%1 %2").arg(tr("Reset Fail"), CGlobalLogic::parseError(nResult)));
    }
}

void CRealPlayWidget::onSynDeviceTime(long lDeviceID)
{
    CGlobalLogic::Instance()->synDeviceTime(lDeviceID);
}

void CRealPlayWidget::onSyncDeviceTimeByGroup(long lGroupID)
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info{};
    // The walk ends at the first result that is not positive, so an empty group sends nothing.
    // Both calls fill the same info, so its ID must be used before the next step.
    for (int more = logic->GetFirstDeviceInfo(&info, lGroupID); more > 0;
         more = logic->GetNextDeviceInfo(&info, lGroupID))
        logic->synDeviceTime(info.ID);
}

void CRealPlayWidget::onDevAlarmOut(long lDeviceID, int nChannel)
{
    CGlobalLogic::Instance()->deviceAlarmOut(lDeviceID, nChannel);
}

void CRealPlayWidget::onLoginDevice(long lDeviceID)
{
    CGlobalLogic::Instance()->loginDevice(lDeviceID);
}

// Also the last step of a successful restore, called from onResetConfigAnswer.
void CRealPlayWidget::onLogoutDevice(long lDeviceID)
{
    CGlobalLogic::Instance()->logoutDevice(lDeviceID);
}

void CRealPlayWidget::onRemoveGroup(long lGroupID)
{
    CGlobalLogic::Instance()->removeGroup(lGroupID);
}
