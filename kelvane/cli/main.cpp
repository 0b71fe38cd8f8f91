#include "CommandLine.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    SignalCleanup::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-cli"));
    // Arguments are decoded so that a path keeps its bytes, UTF-8 or not.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << Paths::decode(argv[i]);
    return CommandLine::run(arguments, stdout, stderr);
}
