/*
 * Reads and changes the fizmod payment methods through db::Exec. A deletion only stamps
 * fizmod_torolve, so LivePaymentMethods hides the method while AllPaymentMethods still returns it
 * for the invoices that refer to it.
 */
#include "bank/PaymentMethods.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

QList<PaymentMethod> LivePaymentMethods(const QSqlDatabase &estate)
{
    // Rows with fizmod_torolve set are left out. Ordering by id puts cash, id 1, first whenever it
    // is live.
    db::RowReader rows(db::Exec(estate, QStringLiteral("select fizmod_id, fizmod_kod, fizmod_nev from fizmod "
                                                       "where fizmod_torolve is null order by fizmod_id")));
    QList<PaymentMethod> methods;
    while (rows.next())
        methods.append({rows.integer("fizmod_id"), rows.text("fizmod_kod"), rows.text("fizmod_nev")});
    return methods;
}

QList<PaymentMethod> AllPaymentMethods(const QSqlDatabase &estate)
{
    db::RowReader rows(db::Exec(estate, QStringLiteral("select fizmod_id, fizmod_kod, fizmod_nev from fizmod order by fizmod_id")));
    QList<PaymentMethod> methods;
    while (rows.next())
        methods.append({rows.integer("fizmod_id"), rows.text("fizmod_kod"), rows.text("fizmod_nev")});
    return methods;
}

qint64 AddPaymentMethod(const QSqlDatabase &estate, const QString &code, const QString &name)
{
    QSqlQuery insert = db::Exec(estate, QStringLiteral("INSERT INTO fizmod (fizmod_kod, fizmod_nev) VALUES (?, ?)"), {code, name});
    // The returned id is whatever the driver reports for this insert through lastInsertId.
    return insert.lastInsertId().toLongLong();
}

void UpdatePaymentMethod(const QSqlDatabase &estate, const PaymentMethod &method)
{
    db::Exec(estate, QStringLiteral("UPDATE fizmod SET fizmod_kod = ?, fizmod_nev = ? WHERE fizmod_id = ?"),
             {method.code, method.name, method.id});
}

void DeletePaymentMethod(const QSqlDatabase &estate, qint64 id)
{
    // The row stays, carrying its timestamp. UpdatePaymentMethod never clears fizmod_torolve, so a
    // deleted method that is later updated stays deleted.
    db::Exec(estate, QStringLiteral("UPDATE fizmod SET fizmod_torolve = NOW() WHERE fizmod_id = ?"), {id});
}
