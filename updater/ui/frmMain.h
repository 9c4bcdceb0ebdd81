#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace updater {

// The updater's window while it checks and downloads: "Programfrissítés..." and the progress bar.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);

    // Shows the transfer's progress and keeps the window painted.
    void sFTPProgress(qint64 done, qint64 total);

    QLabel *Label1;
    QProgressBar *pb1;
};

} // namespace updater
