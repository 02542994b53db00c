// The log tabs over the simulated library: a logged-in world, helpers to put
// rows into the client's log and wait until they are stored, and to read
// table cells and notices.
#pragma once

#include "simworld.h"

#include "core/oplogrow.h"
#include "logs/cloginfodevice.h"
#include "logs/cloginfowidget.h"
#include "core/testseam.h"
#include "shell/fancymessagebox.h"

#include <QAbstractItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace LogPageFixture {

constexpr int kWaitMs = 10000;

inline QDateTime todayAt(int h, int m, int s)
{
    return QDateTime(QDate::currentDate(), QTime(h, m, s));
}

// Operation rows of one kind in today's window that the log file holds.
inline int storedRows(int subType)
{
    int n = 0;
    CSqlLogManager *logs = CSqlLogManager::Instance();
    const auto counter = QObject::connect(logs, &CSqlLogManager::emitGetBackupLogInfo, [&n] { ++n; });
    logs->BackupLogInfo(todayAt(0, 0, 0), todayAt(23, 59, 59), 0, subType, -1);
    QObject::disconnect(counter);
    return n;
}

// The simulated world, with boxes answered as asked, and a device that
// keeps log storage settings at 10.0.0.40 (not added yet); false when it
// could not be set up.
inline bool setUpWithKeeper(ZorvikTest::SimWorld &world)
{
    qputenv("ZORVIK_TEST_AUTOANSWER", "1");
    return world.setUp()
           && KestrinSim_AddDevices("[device]\nname = Keeper\naddress = 10.0.0.40\ncapabilities = logstorage\n") == 1;
}

// The log page shown on its device tab, its exports going to `exportFolder`.
inline std::unique_ptr<CLogInfoWidget> deviceLogPage(const QString &exportFolder)
{
    CMainIni::SetLogExportPath(exportFolder);
    auto page = std::make_unique<CLogInfoWidget>();
    page->resize(1100, 700);
    page->show();
    page->tabWidget()->setCurrentWidget(page->deviceTab());
    return page;
}

inline QString cell(const QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// Notices shown from now on, fading ones and modal ones alike.
inline void recordNotices()
{
    TestSeam::recordNotices(true);
}

inline QStringList notices()
{
    return TestSeam::recordedNotices();
}

} // namespace LogPageFixture
