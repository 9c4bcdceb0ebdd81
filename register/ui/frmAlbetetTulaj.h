#pragma once

#include "register/Ownership.h"
#include "register/ui/UnitLinkWindows.h"

class TfrmUjTulaj;

// "Albetét tulajdonosok": the ownership links of the unit. "Bezár" checks that the ownership
// shares add up to 100 per cent.
class TfrmAlbetetTulaj : public TfrmUnitLinks {
    Q_OBJECT
public:
    explicit TfrmAlbetetTulaj(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *dbgAlbetetTulaj;
    TfrmUjTulaj *dialog;

protected:
    QList<Row> load() override;
    bool addLink(int existing) override;
    bool editLink(int row) override;
    std::optional<QString> endLink(int row, const QDate &end) override;
    void reopenLink(int row) override;
    void deleteLink(int row) override;
    ownership::ConsistencyResult checkPeriods() const override;
    QString inconsistentQuestion(const QDate &day) const override;

private:
    QList<ownership::OwnerLink> m_links;
};
