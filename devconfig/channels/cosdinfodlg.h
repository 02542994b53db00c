// The dialog in which the user types a channel's extra text lines: one
// field per line, two to a row, each cut to 32 units while typing.  OK
// writes the lines the user changed back into the record's text line block.
#pragma once

#include "shell/framelesswidget.h"

#include <QMap>

class COSDInfoLineEdit;
struct tagKestrin_OSDInfoConfigAll;
namespace Ui {
class COsdInfoDlg;
}

class COsdInfoDlg : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kLineUnits = 32;

    explicit COsdInfoDlg(QWidget *parent = nullptr);
    ~COsdInfoDlg() override;

    // Fields for `lines` lines (within the record's 12) of `channel`
    // (within its 64 slots), filled from the block.
    void initData(int lines, int channel, const tagKestrin_OSDInfoConfigAll *info);
    // Writes each field the user changed into its line of the channel, at
    // most 63 bytes ending on a whole character; a line left as shown keeps
    // its bytes.
    void getOsdInfo(tagKestrin_OSDInfoConfigAll *info) const;

    Ui::COsdInfoDlg *form() const { return ui; }
    COSDInfoLineEdit *lineEdit(int line) const { return m_osdLineMap.value(line); }

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void limitUi();

    int m_nOsdNum = 0;
    int m_nChannel = 0;
    QMap<int, COSDInfoLineEdit *> m_osdLineMap;
    Ui::COsdInfoDlg *ui = nullptr;
};
