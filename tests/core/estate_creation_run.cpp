// Creates a condominium as the program does. Arguments: the working folder, the common
// database, the step to stop at ("made" or "listed", where it waits to be killed; anything
// else runs to the end) and, optionally, a moment (ISO) its clock starts at and moves from
// only when the program pauses, so that several runs take the same identifiers. It prints the
// step's name when it stops there, and the new identifier when it ends.
#include "core/db/DataModule.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstdio>
#include <exception>
#include <optional>

#include <unistd.h>

namespace {

class FixedClock final : public TimeSource {
public:
    explicit FixedClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() override { return m_now; }
    void pause(int ms) override { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QString stopAt = QString::fromLocal8Bit(argv[3]);
    std::optional<FixedClock> clock;
    if (argc == 5) {
        clock.emplace(QDateTime::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODateWithMs));
        SetTimeSource(&*clock);
    }
    const auto realClock = qScopeGuard([] { SetTimeSource(nullptr); });
    try {
        TdmPartner dm(QString::fromLocal8Bit(argv[1]), {QStringLiteral("-noupdate"), QString::fromLocal8Bit(argv[2])});
        dm.ConnectToCommonDatabaseOrExit();
        EstateData data;
        data.name = QStringLiteral("Félbehagyott ház");
        const auto id = CreateEstate(dm, data, [&](EstateCreationStep step) {
            const QString name = step == EstateCreationStep::DatabaseMade ? QStringLiteral("made") : QStringLiteral("listed");
            if (name != stopAt)
                return;
            std::printf("%s\n", qPrintable(name));
            std::fflush(stdout);
            for (;;)
                pause();
        });
        if (!id)
            return 3;
        std::printf("%lld\n", static_cast<long long>(*id));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (...) {
        return 1;
    }
    return 0;
}
