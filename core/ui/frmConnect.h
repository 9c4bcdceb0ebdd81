#pragma once

#include <QLabel>
#include <QWidget>

// The wait window: shown while the program connects or exports; its users give it a caption.
class TfrmConnect : public QWidget {
    Q_OBJECT
public:
    explicit TfrmConnect(QWidget *parent = nullptr);

    QLabel *Panel1;
    QLabel *lbMessage;
};
