// Parse + render over arbitrary input. Besides the sanitizers' own checks it holds the promises
// the editor makes about a user's file:
//  - untouched means unchanged: render(parse(t)) == t for every valid UTF-8 text (every mix of
//    line endings, a byte-order mark, multi-line quoted values);
//  - every preserved line of the layout is the input line it came from;
//  - editing one entry changes nothing else: an entry given a new value that passes the
//    read-back check renders so that every other line is byte-identical and the entry reads
//    back with the same key and value;
//  - rendering an edited document is idempotent, and the same whether its unchanged rows are
//    entries or references into the parse.
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "property violated: %s\ninput (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

// The lines of a text as the parser cuts them (CR LF, lone CR and LF), without their endings.
QList<QByteArray> linesOf(QByteArrayView text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines << text.sliced(start, i - start).toByteArray();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size() || lines.isEmpty()) // a final line ending starts no further line
        lines << text.sliced(start).toByteArray();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the entry to edit; the rest is the file.
    const uint8_t pick = data[0];
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Result<EnvDocument> parsed = EnvParser::parseUtf8(input);
    if (!parsed)
        return 0; // not UTF-8: refused, never rewritten
    const EnvDocument &document = parsed.value();

    if (EnvRenderer::renderUtf8(document) != input)
        fail("untouched text renders to itself", input);
    if (EnvRenderer::renderUtf8(document, document.entries()) != input)
        fail("unedited entries render to themselves", input);

    // Preserved layout lines are input lines, in order.
    const QByteArrayView body = QByteArrayView(input).sliced(input.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    const QList<QByteArray> lines = linesOf(body);
    qsizetype next = 0;
    for (const EnvDocument::LayoutItem &item : document.layout()) {
        const auto *preserved = item.asPreserved();
        if (!preserved)
            continue;
        const QByteArray text = preserved->text.toUtf8();
        while (next < lines.size() && lines[next] != text)
            ++next;
        if (next == lines.size())
            fail("preserved line is an input line", input);
        ++next;
    }

    QList<EditableEnvEntry> entries = document.entries();
    if (entries.isEmpty())
        return 0;
    const qsizetype index = pick % entries.size();
    EditableEnvEntry &entry = entries[index];
    if (entry.encryption.kind() != EncryptionState::Kind::plain)
        return 0;
    // A new value made from the file's own bytes: the text after the first line of the input.
    const qsizetype firstBreak = body.indexOf('\n');
    entry.value = QString::fromUtf8(
            firstBreak < 0 ? QByteArrayView() : body.sliced(firstBreak + 1, std::min<qsizetype>(40, body.size() - firstBreak - 1)));
    if (pick & 0x80)
        entry.value = u'"' + entry.value + u'"';
    if (EnvRenderer::readBackProblem(document, entries, index))
        return 0;
    const QByteArray rendered = EnvRenderer::renderUtf8(document, entries);
    // The same edit on the rows of the parse (every other row kept as a reference into the text).
    EntryList rows = document.entryList();
    rows.replace(index, entry);
    if (EnvRenderer::renderUtf8(document, rows) != rendered)
        fail("rows of the parse render as their entries do", input);
    const Result<EnvDocument> reparsed = EnvParser::parseUtf8(rendered);
    if (!reparsed)
        fail("rendered text is UTF-8", input);
    const QList<EditableEnvEntry> back = reparsed.value().entries();
    if (back.size() != entries.size())
        fail("an edit neither adds nor removes entries", input);
    for (qsizetype i = 0; i < back.size(); ++i) {
        if (back[i].key != entries[i].key.trimmed() && i == index)
            fail("the edited entry keeps its key", input);
        // The edited value as the renderer writes it (quoted where a reader would take it otherwise).
        const bool asRead = EnvRenderer::holdsValueAsRead(document, entry);
        if (i == index ? back[i].value != EnvRenderer::writtenValueText(entry, asRead) : back[i].value != entries[i].value)
            fail("every entry reads back as written", input);
    }
    // Every line outside the edited entry is byte-identical: remove the entry's old and new text
    // and compare what is left.
    const EnvDocument::Span old = document.source()->spans[index];
    const QByteArray before = input.first(old.start);
    const QByteArray after = input.sliced(old.start + old.length);
    if (!rendered.startsWith(before) || !rendered.endsWith(after))
        fail("other lines unchanged", input);
    if (EnvRenderer::renderUtf8(reparsed.value()) != rendered)
        fail("rendering is idempotent", input);
    return 0;
}
