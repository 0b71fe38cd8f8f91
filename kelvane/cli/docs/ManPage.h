#pragma once

#include <QList>
#include <QString>

class Command;

// The manual page kelvane-cli(1), in roff, made from the commands' declarations. In English:
// the declarations' source texts.
namespace ManPage {
QString render(const QList<const Command *> &commands, const QString &version);
// `text` as roff running text: backslashes and option dashes escaped, no line taken for a request.
QString escaped(const QString &text);
} // namespace ManPage
