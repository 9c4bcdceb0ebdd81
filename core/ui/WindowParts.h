#pragma once

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

// Small pieces every window builds alike.

// A push button with its component name.
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption);

// A read-only grid over a model that selects whole rows one at a time, without row headers.
QTableView *MakeRowGrid(QWidget *parent, const char *name, QAbstractItemModel *model);
