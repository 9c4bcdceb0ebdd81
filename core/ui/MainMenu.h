#pragma once

#include <QString>

#include <functional>

class QAction;
class QWidget;
class TfrmMain;
class WindowContext;

// How a menu item treats an open window of its kind.
enum class OpenRule {
    Reused,   // an open window of that name is shown again
    New,      // a new window on every click
    Replaced, // an open window of that name is freed, then a new one is made
};

// One way of opening a window from the menu.
struct FormOpening {
    QString formClass; // "TfrmAlbetetek"
    OpenRule rule = OpenRule::Reused;
    bool counted = false; // Tag := 0 at creation, +1 on every click
    bool modal = false;
    std::function<void(QWidget *)> onCreate;   // once, when the window is made
    std::function<void(QWidget *)> beforeShow; // on every click
    std::function<void(QWidget *, int result)> afterModal;
};

// Opens a window by its rule; returns it, or nullptr when no such window is registered.
// A modal window that is new on every click is deleted once it closes.
QWidget *OpenMenuForm(const FormOpening &opening, QWidget *parent);

// Shows a window modally and returns its result (a QDialog's exec result; 0 otherwise).
int ShowModal(QWidget *form);

// Builds the whole main menu of the main window: every item with its caption and
// component name (the action's objectName), visible or hidden as the program has it.
// Items whose window or action is not available are disabled.
void BuildMainMenu(TfrmMain &main);

// Items that run an action instead of opening a window register it by component name; the
// action gets the main window and the running program's context.
using MenuAction = std::function<void(TfrmMain &main, const WindowContext &context)>;
void RegisterMenuAction(const QString &component, MenuAction action);

// Windows that a menu item configures by a number (charge type, statistics kind, list kind,
// transfer mode) receive it through an invokable method of this name taking an int.
inline constexpr const char *kSetTypeMethod = "SetType";

// Runs the chooser modally; when it is cancelled while no condominium is open, the program ends.
void ShowChooserOrEnd(TfrmMain &main, const WindowContext &context);
