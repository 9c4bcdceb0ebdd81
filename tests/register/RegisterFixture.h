#pragma once

#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"

#include <QSqlQuery>
#include <QStringList>

// An open condominium for window tests: its database, the common database with its
// hazak row, a data module on both as the program's one, and a message recorder.
struct OpenCondominium : OpenEstate {
    static constexpr qint64 kEstateId = 100001;

    MessageRecorder boxes;

    OpenCondominium()
        : OpenEstate(5)
    {
        QString error;
        if (!dm->connect(TdmPartner::dbCommon, &error))
            throw db::DbError(error);
        dm->currentEstate.id = kEstateId;
        dm->currentEstate.zip = "6720";
        dm->currentEstate.city = "Szeged";
        dm->currentEstate.address = "Tisza utca 5.";
        db::Exec(common(), "INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, 'Tisza utca 5.', ?)",
                 {kEstateId, estate.name()});
        dmPartner = dm.get();
    }

    QSqlDatabase common() const { return dm->connection(TdmPartner::dbCommon); }

    // The hazak row's number of units and floor area ("NULL" for none).
    QStringList hazakFigures() const
    {
        QSqlQuery query = db::Exec(common(), "SELECT haz_ossz_albetet, haz_ossz_m2 FROM hazak WHERE haz_id = ?", {kEstateId});
        if (!query.next())
            return {};
        QStringList figures;
        for (int i = 0; i < 2; ++i)
            figures << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        return figures;
    }
};
