#pragma once

#include "core/text/Decimal.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QSqlDatabase>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>

// The window kit: the pieces every window builds alike. Controls carry their component
// names as objectName.

// A push button with its component name.
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption);

// A read-only grid over a model that selects whole rows one at a time, without row headers.
QTableView *MakeRowGrid(QWidget *parent, const char *name, QAbstractItemModel *model);

// An edit box.
QLineEdit *MakeEdit(QWidget *parent, const char *name, bool readOnly = false);

// Lets an edit box hold at most `characters` characters as a column counts them: a character
// beyond the basic plane (an emoji, a pair of surrogates) is one, and none is ever cut in half.
// Typing past the limit changes nothing; a paste or a text set in the box keeps what fits of it,
// up to the last whole character (a cut paste starts the box's undo history afresh). A validator
// the box has already is asked after the cut, so give the box its own validator first.
void SetMaxCharacters(QLineEdit *box, int characters);

// A bank account box: three groups of eight digits shown with dashes that are not part of
// the account, at most 26 characters.
void SetAccountMask(QLineEdit *box);
// Shows an account in a bank account box. An account the mask cannot hold (a foreign IBAN, a
// text the bank wrote) is shown as it is, without the mask, so that it is not cut down; an
// empty one brings the mask back.
void ShowAccount(QLineEdit *box, const QString &account);
// The account in a bank account box: its digits without the dashes, or the text as it is
// when the box shows it without the mask.
QString AccountOf(const QLineEdit *box);

// A date box written "yyyy.MM.dd." with a calendar to pick from.
QDateEdit *MakeDateBox(QWidget *parent, const char *name);

// A right-aligned box for an amount: an optional minus sign, digits, and at most
// `decimals` decimals after "," or ".".
QLineEdit *MakeNumberBox(QWidget *parent, const char *name, int decimals = 2);
// The amount in a number box; nothing for an empty box or a text that is not a number.
std::optional<Decimal> NumberBoxValue(const QLineEdit *box);

// A label; `name` gives it a component name.
QLabel *MakeLabel(QWidget *parent, const char *caption, const char *name = nullptr);

// Search as you type: each change of the box selects the first row of the grid whose
// text in column() starts with the typed text, then calls selected() when given. An empty
// box leaves the selection.
void AttachTypeAhead(QLineEdit *box, QTableView *grid, std::function<int()> column,
                     Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive, std::function<void()> selected = {});

// The copy and paste keys of a widget (a grid): each calls its function instead of the
// widget's own handling.
void AttachCopyPaste(QWidget *widget, std::function<void()> copy, std::function<void()> paste);

// Calls formShow() when the window is shown the first time; a window restored from
// minimised is not shown again in this sense.
void CallOnFirstShow(QWidget *window, std::function<void()> formShow);

// Calls done() each time the widget loses the focus (a note box saving what was typed).
void CallOnFocusOut(QWidget *widget, std::function<void()> done);

// The largest default size a window may take: it must fit a 1366×768 screen with its
// frame and the desktop's panel.
inline constexpr QSize kLargestWindowSize{1340, 700};

// Gives a window its default size, kept within kLargestWindowSize and, with its frame,
// within the screen's available area. Each time it is shown, hidden and shown again included,
// the window stands over the main window (over its parent window when it has one) as that
// window stands then, below its title bar, with its frame inside that area, placed again once
// the desktop has told the frame it put around it. While it is shown it keeps the top-left
// corner of its frame where it stands, or where the user moves it, sized again or restored from
// minimised; it is only brought back inside the screen. A window with a parent becomes a window
// of its parent's window, which the desktop keeps above that window.
void FitWindow(QWidget *window, QSize wanted);

// Sets the widths of a grid's columns: each at least its given width, and wide enough for
// its caption and the texts of the rows the grid holds now (up to 400 pixels for a long text).
void SetColumnWidths(QTableView *grid, const QList<int> &widths);

// The window width at which a grid shows all its visible columns.
int GridWindowWidth(QWidget *window, const QTableView *grid);

// Gives a window the width that shows all the visible columns of its grid, at least
// `least`, keeping its height, through FitWindow.
void FitWindowToGrid(QWidget *window, const QTableView *grid, int least);
