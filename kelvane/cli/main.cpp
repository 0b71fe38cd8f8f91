#include "CommandLine.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"
#include "util/Translations.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    SignalCleanup::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-cli"));
    // The window's Korean or English, as LANGUAGE, LC_ALL, LC_MESSAGES and LANG ask.
    Translations::installForUser();
    // Arguments are decoded so that a path keeps its bytes, UTF-8 or not.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << Paths::decode(argv[i]);
    return CommandLine::run(arguments, stdout, stderr);
}
