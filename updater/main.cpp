#include <QCoreApplication>

// The updater: started without parameters it ends at once.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
