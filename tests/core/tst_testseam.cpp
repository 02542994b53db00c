#include "testregistry.h"

#include "core/testseam.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QTest>

namespace tst_testseam_cpp {

// The seams page tests lean on: answers for modal questions, the notices in
// the order they were shown, and file choices in place of file dialogs.
class tst_TestSeam : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
    }
    void cleanup()
    {
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void questionsTakeQueuedAnswersInOrder()
    {
        TestSeam::queueQuestionAnswers({1, 2});
        TestSeam::recordNotices(true);
        QCOMPARE(CMessageBox::question(nullptr, "T", "first", "Yes", "No"), 1);
        FancyMessageBox::showMessage("between");
        QCOMPARE(CMessageBox::question(nullptr, "T", "second", "A", "B", "C"), 2);
        QCOMPARE(CMessageBox::question(nullptr, "T", "third", "Yes", "No"), 0); // queue used up
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList({"question: [T] first", "between", "question: [T] second", "question: [T] third"}));
        TestSeam::recordNotices(false);
        FancyMessageBox::showMessage("not recorded");
        QVERIFY(TestSeam::recordedNotices().isEmpty());
    }

    void fileChoicesInOrder()
    {
        QVERIFY(!TestSeam::takeFileChoice());
        TestSeam::queueFileChoices({"/tmp/a.cfg", QString()});
        QCOMPARE(TestSeam::takeFileChoice().value_or("none"), QString("/tmp/a.cfg"));
        QCOMPARE(TestSeam::takeFileChoice().value_or("none"), QString()); // a cancelled dialog
        QVERIFY(!TestSeam::takeFileChoice());
    }
};

ZORVIK_TEST(tst_TestSeam)

} // namespace tst_testseam_cpp
#include "tst_testseam.moc"
