#include "ReadingMarks.h"

ReadingMarks::ReadingMarks(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace))
{
    m_pool.setMaxThreadCount(1);
}

ReadingMarks::~ReadingMarks()
{
    *m_alive = false;
    m_pool.waitForDone();
}

QString ReadingMarks::markFor(const QString &) const
{
    return {};
}

QString ReadingMarks::detailFor(const QString &) const
{
    return {};
}

QStringList ReadingMarks::choicesFor(const QString &) const
{
    return {};
}

QString ReadingMarks::cannotAgreeFor(const QString &) const
{
    return {};
}

bool ReadingMarks::mean(const QString &, int)
{
    return false;
}

QString ReadingMarks::detailAtLine(int) const
{
    return {};
}

int ReadingMarks::nextLine(int, bool) const
{
    return -1;
}

void ReadingMarks::update() {}

void ReadingMarks::maskingChanged() {}

ReadingMarks::Result ReadingMarks::compute(const EnvDocument &, const QList<EnvReaders::Reader> &, bool)
{
    return {};
}

void ReadingMarks::apply(Result) {}

void ReadingMarks::clear() {}

const ReadingMarks::Mark *ReadingMarks::markOf(const QString &) const
{
    return nullptr;
}

QString ReadingMarks::shown(const Mark &, const QString &value) const
{
    return value;
}

QString ReadingMarks::readerNames(const QList<EnvReaders::Reader> &) const
{
    return {};
}
