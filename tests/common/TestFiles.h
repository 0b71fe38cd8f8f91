#pragma once

#include "util/FileIO.h"

#include <QByteArray>
#include <QString>

// Fixture files for tests: written whole (the test stops when it cannot), read back whole.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    if (!FileIO::writeAtomically(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    const Result<QByteArray> bytes = FileIO::readAll(path);
    return bytes ? bytes.value() : QByteArray("<missing>");
}
