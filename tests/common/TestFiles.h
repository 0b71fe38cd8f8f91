#pragma once

#include "util/FileIO.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <sys/resource.h>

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

// Lowers the file-size limit so writes past it fail with EFBIG, for root too (a full disk).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};
