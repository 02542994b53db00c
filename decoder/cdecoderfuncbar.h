// A plate with three picture buttons: save the scheme, save it under another
// name and add a tour plan.  It only announces them; a host that embeds it
// connects the signals.  The plate keeps its size at every GUI scale while
// the buttons grow with it.
#pragma once

#include <QFrame>

class QToolButton;

class CDecoderFuncBar : public QFrame
{
    Q_OBJECT
public:
    explicit CDecoderFuncBar(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    QToolButton *saveButton() const { return m_btnPreProgramSave; }
    QToolButton *saveAsButton() const { return m_btnPreProgramResave; }
    QToolButton *tourPlanButton() const { return m_btnAddTourPlan; }

signals:
    void savePreProgram();
    void saveAsPreProgram();
    void addTourPlan();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    QToolButton *m_btnPreProgramSave;
    QToolButton *m_btnPreProgramResave;
    QToolButton *m_btnAddTourPlan;
};
