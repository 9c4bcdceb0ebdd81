#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Payment methods of the open condominium (table fizmod); id 1 is cash.
struct PaymentMethod {
    qint64 id = -1;
    QString code; // up to 3 characters
    QString name; // up to 30 characters
};

// The methods in use, in id order.
QList<PaymentMethod> LivePaymentMethods(const QSqlDatabase &estate);
// Every method, deleted ones included, in id order.
QList<PaymentMethod> AllPaymentMethods(const QSqlDatabase &estate);

// A new method; returns its id.
qint64 AddPaymentMethod(const QSqlDatabase &estate, const QString &code, const QString &name);
void UpdatePaymentMethod(const QSqlDatabase &estate, const PaymentMethod &method);
// Marks the method deleted; invoices that use it keep showing it.
void DeletePaymentMethod(const QSqlDatabase &estate, qint64 id);
