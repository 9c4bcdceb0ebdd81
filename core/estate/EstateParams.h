#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// Writes settings into the open condominium's estate_param: each row found by its
// bucket_name is changed, a missing one is appended. All rows or none are written.
void WriteEstateParams(const QSqlDatabase &estate, const QList<QPair<QString, QString>> &rows);
