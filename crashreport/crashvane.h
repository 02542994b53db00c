// The crash report window: apologises, lists the crash details, takes the
// user's description and can start the client again.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class CrashvaneClass; }

class Crashvane : public QDialog
{
    Q_OBJECT
public:
    // Starts the client; answers whether it started.
    using Starter = std::function<bool(const QString &program)>;

    explicit Crashvane(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Crashvane() override;

    void setReportInfo(const QString &appPath, const QString &reportText);
    QString appPath() const { return m_appPath; }
    QString reportText() const { return m_reportText; }

    // Tests start a stand-in instead of a detached process.
    void setStarter(Starter starter);

signals:
    // The report and the user's description, as written to the diagnostic
    // output when the window closes with "send issue report" on.
    void sig_reportWritten(const QString &text);

public slots:
    void onCheckSendReportStateChanged(int state);
    // Hides QWidget::close on purpose: "Cancel" and "Restart The App" write
    // the report first, closing by the window frame does not.
    void close();
    void onRestartApp();

private:
    std::unique_ptr<Ui::CrashvaneClass> ui;
    QString m_reportText;
    QString m_appPath;
    Starter m_starter;
};
