#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The ledger titles the partner windows' lookup boxes offer. Database errors are thrown
// as db::DbError.

struct TitleChoice {
    qint64 id = 0;
    QString name;
};

// A partner's default title: the live titles at the tree's depth claimLevel, by name.
QList<TitleChoice> PartnerTitleChoices(const QSqlDatabase &estate, int claimLevel);

// An identification rule's or a cash voucher line's title: as for partners, without the children of
// titles 25 and 97.
QList<TitleChoice> RuleTitleChoices(const QSqlDatabase &estate, int claimLevel);

// The name of any title, deleted ones too; "" when there is none.
QString TitleName(const QSqlDatabase &estate, qint64 id);
