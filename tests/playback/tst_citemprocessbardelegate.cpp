/*
 * Checks how a progress value turns into a table cell, and that a list button hands back the
 * record given to it. Progress counts in thousandths and is read from the cell's Qt::UserRole,
 * while the cell's own text is drawn over the bar. The expected text and width are compared with
 * the delegate's static functions first and then with pixels of a cell painted into an image, so
 * arithmetic and drawing are tested apart. The images are filled with a known background, which
 * makes any pixel without a bar or text predictable.
 */
#include "testregistry.h"

#include "playback/citemprocessbardelegate.h"
#include "playback/cplaybacklistbutton.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

namespace tst_citemprocessbardelegate_cpp {

// The progress cell: bar width and colour, and the text over it, painted for real.
class tst_CItemProcessbarDelegate : public QObject
{
    Q_OBJECT

    static constexpr int kCellWidth = 205; // an inner width of 200
    static constexpr int kCellHeight = 24;

    // Paints one cell into an image of its own and returns it. Without withProgress the role is
    // left unset, which is a different case from a stored 0 and has to look the same.
    static QImage paintCell(int progress, bool withProgress, bool selected, QColor highlight = Qt::blue)
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("1Minutes 60KB"));
        if (withProgress)
            model.setData(model.index(0, 0), progress, Qt::UserRole);
        // The format has no alpha, so a pixel can be compared directly with an opaque colour.
        QImage image(kCellWidth, kCellHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setBrush(QPalette::Highlight, highlight);
        if (selected)
            option.state |= QStyle::State_Selected;
        CItemProcessbarDelegate delegate;
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    }

private slots:
    // The percentage is the progress divided by 10 and the bar is 200 * progress / 1000, both cut
    // down: 999 gives 99% and 199 pixels, 11 gives 1% and 2 pixels. The percentage appears above
    // 10. Values over 1000 count as 1000, and -1000 fills the bar in red without a percentage. The
    // colour of the "absent" row is not compared, as it has no bar.
    void barAndText_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("withProgress");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("absent") << 0 << false << "1Minutes 60KB" << 0 << QColor(Qt::green);
        QTest::newRow("10: no percentage") << 10 << true << "1Minutes 60KB" << 2 << QColor(Qt::green);
        QTest::newRow("11") << 11 << true << "1Minutes 60KB(1%)" << 2 << QColor(Qt::green);
        QTest::newRow("500") << 500 << true << "1Minutes 60KB(50%)" << 100 << QColor(Qt::green);
        QTest::newRow("999") << 999 << true << "1Minutes 60KB(99%)" << 199 << QColor(Qt::green);
        QTest::newRow("1000") << 1000 << true << "1Minutes 60KB(100%)" << 200 << QColor(Qt::green);
        QTest::newRow("1500: full") << 1500 << true << "1Minutes 60KB(100%)" << 200 << QColor(Qt::green);
        QTest::newRow("-1000: failed") << -1000 << true << "1Minutes 60KB" << 200 << QColor(Qt::red);
    }
    // A missing value is passed to the static functions as 0, the value the painted cell has to
    // match.
    void barAndText()
    {
        QFETCH(int, progress);
        QFETCH(bool, withProgress);
        QFETCH(QString, text);
        QFETCH(int, barWidth);
        QFETCH(QColor, colour);
        QCOMPARE(CItemProcessbarDelegate::cellText(QStringLiteral("1Minutes 60KB"), withProgress ? progress : 0), text);
        QCOMPARE(CItemProcessbarDelegate::barWidth(kCellWidth, withProgress ? progress : 0), barWidth);

        // Painted: the bar starts 2 pixels in and ends where its share ends.
        const QImage image = paintCell(progress, withProgress, false);
        const int y = 2; // the bar's top line, above the text
        // A bar of width 100 covers x = 2 to 101, so both of its ends are probed and x = 102 has
        // to be background. With width 0 there is no bar pixel to probe, and x = 2 itself has to
        // be white. A full bar ends at 201, which leaves 202 inside the 205 pixel cell.
        if (barWidth > 0) {
            QCOMPARE(QColor(image.pixel(2, y)), colour);
            QCOMPARE(QColor(image.pixel(2 + barWidth - 1, y)), colour);
        }
        QCOMPARE(QColor(image.pixel(2 + barWidth, y)), QColor(Qt::white));
    }

    // At 500 the bar covers x = 2 to 101. The probes at 203 and 195 lie beyond it and show the
    // highlight, while x = 50 lies on it and stays green.
    void selectedCellIsHighlightedUnderTheBar()
    {
        const QImage image = paintCell(500, true, true, QColor(10, 20, 30));
        QCOMPARE(QColor(image.pixel(kCellWidth - 2, 1)), QColor(10, 20, 30));
        QCOMPARE(QColor(image.pixel(kCellWidth - 10, 3)), QColor(10, 20, 30));
        QCOMPARE(QColor(image.pixel(50, 3)), QColor(Qt::green));
    }

    // Beside the bar the text takes the view's text colour, so it reads on a
    // dark row too; on the bar it stays black.
    void textReadsOnDarkRows()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("1Minutes 60KB"));
        // Progress 0 draws no bar, so the whole text lies on the dark background.
        model.setData(model.index(0, 0), 0, Qt::UserRole);
        QImage image(kCellWidth, kCellHeight, QImage::Format_RGB32);
        image.fill(QColor(0x22, 0x29, 0x33));
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Text, QColor(0xD5, 0xDC, 0xE6));
        CItemProcessbarDelegate().paint(&painter, option, model.index(0, 0));
        // The painter has to finish before the image's pixels are read.
        painter.end();
        // The row's grey value is about 40 and the text colour's about 219, so a pixel above 150
        // can come only from the text.
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += qGray(image.pixel(x, y)) > 150 ? 1 : 0;
        QVERIFY2(light > 30, qPrintable(QStringLiteral("%1 light text pixels").arg(light)));

        // On a full bar the text is black.
        const QImage full = paintCell(1000, true, false);
        // Pure green has a grey value of 127 and white 255, so pixels below 60 can come only from
        // the text.
        int black = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                black += qGray(full.pixel(x, y)) < 60 ? 1 : 0;
        QVERIFY(black > 30);
    }

    // The index is invalid on purpose: the hint has to come from the option's rectangle and not
    // from model data.
    void sizeHintIsTheCell()
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 77, 13);
        CItemProcessbarDelegate delegate;
        QCOMPARE(delegate.sizeHint(option, QModelIndex()), QSize(77, 13));
    }

    // Before setRecordInfo() a button reads -1, -1 and an empty name, so it cannot pass for one
    // that belongs to device 0 or channel 0. The L suffix keeps both sides of the comparison of
    // type long.
    void listButtonCarriesItsRecord()
    {
        CPlaybackListButton button;
        QCOMPARE(button.getDeviceID(), -1L);
        QCOMPARE(button.getChannel(), -1);
        QVERIFY(button.getFileName().isEmpty());
        button.setRecordInfo(7, 3, QStringLiteral("/disk1/a.h264"));
        QCOMPARE(button.getDeviceID(), 7L);
        QCOMPARE(button.getChannel(), 3);
        QCOMPARE(button.getFileName(), QString("/disk1/a.h264"));
    }
};

ZORVIK_TEST(tst_CItemProcessbarDelegate)

} // namespace tst_citemprocessbardelegate_cpp
#include "tst_citemprocessbardelegate.moc"
