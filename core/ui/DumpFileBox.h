#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// The file-name box of the dump windows: a text box ("Filename") and a button that opens
// the file dialog with the filters "All files" and "Omnar adatbázisok (*.Omnar)", the second
// chosen. A name chosen for saving gets ".Omnar" unless it ends so; a typed name is used as typed.
class DumpFileBox : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Save, Open };
    DumpFileBox(Mode mode, QWidget *parent = nullptr);

    QLineEdit *Filename;
    QToolButton *btnBrowse;

    // The filters of the file dialog, in their order.
    static QStringList Filters();

private:
    void browse();
    Mode m_mode;
};
