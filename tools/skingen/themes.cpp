#include "themes.h"

#include <iterator>

namespace {

// Names with a colour id, in the order the program reads them; the day-row
// background of the record-plan editor is left out on purpose (it takes the
// login band's line colour).
const char *const kIdNames[] = {
    "#StaticText", "#ButtonText", "#TitleBackBegin", "#TitleBackEnd", "#MainTitleBackBegin",
    "#MainTitleBackEnd", "#LoginBack", "#VideoWidgetSelected", "#VideoWidgetUnSelected", "#Border",
    "#DarkBorder", "#TitleTextColor", "#RecordMannal", "#RecordKey", "#RecordCustom", "#RecordRegular",
    "#RecordMotion", "#RecordIOAlarm", "#LoginTitleBackBegin", "#LoginTitleBackEnd", "#LoginTitlePartBack",
    "#WizardBack", "#MainBack", "#BoxDialogTitleBackBegin", "#BoxDialogTitleBackEnd",
    "#BoxDialogTitlePartBack", "#BoxDialogBack", "#BoxDialogTitleText", "#MessageBoxBack", "#TVWallSceneBack",
    "#PlayBackTimeBack", "#MotionDetectAreaBack", "#FancyMessageBoxTitleTextColor",
    "#FancyMessageBoxTitleBackBegin", "#FancyMessageBoxTitleBackEnd",
    // Style-sheet only.
    "#EditText", "#VideoBack", "#AlarmColor", "#AccentColor", "#HoverColor", "#PressedColor", "#PanelColor",
    "#TextColor", "#DimTextColor", "#InputColor", "#SelectColor",
    // Text on the title bands, which are dark in every skin.
    "#BandText",
    // The "Connected" state in the device tables: the plain blue on light
    // pages, a light blue that reads on the dark ones.
    "#OnlineText",
    // The tool strip under a video grid: dark in every skin, like the bands,
    // since its pictures and the volume value are light.
    "#StripColor",
};

Theme makeTheme(const QString &name, const QStringList &values, const QStringList &omit = {})
{
    if (values.size() != qsizetype(std::size(kIdNames)))
        qFatal("skin %s: %d colours for %d names", qPrintable(name), int(values.size()), int(std::size(kIdNames)));
    Theme theme{name, {}};
    for (int i = 0; i < values.size(); ++i) {
        const QString key = QLatin1String(kIdNames[i]);
        if (!omit.contains(key))
            theme.colours.append({key, values[i]});
    }
    return theme;
}

} // namespace

bool isOptionalColour(const QString &name)
{
    return name == QLatin1String("#RecordCustom") || name == QLatin1String("#RecordPanWeekDaytTimeBack");
}

QList<Theme> shippedThemes()
{
    // Dark slate with an azure accent: the program's own look.  The accent
    // is the background of hovered and pressed buttons and chosen menu rows,
    // under white text, and a line or text colour on the dark pages: deep
    // enough for the one, light enough for the other (4.5:1 and 3.5:1).  The
    // notices' gradient stays deep enough under their white text (4.5:1) in
    // every skin.
    const Theme slate = makeTheme(QStringLiteral("default"), {
        "#D5DCE6", "#E8EDF3", "#2B3441", "#1F2630", "#27303C",
        "#1A2029", "#1E242D", "#2F9BFF", "#313A46", "#3A4452",
        "#12161C", "#C9D2DE", "#4FC3F7", "#BA68C8", "#FFB74D", "#4CAF7D",
        "#F2C94C", "#EB5757", "#2D3A4C", "#1C232D", "#2F9BFF",
        "#1E242D", "#171B21", "#2D3744", "#222A34",
        "#2F9BFF", "#1E242D", "#E8EDF3", "#222933", "#12161C",
        "#262E39", "rgb(61,127,191)", "#FFFFFF",
        "#1F6FD1", "#1858AA",
        "#E8EDF3", "#0C0F13", "#EB5757", "#1A73D9", "#343E4C", "#1E6FCC", "#222933",
        "#D5DCE6", "#7E8896", "#151A20", "#1F4E7A",
        "#E8EDF3",
        "#6CB6FF",
        "#222933",
    });
    // Deep navy; this list also leaves out the custom record colour, which
    // then follows the key record colour.
    const Theme navy = makeTheme(QStringLiteral("blue"), {
        "#D3E1F2", "#EAF2FC", "#1C3A63", "#132A48", "#1B3961",
        "#10233D", "#13243A", "#3FA9F5", "#23395A", "#2A4670",
        "#0A1424", "#C7D8EE", "#5BC0EB", "#C08CE0", "#FFB74D", "#4FBF8A",
        "#F4CE5A", "#F06262", "#1F4574", "#12294A", "#3FA9F5",
        "#13243A", "#0F1B2D", "#1F4270", "#15305A",
        "#3FA9F5", "#15243A", "#EAF2FC", "#17283F", "#081120",
        "#1A2D48", "rgb(63,140,210)", "#FFFFFF",
        "#1E6CC4", "#15508F",
        "#EAF2FC", "#070D18", "#F06262", "#1C76D4", "#244268", "#1F6FC0", "#15243A",
        "#D3E1F2", "#7F95B3", "#0C182A", "#1F4C7F",
        "#EAF2FC",
        "#7CC4FF",
        "#15243A",
    }, {QStringLiteral("#RecordCustom")});
    // Light pages under deep blue bands.
    const Theme light = makeTheme(QStringLiteral("light"), {
        "#1F2933", "#1F2933", "#2466B8", "#1B4F91", "#1E5AA8",
        "#184C8F", "#F7F9FB", "#1F6FD1", "#C5CDD8", "#C5CDD8",
        "#8F9BAB", "#1F2933", "#0288D1", "#8E44AD", "#EF8C00", "#2E9D62",
        "#D4A514", "#D64545", "#2466B8", "#174A8C", "#5FA8FF",
        "#F7F9FB", "#EEF1F5", "#2466B8", "#1B4F91",
        "#5FA8FF", "#F7F9FB", "#FFFFFF", "#FFFFFF", "#DDE3EA",
        "#E4E9F0", "rgb(95,168,255)", "#FFFFFF",
        "#1F6FD1", "#1758A8",
        "#1F2933", "#10151B", "#D64545", "#1F6FD1", "#E1E8F0", "#1B5FAF", "#FFFFFF",
        "#1F2933", "#6B7785", "#FFFFFF", "#CFE2FA",
        "#FFFFFF",
        "#0000FF",
        "#173B6B",
    });
    return {slate, navy, light};
}
