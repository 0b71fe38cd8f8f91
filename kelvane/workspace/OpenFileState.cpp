/*
 * Turns file events (opened, unreadable, closed, document replaced) into the window's read-only
 * reason, read failure and list of lines taken as no entry. Each notify signal is emitted only
 * when its values actually differ, so repeated events with the same outcome stay silent.
 */
#include "OpenFileState.h"

#include "document/EnvParser.h"
#include "util/FileIO.h"

using namespace Qt::StringLiterals;

void OpenFileState::set(const QString &readOnlyReason, const QString &readFailure)
{
    // Both strings share readOnlyReasonChanged, so one comparison guards the single emit; a call
    // with unchanged values emits nothing.
    if (readOnlyReason == m_readOnlyReason && readFailure == m_readFailure)
        return;
    m_readOnlyReason = readOnlyReason;
    m_readFailure = readFailure;
    emit readOnlyReasonChanged();
}

void OpenFileState::opened(const QString &path)
{
    // A writable file clears the reason; otherwise the reason is the error's description after the
    // prefix. The read failure is always cleared, since the file was read.
    const Result<void> writable = FileIO::writable(path);
    set(writable ? QString() : tr("Read-only: ") + writable.error().description, QString());
}

void OpenFileState::unreadable(const QString &description)
{
    set(tr("Read-only: Kelvane cannot read this file as text (%1).").arg(description), description);
}

void OpenFileState::closed()
{
    set(QString(), QString());
}

void OpenFileState::documentReplaced(const EnvDocument &document)
{
    QVariantList lines;
    int total = 0;
    // Without a source, the list stays empty and the total stays 0, so earlier lines are cleared.
    if (const EnvSource *source = document.source()) {
        // linesShown caps the maps while the total counts every such line: 350 of them give 200
        // maps and a count of 350.
        const EnvParser::LinesNotTaken found = EnvParser::linesNotTaken(*source, linesShown);
        for (const EnvParser::LineNotTaken &line : found.lines)
            lines.append(QVariantMap{{u"line"_s, qlonglong(line.lineNumber)}, {u"text"_s, line.text}, {u"reason"_s, line.reason}});
        total = int(found.total);
    }
    if (lines != m_linesNotTaken || total != m_linesNotTakenCount) {
        m_linesNotTaken = std::move(lines);
        m_linesNotTakenCount = total;
        emit linesNotTakenChanged();
    }
}
