// Writes kelvane-cli's manual page and its shell completions, made from the declarations of its
// commands, into the folder given: the build runs this, and the package installs what it wrote.
#include "Command.h"
#include "commands/Commands.h"
#include "docs/Completions.h"
#include "docs/ManPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane-cli-docs VERSION FOLDER\n");
        return 2;
    }
    const QString version = QString::fromUtf8(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QList<const Command *> &commands = allCommands();
    const std::pair<const char *, QString> files[] = {
            {"kelvane-cli.1", ManPage::render(commands, version)},
            {"kelvane-cli.bash", Completions::bash(commands)},
            {"_kelvane-cli", Completions::zsh(commands)},
            {"kelvane-cli.fish", Completions::fish(commands)},
    };
    for (const auto &[name, text] : files) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
            std::fprintf(stderr, "kelvane-cli-docs: cannot write %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
