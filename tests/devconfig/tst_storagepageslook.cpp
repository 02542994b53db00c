#include "maintenancepages.h"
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

// What the operator sees of top on picture (top's own grab, or the window's
// with offset the place of top in it): every shown child inside its parent,
// every caption, button and list text whole, every text at 3:1 at least.
void checkShown(QWidget *top, const QImage &picture, QWidget *pictured)
{
    const QByteArray name = top->metaObject()->className();
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || w->isWindow())
            continue;
        const QByteArray what = name + ": " + w->metaObject()->className() + ' ' + w->objectName().toLatin1();
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), what.constData());
        QString text;
        int room = w->width();
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull()) {
            text = label->text();
            room = label->contentsRect().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            text = button->text();
            room = button->sizeHint().width() <= button->width() ? INT_MAX : 0;
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            text = box->currentText();
            room = box->sizeHint().width() <= box->width() || box->fontMetrics().horizontalAdvance(text) < box->width() - 20
                       ? INT_MAX
                       : 0;
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            text = edit->text();
            room = edit->width() - 6;
        }
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('<')))
            continue;
        QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= room, qPrintable(what + " cut: " + text));
        const QRect r = QRect(w->mapTo(pictured, QPoint(1, 1)), w->size() - QSize(2, 2)).intersected(picture.rect());
        const double c = PixelMeasure::textIn(picture, r).contrast;
        QVERIFY2(c >= 3.0, qPrintable(what + " \"" + text + "\" " + QString::number(c, 'f', 2) + ":1"));
    }
}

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
        checkShown(page, picture, window);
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
