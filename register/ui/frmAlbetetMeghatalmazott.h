#pragma once

#include "register/Proxies.h"
#include "register/ui/UnitLinkWindows.h"

class TfrmUjMeghatalmazott;

// "Állandó meghatalmazottak": the standing proxies of the unit. "Bezár" checks that there is
// at most one proxy a day.
class TfrmAlbetetMeghatalmazott : public TfrmUnitLinks {
    Q_OBJECT
public:
    explicit TfrmAlbetetMeghatalmazott(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *dbgMeghatalmazott;
    TfrmUjMeghatalmazott *dialog;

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
    QList<proxies::Proxy> m_proxies;
};
