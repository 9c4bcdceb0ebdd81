#pragma once

#include "register/ui/UnitLinkWindows.h"

// "Meghatalmazott adatok": partner and start of a standing proxy.
class TfrmUjMeghatalmazott : public TfrmUnitLinkDialog {
    Q_OBJECT
public:
    explicit TfrmUjMeghatalmazott(const WindowContext &context, QWidget *parent = nullptr);

    void setEntry(qint64 partnerId, const QString &partnerName, const QDate &start);

protected:
    QStringList problems() const override;
};
