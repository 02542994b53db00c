// The dialog that edits the names of all channels of a recorder at once:
// two channels to a row, OK and Cancel below.  It works on its own copy of
// the record's names block; OK writes every shown name back, at most 63
// bytes ending on a whole character.  A name of 64 bytes or more is
// announced while it is typed.
#pragma once

#include "shell/framelesswidget.h"

#include <QList>
#include <memory>

class QGridLayout;
class QLineEdit;
class QToolButton;
struct tagKestrin_ChannelNameConfigAll;

class CChannelNameSet : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 15;

    explicit CChannelNameSet(QWidget *parent = nullptr);
    ~CChannelNameSet() override;

    // Takes a copy of the names block and builds a row for each of `all`
    // channels (at most the block's 64).
    int setDataInfo(const tagKestrin_ChannelNameConfigAll *names, int all, int analog, int digital);
    // Writes the fields into the dialog's block and copies it to `names`.
    int getDataInfo(tagKestrin_ChannelNameConfigAll *names);

    QList<QLineEdit *> lineEdits() const { return m_lineEditChannelNameList; }
    QGridLayout *grid() const { return m_grid; }
    QToolButton *okButton() const { return m_ok; }
    QToolButton *cancelButton() const { return m_cancel; }

public slots:
    void onChannelNameChanged(const QString &text);
    void onBtnOk();
    void onBtnCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void iniDlg();

    std::unique_ptr<tagKestrin_ChannelNameConfigAll> m_channelNameConfig;
    QList<QLineEdit *> m_lineEditChannelNameList;
    int m_nAllChannelNum = 0;
    QGridLayout *m_grid = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
};
