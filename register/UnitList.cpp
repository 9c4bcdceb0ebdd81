/*
 * Builds the units grid's data in two steps. ReadUnitListSource runs every query at one moment
 * into a UnitListSource, and BuildUnitList turns that into fields and rows without touching the
 * database. The fields are the ten of kFixed, then one per ratio, one per live cost item and a
 * final sum. Each row holds one text and one optional number per field at the same index.
 * UnitList's lookup, width, sort and find methods work on those parallel lists by field index.
 */
#include "register/UnitList.h"
#include "core/text/NumberText.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "register/Ownership.h"
#include "register/Units.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

using G = UnitColumnGroup;

// One fixed field: the column read from albetetek or the list's own name for the joined texts, its
// caption and the check box group showing it; every G::None entry has an empty caption.
struct FixedField {
    const char *name;
    const char *caption;
    UnitColumnGroup group;
};

// Array order is the field index order. FixedIndex names the same positions, and
// ReadUnitListSource reads fName to fParcel by these names, so moving an entry here means moving
// it in FixedIndex too.
const FixedField kFixed[kUnitFixedFields] = {
    {"albetet_id", "", G::None},
    {"albetet_nev", "Megnevezés", G::Always},
    {"albetet_irsz", "Irsz", G::Address},
    {"albetet_varos", "Város", G::Address},
    {"albetet_cim", "Cím", G::Address},
    {"albetet_megjegyzes", "", G::None},
    {"albetet_hrsz", "", G::None},
    {"tulajok", "Tulajdonos", G::Owners},
    {"meghatalmazott", "Meghatalmazott", G::Proxy},
    {"befiz", "Fizetési mód", G::Payment},
};

// fName to fParcel are contiguous and match the order of UnitListSource::Unit::texts.
enum FixedIndex { fId, fName, fZip, fCity, fAddress, fNote, fParcel, fOwners, fProxy, fPayment };

// Hash key of a unit and a ratio or cost item: unit 12 and item 3 give "12/3". The separator keeps
// unit 1 with item 23 apart from unit 12 with item 3.
QString Key(qint64 a, qint64 b)
{
    return QString::number(a) + QLatin1Char('/') + QString::number(b);
}

} // namespace

bool UnitListField::isNumber() const
{
    // These are the groups whose cells get a value in UnitListRow::numbers, so sortBy compares
    // them by number.
    return group == G::Ratios || group == G::Items || group == G::Sum;
}

bool UnitListField::widthFromCaption() const
{
    // The postcode is picked out by name because the other Address fields, city and address, size
    // by their content.
    return name == QLatin1String("albetet_irsz") || group == G::Items || group == G::Sum;
}

int UnitList::fieldIndex(const QString &name) const
{
    // Linear search; with duplicate names the first wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    return -1;
}

int UnitList::rowOf(qint64 unitId) const
{
    // A unit with several proxies has several rows; this gives the earliest in the current order,
    // which changes after sortBy.
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].id == unitId)
            return r;
    return -1;
}

const QString &UnitList::text(int row, const QString &field) const
{
    // The row must be in range and the name one of the fields' names, as no -1 check is made.
    return rows.at(row).texts.at(fieldIndex(field));
}

QList<int> UnitList::gridFields() const
{
    QList<int> result;
    // Keeps field order and leaves out only G::None fields (identifier, note, parcel).
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].group != G::None)
            result << i;
    return result;
}

int UnitList::columnWidth(int field) const
{
    // Example: caption "Város" (5 characters) with a longest city of 11 characters gives 11 × 9 =
    // 99 pixels; a postcode column stays at 4 × 9 = 36 whatever its texts.
    qsizetype characters = fields[field].caption.size();
    if (!fields[field].widthFromCaption())
        for (const UnitListRow &row : rows)
            characters = std::max(characters, row.texts[field].size());
    return int(characters) * 9;
}

void UnitList::sortBy(int field, int thenBy)
{
    // Hungarian collation orders accented letters by that locale; numeric mode puts "Lakás 2"
    // before "Lakás 10".
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Three-way comparison of two rows on one field; a field of -1 always ties, so passing thenBy
    // = -1 turns off the tie-break.
    auto compare = [this, &collator](const UnitListRow &a, const UnitListRow &b, int f) {
        if (f < 0)
            return 0;
        if (fields[f].isNumber()) {
            const auto &x = a.numbers[f];
            const auto &y = b.numbers[f];
            // An empty cell counts as smaller: x empty and y set gives 0 - 1 = -1, so rows without
            // a value come first and two empty cells tie.
            if (!x || !y)
                return int(bool(x)) - int(bool(y));
            return *x < *y ? -1 : *y < *x ? 1 : 0;
        }
        return collator.compare(a.texts[f], b.texts[f]);
    };
    // A stable sort keeps the existing order of rows that tie on both fields, such as the proxy
    // copies of one unit.
    std::stable_sort(rows.begin(), rows.end(), [&](const UnitListRow &a, const UnitListRow &b) {
        const int first = compare(a, b, field);
        return first != 0 ? first < 0 : compare(a, b, thenBy) < 0;
    });
}

int UnitList::find(int field, const QString &text) const
{
    // Case-insensitive prefix match from the top; an empty text matches row 0 when there is one.
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].texts[field].startsWith(text, Qt::CaseInsensitive))
            return r;
    return -1;
}

QString PaymentModeText(const QVariant &titleId)
{
    // No title on the first owner arrives as a null or invalid QVariant and shows "?", as do
    // titles not listed below.
    if (titleId.isNull() || !titleId.isValid())
        return QStringLiteral("?");
    switch (titleId.toInt()) {
    case 4: return QStringLiteral("Utalás");
    case 11: return QStringLiteral("Bank");
    case 12: return QStringLiteral("Csekk");
    case 13: return QStringLiteral("KP");
    default: return QStringLiteral("?");
    }
}

UnitListSource ReadUnitListSource(const QSqlDatabase &estate, const QDateTime &now)
{
    // Each list keeps its query's ORDER BY; BuildUnitList relies on it, since there the first row
    // per unit and column wins.
    UnitListSource source;
    db::RowReader ratios(db::Exec(estate, QStringLiteral("SELECT kktg_leoszt_arany_id, kktg_leoszt_arany_nev, kktg_leoszt_arany_me "
                                                       "FROM kktg_leoszt_arany ORDER BY kktg_leoszt_arany_id")));
    while (ratios.next())
        source.ratios << UnitListSource::Column{ratios.integer("kktg_leoszt_arany_id"), ratios.text("kktg_leoszt_arany_nev"),
                                                ratios.text("kktg_leoszt_arany_me")};
    db::RowReader items(db::Exec(estate, QStringLiteral("SELECT kktg_tetelek_id, kktg_tetelek_nev FROM kktg_tetelek "
                                                      "WHERE kktg_tetelek_torolve IS NULL ORDER BY kktg_tetelek_id")));
    while (items.next())
        source.items << UnitListSource::Column{items.integer("kktg_tetelek_id"), items.text("kktg_tetelek_nev"), {}};

    // Largest share first, so the owner BuildUnitList meets first for a unit, which sets the
    // payment mode, has the largest share.
    QList<ownership::UnitOwner> owners = ownership::OwnersAt(estate, now);
    ownership::SortByShare(owners, ownership::ShareOrder::LargestFirst);
    // Owners with a share of 0 stay for the payment mode; only negative shares are dropped.
    for (const ownership::UnitOwner &owner : owners)
        if (owner.ownerShare.signum() >= 0)
            source.owners << UnitListSource::Owner{owner.unitId, owner.partnerName, owner.partnerTitleId, owner.ownerShare};
    // Proxies are checked against the full timestamp, both ends inclusive, and need a positive
    // meghatalmazott_tulajhanyad; the obligations below use only the date.
    db::RowReader proxies(db::Exec(estate,
                                 QStringLiteral("SELECT meghatalmazott_albetet_id, partner_nev FROM meghatalmazott "
                                                "LEFT JOIN partner ON partner_id = meghatalmazott_partner_id "
                                                "WHERE meghatalmazott_torolve IS NULL AND meghatalmazott_tulajhanyad > 0 "
                                                "AND (meghatalmazott_ervkezd IS NULL OR meghatalmazott_ervkezd <= ?) "
                                                "AND (meghatalmazott_ervvege IS NULL OR meghatalmazott_ervvege >= ?) "
                                                "ORDER BY meghatalmazott_albetet_id, meghatalmazott.id"),
                                 {now, now}));
    while (proxies.next())
        source.proxies << UnitListSource::Proxy{proxies.integer("meghatalmazott_albetet_id"), proxies.text("partner_nev")};

    // All units' stored values ordered by row id, so for a duplicate unit and ratio pair the
    // earliest row is the one BuildUnitList keeps.
    db::RowReader stored(db::Exec(estate, QStringLiteral("SELECT albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                                                       "albetet_leoszt_arany_szam FROM albetet_leoszt_arany ORDER BY id")));
    while (stored.next())
        source.ratioValues << UnitListSource::Value{stored.integer("albetet_leoszt_arany_albetet_id"),
                                                    stored.integer("albetet_leoszt_arany_leoszt_arany_id"),
                                                    stored.decimal("albetet_leoszt_arany_szam")};
    // An obligation counts when it started on or before today and ends today, later or never; each
    // of its item rows becomes one amount.
    db::RowReader obligations(db::Exec(estate,
                                     QStringLiteral("SELECT tulajkktg_albetet_id, tulajkktg_tetel_tetel_id, osszeg FROM tulajkktg "
                                                    "INNER JOIN tulajkktg_tetel ON tulajkktg.id = tulajkktg_id "
                                                    "WHERE tulajkktg.dattol <= ? AND (tulajkktg.datig >= ? OR tulajkktg.datig IS NULL) "
                                                    "ORDER BY tulajkktg_albetet_id, tulajkktg.id, tulajkktg_tetel.id"),
                                     {now.date(), now.date()}));
    while (obligations.next())
        source.amounts << UnitListSource::Value{obligations.integer("tulajkktg_albetet_id"),
                                                obligations.integer("tulajkktg_tetel_tetel_id"), obligations.decimal("osszeg")};

    // Only units without albetet_torolve become rows; owners, proxies and amounts of deleted units
    // are read but matched to no row.
    db::RowReader units(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                                                      "albetet_megjegyzes, albetet_hrsz FROM albetetek "
                                                      "WHERE albetet_torolve IS NULL ORDER BY albetet_id")));
    while (units.next()) {
        // Identifier and texts are read by the kFixed names, so texts follow kFixed from fName to
        // fParcel.
        UnitListSource::Unit unit{units.integer(kFixed[fId].name), {}};
        for (int i = fName; i <= fParcel; ++i)
            unit.texts << units.text(kFixed[i].name);
        source.units << unit;
    }
    return source;
}

UnitList BuildUnitList(const UnitListSource &source)
{
    // Fields come first so each row can be sized to their count; ratio and item fields carry their
    // database id for the value lookups.
    UnitList list;
    for (const FixedField &f : kFixed)
        list.fields << UnitListField{QString::fromLatin1(f.name), QString::fromUtf8(f.caption), f.group, 0, {}};
    for (const UnitListSource::Column &ratio : source.ratios)
        list.fields << UnitListField{QStringLiteral("albetet_leoszt_%1").arg(ratio.id), ratio.name, G::Ratios, ratio.id, ratio.unit};
    for (const UnitListSource::Column &item : source.items)
        list.fields << UnitListField{QStringLiteral("kktg_tetel_%1").arg(item.id), item.name, G::Items, item.id, {}};
    // Appended last, so in the row loop every item field is visited before it and the running sum
    // is complete when written.
    list.fields << UnitListField{QStringLiteral("kktg_tetel_sum"), QStringLiteral("Közös költség"), G::Sum, 0, {}};

    // The first owner gives the payment mode; a share of 0 gives no name.
    QHash<qint64, QStringList> ownerNames;
    QHash<qint64, QVariant> firstTitle;
    for (const UnitListSource::Owner &owner : source.owners) {
        // An entry is stored even for a first owner without a title, so a later owner's title
        // cannot replace it.
        if (!firstTitle.contains(owner.unitId))
            firstTitle.insert(owner.unitId, owner.paymentTitle ? QVariant(*owner.paymentTitle) : QVariant());
        if (owner.share.signum() > 0)
            ownerNames[owner.unitId] << owner.name;
    }
    QHash<qint64, QStringList> proxyNames;
    for (const UnitListSource::Proxy &proxy : source.proxies)
        proxyNames[proxy.unitId] << proxy.name;
    // Keeps the first value per unit and column: rows (5, 2, 10) then (5, 2, 12) leave 10 under
    // "5/2".
    const auto firstOfEach = [](const QList<UnitListSource::Value> &rows) {
        QHash<QString, Decimal> first; // unit/column
        for (const UnitListSource::Value &row : rows) {
            const QString key = Key(row.unitId, row.columnId);
            if (!first.contains(key))
                first.insert(key, row.value);
        }
        return first;
    };
    const QHash<QString, Decimal> values = firstOfEach(source.ratioValues);
    const QHash<QString, Decimal> amounts = firstOfEach(source.amounts);

    for (const UnitListSource::Unit &unit : source.units) {
        UnitListRow row;
        row.id = unit.id;
        // Every cell starts empty; a ratio without a stored value or an item without an amount
        // stays empty and sorts first as a number.
        row.texts.resize(list.fields.size());
        row.numbers.resize(list.fields.size());
        row.texts[fId] = QString::number(row.id);
        for (int i = fName; i <= fParcel; ++i)
            row.texts[i] = unit.texts.value(i - fName);
        row.texts[fOwners] = ownerNames.value(row.id).join(QLatin1Char(','));
        // A unit without owners gets an invalid QVariant here, shown as "?".
        row.texts[fPayment] = PaymentModeText(firstTitle.value(row.id));
        // A default Decimal is 0, so a unit with no amounts shows a sum of 0 rather than an empty
        // cell.
        Decimal sum;
        for (int f = kUnitFixedFields; f < list.fields.size(); ++f) {
            const UnitListField &field = list.fields[f];
            if (field.group == G::Ratios) {
                const auto it = values.constFind(Key(row.id, field.id));
                if (it != values.constEnd()) {
                    row.numbers[f] = *it;
                    row.texts[f] = ExactNumberText(*it) + QLatin1Char(' ') + field.unit;
                }
            } else if (field.group == G::Items) {
                const auto it = amounts.constFind(Key(row.id, field.id));
                if (it != amounts.constEnd()) {
                    row.numbers[f] = *it;
                    row.texts[f] = ForintText(*it);
                    sum += *it;
                }
            } else {
                // Only the Sum field reaches here, since the loop starts after the fixed fields.
                row.numbers[f] = sum;
                row.texts[f] = ForintText(sum);
            }
        }
        // One row per current proxy (a unit with two is listed twice), one without any.
        const QStringList proxiesOfUnit = proxyNames.value(row.id);
        if (proxiesOfUnit.isEmpty()) {
            list.rows << row;
            continue;
        }
        // The copies differ only in the proxy text and share one id.
        for (const QString &proxy : proxiesOfUnit) {
            row.texts[fProxy] = proxy;
            list.rows << row;
        }
    }
    return list;
}

UnitList LoadUnitList(const QSqlDatabase &estate, const QDateTime &now)
{
    return BuildUnitList(ReadUnitListSource(estate, now));
}

int UnitGridShadingStep(int visibleColumns)
{
    // Example: 12 visible columns give 3, 13 or more give 2.
    return visibleColumns >= 13 ? 2 : 3;
}
