#include "CommandLine.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    SignalCleanup::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return CommandLine::run(arguments, stdout, stderr);
}
