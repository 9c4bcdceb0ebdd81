// Creates a condominium as the program does and stops at a step to be killed there: the
// tests that kill a creation run it. Arguments: the working folder, the common database,
// the step to stop at ("made" or "listed"). It prints the step's name when it gets there.
#include "core/db/DataModule.h"
#include "core/estate/EstateManagement.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString stopAt = QString::fromLocal8Bit(argv[3]);
    try {
        TdmPartner dm(QString::fromLocal8Bit(argv[1]), {QStringLiteral("-noupdate"), QString::fromLocal8Bit(argv[2])});
        dm.ConnectToCommonDatabaseOrExit();
        EstateData data;
        data.name = QStringLiteral("Félbehagyott ház");
        CreateEstate(dm, data, [&](EstateCreationStep step) {
            const QString name = step == EstateCreationStep::DatabaseMade ? QStringLiteral("made") : QStringLiteral("listed");
            if (name != stopAt)
                return;
            std::printf("%s\n", qPrintable(name));
            std::fflush(stdout);
            for (;;)
                pause();
        });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (...) {
        return 1;
    }
    return 0;
}
