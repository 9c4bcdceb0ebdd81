/*
 * Runs the web export of whole condominiums, from the menu or at shut-down. ReadEstates turns rows
 * of hazak into ExportedEstate values. ExportEstates opens each one in turn, brings its database
 * up to date and starts it, then exports it and closes it again. Exporting one condominium means:
 * the financial check, queuing its documents, the flush, and recording the export time. The entry
 * points call BeginWebExport before any export and WebExportSend after it.
 */
#include "core/webexport/WebExportRuns.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/RowReader.h"
#include "core/estate/EstateParams.h"
#include "core/books/FinancialCheck.h"
#include "core/platform/Notices.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/Upgrades.h"
#include "core/platform/WaitIndicator.h"
#include "core/webexport/WebExport.h"
#include "core/webexport/WebExportDocuments.h"

#include <QCoreApplication>
#include <QRegularExpression>


namespace {

// `sql` reads haz_id, haz_section_nev and haz_nev.
QList<ExportedEstate> ReadEstates(const QSqlDatabase &common, const QString &sql, const QVariantList &values = {})
{
    // The columns fill id, dbName and name in that order, so haz_section_nev becomes the database
    // name.
    QList<ExportedEstate> estates;
    db::RowReader rows(db::Exec(common, sql, values));
    while (rows.next())
        estates.append({rows.text("haz_id"), rows.text("haz_section_nev"), rows.text("haz_nev")});
    return estates;
}

QString ErrorText(const std::exception &e)
{
    // The exception text is read as UTF-8 before it goes into a notice.
    return QString::fromUtf8(e.what());
}

} // namespace

void SaveWebExportDate(const QSqlDatabase &estate, const QSqlDatabase &common, CurrentEstateValues &current)
{
    // Both places get the same moment: estate_param as text, and hazak as the QDateTime bound to
    // the query.
    const QDateTime now = Now();
    WriteEstateParams(estate,
                      {{QStringLiteral("last_webexport_time"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
    db::Exec(common, QStringLiteral("UPDATE hazak SET haz_last_webexport = ? WHERE haz_id = ?"), {now, current.id});
    current.lastExport = now;
}

void ExportEstateDocuments(const ExportTarget &target, const EstateSettings &settings,
                           const BalanceDocumentsExporter &balanceDocuments)
{
    // The money-movement items are read once for the three documents built from them.
    const QList<MoneyItem> items = ReadMoneyItems(target.estate);
    ExportJogcimDocument(target);
    ExportPenzeszkozDocument(target, items);
    ExportNaploDocument(target, items);
    ExportHatarozatDocument(target);
    // The balance documents come from the caller's function and get the money items read above, so
    // they are not read a second time.
    balanceDocuments(target, settings, items);
    ExportUnitsDocument(target);
    ExportMeghatalmazottDocument(target);
}

void ExportCurrentEstate(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments)
{
    // A problem found by the financial check is only told to talk and does not stop the export.
    if (const auto problems = ReportFinancialProblems(dm.connection(TdmPartner::dbEstate), dm.currentEstate.name))
        talk.tell(*problems);
    ExportEstateDocuments(ExportTargetOf(dm, talk), dm.estateSettings, balanceDocuments);
    // The queued documents are flushed before the date is saved, so a flush that throws leaves the
    // old export time in place.
    FlushWebExport(dm);
    SaveWebExportDate(dm.connection(TdmPartner::dbEstate), dm.connection(TdmPartner::dbCommon), dm.currentEstate);
}

bool ExportEstates(TdmPartner &dm, const QList<ExportedEstate> &estates, bool closing, Conversation &talk,
                   const BalanceDocumentsExporter &balanceDocuments)
{
    const QString text = closing ? QStringLiteral("Adatbázis lezárása..") : QStringLiteral("Albetét adatbázis betöltése..");
    WaitScope wait(text);
    bool allExported = true;
    for (int i = 0; i < estates.size(); ++i) {
        const ExportedEstate &estate = estates[i];
        wait.progress(QStringLiteral("%1 (%2/%3)").arg(text).arg(i + 1).arg(estates.size()));
        // Opening, upgrading and starting happen outside the try, so an error here leaves the loop
        // and the rest of the list is not exported.
        dm.OpenEstateDatabase(estate.id, estate.name, estate.dbName);
        UpdateCurrentEstateDatabase(dm, QString::fromLatin1(DbVersion));
        dm.StartCurrentEstateDatabase();
        // Pending events are handled before the pause, so the progress text set above can be
        // shown.
        QCoreApplication::processEvents();
        Pause(300);
        try {
            ExportCurrentEstate(dm, talk, balanceDocuments);
            ExportHazakDocument(ExportTargetOf(dm, talk), false);
            WebExportSend(dm, talk);
        } catch (const std::exception &) {
            allExported = false;
            if (!closing)
                talk.tell(ErrorNotice(QStringLiteral("Webexport hiba a következő társasháznál: ") + estate.name));
        }
        // The database is closed after a failed export too, so the next one opens on a clean
        // state.
        dm.CloseCurrentEstateDatabase();
    }
    return allExported;
}

bool ExportAllEstates(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments)
{
    return ExportEstates(dm,
                         ReadEstates(dm.connection(TdmPartner::dbCommon),
                                     QStringLiteral("SELECT haz_id, haz_section_nev, haz_nev FROM hazak ORDER BY haz_nev, haz_id")),
                         false, talk, balanceDocuments);
}

QString SafeExportInterval(const QString &interval)
{
    // The interval goes into SQL text: only a whole number and a unit pass.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,6})\\s+(SECOND|MINUTE|HOUR|DAY|WEEK|MONTH|YEAR)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(interval);
    if (!match.hasMatch())
        return QStringLiteral("2 WEEK");
    // For example, " 3 week " gives "3 WEEK".
    return match.captured(1) + ' ' + match.captured(2).toUpper();
}

QList<ExportedEstate> ListEstatesDueForExport(const QSqlDatabase &common, const QString &interval)
{
    // Counts every condominium, not only the due ones, so the cap depends on the size of the whole
    // list.
    const qint64 all = db::Scalar(common, QStringLiteral("SELECT COUNT(*) FROM hazak")).toLongLong();
    // Never exported first, then the oldest export first.
    QList<ExportedEstate> due = ReadEstates(
        common, QStringLiteral("SELECT haz_id, haz_section_nev, haz_nev FROM hazak "
                               "WHERE haz_last_webexport < (? - INTERVAL %1) OR haz_last_webexport IS NULL "
                               "ORDER BY haz_last_webexport IS NOT NULL, haz_last_webexport, haz_id")
                    .arg(SafeExportInterval(interval)),
        {Now()});
    // The cap is half of all, rounded up. With all = 7 it is 4, so five due gives the first four;
    // mid keeps fewer when fewer are due.
    return due.mid(0, static_cast<int>((all + 1) / 2));
}

void AutoWebExport(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments)
{
    if (!dm.webExport.autoExport)
        return;
    try {
        // ExportEstates opens each condominium itself, so the one open now is closed first.
        dm.CloseCurrentEstateDatabase();
        const QList<ExportedEstate> due =
            ListEstatesDueForExport(dm.connection(TdmPartner::dbCommon), dm.webExport.interval);
        if (due.isEmpty())
            return;
        BeginWebExport(dm, talk);
        ExportHazakDocument(ExportTargetOf(dm, talk), false);
        ExportEstates(dm, due, true, talk, balanceDocuments);
        WebExportSend(dm, talk);
    } catch (const ProgramEnd &end) {
        // A condominium's upgrade ends the program: that is said, and the run ends.
        talk.tellAll(end.notices);
    } catch (...) {
        // The export at closing never reports anything.
    }
}

void ExportCurrentEstateFromMenu(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments)
{
    WaitScope wait(QStringLiteral("Türelem, aktuális társasház exportálása.."));
    try {
        BeginWebExport(dm, talk);
        ExportCurrentEstate(dm, talk, balanceDocuments);
        ExportHazakDocument(ExportTargetOf(dm, talk), false);
        WebExportSend(dm, talk);
    } catch (const std::exception &e) {
        talk.tell(ErrorNotice(QStringLiteral("Webexport hiba: ") + ErrorText(e)));
        return;
    }
    // The success notice is told only when no step threw, because the catch returns.
    talk.tell(InfoNotice(QStringLiteral("A társasház exportja sikeresen megtörtént.")));
}

void ExportAllEstatesFromMenu(TdmPartner &dm, Conversation &talk, const BalanceDocumentsExporter &balanceDocuments)
{
    // The open condominium is remembered before closing, so it can be reopened once the run ends.
    const ExportedEstate open{QString::number(dm.currentEstate.id), dm.currentEstate.db, dm.currentEstate.name};
    dm.CloseCurrentEstateDatabase();
    try {
        BeginWebExport(dm, talk);
        ExportAllEstates(dm, talk, balanceDocuments);
        // This notice follows whatever ExportAllEstates returns. Failed condominiums have already
        // been told one by one.
        talk.tell(InfoNotice(QStringLiteral("A társasházak exportja sikeresen megtörtént.")));
    } catch (const ProgramEnd &) {
        // A condominium's upgrade ends the program (a newer database); the caller says why.
        throw;
    } catch (const std::exception &e) {
        // An error that escaped the loop can leave a condominium open; it is closed before the old
        // one is reopened.
        if (!dm.currentEstate.db.isEmpty())
            dm.CloseCurrentEstateDatabase();
        talk.tell(ErrorNotice(QStringLiteral("Hiba történt az albetétek exportja során: ") + ErrorText(e)));
    }
    // When no condominium was open before the run, none is opened afterwards.
    if (open.dbName.isEmpty())
        return;
    try {
        dm.OpenEstateDatabase(open.id, open.name, open.dbName);
        dm.StartCurrentEstateDatabase();
    } catch (const std::exception &e) {
        talk.tell(ErrorNotice(ErrorText(e)));
    }
}
