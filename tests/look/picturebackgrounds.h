// Where the program shows each skin picture, by the skin colours of what lies
// under it, so that every picture the skin tool draws can be judged against
// its real backdrop in every theme.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <tuple>

namespace PictureBackgrounds {

enum class Kind {
    Unknown,  // no row names the picture: a new picture needs a row here
    Backdrop, // a mark with a clear surround, drawn over the skin colours listed
    OwnFace,  // brings its own face (tile, round button, pill, marker): its marks read on that
    Disabled, // the dimmed look of an unavailable control: no contrast is asked of it
    Scenery,  // a backdrop picture itself (an empty map, a pane's idle picture): nothing on it to read
};

struct Placement
{
    Kind kind = Kind::Unknown;
    QStringList keys; // the backdrops, for Kind::Backdrop: skin colour names, or "#RRGGBB" as such
};

inline const QStringList &pages()
{
    // Function pages, panels and dialogs: what most controls stand on.
    static const QStringList keys = {QStringLiteral("#MainBack"), QStringLiteral("#PanelColor"),
                                     QStringLiteral("#BoxDialogBack")};
    return keys;
}

inline Placement placementOf(const QString &relative)
{
    struct Row
    {
        QRegularExpression pattern;
        Kind kind;
        QStringList keys;
    };
    static const QList<Row> table = [] {
        const QStringList mainBand = {QStringLiteral("#MainTitleBackBegin"), QStringLiteral("#MainTitleBackEnd")};
        const QStringList allBands = mainBand
            + QStringList{QStringLiteral("#BoxDialogTitleBackBegin"), QStringLiteral("#BoxDialogTitleBackEnd"),
                          QStringLiteral("#TitleBackBegin"), QStringLiteral("#TitleBackEnd"),
                          QStringLiteral("#LoginTitleBackBegin"), QStringLiteral("#LoginTitleBackEnd")};
        const QStringList loginBand = {QStringLiteral("#LoginTitleBackBegin"), QStringLiteral("#LoginTitleBackEnd")};
        const QStringList video = {QStringLiteral("#VideoBack")};
        const QStringList strip = {QStringLiteral("#StripColor")};
        const QStringList input = {QStringLiteral("#InputColor"), QStringLiteral("#PanelColor")};
        const QStringList rows = {QStringLiteral("#PanelColor"), QStringLiteral("#BoxDialogBack")};
        const QStringList message = {QStringLiteral("#MessageBoxBack")};
        const QList<std::tuple<const char *, Kind, QStringList>> entries = {
            // Unavailable looks.
            {"(_dis|Disabled)\\.png$", Kind::Disabled, {}},
            {"^icons/wnd_backgroud\\.png$", Kind::Scenery, {}},
            {"^map/map\\.png$", Kind::Scenery, {}},
            {"^image/Loading\\.png$", Kind::Scenery, {}},
            // Window buttons serve every title band.
            {"^buttons/sys_(min|max|normal|cls)\\.png$", Kind::Backdrop, allBands},
            // Home and configuration tiles, the playback controls, the PTZ pad,
            // the channel-mode pills and the panel toggles' small bars carry
            // their faces.
            {"^buttons/[A-Za-z]+_(normal|press)\\.png$", Kind::OwnFace, {}},
            {"^buttons/(Slow|Fast|PreFrame|NextFrame|Play|Pause|Stop)(_[0-9_]+X_)?(Normal|Press)\\.png$",
             Kind::OwnFace, {}},
            {"^buttons/OpenFile\\.png$", Kind::OwnFace, {}},
            {"^buttons/ptz_pad", Kind::OwnFace, {}},
            {"^icons/to[AD]\\.png$", Kind::OwnFace, {}},
            {"^icons/Panel(Up|Down)Arrow\\.png$", Kind::OwnFace, {}},
            {"^icons/zorvik\\.png$", Kind::OwnFace, {}},
            {"^logos/logo(out)?\\.png$", Kind::OwnFace, {}},
            // The main window's band: tab icons and the band's own controls.
            {"^buttons/(Monitor|DeviceManager|PlayBack|RecordSettings|Log|AlarmInfo|DeviceConfig|AlarmConfig|"
             "TourConfig|UserManager|SystemConfig|Map|decoder|Backup|BatchUpgrade|RecordPlan|Home|skin|arrowdown|"
             "tab_close|update|sys_help)\\.png$",
             Kind::Backdrop, mainBand},
            {"^logos/logo_top_main\\.png$", Kind::Backdrop, mainBand},
            {"^image/alarmtip\\.gif$", Kind::Backdrop, mainBand},
            {"^logos/logo_top_login\\.png$", Kind::Backdrop, loginBand},
            // Markers and the view's plates on a map: the shipped empty map's paper stands for the maps
            // an installation brings.
            {"^map/(map_camera|map_Alarm|up|down|left|right|larger|smaller)\\.png$", Kind::Backdrop,
             {QStringLiteral("#E8D9A8")}},
            // Over video.
            {"^VideoWnd/", Kind::Backdrop, video},
            {"^icons/VRSoft/", Kind::Backdrop, video},
            // The tool strip under a video grid.
            {"^buttons/split[0-9]+\\.png$", Kind::Backdrop, strip},
            {"^buttons/(MaximazeWindow|SaveView|StartTour|StopTour|StartRecordAll|StopRecordAll)\\.png$",
             Kind::Backdrop, strip},
            {"^icons/sound\\.png$", Kind::Backdrop, strip},
            // Message box icons.
            {"^icons/(information|warning|question)\\.png$", Kind::Backdrop, message},
            // Rows of lists and tables.
            {"^icons/(download|delete|flag|TimeDownload[0-9]*)\\.png$", Kind::Backdrop, rows},
            {"^icons/(Camera|Channel_[A-Za-z]+|DVR_[A-Za-z]+|IPC_[A-Za-z]+|Group|View)\\.png$", Kind::Backdrop,
             rows},
            // Inside input fields.
            {"^buttons/combo_arrow\\.png$", Kind::Backdrop, input},
            {"^buttons/spin_(up|down)\\.png$", Kind::Backdrop, input},
            // Everything else stands on the pages.
            {"^(buttons|icons|icon|image|map)/", Kind::Backdrop, pages()},
        };
        QList<Row> built;
        for (const auto &[pattern, kind, keys] : entries)
            built.append({QRegularExpression(QLatin1String(pattern)), kind, keys});
        return built;
    }();
    for (const Row &row : table)
        if (row.pattern.match(relative).hasMatch())
            return {row.kind, row.keys};
    return {};
}

} // namespace PictureBackgrounds
