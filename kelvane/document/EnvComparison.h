#pragma once

#include "EnvDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Env files side by side: which keys each holds and in what state, never their values; and the
// keys a file lacks added from a template, each beside the neighbours it has there, without
// touching any other byte of the file. Keys are compared exactly; "export" makes no difference.
namespace EnvComparison {

// What a file holds of a key: its last active entry decides (it is what dotenv reads).
enum class KeyState : quint8 { missing, commentedOut, empty, set, encrypted };

// How long a set value is, without telling it: none (not set), 1-7, 8-31, 32 or more characters.
enum class LengthClass : quint8 { none, shortValue, mediumValue, longValue };
LengthClass lengthClassOf(qsizetype length);

struct Cell {
    KeyState state = KeyState::missing;
    LengthClass length = LengthClass::none;
    // Set values of the row that are equal share a number (0, 1, ...); -1 for any other state.
    qint8 valueGroup = -1;
};

struct Row {
    QString key;
    QString sectionTitle; // the header of its section in the first file that has the key
    QList<Cell> cells;    // one per file, in the files' order
    bool differs = false; // the files disagree on its state or its value
    bool lacking = false; // a file has no active entry for a key another file has active
};

// The union of the files' keys, in the order of the first file that has each.
QList<Row> compare(const QList<EnvDocument> &documents);

// Per file, the keys active in another file that it has no entry for (missing) or only
// commented out (inactive), in the rows' order.
struct Lack {
    QStringList missing;
    QStringList inactive;
};
QList<Lack> lacks(const QList<Row> &rows, qsizetype fileCount);

// A key the template has active and the target has neither active nor commented out.
struct Addition {
    QString key;
    QString templateValue; // as the template writes it; empty when encrypted there
    bool templateValueIsEncrypted = false;
    QStringList commentLines; // the comment lines directly above it in the template
};
// In the template's order.
QList<Addition> additions(const EnvDocument &target, const EnvDocument &templateDocument);

// A key to add and the value to give it (as typed: it is quoted when it needs to be).
struct Chosen {
    QString key;
    QString value;
};

struct Filled {
    QByteArray text;   // the target's new text (unchanged when nothing is added)
    QStringList added; // the keys added, in the template's order
    QString problem;   // why nothing can be added ("" when the text is good)
};
// The target's text with the chosen keys added: each after the nearest key before it in the
// template that the target has (or one of the keys added), else at the end of the target's
// section with the same header, else at the end; each with the comment lines above it in the
// template, and a blank line before them where the template has one. New lines take the
// target's prevailing line ending; a byte-order mark and every other line stay as they are.
// Keys that are not additions of the template are ignored.
Filled fill(const EnvDocument &target, const EnvDocument &templateDocument, const QList<Chosen> &chosen);

// An example of `source` for `example` (null when there is none yet): the keys the source has
// active and the example lacks, with blank values, placed as above; keys only the example has
// and its values stay. With no example, the source's copy without values. A source without active
// keys gives only a problem.
struct Example : Filled {
    bool created = false;
};
Example updateExample(const EnvDocument &source, const EnvDocument *example);

} // namespace EnvComparison
