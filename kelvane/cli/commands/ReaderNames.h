#pragma once

#include "document/EnvReaders.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The programs that read env files as the command line names them: by the ids of
// EnvReaders::readers(), one or a comma-separated list.
class ReaderNames
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Every id, in the order the models are declared.
    static QStringList ids();
    // The readers a list such as "dotenv,python-dotenv" names, each once, in the order given;
    // nothing when a name is unknown or the list is empty, with `problem` saying which and
    // listing the ids.
    static std::optional<QList<EnvReaders::Reader>> parse(const QString &list, QString *problem);
};
