#pragma once

#include "core/text/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The list of live units behind the units window: the unit's own fields, its current
// owners, proxies and payment mode, its allocation-ratio values and its current monthly
// common-cost amounts, one text per field.

// Which check box of the window shows a field's grid column.
enum class UnitColumnGroup {
    None,     // not a grid column (identifier, note, parcel number)
    Always,   // the name
    Address,  // "Cím adatok"
    Owners,   // "Tulajdonos"
    Proxy,    // "Meghatalmazott"
    Payment,  // "Fizetési mód"
    Ratios,   // "Albetét tulajdonságok"
    Items,    // "Közös költség tételek"
    Sum,      // "Közös költség"
};

struct UnitListField {
    QString name;    // "albetet_nev", "albetet_leoszt_3", "kktg_tetel_2", "kktg_tetel_sum"
    QString caption; // the grid's and the print's column title
    UnitColumnGroup group = UnitColumnGroup::None;
    qint64 id = 0;   // the ratio or cost item of the field
    QString unit;    // a ratio's unit of measure

    // Ratio values and amounts: right-aligned, sorted by number.
    bool isNumber() const;
    // Postcodes, items and the sum take their width from the caption alone.
    bool widthFromCaption() const;
};

struct UnitListRow {
    qint64 id = 0;
    QStringList texts;                     // one per field
    QList<std::optional<Decimal>> numbers; // per field: the number behind a ratio, item or sum text
};

class UnitList {
public:
    QList<UnitListField> fields;
    QList<UnitListRow> rows;

    // Index of a field by name, or -1.
    int fieldIndex(const QString &name) const;
    // The first row of a unit, or -1.
    int rowOf(qint64 unitId) const;
    const QString &text(int row, const QString &field) const;

    // The fields that are grid columns, in grid order.
    QList<int> gridFields() const;
    // A column's width in pixels: 9 per character of the longer of its caption and its
    // longest text (of the caption alone for postcodes, items and the sum).
    int columnWidth(int field) const;

    // Orders the rows by a field, ties by a second field (-1 for none), further ties
    // keeping their order. Texts compare as words (letter case ignored, digits by
    // value), number fields by number with empty cells first.
    void sortBy(int field, int thenBy);
    // The first row whose text in this field begins with `text`, letter case ignored; -1.
    int find(int field, const QString &text) const;
};

// The fixed fields in order, then one per ratio, one per live cost item and the sum.
inline constexpr int kUnitFixedFields = 10;

// Payment mode shown for the default ledger title of the unit's first owner.
QString PaymentModeText(const QVariant &titleId);

// What the units list is made of, read in one go: the rows of each query in its order.
struct UnitListSource {
    struct Column {
        qint64 id = 0;
        QString name;
        QString unit; // a ratio's unit of measure
    };
    struct Owner {
        qint64 unitId = 0;
        QString name;
        std::optional<qint64> paymentTitle; // the partner's default ledger title
        Decimal share;
    };
    struct Proxy {
        qint64 unitId = 0;
        QString name;
    };
    struct Value {
        qint64 unitId = 0;
        qint64 columnId = 0; // the ratio or cost item
        Decimal value;
    };
    struct Unit {
        qint64 id = 0;
        QStringList texts; // name, postcode, city, address, note, parcel number
    };
    QList<Column> ratios;       // by identifier
    QList<Column> items;        // live cost items, by identifier
    QList<Owner> owners;        // valid at `now`, by unit, largest share first
    QList<Proxy> proxies;       // valid at `now` with a share, by unit
    QList<Value> ratioValues;   // stored order
    QList<Value> amounts;       // obligations valid on now's date, by unit and period
    QList<Unit> units;          // live units, by identifier
};

// Reads what the list is made of. Owners and proxies are those valid at `now` (a link
// ending today is no longer listed); the amounts are the obligations valid on now's date.
UnitListSource ReadUnitListSource(const QSqlDatabase &estate, const QDateTime &now);

// The list of the units read, in identifier order: a unit with several current proxies
// gets one row per proxy; the first owner gives the payment mode, owners with a share name
// it; of a unit's ratio values and amounts the first read counts.
UnitList BuildUnitList(const UnitListSource &source);

// The live units as ReadUnitListSource reads them and BuildUnitList lists them.
UnitList LoadUnitList(const QSqlDatabase &estate, const QDateTime &now);


// The shading step of the units grid: 3 per column, 2 when 13 or more columns show.
int UnitGridShadingStep(int visibleColumns);
