#include "testregistry.h"

#include "devices/cmodelmanager.h"

#include <QTest>

namespace tst_cmodelmanager_cpp {

class tst_CModelManager : public QObject
{
    Q_OBJECT
private slots:
    void statusThreadStopsPromptlyAndUninstanceWaits()
    {
        CModelManager *models = CModelManager::Instance();
        QCOMPARE(CModelManager::Instance(), models);
        models->StartJudgeDeviceStatusThread();
        QVERIFY(models->isStatusThreadRunning());
        // The thread sleeps 30 s between refreshes; a stop must wake it
        // (the limit leaves room for a loaded machine, far below 30 s).
        QTRY_VERIFY_WITH_TIMEOUT(models->StopJudgeDeviceStatusThread(), 10000);
        QVERIFY(!models->isStatusThreadRunning());

        models->StartJudgeDeviceStatusThread();
        QVERIFY(models->isStatusThreadRunning());
        // Destroying the models with the thread still running must wait for it
        // (a running QThread being destroyed aborts the process).
        CModelManager::Uninstance();
        CModelManager::Uninstance(); // nothing to do the second time
    }
};

ZORVIK_TEST(tst_CModelManager)

} // namespace tst_cmodelmanager_cpp
#include "tst_cmodelmanager.moc"
