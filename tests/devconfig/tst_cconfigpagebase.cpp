#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cconfigtabcontainer.h"
#include "devconfig/system/configtypetable.h"
#include "devconfig/system/standinpages.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "devconfig/network/netpage.h"
#include "kestrinsim.h"
#include "shell/fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

namespace tst_cconfigpagebase_cpp {

using ZorvikTest::PageHarness;
using ZorvikTest::ProbePage;

namespace {

constexpr int kSystem = 39;
constexpr int kSystemSize = 8812;

// A page with controls and buttons, as the pages of the configuration
// window have them.
class FormPage : public CConfigPageBase
{
    Q_OBJECT
public:
    FormPage() : CConfigPageBase(nullptr)
    {
        init(kSystem, &record, kSystemSize);
        group = new QGroupBox(this);
        edit = new QLineEdit(group);
        combo = new QComboBox(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        apply = new QPushButton(QStringLiteral("Apply"), this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        connectButtons(ok, apply, cancel);
    }
    char *record = nullptr;
    QGroupBox *group;
    QLineEdit *edit;
    QComboBox *combo;
    QPushButton *ok;
    QPushButton *apply;
    QPushButton *cancel;
};

// A page whose form cannot show what a device may send: its save writes
// each value its controls make of the record (a clamped number, a flag
// made 0 or 1, a text cut at its first zero, a picture rendered from that
// text), as a form does, and it refuses a value its check finds wrong.
class ClampingPage : public CConfigPageBase
{
public:
    enum : int { kNumber = 0, kFlag = 4, kText = 8, kTextBytes = 8, kPicture = 16, kPictureBytes = 8 };

    explicit ClampingPage(bool wholePicture) : CConfigPageBase(nullptr)
    {
        init(kSystem, &record, kSystemSize);
        if (wholePicture)
            keepWhole(kPicture, kPictureBytes);
        auto *apply = new QPushButton(QStringLiteral("Apply"), this);
        connectButtons(nullptr, apply, nullptr);
    }
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override
    {
        if (!acceptsReply(nType, lDeviceID, nChannel, false))
            return;
        int32_t n;
        std::memcpy(&n, record + kNumber, 4);
        number = qBound(0, n, 100);
        flag = record[kFlag] != 0;
        text = QByteArray(record + kText, kTextBytes);
        text.truncate(int(qstrnlen(text.constData(), kTextBytes)));
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
    }
    void onSaveConfig() override
    {
        if (refuseAbove >= 0 && number > refuseAbove) {
            FancyMessageBox::showMessage(QStringLiteral("Number too large"));
            return;
        }
        const int32_t n = number;
        std::memcpy(record + kNumber, &n, 4);
        record[kFlag] = flag ? 1 : 0;
        std::memset(record + kText, 0, kTextBytes);
        std::memcpy(record + kText, text.constData(), size_t(qMin<qsizetype>(text.size(), kTextBytes)));
        // The picture: one byte a letter, in reverse, zero after.
        std::memset(record + kPicture, 0, kPictureBytes);
        for (int i = 0; i < text.size() && i < kPictureBytes; ++i)
            record[kPicture + i] = text.at(text.size() - 1 - i);
        if (whole)
            writeWholeForm();
        CConfigPageBase::onSaveConfig();
    }
    char *record = nullptr;
    int number = 0; // the controls
    bool flag = false;
    QByteArray text;
    int refuseAbove = -1;
    bool whole = false;
};

// A page whose controls keep what the device sent the way the pages do:
// a spin box of 0..100 and a check box through KeptValue, a text field that
// is written only when its text changed, and a list that shows its first
// item for a value it lacks.
class KeptFormPage : public CConfigPageBase
{
public:
    enum : int { kSpin = 0, kFlag = 4, kText = 8, kTextBytes = 8, kList = 16 };

    KeptFormPage() : CConfigPageBase(nullptr)
    {
        init(kSystem, &record, kSystemSize);
        spin = new QSpinBox(this);
        spin->setRange(0, 100);
        flag = new QCheckBox(this);
        text = new QLineEdit(this);
        list = new QComboBox(this);
        for (int v : {0, 5, 10})
            list->addItem(QString::number(v), v);
        apply = new QPushButton(QStringLiteral("Apply"), this);
        connectButtons(nullptr, apply, nullptr);
    }
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override
    {
        if (!acceptsReply(nType, lDeviceID, nChannel, false))
            return;
        KeptValue::setSpin(spin, ZorvikTest::intAt(QByteArray(record, kSystemSize), kSpin));
        KeptValue::setFlag(flag, *reinterpret_cast<bool *>(record + kFlag));
        NetPage::showText(text, record + kText, kTextBytes);
        setComboIndexByData(ZorvikTest::intAt(QByteArray(record, kSystemSize), kList), list);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
    }
    void onSaveConfig() override
    {
        const int32_t n = KeptValue::spin(spin);
        std::memcpy(record + kSpin, &n, 4);
        KeptValue::storeFlag(flag, *reinterpret_cast<bool *>(record + kFlag));
        NetPage::storeText(text, record + kText, kTextBytes);
        const int32_t item = comboCurrentData(list);
        std::memcpy(record + kList, &item, 4);
        CConfigPageBase::onSaveConfig();
    }
    char *record = nullptr;
    QSpinBox *spin;
    QCheckBox *flag;
    QLineEdit *text;
    QComboBox *list;
    QPushButton *apply;
};

// A container of two probe pages, as the window's tab containers hold pages.
class TwoTabs : public CConfigTabContainer
{
    Q_OBJECT
public:
    TwoTabs(int typeA, int sizeA, int typeB, int sizeB, OkReturn okReturn)
        : CConfigTabContainer(nullptr, okReturn), a(new ProbePage(typeA, sizeA, false, this)),
          b(new ProbePage(typeB, sizeB, false, this))
    {
        buildLayout(QSize(80, 35));
        tabView()->addTab(a, QStringLiteral("A"));
        tabView()->addTab(b, QStringLiteral("B"));
    }
    ProbePage *a;
    ProbePage *b;
};

// Whether only the Cancel button of a page answers the operator.
bool onlyCancelEnabled(const FormPage &page)
{
    return page.isEnabled() && !page.edit->isEnabled() && !page.combo->isEnabled() && !page.ok->isEnabled()
        && !page.apply->isEnabled() && page.cancel->isEnabled();
}

QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 13 + seed) % 251);
    return out;
}

} // namespace

class tst_CConfigPageBase : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
    }
    void cleanup()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_SetConfigResult(kSystem, 1, 1);
        TestSeam::recordNotices(false);
        m_h.tearDown();
    }

    // A read belongs to the page that asked: the window's own general
    // settings page reads type 39, and a page of that type that never asked
    // neither takes the answer nor may save.
    void aPageNeverShownStaysUnsavableAfterAnotherPageReadsItsType()
    {
        m_h.bind(-1);
        CDeviceConfigWidget *w = PageHarness::window();
        auto *probe = new ProbePage(kSystem, kSystemSize, false);
        w->addConfigPage(probe);
        QSignalSpy sent(probe, &CConfigPageBase::saveConfig);
        auto *system = qobject_cast<CConfigPageBase *>(w->pageOf(CapabilityRules::Func_System));
        QVERIFY(system);
        QVERIFY(PageHarness::show(system));
        QVERIFY(system->canSave());
        QCOMPARE(probe->taken, 0);
        QVERIFY(!probe->canSave());
        QVERIFY(!probe->requestSave());
        probe->onSaveConfig();
        QCOMPARE(sent.count(), 0);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // Showing again forgets the earlier read until the new answer: a save
    // in between never sends the record the library is filling.
    void showingAgainForgetsTheReadUntilTheNewAnswer()
    {
        m_h.bind(-1);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        QVERIFY(PageHarness::show(page));
        QVERIFY(page->canSave());
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        page->hide();
        page->show();
        QVERIFY(page->readPending());
        QVERIFY(!page->canSave());
        QVERIFY(!page->requestSave());
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), PageHarness::kWaitMs);
        QVERIFY(!page->readPending());
    }

    // A read the library refuses at once, or one that never comes back,
    // ends on the failure road: the notice, only Cancel, no save.
    void refusedAndLostReadsFail_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused") << false << -15 << "System Get Config No power";
        // 0 is the library's failure too, told as what it is.
        QTest::newRow("refused with 0") << false << 0 << "System Get Config Unknow Error";
        QTest::newRow("never answered") << true << 0 << "System Get Config Timeout";
    }
    void refusedAndLostReadsFail()
    {
        QFETCH(bool, lost);
        QFETCH(int, refusal);
        QFETCH(QString, notice);
        m_h.bind(-1);
        // The window opens on its function panel, which reads first.
        PageHarness::window()->show();
        QVERIFY(KestrinSim_WaitIdle(PageHarness::kWaitMs));
        QCoreApplication::processEvents();
        CDeviceConfigWidget::setAnswerTimeoutMs(200);
        if (lost)
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
        else
            KestrinSim_ForceResult("GetDeviceConfig", refusal, 1);
        TestSeam::recordNotices(true);
        auto *page = new FormPage;
        QSignalSpy sent(page, &CConfigPageBase::saveConfig);
        PageHarness::show(page, 50);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(notice), PageHarness::kWaitMs);
        QVERIFY2(onlyCancelEnabled(*page), "only Cancel answers after a failed read");
        auto *animation = page->findChild<QLabel *>("PageDisabledForwordPic");
        QVERIFY(animation);
        QVERIFY(!animation->isVisible());
        QVERIFY(!page->canSave());
        QTest::mouseClick(page->apply, Qt::LeftButton);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(PageHarness::window()->pendingRequestCount(), 0);

        // The next showing reads again and gives the controls back.
        QVERIFY(PageHarness::show(page));
        QVERIFY(page->canSave());
        QVERIFY(page->edit->isEnabled());
        QVERIFY(page->ok->isEnabled());
    }

    // A failed read hands the pages a zero record of the size they read,
    // never a one-byte stub.
    void aFailedReadHandsAZeroRecordOfTheAskedSize()
    {
        m_h.bind(-1);
        KestrinSim_SetConfigResult(kSystem, 0, -3);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        QVERIFY(PageHarness::show(page));
        QCOMPARE(page->lastResult, 0);
        QCOMPARE(page->lastReply, QByteArray(kSystemSize, '\0'));
        KestrinSim_SetConfigResult(kSystem, 0, 1);
    }

    // A save the library refuses fails the same way, and so does a save
    // after the bound device went away: nothing goes to device 0.
    void refusedSaveAndSaveWithoutADevice()
    {
        m_h.bind(-1);
        TestSeam::recordNotices(true);
        auto *page = new FormPage;
        QVERIFY(PageHarness::show(page));
        KestrinSim_ForceResult("SetDeviceConfig", -15, 1);
        QVERIFY(page->requestSave());
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("System Save Config No power"),
                                 PageHarness::kWaitMs);
        QVERIFY(onlyCancelEnabled(*page));
        QVERIFY(!page->canSave());
        // 0 too, told as what it is, never as a save not answered.
        QVERIFY(PageHarness::show(page));
        KestrinSim_ForceResult("SetDeviceConfig", 0, 1);
        QVERIFY(page->requestSave());
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("System Save Config Unknow Error"),
                                 PageHarness::kWaitMs);
        QVERIFY(!TestSeam::recordedNotices().contains("System Save Config Timeout"));
        QVERIFY(onlyCancelEnabled(*page));

        QVERIFY(PageHarness::show(page));
        QVERIFY(page->canSave());
        // The device goes: the window unbinds before the page hears of it.
        emit PageHarness::window()->bindDeviceChannel(0, 0);
        QVERIFY(!page->canSave());
        QVERIFY(!page->requestSave());
        // Even a record sent by hand reaches no device.
        TestSeam::recordNotices(true);
        emit page->saveConfig(kSystem, page->record, kSystemSize);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("System Save Config Offline"),
                                 PageHarness::kWaitMs);
        QCOMPARE(PageHarness::lastSent(0), QString());
    }

    // A save that ended unanswered is answered later, while a newer save of
    // the page waits: the late success is not the newer save's.  The device
    // refuses the newer one, and that refusal is what the operator is told.
    void lateSaveAnswerIsNotTheNextSavesResult()
    {
        m_h.bind(-1);
        auto *page = new FormPage;
        QVERIFY(PageHarness::show(page));
        TestSeam::recordNotices(true);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 500);
        QueuedSpy answered(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        QVERIFY(page->requestSave());
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("System Save Config Timeout"),
                                 PageHarness::kWaitMs);
        QVERIFY(answered.isEmpty());
        // The page's next save is pressed while the first one's answer is
        // still on its way (a read again would queue behind that answer):
        // it goes once that answer is in, and the device refuses it.
        CDeviceConfigWidget::setAnswerTimeoutMs(6000);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 2000);
        KestrinSim_RefuseWritesAfter("SetDeviceConfig", 1, -15);
        TestSeam::recordNotices(true);
        emit page->saveConfig(kSystem, page->record, kSystemSize);
        QVERIFY(page->savePending());
        // The first save's answer (a success) comes, then the refusal.
        QTRY_VERIFY_WITH_TIMEOUT(answered.size() == 1, PageHarness::kWaitMs);
        QCOMPARE(answered.at(0).at(3).toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(answered.size() == 2, PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!TestSeam::recordedNotices().isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"System Save Config No power"});
        KestrinSim_RefuseWritesAfter("SetDeviceConfig", 0, 0);
    }

    // Saved untouched, a record goes back as the device sent it, whatever
    // the form makes of it; an edited value goes out, and the values beside
    // it stay as read.  Working out the untouched form sends and tells
    // nothing.
    void unEditedPartsGoBackAsRead()
    {
        m_h.bind(-1);
        QByteArray sent(kSystemSize, '\0');
        const int32_t offGrid = 250; // the form shows 100
        std::memcpy(sent.data() + ClampingPage::kNumber, &offGrid, 4);
        sent[ClampingPage::kFlag] = 2;
        sent.replace(ClampingPage::kText, ClampingPage::kTextBytes, QByteArray("GATE\0xyz", 8));
        sent.replace(ClampingPage::kPicture, ClampingPage::kPictureBytes, QByteArray("\x01\x02\x03\x04zzzz"));
        QVERIFY(m_h.seed(kSystem, -1, sent));
        TestSeam::recordNotices(true);
        auto *page = new ClampingPage(true);
        page->refuseAbove = 100;
        QVERIFY(PageHarness::show(page));
        QCOMPARE(page->number, 100);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
        QCOMPARE(page->recordAsRead(), sent);

        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(m_h.stored(kSystem, -1, kSystemSize), sent);

        // The number edited: it goes out; the flag, the text and the
        // picture beside it stay as the device sent them.
        page->number = 42;
        QCOMPARE(PageHarness::save(page), 1);
        QByteArray expected = sent;
        const int32_t edited = 42;
        std::memcpy(expected.data() + ClampingPage::kNumber, &edited, 4);
        QCOMPARE(m_h.stored(kSystem, -1, kSystemSize), expected);

        // The text edited: its words go out, and the picture rendered from
        // it goes out whole.
        page->text = "GATF";
        QCOMPARE(PageHarness::save(page), 1);
        expected.replace(ClampingPage::kText, 4, QByteArray("GATF"));
        expected.replace(ClampingPage::kPicture, ClampingPage::kPictureBytes, QByteArray("FTAG\0\0\0\0", 8));
        QCOMPARE(m_h.stored(kSystem, -1, kSystemSize), expected);
        QVERIFY(TestSeam::recordedNotices().filter(QStringLiteral("too large")).isEmpty());
    }

    // A save the device took is what the device holds: a control set to
    // another value, applied, then set back to what it showed at the read
    // and applied, goes out as set, for each kind of control that keeps
    // the device's value; an untouched Apply after it changes nothing.  A
    // save the device refused moves nothing: set back then, the control
    // gives the device's value as read.
    void laterSaveSendsWhatWasSet_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QByteArray>("read");    // the field's bytes as the device sent them
        QTest::addColumn<QByteArray>("expected"); // the field after the second Apply
        QTest::addColumn<bool>("refuseFirst");
        const auto word = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        QTest::newRow("spin 250 shown 100") << int(KeptFormPage::kSpin) << word(250) << word(100) << false;
        QTest::newRow("spin -5 shown 0") << int(KeptFormPage::kSpin) << word(-5) << word(0) << false;
        QTest::newRow("flag 2 shown set") << int(KeptFormPage::kFlag) << QByteArray("\x02\0\0\0", 4)
                                          << QByteArray("\x01\0\0\0", 4) << false;
        QTest::newRow("text GATE") << int(KeptFormPage::kText) << QByteArray("GATE\0\0\0\0", 8)
                                   << QByteArray("GATE\0\0\0\0", 8) << false;
        QTest::newRow("list 7 shown 0") << int(KeptFormPage::kList) << word(7) << word(0) << false;
        QTest::newRow("spin 250, first save refused") << int(KeptFormPage::kSpin) << word(250) << word(250) << true;
        QTest::newRow("flag 2, first save refused") << int(KeptFormPage::kFlag) << QByteArray("\x02\0\0\0", 4)
                                                    << QByteArray("\x02\0\0\0", 4) << true;
    }
    void laterSaveSendsWhatWasSet()
    {
        QFETCH(int, control);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, expected);
        QFETCH(bool, refuseFirst);
        m_h.bind(-1);
        QByteArray sent = pattern(kSystemSize, 3);
        sent.replace(0, 24, QByteArray(24, '\0'));
        sent.replace(control, int(read.size()), read);
        QVERIFY(m_h.seed(kSystem, -1, sent));
        auto *page = new KeptFormPage;
        QVERIFY(PageHarness::show(page));
        // What the form shows for the read, set again for the second Apply.
        const int shownSpin = page->spin->value();
        const bool shownFlag = page->flag->isChecked();
        const QString shownText = page->text->text();
        const int shownItem = page->list->currentIndex();
        const auto apply = [&] {
            QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
            QTest::mouseClick(page->apply, Qt::LeftButton);
            if (!QTest::qWaitFor([&results] { return !results.isEmpty(); }, PageHarness::kWaitMs))
                return PageHarness::kNoAnswer;
            return results.first().at(1).toInt();
        };
        // Another value.
        page->spin->setValue(42);
        page->flag->setChecked(!shownFlag);
        page->text->setText(QStringLiteral("X"));
        page->list->setCurrentIndex(2);
        if (refuseFirst)
            KestrinSim_SetConfigResult(kSystem, 1, -3);
        QCOMPARE(apply() > 0, !refuseFirst);
        KestrinSim_SetConfigResult(kSystem, 1, 1);
        // Back to what the form showed at the read.
        page->spin->setValue(shownSpin);
        page->flag->setChecked(shownFlag);
        page->text->setText(shownText);
        page->list->setCurrentIndex(shownItem);
        QTRY_VERIFY(page->apply->isEnabled());
        QCOMPARE(apply(), 1);
        const QByteArray stored = m_h.stored(kSystem, -1, kSystemSize);
        QCOMPARE(stored.mid(control, int(expected.size())), expected);
        // The rest of the record as the device sent it.
        QCOMPARE(stored.mid(24), sent.mid(24));
        // An untouched Apply now sends what the device holds.
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(m_h.stored(kSystem, -1, kSystemSize), stored);
    }

    // A page may ask for its whole form to go out (a view that writes the
    // same values everywhere); a page that refuses its untouched form saves
    // as its form gives it once the operator mended it.
    void wholeFormAndRefusedUntouchedForm()
    {
        m_h.bind(-1);
        QByteArray sent(kSystemSize, '\0');
        const int32_t offGrid = 250;
        std::memcpy(sent.data() + ClampingPage::kNumber, &offGrid, 4);
        sent[ClampingPage::kFlag] = 2;
        QVERIFY(m_h.seed(kSystem, -1, sent));
        auto *page = new ClampingPage(false);
        page->whole = true;
        QVERIFY(PageHarness::show(page));
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(ZorvikTest::intAt(m_h.stored(kSystem, -1, kSystemSize), ClampingPage::kNumber), 100);
        QCOMPARE(m_h.stored(kSystem, -1, kSystemSize).at(ClampingPage::kFlag), char(1));
        page->whole = false;

        QVERIFY(m_h.seed(kSystem, -1, sent));
        page->refuseAbove = 10;
        QVERIFY(PageHarness::show(page));
        QVERIFY(page->untouchedRecord().isEmpty());
        TestSeam::recordNotices(true);
        QVERIFY(!page->requestSave());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Number too large")});
        page->number = 7;
        QCOMPARE(PageHarness::save(page), 1);
        const QByteArray stored = m_h.stored(kSystem, -1, kSystemSize);
        QCOMPARE(ZorvikTest::intAt(stored, ClampingPage::kNumber), 7);
        QCOMPARE(stored.at(ClampingPage::kFlag), char(1));
    }

    // The library never fills the buffer of a page that is gone.
    void aPageDeletedWhileItsReadIsOnItsWay()
    {
        m_h.bind(-1);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 150);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        QSignalSpy answers(PageHarness::window(), &CDeviceConfigWidget::updateConfig);
        PageHarness::show(page, 10);
        QVERIFY(page->readPending());
        delete page;
        QVERIFY(KestrinSim_WaitIdle(PageHarness::kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(PageHarness::window()->pendingRequestCount(), 0, PageHarness::kWaitMs);
        for (const QList<QVariant> &a : answers)
            QVERIFY(a.at(0).toInt() != kSystem); // nobody left to tell
    }

    // A read carries the sub type its page names.
    void aReadCarriesThePagesSubType()
    {
        m_h.bind(-1);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        page->setRequestSubType(2);
        QVERIFY(PageHarness::show(page));
        QByteArray payload;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &payload), QString("GetDeviceConfig"));
        QCOMPARE(payload, QByteArray("channel=-1;type=39;subtype=2;size=8812"));
    }

    // Every page of the window: its buffer, its record and the type table
    // agree on the size.
    void everyWindowPageHasItsTypesSize()
    {
        CDeviceConfigWidget *w = PageHarness::window();
        int pages = 0;
        for (CConfigPageBase *page : w->findChildren<CConfigPageBase *>()) {
            if (qobject_cast<CStandInPage *>(page))
                continue;
            ++pages;
            const ConfigTypeTable::Row *row = ConfigTypeTable::find(page->configType());
            const QByteArray name = page->metaObject()->className();
            QVERIFY2(row, name.constData());
            QVERIFY2(page->configBuffer(), name.constData());
            QCOMPARE(page->recordSize(), page->configSize());
            if (row->size > 0)
                QCOMPARE(page->configSize(), row->size);
            QVERIFY2(page->recordSizeAgrees(), name.constData());
        }
        QVERIFY(pages >= 8);
    }

    // A container saves the current tab, and only once its record was
    // read; OK goes back to the panel after a save that went out, or always
    // where the container's rule says so.
    void containerSavesTheCurrentTabOnceRead_data()
    {
        QTest::addColumn<bool>("always");
        QTest::newRow("returns after a save") << false;
        QTest::newRow("returns always") << true;
    }
    void containerSavesTheCurrentTabOnceRead()
    {
        QFETCH(bool, always);
        constexpr int kPtz = 44, kPtzSize = 17172;
        m_h.bind(0);
        CDeviceConfigWidget *w = PageHarness::window();
        auto *tabs = new TwoTabs(kSystem, kSystemSize, kPtz, kPtzSize,
                                 always ? CConfigTabContainer::OkReturn::Always
                                        : CConfigTabContainer::OkReturn::AfterSave);
        w->addConfigPage(tabs);
        KestrinSim_SetConfigResult(kPtz, 0, -3);
        w->show();
        w->showConfigPage(tabs);
        QTRY_VERIFY_WITH_TIMEOUT(tabs->a->canSave(), PageHarness::kWaitMs);
        tabs->tabView()->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(!tabs->b->readPending(), PageHarness::kWaitMs);
        QVERIFY(!tabs->b->canSave());
        KestrinSim_SetConfigResult(kPtz, 0, 1);

        QSignalSpy sentA(tabs->a, &CConfigPageBase::saveConfig);
        QSignalSpy sentB(tabs->b, &CConfigPageBase::saveConfig);
        // The refused tab on screen: nothing goes out, and OK stays unless
        // the container always returns.
        QTest::mouseClick(tabs->applyButton(), Qt::LeftButton);
        QTest::mouseClick(tabs->okButton(), Qt::LeftButton);
        QCOMPARE(sentA.count() + sentB.count(), 0);
        QCOMPARE(w->stack()->currentWidget() == w->configPanel(), always);

        // The read tab on screen: its record goes, the other tab's never.
        w->showConfigPage(tabs);
        tabs->tabView()->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(tabs->a->canSave(), PageHarness::kWaitMs);
        QTest::mouseClick(tabs->applyButton(), Qt::LeftButton);
        QCOMPARE(sentA.count(), 1);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(tabs));
        QTRY_VERIFY_WITH_TIMEOUT(!tabs->a->savePending(), PageHarness::kWaitMs);
        QTest::mouseClick(tabs->okButton(), Qt::LeftButton);
        QCOMPARE(sentA.count(), 2);
        QCOMPARE(sentB.count(), 0);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
    }
    void showingTwiceRequestsTwiceOverOneConnectionEach()
    {
        m_h.bind(-1);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        QSignalSpy asked(page, &CConfigPageBase::getConfig);
        QVERIFY(PageHarness::show(page));
        QByteArray payload;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &payload), QString("GetDeviceConfig"));
        QCOMPARE(payload, QByteArray("channel=-1;type=39;subtype=-1;size=8812"));
        page->hide();
        QVERIFY(PageHarness::show(page));
        QCOMPARE(asked.count(), 2);
        for (const QList<QVariant> &a : asked) {
            QCOMPARE(a.at(0).toInt(), kSystem);
            QCOMPARE(static_cast<void *>(a.at(1).value<char *>()), static_cast<void *>(page->record));
            QCOMPARE(a.at(2).toInt(), kSystemSize);
        }
        QCOMPARE(page->receiverCount(SIGNAL(getConfig(int, char *, int))), 2); // the window and the spy
        QCOMPARE(page->receiverCount(SIGNAL(saveConfig(int, char *, int))), 1);

        // Each of the window's signals reaches the page once.  Emitted by
        // hand, they answer no page's request: every page of the type hears
        // them, the window's own general settings page too.
        CDeviceConfigWidget *w = PageHarness::window();
        const int before = page->calls;
        std::vector<char> record(kSystemSize, '\0');
        emit w->updateConfig(kSystem, m_h.device(), -1, record.data(), 0);
        QCOMPARE(page->calls, before + 1);
        TestSeam::recordNotices(true);
        emit w->notifySaveConfigResult(kSystem, 1);
        emit w->notifyUpdateConfigResult(kSystem, -3);
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList({"System Save Config Success", "System Save Config Success",
                              "System Get Config Offline", "System Get Config Offline"}));
    }

    void loadingAnimation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("animated");
        QTest::newRow("capability panel") << 0 << 229 << false;
        QTest::newRow("security questions") << 75 << 4016 << false;
        QTest::newRow("ordinary page") << kSystem << kSystemSize << true;
    }
    void loadingAnimation()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(bool, animated);
        // Nothing is bound, so no answer comes and the page keeps waiting.
        auto *page = new ProbePage(type, size);
        QVERIFY(!PageHarness::show(page, 50));
        QVERIFY(!page->isEnabled());
        auto *animation = page->findChild<QLabel *>("PageDisabledForwordPic");
        QVERIFY(animation);
        QCOMPARE(animation->isVisible(), animated);
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("GetDeviceConfig")); // no request went out
    }

    void notices_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("encode read, whole device") << 41 << -1 << false << -3 << "Channel 1 Encode Get Config Offline";
        QTest::newRow("encode read, third channel") << 41 << 2 << false << -4 << "Channel 3 Encode Get Config Timeout";
        QTest::newRow("encode save") << 41 << 2 << true << 1 << "Encode Save Config Success";
        QTest::newRow("tcp/ip timeout saved") << 2 << -1 << true << -4 << "TCP/IP Save Config Timeout";
        QTest::newRow("tcp/ip read timeout") << 2 << -1 << false << -4 << "TCP/IP Get Config Timeout";
        QTest::newRow("record time") << 37 << 0 << true << -40 << "this time  must be greater than 0 seconds";
        QTest::newRow("other bad value") << kSystem << -1 << true << -40 << "System Save Config Unknow Error";
        QTest::newRow("nameless type") << 50 << 0 << true << 1 << " Save Config Success";
        QTest::newRow("read name only") << 54 << -1 << true << -15 << " Save Config No power";
        QTest::newRow("two names") << 68 << -1 << false << -2 << "Config Get Config Device Not Exist";
        QTest::newRow("saved until reboot") << kSystem << -1 << true << -100
                                            << "System Save Config Success,Take effect affter reboot device";
    }
    void notices()
    {
        QFETCH(int, type);
        QFETCH(int, channel);
        QFETCH(bool, save);
        QFETCH(int, result);
        QFETCH(QString, text);
        CConfigPageBase::_commonInfo.nChannelNo = channel;
        ProbePage page(type, 16);
        page.setEnabled(false);
        TestSeam::recordNotices(true);
        // A result of another type is not this page's.
        save ? page.onNotifySavedResult(type + 1, result) : page.onNotifyUpdateResult(type + 1, result);
        QVERIFY(!page.isEnabled());
        save ? page.onNotifySavedResult(type, result) : page.onNotifyUpdateResult(type, result);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{text});
        QVERIFY(page.isEnabled());
    }

    // The stand-in type's record holds the device clock, which runs between
    // two reads: it is left out where records read at different times are
    // compared.
    static QByteArray withoutClock(QByteArray record)
    {
        constexpr int kClock = 8620, kClockBytes = 32;
        if (record.size() >= kClock + kClockBytes)
            record.replace(kClock, kClockBytes, QByteArray(kClockBytes, '\0'));
        return record;
    }

    void seededRecordIsReadAndSavedWithOnlyWrittenBytesChanged()
    {
        m_h.bind(3);
        const QByteArray seeded = pattern(kSystemSize, 7);
        QVERIFY(m_h.seed(kSystem, 3, seeded));
        const QByteArray otherChannel = m_h.stored(kSystem, 2, kSystemSize);
        auto *page = new ProbePage(kSystem, kSystemSize);
        QVERIFY(PageHarness::show(page));
        QCOMPARE(withoutClock(QByteArray(page->record, kSystemSize)), withoutClock(seeded));
        page->writes = {{0, '\x01'}, {4000, '\x02'}, {kSystemSize - 1, '\x03'}};
        QCOMPARE(PageHarness::save(page), 1);
        QByteArray expected = seeded;
        expected[0] = '\x01';
        expected[4000] = '\x02';
        expected[kSystemSize - 1] = '\x03';
        QCOMPARE(withoutClock(m_h.stored(kSystem, 3, kSystemSize)), withoutClock(expected));
        QVERIFY(page->isEnabled());
        // Other channels keep theirs.
        QCOMPARE(withoutClock(m_h.stored(kSystem, 2, kSystemSize)), withoutClock(otherChannel));
    }

    void noSaveBeforeAGoodRead()
    {
        m_h.bind(-1);
        auto *page = new ProbePage(kSystem, kSystemSize, false);
        QSignalSpy sent(page, &CConfigPageBase::saveConfig);
        // Never read: nothing goes out.
        QVERIFY(!page->requestSave());
        page->onSaveConfig();
        QCOMPARE(sent.count(), 0);

        // A failed read enables the page, but saving stays refused.
        KestrinSim_SetConfigResult(kSystem, 0, -3);
        QVERIFY(PageHarness::show(page));
        QCOMPARE(page->lastResult, 0);
        QCOMPARE(PageHarness::save(page), PageHarness::kNoAnswer);
        QCOMPARE(sent.count(), 0);

        KestrinSim_SetConfigResult(kSystem, 0, 1);
        QVERIFY(PageHarness::show(page));
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(sent.count(), 1);

        // Another channel bound: its record was not read yet.
        m_h.bind(1);
        QVERIFY(!page->requestSave());
        QCOMPARE(sent.count(), 1);
    }

    void buttonsAndControls()
    {
        FormPage page;
        QSignalSpy back(&page, &CConfigPageBase::returnToMainPanel);
        QSignalSpy sent(&page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(page.apply, Qt::LeftButton);
        QTest::mouseClick(page.ok, Qt::LeftButton);
        QCOMPARE(sent.count(), 0); // no read yet
        QCOMPARE(back.count(), 0);
        QTest::mouseClick(page.cancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);

        // What the page locked, or disabled itself, and the controls of a
        // dialog it owns are not the base's to change.
        auto *dialog = new QDialog(&page);
        auto *dialogEdit = new QLineEdit(dialog);
        auto *dialogLocked = new QLineEdit(dialog);
        CConfigPageBase::setControlLocked(dialogLocked, true);
        auto *lockedEdit = new QLineEdit(&page);
        CConfigPageBase::setControlLocked(lockedEdit, true);
        auto *offByPage = new QLineEdit(&page);
        offByPage->setEnabled(false);

        page.onEnableAllControl(false);
        QVERIFY(!page.edit->isEnabled());
        QVERIFY(!page.combo->isEnabled());
        QVERIFY(!page.ok->isEnabled());
        QVERIFY(!page.apply->isEnabled());
        QVERIFY(page.cancel->isEnabled());
        QVERIFY(dialogEdit->isEnabled());
        page.onEnableAllControl(true);
        QVERIFY(page.edit->isEnabled());
        QVERIFY(page.ok->isEnabled());
        QVERIFY(dialogEdit->isEnabled());
        QVERIFY(!dialogLocked->isEnabled());
        QVERIFY(!lockedEdit->isEnabled());
        QVERIFY(!offByPage->isEnabled());
        // A lock set while the base had the control disabled holds too.
        page.onEnableAllControl(false);
        CConfigPageBase::setControlLocked(page.combo, true);
        page.onEnableAllControl(true);
        QVERIFY(!page.combo->isEnabled());
        CConfigPageBase::setControlLocked(page.combo, false);
        QVERIFY(page.combo->isEnabled());

        page.applyStyleNames({page.ok, page.apply, page.cancel});
        // "DeviceConfigWidget_" and the page's class name, here qualified by
        // the namespace of this file.
        QCOMPARE(page.objectName(),
                 QString("DeviceConfigWidget_%1").arg(FormPage::staticMetaObject.className()));
        QCOMPARE(page.group->objectName(), QString("ButtonPanelGroup"));
        QCOMPARE(page.cancel->objectName(), QString("CommonToolButton"));
    }

    void local2Net()
    {
        const int one = Local2Net(1);
        unsigned char bytes[4];
        std::memcpy(bytes, &one, 4);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 4), QByteArray("\x00\x00\x00\x01", 4));
        const quint32 address = Local2Net(quint32(0xC0A80001u)); // 192.168.0.1
        std::memcpy(bytes, &address, 4);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 4), QByteArray("\xC0\xA8\x00\x01", 4));
    }

    void comboHelpers()
    {
        QComboBox box;
        QCOMPARE(CConfigPageBase::setComboIndexByData(3, &box), -1);
        QCOMPARE(CConfigPageBase::comboCurrentData(&box), 0);
        box.addItem("a", 10);
        box.addItem("b", 20);
        box.addItem("c", 20);
        box.setCurrentIndex(2);
        QCOMPARE(CConfigPageBase::setComboIndexByData(99, &box), -1);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(CConfigPageBase::setComboIndexByData(20, &box), 1);
        QCOMPARE(CConfigPageBase::comboCurrentData(&box), 20);
        QCOMPARE(CConfigPageBase::setComboIndexByText("10", &box), 0);
        QCOMPARE(CConfigPageBase::setComboIndexByText("x", &box), -1);

        // A read value no item carries is kept, not replaced by an item's.
        CConfigPageBase::setComboValue(&box, 7);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(CConfigPageBase::comboValue(&box), 7);
        CConfigPageBase::setComboValue(&box, 20);
        QCOMPARE(box.currentIndex(), 1);
        box.setCurrentIndex(0);
        QCOMPARE(CConfigPageBase::comboValue(&box), 10);

        int changes = 0;
        connect(&box, &QComboBox::currentIndexChanged, &box, [&] { ++changes; });
        CConfigPageBase::fillBlocked({&box, nullptr}, [&] { box.setCurrentIndex(2); });
        QCOMPARE(box.currentIndex(), 2);
        QCOMPARE(changes, 0);
    }

    void getPower_data()
    {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QList<int>>("set");
        QTest::addColumn<bool>("any");
        QTest::newRow("one of three") << QList<int>{0, 1, 0} << QList<int>{1} << true;
        QTest::newRow("none") << QList<int>{0, 0} << QList<int>{} << false;
        QList<int> many(130, 1), first128;
        for (int i = 0; i < 128; ++i)
            first128 << i;
        QTest::newRow("more items than flags") << many << first128 << true;
    }
    void getPower()
    {
        QFETCH(QList<int>, items);
        QFETCH(QList<int>, set);
        QFETCH(bool, any);
        QComboBox box;
        for (int v : items)
            box.addItem(QString::number(v), v);
        QByteArray flags(256, '\x5a');
        QCOMPARE(CConfigPageBase::getPower(flags.data(), &box), any);
        for (int i = 0; i < 128; ++i)
            QCOMPARE(int(flags[i]), set.contains(i) ? 1 : 0);
        QCOMPARE(flags.mid(128), QByteArray(128, '\x5a')); // nothing past the mask
        QVERIFY(!CConfigPageBase::getPower(flags.data(), nullptr));
        QCOMPARE(flags.left(128), QByteArray(128, '\0'));
    }

    void initWithoutPointerLeavesNoRecord()
    {
        struct Bare : CConfigPageBase {
            Bare() { init<char>(kSystem, nullptr, kSystemSize); }
        } bare;
        QCOMPARE(bare.configType(), 0);
        QCOMPARE(bare.configBuffer(), nullptr);
        QCOMPARE(bare.configSize(), 0);
    }
};

ZORVIK_TEST(tst_CConfigPageBase)

} // namespace tst_cconfigpagebase_cpp
#include "tst_cconfigpagebase.moc"
