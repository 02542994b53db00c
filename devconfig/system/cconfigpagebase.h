// Base of every device configuration page.  A page edits one record of one
// configuration type: the base owns the record buffer, asks the
// configuration window for the record each time the page is shown, sends it
// back when the page saves, keeps the page disabled (loading overlay) while a
// request is outstanding and turns read and save results into notices.
//
// A page never calls the gateway: its requests go to the configuration
// window (function page 13), which adds the bound device and channel.  The
// window knows which page asked for what: a read answer, a read failure and
// a save result reach the page whose request they answer, and no other page.
// Answers the window did not relay for a page (handed to the window by hand)
// reach every connected page, which keeps only what is addressed to its
// type, device and channel.
//
// A page:
//   1. calls init(type, &m_record) in its constructor (the record's size is
//      its type's own and must agree with the type table);
//   2. in onUpdateConfig returns unless acceptsReply(...), fills its controls
//      from its record (or the reply copy, which lives only during the call)
//      and enables itself;
//   3. in onSaveConfig fills its record from its controls, checks its input
//      and ends with CConfigPageBase::onSaveConfig().
//
// Saving is refused until the answer to the page's own latest read of its
// record has come back good for the bound device and channel, so a failed,
// lost or foreign read can never send a stale or zeroed record.  Showing the
// page again forgets the earlier read until the new answer.  A read or save
// the library refuses, or that stays unanswered for answerTimeoutMs(), ends
// as a failure: the notice, only Cancel enabled, saving refused.
#pragma once

#include "core/recordflag.h"
#include "shell/cloadingwidget.h"

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QSignalBlocker>
#include <QHash>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

class QAbstractButton;
class CDeviceConfigWidget;
struct tagKestrin_SystemFunction;
struct Kestrin_DeviceInfo;

// Which device and channel every page is configuring.  Written only when the
// configuration window binds a device or channel; pages read it.
struct DeviceConfigCommonInfo {
    long lDeviceID = 0;      // 0 before the first binding
    char szCloudID[64] = {}; // the device's cloud serial number
    int nDeviceType = 0;
    int nChannelNo = 0;      // 0-based; -1 for the device as a whole
    int nByChanNum = 0;      // analog channels
    int nDigChanNum = 0;     // digital (IP) channels
    int nAlarmInNum = 0;
    int nAlarmOutNum = 0;
    int nAudioInNum = 0;     // never filled
    tagKestrin_SystemFunction *deviceFunction = nullptr; // the capability record
    char sHardWare[64] = {};

    // Takes a binding: the device and channel with the device record's
    // type, counts, cloud serial number and hardware text.
    void bind(long deviceId, int channel, const Kestrin_DeviceInfo &device);
    // The two texts, each read no further than its field: a device may fill
    // all 64 bytes without a terminator.
    QString cloudId() const;
    QString hardware() const;
};

// The value with its four bytes in network order (most significant first),
// as address fields of the records hold it.
int Local2Net(int value);
quint32 Local2Net(quint32 value);

class CConfigPageBase : public CLoadingWidget
{
    Q_OBJECT
public:
    explicit CConfigPageBase(QWidget *parent = nullptr);
    ~CConfigPageBase() override;

    // Allocates the zeroed record buffer, which the base owns, and points the
    // page's typed record pointer at it.  The buffer has the record's own
    // size, which must be the type table's for the type (a disagreement is
    // logged and recordSizeAgrees() says so).  A null pointer address does
    // nothing at all.
    template <typename T>
    void init(int type, T **config)
    {
        static_assert(!std::is_same_v<T, char>, "a byte buffer names its size: init(type, &buffer, size)");
        if (allocateRecord(config != nullptr, type, int(sizeof(T)), int(sizeof(T))))
            *config = reinterpret_cast<T *>(_pConfig);
    }
    // The same with the size named: for records kept as bytes (the size is
    // then the record's) and for types whose size is not a fixed record.
    template <typename T>
    void init(int type, T **config, int size)
    {
        const int recordBytes = std::is_same_v<T, char> ? size : int(sizeof(T));
        if (allocateRecord(config != nullptr, type, size, recordBytes))
            *config = reinterpret_cast<T *>(_pConfig);
    }

    int configType() const { return _type; }
    char *configBuffer() const { return _pConfig; }
    int configSize() const { return _nConfigSize; }
    // The size of the page's record type (its sizeof), 0 before init.
    int recordSize() const { return m_recordSize; }
    // Whether buffer, record and the type table's row have one size.
    bool recordSizeAgrees() const;

    // The sub type a read of the page's record carries to the device (-1,
    // none, unless the page's own record wants one).
    void setRequestSubType(int subType) { m_subType = subType; }
    int requestSubType() const { return m_subType; }
    // Whether the page waits for the answer to a read or a save of its record.
    bool readPending() const { return m_readPending; }
    bool savePending() const { return m_savePending; }

    static DeviceConfigCommonInfo _commonInfo;

    // ORs each item's user-role data (at most 128 items) into a zeroed
    // 128-byte flag array; true when a flag is greater than zero.
    static bool getPower(char *flags, QComboBox *box);
    // Selects the first item whose user-role data equals the value and
    // returns its index; selects item 0 and returns -1 when none does.
    static int setComboIndexByData(int value, QComboBox *box);
    static int comboCurrentData(QComboBox *box);
    static int setComboIndexByText(const QString &value, QComboBox *box);

    // A list that keeps what was read: shows the item carrying `value`, or
    // no item at all when none carries it, and comboValue then gives the read
    // value back, so saving a page never replaces a value the list cannot
    // show by the first item's.
    static void setComboValue(QComboBox *box, int value);
    static int comboValue(QComboBox *box);
    // A list numbered from 1 (item i shows the value i + 1): the item of a
    // value it has, no item for any other int a device sends (no arithmetic
    // before the check).
    static void setComboNumber(QComboBox *box, qint64 value);

    // The notice of a read that failed, was refused or got no answer:
    // "<what> Get Config <reason>".
    static QString readFailedNotice(const QString &what, int result);

    // A list of names the device sends (protocols, port functions, ...) for
    // a record field holding one of them.  setComboName fills the list with
    // the first `count` of the `nameBytes`-byte names at `names` (shown byte
    // for byte, as Latin-1) and shows the item of the field's name, the last
    // one when several match, or no item when the list lacks it or is empty.
    // comboName writes the field back: the shown item's name, zero-filled (a
    // name of nameBytes bytes fills the field without a terminator), or,
    // while no item is shown, the bytes that were read, unchanged.
    static void setComboName(QComboBox *box, const char *names, int count, int nameBytes, const char *field);
    static void comboName(QComboBox *box, char *field, int nameBytes);
    // The same for a record's char[N][B] list and its char[B] field; a count
    // outside 0..N reads no further than the list.
    template <std::size_t N, std::size_t B>
    static void setComboName(QComboBox *box, const char (&names)[N][B], int count, const char (&field)[B])
    {
        setComboName(box, &names[0][0], qBound(0, count, int(N)), int(B), field);
    }
    template <std::size_t B>
    static void comboName(QComboBox *box, char (&field)[B])
    {
        comboName(box, field, int(B));
    }

    // Routes the page's requests to the window and the window's answers to
    // the page, once however often it is called.  A page inside a window is
    // attached to it when the window takes it; a page shown elsewhere is
    // attached to the program's window when it is shown.
    void connectToWindow(CDeviceConfigWidget *window);

    // Whether a reply is addressed to this page: its type and the bound
    // device, and for a page of one channel also the bound channel.
    bool acceptsReply(int nType, long lDeviceID, int nChannel, bool perChannel = true) const;
    // Whether the answer to the page's own latest read came back good for
    // the bound device and channel (and that device is still bound).
    bool canSave() const;

    // The record as the device holds it, as far as the page knows: as it
    // sent it with the page's latest good read, or as the page sent it with
    // a later save the device took; and what the page's form writes as it
    // stood then, not touched since: both empty until a read came back good
    // (the second also when the page refuses its own untouched form).  A
    // save refused or never answered moves neither.
    QByteArray recordAsRead() const { return m_asRead; }
    QByteArray untouchedRecord() const { return m_untouched; }

    // A flag of a device record: any byte but 0 is set (a device may send
    // other values than 0 and 1 in a bool's byte).
    static bool flagOf(const bool &field) { return recordFlag(field); }

    // A design size in pixels at the program's GUI scale.
    static int scaled(int px);
    // Object names the style sheet styles pages by: the page itself, its
    // group boxes and the given buttons.
    void applyStyleNames(const QList<QAbstractButton *> &buttons);
    // OK saves and goes back to the panel, Apply saves, Cancel goes back;
    // any of them may be null.  Saving goes through requestSave.
    void connectButtons(QAbstractButton *ok, QAbstractButton *apply, QAbstractButton *cancel);
    // The button that stays enabled when a read or save failed (set by
    // connectButtons; a page whose Cancel does more than go back names it
    // here).
    void setCancelButton(QAbstractButton *cancel) { m_cancel = cancel; }

    // Runs `fill` with the signals of the given controls blocked.  Pages
    // whose change handlers must run while they fill (interlocks, default
    // values, first selections) fill without it.
    // A lock a page sets on purpose (a control that must stay disabled
    // whatever the page's state): onEnableAllControl never enables it.
    static void setControlLocked(QWidget *control, bool locked);
    static bool controlLocked(const QWidget *control);

    template <typename Fill>
    static void fillBlocked(std::initializer_list<QObject *> controls, Fill &&fill)
    {
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        blockers.reserve(controls.size());
        for (QObject *control : controls)
            if (control)
                blockers.push_back(std::make_unique<QSignalBlocker>(control));
        fill();
    }

public slots:
    virtual void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    virtual void onSaveConfig();
    virtual void onNotifyUpdateResult(int nType, int nResult);
    virtual void onNotifySavedResult(int nType, int nResult);
    // Disables every control of the page but the Cancel button, or enables
    // again those this disabled.  Controls of dialogs the page owns, and
    // controls the page locked (setControlLocked), are left alone.
    void onEnableAllControl(bool enable);
    // Apply: saves unless the record has not been read for the bound device
    // and channel; true when the record went out (a page that finds its input
    // wrong sends nothing).  Tab containers call it for their current tab.
    bool requestSave();
    // OK: saves and goes back to the function panel at once, without
    // waiting for the result; a page that sent nothing stays.
    void onOK();
    // Apply: saves only.
    void onApply();

signals:
    void getConfig(int nType, char *pConfig, int nSize);
    void saveConfig(int nType, char *pConfig, int nSize);
    void returnToMainPanel();

protected:
    void showEvent(QShowEvent *event) override;

    // A save goes out with only what the operator edited changed: each part
    // of the record that the form writes as its untouched form would is sent
    // as the device sent it.  So a value a control cannot show (off its grid,
    // out of its range, a flag other than 0 and 1, a text filling its field)
    // goes back as read, and an untouched Apply sends the record unchanged.
    // Parts are the record's aligned 4-byte words; a field the page derives
    // as a whole (a picture rendered from a text) is named with
    // keepWhole(offset, size) and goes out whole once any byte of it moves.
    void keepWhole(int offset, int size);
    // A field the page renders anew on every save (a picture the device
    // shows as the client drew it) goes out as the form gives it.
    void writeAlways(int offset, int size);
    // For one save: the record goes out as the form gives it, every byte
    // (a view whose very purpose is to write the same values everywhere).
    void writeWholeForm() { m_wholeForm = true; }
    // The page's save is tried only when the operator asks, and goes out as
    // its form gives it: for a page whose record is a request rather than a
    // setting the device keeps (what to restore), and for one whose save
    // does more than fill its record (sends a record of its own, closes its
    // window).
    void saveOnlyWhenAsked() { m_learnUntouched = false; }
    // A save the device took: the record buffer holds what went out, which
    // is what the device holds now.  A page that keeps its own copy of what
    // it read or showed (to write a field only when the operator changed it)
    // takes the record and the form as they stand now as that copy, so that
    // an edit back to what the form showed at the read goes out as typed.
    // Runs before the untouched form is learnt again.
    virtual void saveTaken() {}
    // What the page's save now on its way sent (empty when none is), until
    // its result has been told.
    const QByteArray &recordSent() const { return m_sent; }

    int _type = 0;
    char *_pConfig = nullptr;
    int _nConfigSize = 0;

private slots:
    // The window's answers: each is the page's when the window relayed the
    // request for it, then handed to the virtual slot.
    void takeUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    void takeUpdateResult(int nType, int nResult);
    void takeSavedResult(int nType, int nResult);

private:
    friend class CDeviceConfigWidget;

    bool allocateRecord(bool haveTarget, int type, int size, int recordBytes);
    // Whether the answer the window delivers now belongs to another page, or
    // to an earlier request of this page.
    bool answerIsForeign(int type, bool save) const;
    // The road of a read or save that failed: only Cancel enabled.
    void lockAfterFailure();

    struct ReadState {
        bool ok = false;
        long device = 0;
        int channel = 0;
    } m_read;
    int m_recordSize = 0;
    int m_subType = -1;
    QPointer<CDeviceConfigWidget> m_window;
    // The window's number of the latest read and save of each type this page
    // asked for; answers to older requests are not the page's any more.
    QHash<int, quint64> m_readSerials;
    QHash<int, quint64> m_saveSerials;
    bool m_readPending = false;
    bool m_savePending = false;
    QPointer<QAbstractButton> m_cancel;
    // Controls onEnableAllControl(false) disabled, enabled again by (true).
    QList<QPointer<QWidget>> m_disabledByBase;
    bool m_saveSent = false;

    // What the untouched form writes is learnt right after a good read by a
    // dry run of the page's own save, which sends nothing and tells nothing.
    void learnUntouchedForm();
    // The record about to go out, with the unedited parts as read.
    void keepWhatWasNotEdited();
    // A save the device took: what went out is what it holds, and the form
    // as it stands is untouched again (its controls remember what they show
    // now), so a later Apply sends what is typed after, also a value the
    // form showed at the read.
    void followSave();
    QByteArray m_asRead;
    QByteArray m_untouched;
    QByteArray m_sent; // the latest save on its way
    QByteArray m_dryRunRecord;
    QList<QPair<int, int>> m_wholeFields;
    QList<QPair<int, int>> m_alwaysFields;
    bool m_dryRun = false;
    bool m_learnUntouched = true;
    bool m_wholeForm = false;
};
