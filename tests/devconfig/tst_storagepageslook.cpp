#include "maintenancepages.h"
#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "devconfig/storage/cdiskconfig.h"
#include "devconfig/storage/cdiskpartitionwidget.h"
#include "devconfig/storage/crecordconfig.h"
#include "devconfig/storage/csnapconfig.h"
#include "devconfig/storage/ctimeperiodwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

void keepShot(const QImage &picture, const QString &what, const QString &theme)
{
    const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
    if (!folder.isEmpty())
        picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, what, theme));
}

} // namespace

// The record, snapshot and disk pages, their week plan editor and the
// partition dialog under the shipped style sheet, in every skin, with what
// the simulated recorder holds.
class tst_StoragePagesLook : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    void checkPage(CConfigPageBase *page, int channel, const QString &theme)
    {
        QVERIFY(m_h.open(page, channel));
        QWidget *window = PageHarness::window();
        window->resize(1400, 900);
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        keepShot(picture, QString::fromLatin1(page->metaObject()->className()), theme);
        checkShown(page, picture, window, page->overlay());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_h.setUp());
        QVERIFY(linkBuiltSkin(m_h.path()));
    }
    void cleanupTestCase()
    {
        m_h.tearDown();
        dropShippedSkin();
    }

    void pages_data() { addThemeRows(); }
    void pages()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_h.path(), theme).isEmpty());
        checkPage(windowPage<CRecordConfig>(CapabilityRules::Func_Record), 0, theme);
        if (QTest::currentTestFailed())
            return;
        checkPage(windowPage<CSnapConfig>(CapabilityRules::Func_Snap), 0, theme);
        if (QTest::currentTestFailed())
            return;
        checkPage(windowPage<CDiskConfig>(CapabilityRules::Func_Disk), -1, theme);
    }

    void partitionDialog_data() { addThemeRows(); }
    void partitionDialog()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_h.path(), theme).isEmpty());
        CDiskPartitionWidget dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage picture = dialog.grab().toImage();
        keepShot(picture, QStringLiteral("CDiskPartitionWidget"), theme);
        checkShown(&dialog, picture, &dialog);
    }
};

ZORVIK_XTEST(tst_StoragePagesLook)
#include "tst_storagepageslook.moc"
