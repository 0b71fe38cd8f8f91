#pragma once

#include "util/IoError.h"

#include <QString>

// What a step that gives nothing back came to, for QCOMPARE: "done", or the error's text (so a
// failing test shows why).
inline QString outcome(const Result<void, QString> &result)
{
    return result ? QStringLiteral("done") : result.error();
}

inline QString outcome(const Result<void, IoError> &result)
{
    return result ? QStringLiteral("done") : result.error().description;
}
