// The strip under the playback page's position slider: the record panel
// selector ("File" or "Time"), "Sync Play", "SelectAll" and "Download", seven
// control buttons and the pane-count selector.  Every button only emits a
// signal the page routes; the page, the gateway and the file list drive the
// looks through the relayed look signals and the two speed slots.
#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QAbstractButton;

class CPlaybackToolBtnPanel : public QWidget
{
    Q_OBJECT
public:
    // The parent must offer a slot onOpenFile(); the Open File button goes to it.
    explicit CPlaybackToolBtnPanel(QWidget *parent = nullptr);

    enum ControlButton {
        Btn_OpenFile = 0,
        Btn_Slow = 1,
        Btn_PreFrame = 2,
        Btn_Play = 3,
        Btn_NextFrame = 4,
        Btn_Fast = 5,
        Btn_Stop = 6,
    };
    QAbstractButton *controlButton(int id) const;
    QCheckBox *synPlayBox() const { return _checkSynPlay; }
    QCheckBox *selectAllBox() const { return _checkSelectALl; }
    QToolButton *downloadButton() const { return _downloadBtn; }
    QComboBox *recordPanelCombo() const { return m_recordPanelCombo; }
    QComboBox *windowModeCombo() const { return comboboxWndMode; }

    void setModeIndex(int index);

    // The file-name field of a record holds this many bytes of path.
    static constexpr int kMaxPathBytes = 107;

signals:
    void playOrPause();
    void slow();
    void preFrame();
    void nextFrame();
    void fast();
    void stop();
    void download();
    void changeSynPlayState(int state);
    void changeSelectAllState(int state);
    void emitChangeRecordPanelType(int type);
    void changeWindowMode(int panes);
    void emitMaximizeWindow(bool maximize);
    void setCurWndMode(int index);
    void emitPlayLocalFile(QString path);
    void setCurrentIndex(int index);
    void emitChangedStopedStyle(bool enabled);
    void emitChangedPausedStyle(bool playing);
    void emitChangedPausedStyleFrame(bool playing);
    void setCurModexIndex(int index);

public slots:
    void onOpenFile();
    void onLocalStyle() {}
    void onRemoteStyle() {}
    void onWndModeChanged(int index);
    void onPlayModeChanged(int mode);
    void onFullScreenChanged(bool bFull, int nMode);
    void onSlowedSpeed(int speed);
    void onFastedSpeed(int speed);
    void onSetWndModeNum();
    void onPlayOrPauseState(bool bPause);
    void onPlaySourceChanged(int source);
    void onSynPlayStateChanged(int state);

private:
    QToolButton *makeControlButton(int id, const QString &tip, const QString &normal, const QString &disabled);
    QString playStyle(const QString &look, bool checkedOnly) const;

    QButtonGroup *_controlBtnGroup = nullptr;
    QCheckBox *_checkSynPlay = nullptr;
    QCheckBox *_checkSelectALl = nullptr;
    QToolButton *_downloadBtn = nullptr;
    QLabel *_lableSpace = nullptr;
    int m_nWndNum = 1;
    int m_currentIndex = 1;
    int m_synState = 0;
    QComboBox *comboboxWndMode = nullptr;
    QComboBox *m_recordPanelCombo = nullptr;
};
