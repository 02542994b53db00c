#include "testregistry.h"

#include "devconfig/system/cdeviceconfigwidget.h"
#include "lprworld.h"
#include "lpr/clprautoconrolgatewidget.h"
#include "lpr/clprblackwhitelistconfigwidget.h"
#include "lpr/clprentryexitsetwidget.h"
#include "lpr/clprledshowconfigwidget.h"
#include "lpr/clprledshowwidget.h"
#include "lpr/clprplateareasetdialog.h"
#include "records/lprconfig.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ui_clprautoconrolgatewidget.h"
#include "ui_clprblackwhitelistconfigwidget.h"
#include "ui_clprentryexitsetwidget.h"
#include "ui_clprledshowconfigwidget.h"
#include "ui_clprledshowwidget.h"
#include "ui_clprplateareasetdialog.h"

namespace tst_lpranswers_cpp {

using namespace LprTest;

namespace {

// One plate page or dialog as the operator drives it: made for a camera
// channel, its Apply (or OK), and what it tells.
struct PageKind {
    std::function<QWidget *(long device, int channel)> make;
    std::function<QToolButton *(QWidget *)> apply;
    const char *readOk;
    const char *writeOk;
    const char *writeFailed;
};

template <typename Page>
std::function<QWidget *(long, int)> maker()
{
    return [](long device, int channel) -> QWidget * {
        auto *page = new Page;
        page->initData(device, channel);
        return page;
    };
}

const PageKind &kind(int index)
{
    static const PageKind kinds[] = {
        {maker<CLPREntryExitSetWidget>(),
         [](QWidget *w) { return static_cast<CLPREntryExitSetWidget *>(w)->form()->toolButtonApply; },
         "Get Entry Exit Set Config Success", "Set Entry Exit Set Config Success", "Set Entry Exit Set Config Failed"},
        {maker<CLPRAutoConrolGateWidget>(),
         [](QWidget *w) { return static_cast<CLPRAutoConrolGateWidget *>(w)->form()->toolButtonApply; },
         "Get Auto Control Gate Config Success", "Set Auto Control Gate Config Success",
         "Set Auto Control Gate Config Failed"},
        {maker<CLPRLedShowWidget>(),
         [](QWidget *w) { return static_cast<CLPRLedShowWidget *>(w)->form()->toolButtonApply; },
         "Get Led Show Config Success", "Set Led Show Config Success", "Set Led Show Config Failed"},
        {maker<CLPRLedShowConfigWidget>(),
         [](QWidget *w) { return static_cast<CLPRLedShowConfigWidget *>(w)->form()->toolButtonApply; },
         "Get Led Set Config Success", "Set Led Set Config Success", "Set Led Set Config Failed"},
        {maker<CLprBlackWhiteListConfigWidget>(),
         [](QWidget *w) { return static_cast<CLprBlackWhiteListConfigWidget *>(w)->form()->toolButtonApply; },
         "Get Black White List Mode Config Success", "Set Black White List Mode Config Success",
         "Set Black White List Mode Config Failed"},
        {maker<CLPRPlateAreaSetDialog>(),
         [](QWidget *w) { return static_cast<CLPRPlateAreaSetDialog *>(w)->form()->toolButtonOK; },
         "Get Area Set Config Success", "Set Area Set Config Success", "Set Area Set Config Failed"},
    };
    return kinds[index];
}

void addKinds()
{
    QTest::addColumn<int>("page");
    QTest::newRow("entry/exit") << 0;
    QTest::newRow("gate") << 1;
    QTest::newRow("LED show") << 2;
    QTest::newRow("LED screen content") << 3;
    QTest::newRow("black and white list mode") << 4;
    QTest::newRow("plate area dialog") << 5;
}

int told(const char *text)
{
    return int(TestSeam::recordedNotices().count(QString::fromLatin1(text)));
}

// Shows the page and waits until its read is in (`reads` such notices in all).
bool showRead(QWidget *page, const PageKind &k, int reads)
{
    page->show();
    return QTest::qWaitFor([&] { return told(k.readOk) >= reads; }, kWaitMs);
}

// The entry/exit name the camera holds on channel 0.
QByteArray entryExitNameOn(long device)
{
    tagKestrin_LprEntryExitSet r{};
    KestrinSim_ReadFunctionRecord(device, 0, DeviceConfigByFunction_LPREntryExitConfig, reinterpret_cast<char *>(&r),
                                  int(sizeof r));
    return QByteArray(r.pEntryExitName, int(qstrnlen(r.pEntryExitName, sizeof r.pEntryExitName)));
}

} // namespace

class tst_LprAnswers : public QObject
{
    Q_OBJECT

    World m_world;

private slots:
    void init() { QVERIFY(m_world.setUp()); }
    void cleanup()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_world.tearDown();
    }

    // Two pages of one kind on two channels of the camera; the answer to the
    // first one's write is lost.  The second one's answer is its own alone:
    // the first page tells its failure at the time limit, never the other
    // page's success (and a dialog stays open).
    void anotherPagesAnswerIsNotTaken_data() { addKinds(); }
    void anotherPagesAnswerIsNotTaken()
    {
        QFETCH(int, page);
        const PageKind &k = kind(page);
        CDeviceConfigWidget::setAnswerTimeoutMs(1000);
        const std::unique_ptr<QWidget> first(k.make(m_world.camera, 0));
        const std::unique_ptr<QWidget> second(k.make(m_world.camera, 1));
        World::clearNotices();
        QVERIFY(showRead(first.get(), k, 1));
        QVERIFY(showRead(second.get(), k, 2));
        QTRY_VERIFY_WITH_TIMEOUT(k.apply(first.get())->isEnabled() && k.apply(second.get())->isEnabled(), kWaitMs);

        World::clearNotices();
        KestrinSim_DropAnswers("SetDeviceConfigByFunction", 1);
        QTest::mouseClick(k.apply(first.get()), Qt::LeftButton);
        QTest::mouseClick(k.apply(second.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(told(k.writeFailed), 1, kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(told(k.writeOk), 1);
        QCOMPARE(told(k.writeFailed), 1);
        QVERIFY(first->isVisible());
    }

    // A write answered after the time limit, then a second write the camera
    // refuses: each is told its own failure, the late answer tells nothing
    // and closes nothing; a third write is told its own success.
    void lateAnswerTellsNothing_data() { addKinds(); }
    void lateAnswerTellsNothing()
    {
        QFETCH(int, page);
        const PageKind &k = kind(page);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        const std::unique_ptr<QWidget> w(k.make(m_world.camera, 0));
        World::clearNotices();
        QVERIFY(showRead(w.get(), k, 1));
        QTRY_VERIFY_WITH_TIMEOUT(k.apply(w.get())->isEnabled(), kWaitMs);
        const auto name = [&](const char *text) {
            if (page == 0)
                static_cast<CLPREntryExitSetWidget *>(w.get())->form()->lineEditCameraName->setText(
                    QString::fromLatin1(text));
        };

        World::clearNotices();
        KestrinSim_SetAnswerDelay("SetDeviceConfigByFunction", 700);
        name("First");
        QTest::mouseClick(k.apply(w.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(told(k.writeFailed), 1, kWaitMs);
        QVERIFY(w->isVisible());

        KestrinSim_SetAnswerDelay("SetDeviceConfigByFunction", 0);
        KestrinSim_ForceResult("SetDeviceConfigByFunction", -5, 1);
        name("Second");
        // It goes once the first's late answer is in, and is refused then.
        QTest::mouseClick(k.apply(w.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(told(k.writeFailed), 2, kWaitMs);
        // The late answer of the first write lands.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(told(k.writeOk), 0);
        QCOMPARE(told(k.writeFailed), 2);
        QVERIFY(w->isVisible());
        if (page == 0)
            QCOMPARE(entryExitNameOn(m_world.camera), QByteArray("First"));

        CDeviceConfigWidget::setAnswerTimeoutMs(kWaitMs);
        QTest::mouseClick(k.apply(w.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(told(k.writeOk), 1, kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(told(k.writeOk), 1);
        QCOMPARE(told(k.writeFailed), 2);
        if (page == 0)
            QCOMPARE(entryExitNameOn(m_world.camera), QByteArray("Second"));
    }
};

ZORVIK_TEST(tst_LprAnswers)

} // namespace tst_lpranswers_cpp
#include "tst_lpranswers.moc"
