/*
 * Checks three start-up steps on their own: taking the application name from the program path,
 * placing the main window, and keeping a second instance out. The first two are pure calculations
 * run from tables of inputs and results. The instance guard works on real lock files in temporary
 * folders, where taking and releasing the lock must happen in the order shown.
 */
#include "testregistry.h"

#include "core/singleinstance.h"
#include "core/startup.h"

#include <QTest>
#include <QUuid>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tst_startup_cpp {

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void applicationName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/opt/zorvik/Zorvik" << "Zorvik";
        QTest::newRow("exe") << "C:/Program Files/Zorvik/Zorvik.exe" << "Zorvik";
        // The ending is matched by case, so .EXE is kept as part of the name.
        QTest::newRow("capital EXE kept") << "C:/Zorvik/Zorvik.EXE" << "Zorvik.EXE";
        QTest::newRow("last .exe") << "/a/b.exe.exe" << "b.exe";
        QTest::newRow(".exe in folder only") << "/x.exe/Zorvik" << "Zorvik";
    }
    void applicationName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(Startup::applicationNameFromPath(path), name);
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("last");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QRect>("geometry");
        // 80 % of 1920 x 1040 is 1536 x 832, and half of what remains on each axis, 192 and 104,
        // centres it.
        QTest::newRow("no stored size: 80 %") << QSize() << QSize(1080, 720) << QSize(1920, 1040)
                                              << QRect(192, 104, 1536, 832);
        // A stored width of 0 counts as no stored size. 80 % would be 1024 x 640, so both sides
        // are raised to the minimum, leaving offsets of 100 and 40.
        QTest::newRow("80 % below minimum") << QSize(0, 500) << QSize(1080, 720) << QSize(1280, 800)
                                            << QRect(100, 40, 1080, 720);
        QTest::newRow("stored size centred") << QSize(1000, 600) << QSize(800, 600) << QSize(1920, 1080)
                                             << QRect(460, 240, 1000, 600);
        // 1920 - 1001 = 919 gives 459, and 1080 - 601 = 479 gives 239.
        QTest::newRow("odd difference rounds toward zero") << QSize(1001, 601) << QSize() << QSize(1920, 1080)
                                                           << QRect(459, 239, 1001, 601);
    }
    void placement()
    {
        QFETCH(QSize, last);
        QFETCH(QSize, minimum);
        QFETCH(QSize, available);
        QFETCH(QRect, geometry);
        const auto p = Startup::placeMainWindow(last.isValid() ? last : QSize(0, 0), minimum, available);
        QCOMPARE(p.geometry, geometry);
        QCOMPARE(p.maximum, available);
        QCOMPARE(p.minimum, minimum);
    }

    void guardIsPerUser()
    {
        // Each runtime folder stands for one user's session.
        QTemporaryDir userA;
        QTemporaryDir userB;
        QVERIFY(userA.isValid() && userB.isValid());
        // A random name keeps this test clear of other runs and of a running application.
        const QString name = "ZorvikTest_" + QUuid::createUuid().toString(QUuid::Id128);
        CSingleInstanceGuard first(name, userA.path());
        QVERIFY(first.acquire());
        QCOMPARE(first.lockPath(), userA.path() + "/SystemObject_" + name);
        QCOMPARE(QFileInfo(first.lockPath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());

        CSingleInstanceGuard sameUser(name, userA.path());
        QVERIFY(!sameUser.acquire());
        CSingleInstanceGuard otherUser(name, userB.path());
        QVERIFY(otherUser.acquire());

        // sameUser was refused while first held the lock; the same object may try again once it is
        // released.
        first.release();
        QVERIFY(sameUser.acquire());
        QCOMPARE(CSingleInstanceGuard::segmentKey("Zorvik"), QString("SystemObject_Zorvik"));
    }
};

ZORVIK_TEST(tst_Startup)

} // namespace tst_startup_cpp
#include "tst_startup.moc"
