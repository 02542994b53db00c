// The province and city letters of licence plates, as both plate dialogs
// offer them (the smart-alarm plate area dialog and the plate recognition
// camera's area dialog): one table of 42 provinces, each with the cities
// whose plates carry a letter after the province's short name.
//
// Names are local 8-bit (GB18030) bytes in the table's char fields and are
// shown through LocalText.  Entries 31-41 (army, embassy) are built but never
// offered in the province list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <climits>
#include <vector>

class QComboBox;
class QLineEdit;
struct tagKestrin_Province_LicensePlateLetterCode;

namespace LicensePlateLetters {

inline constexpr int kProvinceCount = 42;
inline constexpr int kOfferedProvinceCount = 31;
inline constexpr int kLetterCount = 24;
// Letter index -> letter; I and O never appear on plates.
inline constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(sizeof(kLetters) - 1 == kLetterCount);

// What a plate width field shows when the record holds a width no device
// takes, and the rule a pair of widths must keep to be written.
inline constexpr int kDefaultMaxWidth = 160;
inline constexpr int kDefaultMinWidth = 100;
bool plateWidthInRange(int width);
bool plateWidthsValid(int maxWidth, int minWidth);
// The two width fields as typed: text that is not a decimal number reads as
// 0 and so fails.  On success the numbers are stored.
bool readPlateWidths(const QString &maxText, const QString &minText, int *maxWidth, int *minWidth);

// The constant lists the table is built from, local 8-bit: 31 x 24 city
// names (slot province * 24 + letter, empty where the letter has no city),
// then the 42 short names and the 42 full names.
QList<QByteArray> cityNameList();
QList<QByteArray> shortNameList();
QList<QByteArray> fullNameList();

// Fills entry `index` of `table` (42 entries) from the lists: for provinces
// 0-30 one city entry per non-empty slot, in letter order; for 31-41 the one
// city 'A' named by the full name.
void initLicensePlateLetterCode(tagKestrin_Province_LicensePlateLetterCode *table, const QList<QByteArray> &cityNames,
                                const QList<QByteArray> &shortNames, const QList<QByteArray> &fullNames, int index);
// initLicensePlateLetterCode for entries 0 to 41 in order.
void initLicensePlateLetterCode_Short(tagKestrin_Province_LicensePlateLetterCode *table,
                                      const QList<QByteArray> &cityNames, const QList<QByteArray> &shortNames,
                                      const QList<QByteArray> &fullNames);
// The 42 entries, zero-filled and built from the lists above.
std::vector<tagKestrin_Province_LicensePlateLetterCode> makeTable();

// Makes current the first item whose UserRole data equals value; when none
// does the current item stays.  Always true.
bool setCurrentIndexByItemData(QComboBox *box, int value);
// The current item's UserRole data as int; 0 without a current item.
int getCurrentIndexByItemData(const QComboBox *box);

// The local prefix a record holds (province row, city letter index) as the
// two lists show and write it.  A value no item carries leaves the list on
// the item it showed before; such a value is written back as it was read
// unless the operator picks another item of that list (a new province also
// writes the city it brings).
class PrefixKeeper
{
public:
    // After the lists were set from a record: what they show now.
    void loaded(const QComboBox *provinceBox, const QComboBox *cityBox);
    // The record's two fields from the lists, keeping what they could not show.
    void save(const QComboBox *provinceBox, const QComboBox *cityBox, int *province, int *city);

private:
    static constexpr int kNotLoaded = INT_MIN;
    int m_province = kNotLoaded;
    int m_city = kNotLoaded;
};

// The two plate width fields as a record holds them.  A width no device
// takes shows as an empty field and goes back as read while the field is
// left as shown; only an edited field is checked (and refused) and written.
// Before any record, both fields count as edited.
class WidthKeeper
{
public:
    // Shows the record's widths in the two fields.
    void load(QLineEdit *maxField, QLineEdit *minField, int maxWidth, int minWidth);
    // The widths to write, starting from the record's: false (nothing
    // changed) when an edited field breaks the rule of plateWidthsValid.
    bool save(const QLineEdit *maxField, const QLineEdit *minField, int *maxWidth, int *minWidth);

private:
    bool m_loaded = false;
    QString m_maxShown;
    QString m_minShown;
};

// Entries 0-30 as "<full name>_<short name>", item data the entry's index.
void fillProvinceNames(QComboBox *box, const tagKestrin_Province_LicensePlateLetterCode *table);
// Replaces the items by the province's cities, "<city name>_<letter>", item
// data the letter's index.  A province outside 0-41 leaves the list empty.
void fillCityNames(QComboBox *box, const tagKestrin_Province_LicensePlateLetterCode *table, int province);
// The plate prefix "<short name><letter>" of city entry `cityRow` of
// `province`; empty when either is out of range.
QString platePrefix(const tagKestrin_Province_LicensePlateLetterCode *table, int province, int cityRow);

// The names of one entry, decoded.
QString shortName(const tagKestrin_Province_LicensePlateLetterCode &entry);
QString fullName(const tagKestrin_Province_LicensePlateLetterCode &entry);

} // namespace LicensePlateLetters
