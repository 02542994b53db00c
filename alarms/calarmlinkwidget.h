// The form that edits what the client does when one alarm type occurs on one
// channel: sound, pop-up, video, pictures, recording, PTZ action, the time of
// day in which the alarm counts and the ignore time.  It edits one unit of the
// channel's linkage record; its owner fetches and stores the whole record.
#pragma once

#include "kestrinclient.h"
#include "ui_calarmlinkwidget.h"

#include <QWidget>

class CAlarmLinkWidget : public QWidget
{
    Q_OBJECT
public:
    // Longest sound path (local 8-bit bytes) the unit holds beside its
    // terminating zero.
    static constexpr int kMaxSoundPathBytes = int(sizeof(AlarmUnit::_soundFile)) - 1;
    static constexpr int kDefaultShowTime = 20;
    static constexpr int kDefaultRecordTime = 20;
    static constexpr int kLastSecondOfDay = 86399;

    explicit CAlarmLinkWidget(QWidget *parent = nullptr);
    ~CAlarmLinkWidget() override;

    // The alarm type whose unit the form edits, 0..AlarmTypeNum-1.  Another
    // value is refused (false) and the type stays as it was.
    bool setType(tagKestrin_AlarmType type);
    tagKestrin_AlarmType getType() const { return m_nType; }

    // Takes the unit of this form's type from the record and shows it.
    void setData(const AlarmSettings *settings);
    // Copies the unit, as the last Apply left it, into the record.
    void getData(AlarmSettings *settings) const;

    const AlarmUnit &unit() const { return _alarmUnit; }
    Ui::CAlarmLinkWidget *form() const { return ui; }

signals:
    void saveAlarmUnit(int type);

public slots:
    void onBtnBrowse();
    void onBtnApply();
    void onDefault();
    void onAlarmEnableChanged(int state);
    void onPTZTypeChanged(int nIndex);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showDataToWidget();
    void hideRows(const QList<QWidget *> &widgets);

    Ui::CAlarmLinkWidget *ui;
    tagKestrin_AlarmType m_nType = AlarmType_Sensor;
    AlarmUnit _alarmUnit;
};
