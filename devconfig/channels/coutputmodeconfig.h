// The "Overlay" page (type 42): a snapshot of the channel with draggable
// boxes for the channel title, the time and the extra text lines and up to
// four privacy masks over it; beside it the channel's name, the overlay
// switches and, for the whole recorder ("ALL"), its monitor's display
// switches, resolution and the names of all channels.  Saving renders the
// title and the text lines into the record's dot matrices.
//
// One record holds all 64 channel slots: the page edits the slot of the
// channel bound in the window and sends every other byte back as read.  A
// box or mask the user did not move keeps its position as read, and a name
// the user did not edit keeps its slot's bytes.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QPoint>
#include <QRect>
#include <array>

class COverplayOSDWidget;
class COsdInfoWidget;
class CRegionalCoverageWidget;
class QToolButton;
struct tagKestrin_OUTPUT_MODE_CONFIG_INFO;
struct tagKestrin_CONFIG_VIDEOWIDGET;
namespace Ui {
class CEncodeOverlayConfig;
}

class COutputModeConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    static constexpr int kType = 42;
    static constexpr int kMasks = 4;
    static constexpr int kOsdLines = 4;

    explicit COutputModeConfig(QWidget *parent = nullptr);
    ~COutputModeConfig() override;

    Ui::CEncodeOverlayConfig *form() const { return ui; }
    QToolButton *applyButton() const { return _btnApply; }
    QToolButton *okButton() const { return _btnOK; }
    QToolButton *cancelButton() const { return _btnCancel; }
    // The picture area in the page's coordinates.
    QRect getVideoArea() const;
    // The path of the last snapshot the window handed over.
    QString lastCapturePic() const { return m_lastCapture; }
    COverplayOSDWidget *channelBox() const { return _channelWidget; }
    COverplayOSDWidget *timeBox() const { return _timeWidget; }
    COsdInfoWidget *osdBox() const { return _osdInfoWidget; }
    CRegionalCoverageWidget *mask(int i) const { return i >= 0 && i < kMasks ? _regionalCoverageWidget[i] : nullptr; }
    const tagKestrin_OUTPUT_MODE_CONFIG_INFO *record() const { return _config; }

    // 0 channel title, 1 time, 2 text lines: creates, fills and places the box.
    void onShowTimeChannel(int type);
    void onShowRegionMask();
    void onSaveTimeChannel(int type);
    void onSaveRegionMask();
    // The dot matrices of the title and of the text lines.
    void onSaveBuf();
    void onSaveOsdBuf();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCancel();
    void onChannelNoChanged(int nIndex);
    void onDeviceChanged(long lDeviceID, int nChannel);
    void onUpdateCapturePic(QString path);
    void onChannelNameChanged(const QString &text);
    void onChannelStateChanegd(int state);
    void onTimeStateChanged(int state);
    void onOsdStateChanged(int state);
    void onReginMaskStateChanged(int state);
    void onAddReginMask();
    void onSliderValueChanged(int value);
    void onChannelNameSetting();
    void onOsdInfoSetting();

signals:
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);
    void capture();
    // Declared for the window, which connects it to its save; never emitted.
    void saveBuf(int nType, char *pConfig, int nSize);

protected:
    void saveTaken() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Kind { Camera, All, Analog, Digital, Beyond };

    void limitUi();
    // The slot of the page's channel, or null for "ALL" and channels
    // outside the record's 64.
    tagKestrin_CONFIG_VIDEOWIDGET *slot() const;
    int channelCount() const;
    // The channel list from a good reply: rebuilt for another device or
    // another count; a failed reply of another device empties it.
    void fillChannelList(long device, int channel, bool good);
    Kind kindOf(int channel) const;
    void applyVisibility(Kind kind);
    void showResolution(int channel);
    // Shows a name read from the record when the name rules take it.
    void showName(const QString &name);
    bool takeName(const QString &text, bool notify);
    void placeTitleBox(COverplayOSDWidget *box, const QString &text, int left, int top);
    void resizeTitleBox(COverplayOSDWidget *box, const QString &text);
    COverplayOSDWidget *titleBox(int type);
    COsdInfoWidget *textLineBox();
    CRegionalCoverageWidget *maskAt(int i);
    void saveTitlePosition(QWidget *box, QPoint placed, int &left, int &top) const;

    QWidget *m_pWidget = nullptr;
    Ui::CEncodeOverlayConfig *ui = nullptr;
    tagKestrin_OUTPUT_MODE_CONFIG_INFO *_config = nullptr;
    std::array<CRegionalCoverageWidget *, kMasks> _regionalCoverageWidget{};
    COverplayOSDWidget *_channelWidget = nullptr;
    COverplayOSDWidget *_timeWidget = nullptr;
    COsdInfoWidget *_osdInfoWidget = nullptr;
    QString strChannelName;
    QToolButton *_btnApply = nullptr;
    QToolButton *_btnOK = nullptr;
    QToolButton *_btnCancel = nullptr;
    long m_lDevID = 0;
    long m_nChannelID = 0;
    long m_lChannelListDevID = -1;
    // The channels the list holds (without "ALL"); -1 while it lists none.
    int m_nListedChannels = -1;
    QString m_lastCapture;
    // What the last reply placed and showed, so a save keeps what the user
    // left alone: the boxes' places (title, time, text lines), the masks'
    // geometries and the name shown for the channel.
    std::array<QPoint, 3> m_placed{};
    std::array<QRect, kMasks> m_maskPlaced{};
    QString m_shownName;
    int m_readAlpha = 0;
};
