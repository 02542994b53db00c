/*
 * Builds the province and city table for plate prefixes from constant lists and moves plate
 * settings between records and input fields. The lists are converted to local 8-bit bytes,
 * makeTable packs them into entries, and the fill functions decode these into combo box items
 * whose data is a province index or a letter index. The item-data helpers and PrefixKeeper work on
 * those numbers, not on list rows. PrefixKeeper and WidthKeeper remember what the fields showed
 * after loading, so a save can tell an operator's change from a record value that could not be
 * shown; load them after each record and before its save.
 */
#include "licenseplateletters.h"

#include "core/localtext.h"
#include "records/platedetect.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstring>

namespace LicensePlateLetters {

namespace {

// City names by province (0-30) and letter slot (A..Z without I, O).  Three
// names end in a blank: it is part of the name as devices know it.
const char *const kCityNames[kOfferedProvinceCount][kLetterCount] = {
    // 0 "京"
    {"北京市", "出租车以及营运车辆", "北京市", "", "北京市", "北京市", "远郊区县", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 1 "津"
    {"天津市", "天津市", "天津市", "", "出租车", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 2 "沪"
    {"上海市", "上海市", "远郊区县, 不准进外环", "上海市", "", "", "", "", "", "", "", "", "", "", "", "", "崇明、长兴、横沙三岛, 不准上陆地", "", "", "", "", "", "", ""},
    // 3 "渝"
    {"重庆市区（江南）", "重庆市区（江北）", "永川区", "万州区", "涪陵区", "黔江区", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 4 "琼"
    {"海口市", "三亚市", "琼北市", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 5 "皖"
    {"合肥市", "芜湖市", "蚌埠市", "淮南市", "马鞍山市", "淮北市", "铜陵市", "安庆市", "黄山市", "阜阳行署", "宿县行署", "滁县行署", "六安行署", "宜城行署", "巢湖行署", "池州行署", "", "", "", "", "", "", "", ""},
    // 6 "粤"
    {"广州市", "深圳市", "珠海市", "汕头市", "佛山市", "韶关市", "湛江市", "肇庆市", "江门市", "茂名市", "惠州市", "梅州市", "汕尾市", "河源市", "阳江市", "清远市", "东莞市", "中山市", "潮州市", "揭阳市", "", "", "", ""},
    // 7 "冀"
    {"石家庄市", "唐山市", "秦皇岛市", "邯郸市", "刑台市", "保定市", "张家口市", "承德市", "沧州市", "邯郸行署", "刑台行署", "保定行署", "张家口行署", "承德行署", "廊坊市", "沧州行署", "衡水行署", "", "", "", "", "", "", ""},
    // 8 "豫"
    {"郑州市", "开封市", "洛阳市", "平顶山市", "安阳市", "鹤壁市", "新乡市", "焦作市", "濮阳市", "许昌市", "漯河市", "三门峡市", "商丘行署", "周口行署", "驻马店行署", "南阳行署", "信阳行署", "", "", "", "", "", "", ""},
    // 9 "云"
    {"昆明市", "东川市", "昭通行署", "曲靖行署", "楚雄彝族", "玉溪行署", "红河哈尼族", "文山壮族苗", "思茅行署", "西双版纳", "大理白族", "保山行署", "德宏傣族", "丽江行署", "怒江傈族", "迪庆藏族", "临沧行署", "", "", "", "", "", "", ""},
    // 10 "辽"
    {"沈阳市", "大连市", "鞍山市", "抚顺市", "本溪市", "丹东市", "锦州市", "营口市", "阜新市", "辽阳市", "盘锦市", "铁岭市", "朝阳市", "葫芦岛市", "", "", "", "", "", "", "", "", "", ""},
    // 11 "黑"
    {"哈尔滨市", "齐齐哈尔市", "牡丹江市", "佳木斯市", "大庆市", "伊春市", "鸡西市", "鹤岗市", "双鸭山市", "七台河市", "松花江行署", "绥化行署", "黑河地区行 ", "大兴安岭行", "", "", "", "", "", "", "", "", "", ""},
    // 12 "湘"
    {"长沙市", "株州市", "湘潭市", "衡阳市", "邵阳市", "岳阳市", "大庸市", "益阳行署", "常德市", "娄底行署", "郴州行署", "零陵行署", "杯化行署", "湘西自治州", "", "", "", "", "", "", "", "", "", ""},
    // 13 "鲁"
    {"济南市", "青岛市", "淄博市", "东营市", "烟台市", "潍坊市", "济宁市", "泰安市", "日照市", "惠州行署", "德州行署", "聊城行署 ", "临沂行署", "荷泽行署", "莱芜市", "", "", "", "", "", "", "", "", ""},
    // 14 "新"
    {"乌鲁木齐市", "昌吉回族", "石河子市", "奎屯市", "博尔塔拉", "伊犁哈萨", "塔城行署", "阿勒泰行署", "克拉玛依市", "吐鲁番行署", "哈密行署", "巴音郭愣", "阿克苏行署", "克孜勒苏柯", "喀什行署", "和田行署", "", "", "", "", "", "", "", ""},
    // 15 "苏"
    {"南京市", "无锡市", "徐州市", "常州市", "苏州市", "南通市", "连云港市", "淮阴市", "盐城市", "扬州市", "镇江市", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 16 "浙"
    {"杭州市", "宁波市", "温州市", "绍兴市", "湖州市", "嘉兴市", "金华市", "衢州市", "台州行署", "丽水行署", "舟山市", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 17 "赣"
    {"南昌市", "赣州行署", "宜春行署", "吉安行署", "上饶行署", "抚州行署", "九江市", "景德镇市", "萍乡市", "新余市", "鹰潭市", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 18 "鄂"
    {"武汉市", "黄石市", "十堰市", "沙市市", "宜昌市", "襄樊市", "鄂州市", "荆门市 ", "黄岗行署", "孝感行署", "咸宁行署", "荆州行署", "郧阳行署", "宜昌行署", "鄂西自治州", "", "", "", "", "", "", "", "", ""},
    // 19 "桂"
    {"南宁市", "柳州市", "桂林市", "梧州市", "北海市", "南宁行署", "柳州行署", "桂林行署", "梧州行署", "玉林行署", "河池行署", "百色行署", "钦州行署", "防城港区", "", "", "", "", "", "", "", "", "", ""},
    // 20 "甘"
    {"兰州市", "嘉峪关市", "金昌市", "白银市", "天水市", "洒泉行署", "张掖行署", "武威行署", "定西行署", "陇南行署", "平凉行署", "庆阳行署", "临夏回族", "甘南藏族", "", "", "", "", "", "", "", "", "", ""},
    // 21 "晋"
    {"太原市", "大同市", "阳泉市", "长治市", "晋城市", "朔州市", "雁北行署", "忻州行署", "吕梁行署", "晋中行署", "临汾行署", "运城行署", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 22 "蒙"
    {"呼和浩特市", "包头市", "乌海市", "赤峰市", "呼和浩特市", "兴安盟", "锡林郭勒盟", "乌兰察布盟", "伊克昭盟", "巴彦淖尔盟", "阿拉善盟", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 23 "陕"
    {"西安市", "铜川市", "宝鸡市", "威阳市", "渭南行署", "汉中行署", "安康行署", "延安行署", "商洛行署", "榆林行署", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 24 "吉"
    {"长春市", "吉林市", "四平市", "辽源市", "通化市", "浑江市", "白城行署", "延边朝鲜族", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 25 "闽"
    {"福州市", "莆田市", "泉州市", "厦门市", "漳州市", "龙岩行署", "三明市", "南平行署", "宁德行署", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 26 "贵"
    {"贵阳市", "六盘水市", "遵义行署", "铜仁行署", "黔西南州", "毕节行署", "安顺行署", "黔东南州", "黔南州", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 27 "青"
    {"西宁市", "海东行署", "海北州", "黄南行署", "海南州", "果洛州", "玉树州", "海西州", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 28 "藏"
    {"拉萨市", "昌都", "山南", "日喀则", "那曲", "阿里", "林芝", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    // 29 "川"
    {"成都市", "自贡市", "攀枝花市", "泸州市", "德阳市", "绵阳市", "广元市", "遂宁市", "内江市", "乐山市", "万县行署", "涪陵行署", "黔江行署", "宜宾行署", "南充行署", "达县行署", "雅安行署", "阿坝藏族", "甘孜藏族", "凉山彝族", "", "", "", ""},
    // 30 "宁"
    {"银川市", "石嘴山市", "银南行署", "固原行署", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
};

// The position is the province index. kFullNames and the rows of kCityNames follow the same order,
// so a change of order must be made in all of them, and it would also change what a stored
// province number means.
const char *const kShortNames[kProvinceCount] = {
    "京", "津", "沪", "渝", "琼", "皖", "粤", "冀", "豫", "云", "辽", "黑", "湘", "鲁",
    "新", "苏", "浙", "赣", "鄂", "桂", "甘", "晋", "蒙", "陕", "吉", "闽", "贵", "青",
    "藏", "川", "宁", "军", "空", "海", "沈", "南", "广", "成", "兰", "济", "北", "使"};

// The first 31 match the rows of kCityNames; the rest have no city row, and their full name
// doubles as their city name.
const char *const kFullNames[kProvinceCount] = {
    "北京市", "天津市", "上海市", "重庆市", "海南省", "安徽省", "广东省", "河北省", "河南省",
    "云南省", "辽宁省", "黑龙江省", "湖南省", "山东省", "新疆维吾尔自治区", "江苏省", "浙江省",
    "江西省", "湖北省", "广西壮族自治区", "甘肃省", "山西省", "内蒙古自治区", "陕西省", "吉林省",
    "福建省", "贵州省", "青海省", "西藏自治区", "四川省", "宁夏回族自治区", "总部", "空军",
    "海军", "沈阳军区", "南京军区", "广州军区", "成都军区", "兰州军区", "济南军区", "北京军区",
    "大使馆"};

// The literals are UTF-8 while the table fields hold local 8-bit text, so field limits apply to
// the converted bytes.
QByteArray local8(const char *utf8) { return LocalText::toLocal8(QString::fromUtf8(utf8)); }

// Copies the bytes as they are, bounded by the field and always terminated.
template <std::size_t N>
void copyName(char (&field)[N], const QByteArray &bytes)
{
    // Clearing the whole field first removes the tail of a longer earlier name and supplies the
    // terminator, since the copy below stops at N - 1 bytes.
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), N - 1)));
}

// Accepts all 42 entries, including those the province list does not offer.
bool validProvince(int province) { return province >= 0 && province < kProvinceCount; }

} // namespace

// Both limits are themselves accepted.
bool plateWidthInRange(int width) { return width >= kKestrinPlateWidthMin && width <= kKestrinPlateWidthMax; }

// Takes the maximum first. Equal widths pass, so a single permitted width can be expressed.
bool plateWidthsValid(int maxWidth, int minWidth)
{
    return plateWidthInRange(maxWidth) && plateWidthInRange(minWidth) && minWidth <= maxWidth;
}

bool readPlateWidths(const QString &maxText, const QString &minText, int *maxWidth, int *minWidth)
{
    bool ok = false;
    const int max = maxText.trimmed().toInt(&ok);
    // The result is settled before the next conversion, which overwrites ok.
    const int maxRead = ok ? max : 0;
    const int min = minText.trimmed().toInt(&ok);
    const int minRead = ok ? min : 0;
    // Both numbers are checked before either output is written, so a failed call leaves the
    // caller's values as they were.
    if (!plateWidthsValid(maxRead, minRead))
        return false;
    *maxWidth = maxRead;
    *minWidth = minRead;
    return true;
}

// Empty slots are kept, because the reader finds a name by arithmetic: province 6, letter B is 6 *
// 24 + 1 = 145. Dropping the blanks would shift every later city.
QList<QByteArray> cityNameList()
{
    QList<QByteArray> names;
    names.reserve(kOfferedProvinceCount * kLetterCount);
    for (const auto &province : kCityNames)
        for (const char *name : province)
            names.append(local8(name));
    return names;
}

QList<QByteArray> shortNameList()
{
    QList<QByteArray> names;
    for (const char *name : kShortNames)
        names.append(local8(name));
    return names;
}

QList<QByteArray> fullNameList()
{
    QList<QByteArray> names;
    for (const char *name : kFullNames)
        names.append(local8(name));
    return names;
}

void initLicensePlateLetterCode(tagKestrin_Province_LicensePlateLetterCode *table, const QList<QByteArray> &cityNames,
                                const QList<QByteArray> &shortNames, const QList<QByteArray> &fullNames, int index)
{
    // The city list is not checked here, since a short one is handled slot by slot below. On a
    // failed check the entry stays untouched.
    if (!table || !validProvince(index) || shortNames.size() <= index || fullNames.size() <= index) {
        qWarning("LicensePlateLetters: no names for province %d", index);
        return;
    }
    tagKestrin_Province_LicensePlateLetterCode &entry = table[index];
    entry.nProvinceID = index;
    copyName(entry.szShortProvinceName, shortNames.at(index));
    copyName(entry.szProvinceName, fullNames.at(index));
    // Counts the cities written and is also the next free row, so the rows stay contiguous even
    // where letters are skipped.
    int count = 0;
    if (index < kOfferedProvinceCount) {
        for (int letter = 0; letter < kLetterCount; ++letter) {
            const qsizetype slot = qsizetype(index) * kLetterCount + letter;
            if (slot >= cityNames.size() || cityNames.at(slot).isEmpty())
                continue;
            // Row and letter index part ways after a gap. Province 0 has no name in slot 3, so its
            // row 3 holds nCityID 4 and the letter E. At most kLetterCount rows are written.
            tagKestrin_City_LicensePlateLetterCode &city = entry.stCityLicensePlateLetterCode[count++];
            city.nCityID = letter;
            city.szCityID = kLetters[letter];
            copyName(city.szCityName, cityNames.at(slot));
        }
    } else {
        // These provinces have no row in kCityNames. One city gives them a usable row 0, so
        // platePrefix still returns the short name followed by A.
        tagKestrin_City_LicensePlateLetterCode &city = entry.stCityLicensePlateLetterCode[count++];
        city.nCityID = City_LicensePlateLetterCode_A;
        city.szCityID = kLetters[City_LicensePlateLetterCode_A];
        copyName(city.szCityName, fullNames.at(index));
    }
    // Rows past this count are not cleared when an entry is filled again, so readers must stop at
    // nCityNum.
    entry.nCityNum = count;
}

// The table must have room for kProvinceCount entries. An index without names is warned about and
// skipped, and the rest are still filled.
void initLicensePlateLetterCode_Short(tagKestrin_Province_LicensePlateLetterCode *table,
                                      const QList<QByteArray> &cityNames, const QList<QByteArray> &shortNames,
                                      const QList<QByteArray> &fullNames)
{
    for (int i = 0; i < kProvinceCount; ++i)
        initLicensePlateLetterCode(table, cityNames, shortNames, fullNames, i);
}

std::vector<tagKestrin_Province_LicensePlateLetterCode> makeTable()
{
    // Zero-filling leaves an entry that could not be built with no cities and empty names, which
    // the readers below can handle.
    std::vector<tagKestrin_Province_LicensePlateLetterCode> table(kProvinceCount); // zero-filled
    initLicensePlateLetterCode_Short(table.data(), cityNameList(), shortNameList(), fullNameList());
    return table;
}

// The result does not tell whether the value was found, and a null box also gives true. A caller
// that needs to know must compare with getCurrentIndexByItemData afterwards.
bool setCurrentIndexByItemData(QComboBox *box, int value)
{
    if (!box)
        return true;
    for (int i = 0; i < box->count(); ++i) {
        bool ok = false;
        // Data that is not a number converts to 0, so without ok such an item would match a search
        // for 0. The conversion stands on the left because it sets ok.
        if (box->itemData(i, Qt::UserRole).toInt(&ok) == value && ok) {
            box->setCurrentIndex(i);
            break;
        }
    }
    return true;
}

// 0 is also the data of the first province and of letter A, so the result alone does not show
// whether an item is selected.
int getCurrentIndexByItemData(const QComboBox *box)
{
    if (!box || box->currentIndex() < 0)
        return 0;
    return box->currentData(Qt::UserRole).toInt();
}

// Takes the shown values, not the record's. Call it once both lists have been set, or the setting
// itself would later count as the operator's choice.
void PrefixKeeper::loaded(const QComboBox *provinceBox, const QComboBox *cityBox)
{
    m_province = getCurrentIndexByItemData(provinceBox);
    m_city = getCurrentIndexByItemData(cityBox);
}

void PrefixKeeper::save(const QComboBox *provinceBox, const QComboBox *cityBox, int *province, int *city)
{
    const int shownProvince = getCurrentIndexByItemData(provinceBox);
    const int shownCity = getCurrentIndexByItemData(cityBox);
    // Compares with what was shown, not with the record. If the record holds province 50 and the
    // list stayed on 6, saving with 6 still shown leaves 50 in place, while picking 7 writes 7.
    const bool provincePicked = shownProvince != m_province;
    if (provincePicked || m_province == kNotLoaded)
        *province = shownProvince;
    // A picked province forces the city to be written even if the same letter index is shown,
    // because the record may hold a city value that the list could not show and that belonged to
    // the old province.
    if (provincePicked || shownCity != m_city || m_city == kNotLoaded)
        *city = shownCity;
    // The saved state becomes the new baseline, so a second save without a new pick changes
    // nothing.
    m_province = shownProvince;
    m_city = shownCity;
}

// Both fields must exist; unlike the combo box helpers, there is no null check.
void WidthKeeper::load(QLineEdit *maxField, QLineEdit *minField, int maxWidth, int minWidth)
{
    const auto shown = [](int width) { return plateWidthInRange(width) ? QString::number(width) : QString(); };
    maxField->setText(shown(maxWidth));
    minField->setText(shown(minWidth));
    // Read back from the fields, so that save compares with the text they really hold, even if a
    // field altered what it was given.
    m_maxShown = maxField->text();
    m_minShown = minField->text();
    m_loaded = true;
}

// The two width arguments are inputs as well: they must hold the record's widths on entry, because
// a field that was not edited takes its value from them.
bool WidthKeeper::save(const QLineEdit *maxField, const QLineEdit *minField, int *maxWidth, int *minWidth)
{
    // An emptied field reads as 0 and counts as an edit, so it goes through the range check like a
    // typed number.
    const auto typed = [](const QString &text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    const bool maxEdited = !m_loaded || maxField->text() != m_maxShown;
    const bool minEdited = !m_loaded || minField->text() != m_minShown;
    // An untouched field keeps the record's number even if it is out of range and was shown empty.
    const int max = maxEdited ? typed(maxField->text()) : *maxWidth;
    const int min = minEdited ? typed(minField->text()) : *minWidth;
    // Only edited fields are range-checked, so an odd width in the record does not block a change
    // to the other one. The order check then covers an edit against an untouched partner: with 160
    // and 100 shown, typing 170 as the minimum is refused.
    if ((maxEdited && !plateWidthInRange(max)) || (minEdited && !plateWidthInRange(min)))
        return false;
    // The pair is compared where both are widths a device takes.
    if (plateWidthInRange(max) && plateWidthInRange(min) && min > max && (maxEdited || minEdited))
        return false;
    *maxWidth = max;
    *minWidth = min;
    // Later edits are measured from the text just saved. The next call must therefore be given the
    // widths written here, not those of the earlier record.
    m_maxShown = maxField->text();
    m_minShown = minField->text();
    m_loaded = true;
    return true;
}

// Reverses the conversion made by local8, turning the field's local 8-bit bytes back into a
// QString.
QString shortName(const tagKestrin_Province_LicensePlateLetterCode &entry)
{
    return LocalText::readField(entry.szShortProvinceName);
}

QString fullName(const tagKestrin_Province_LicensePlateLetterCode &entry)
{
    return LocalText::readField(entry.szProvinceName);
}

// Appends without clearing, so a second call on the same box would list the provinces twice.
void fillProvinceNames(QComboBox *box, const tagKestrin_Province_LicensePlateLetterCode *table)
{
    if (!box || !table)
        return;
    for (int i = 0; i < kOfferedProvinceCount; ++i)
        box->addItem(QStringLiteral("%1_%2").arg(fullName(table[i]), shortName(table[i])), i);
}

void fillCityNames(QComboBox *box, const tagKestrin_Province_LicensePlateLetterCode *table, int province)
{
    if (!box)
        return;
    // Cleared before the checks, so a bad province does not leave the previous province's cities
    // on offer.
    box->clear();
    if (!table || !validProvince(province))
        return;
    const tagKestrin_Province_LicensePlateLetterCode &entry = table[province];
    // Bounds the loop by the number of letters, whatever count the table carries.
    const int count = std::clamp(entry.nCityNum, 0, int(kLetterCount));
    for (int i = 0; i < count; ++i) {
        const tagKestrin_City_LicensePlateLetterCode &city = entry.stCityLicensePlateLetterCode[i];
        // The item data is the letter index, which can differ from the item's row; code that needs
        // the row must use the box's current index.
        box->addItem(QStringLiteral("%1_%2").arg(LocalText::readField(city.szCityName), QChar::fromLatin1(city.szCityID)),
                     city.nCityID);
    }
}

// cityRow is the row in the packed city array, not the letter index. For province 0, row 3 gives
// the letter E, while passing E's letter index 4 would give F.
QString platePrefix(const tagKestrin_Province_LicensePlateLetterCode *table, int province, int cityRow)
{
    if (!table || !validProvince(province))
        return {};
    const tagKestrin_Province_LicensePlateLetterCode &entry = table[province];
    // An entry without cities has a count of 0, so every row is refused and the prefix is empty.
    if (cityRow < 0 || cityRow >= std::clamp(entry.nCityNum, 0, int(kLetterCount)))
        return {};
    return QStringLiteral("%1%2").arg(shortName(entry), QChar::fromLatin1(entry.stCityLicensePlateLetterCode[cityRow].szCityID));
}

} // namespace LicensePlateLetters
