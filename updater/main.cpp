// zirozaz: started by the main program with the program's name and its other parameter;
// starts that program again with "-noupdate". Without parameters it ends at once.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString program = arguments.value(0);
    if (program.isEmpty() || program == QLatin1String("admin"))
        return 0;
    // Only a plain file name beside the updater is started.
    if (program.contains('/') || program == QLatin1String(".."))
        return 0;

    QStringList handOn{QStringLiteral("-noupdate")};
    if (!arguments.value(1).isEmpty())
        handOn << arguments.value(1);
    QProcess::startDetached(QDir(QCoreApplication::applicationDirPath()).filePath(program), handOn);
    return 0;
}
