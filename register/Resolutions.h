#pragma once

#include "core/platform/Notices.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

// The book of general-meeting resolutions (table hatarozat).

// Field sizes of the dialog, the sizes of the columns.
inline constexpr int kResolutionTitleLength = 250;
inline constexpr int kResolutionNumberLength = 50;
inline constexpr int kResolutionTextLength = 800;
inline constexpr int kResolutionExecutionLength = 200;
// Characters of the text that the list shows.
inline constexpr int kResolutionListTextLength = 100;
// The share columns are SMALLINT: the largest share that can be stored.
inline constexpr int kShareMax = 32767;

inline const QString kResolutionTitleEmpty = QStringLiteral("A cím mező nem lehet üres!");
inline const QString kShareFormatError = QStringLiteral("Hibás szám formátum!");
inline const QString kSharesDoNotAddUp = QStringLiteral("A jelenlévők aránya nem egyezik a szavazatok összegével!");
inline const QString kResolutionDeleteQuestion = QStringLiteral("Biztosan törölni kívánja a határozatot?");
inline const QString kShareUnitMissing = QStringLiteral("A tulajdoni arány nem olvasható!");
inline const QString kDefaultShareUnit = QStringLiteral("/ 10000");

// The four shares in the dialog's order.
enum class Share { Present = 0, Yes = 1, No = 2, Abstained = 3 };
inline constexpr int kShareCount = 4;

// What the dialog holds. Shares as typed ("" for none); a null date is no date.
struct ResolutionInput {
    QString title;
    QString number;
    QDate meetingDate;
    QDate validFrom;
    std::array<QString, kShareCount> shares;
    QString text;
    QString execution;

    const QString &share(Share which) const { return shares[size_t(which)]; }
};

// One stored resolution as the list reads it.
struct Resolution {
    qint64 id = -1;
    QString title;
    QString number;
    QDate meetingDate;
    QDate validFrom;
    std::array<std::optional<int>, kShareCount> shares;
    QString text;
    QString listText; // the first kResolutionListTextLength characters of the text
    QString execution;
};

// The dialog's fields of a stored resolution; empty shares stay empty.
ResolutionInput InputOf(const Resolution &resolution);

// A share as typed: empty (no value), or digits only and at most kShareMax.
// Anything else (a sign, a blank, a letter, a larger number) is nothing.
struct ShareValue {
    bool valid = false;
    std::optional<int> value; // empty text: valid without a value
};
ShareValue ParseShare(const QString &text);
inline bool IsValidShare(const QString &text)
{
    return ParseShare(text).valid;
}

// The first fault of the dialog's data, in the order the dialog checks: empty title,
// each share's format (present, yes, no, abstained), present = yes + no + abstained
// with empty shares counting 0.
struct ResolutionFault {
    enum Field { Title, ShareBox, Sum };
    Field field;
    Share share = Share::Present; // the faulty box of a ShareBox fault
    QString message;
};
std::optional<ResolutionFault> CheckResolution(const ResolutionInput &input);

// Resolutions not marked deleted, by meeting date.
QList<Resolution> ListResolutions(const QSqlDatabase &estate);

// The input must have passed CheckResolution. Empty shares and dates are stored as NULL.
qint64 InsertResolution(const QSqlDatabase &estate, const ResolutionInput &input);
void UpdateResolution(const QSqlDatabase &estate, qint64 id, const ResolutionInput &input);
void DeleteResolution(const QSqlDatabase &estate, qint64 id);

// The unit the shares are counted in: the unit text of allocation ratio 2. When that
// ratio is missing, kDefaultShareUnit with the error kShareUnitMissing for the window to show.
struct ShareUnit {
    QString text;
    Notices notices;
};
ShareUnit LoadShareUnit(const QSqlDatabase &estate);

// A date as the book shows it ("2015.06.01."), "" for no date.
QString ResolutionDateText(const QDate &date);
