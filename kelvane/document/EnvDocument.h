#pragma once

#include "EnvReaders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <iterator>
#include <memory>
#include <optional>
#include <variant>

// The encryption status of one entry's value. The parser only produces `encrypted` and `plain`;
// the other two cases belong to the reveal / edit / re-encrypt workflow.
class EncryptionState
{
public:
    // The stored value is a dotenvx ciphertext; the form shows it read-only.
    struct Encrypted {
        QString ciphertext;
        bool operator==(const Encrypted &) const = default;
    };
    // The user typed a new value for an encrypted entry; the file still holds `ciphertext`.
    struct EncryptedPending {
        QString ciphertext;
        QString pendingPlaintext;
        bool operator==(const EncryptedPending &) const = default;
    };
    // The value was decrypted for display; the file still holds `ciphertext`.
    struct Revealed {
        QString ciphertext;
        QString committedPlaintext;
        bool operator==(const Revealed &) const = default;
    };
    struct Plain {
        bool operator==(const Plain &) const = default;
    };

    // Cases in this order; `kind()` is the index of the active one.
    using Value = std::variant<Encrypted, EncryptedPending, Revealed, Plain>;
    enum class Kind { encrypted, encryptedPending, revealed, plain };

    EncryptionState() : m_value(Plain{}) {}
    EncryptionState(Value value) : m_value(std::move(value)) {}
    static EncryptionState plain() { return {}; }
    static EncryptionState encrypted(QString ciphertext) { return Value(Encrypted{std::move(ciphertext)}); }
    static EncryptionState encryptedPending(QString ciphertext, QString pendingPlaintext)
    {
        return Value(EncryptedPending{std::move(ciphertext), std::move(pendingPlaintext)});
    }
    static EncryptionState revealed(QString ciphertext, QString committedPlaintext)
    {
        return Value(Revealed{std::move(ciphertext), std::move(committedPlaintext)});
    }

    Kind kind() const { return Kind(m_value.index()); }
    const Value &value() const { return m_value; }
    template <typename Case>
    const Case *get() const
    {
        return std::get_if<Case>(&m_value);
    }

    // Masked values are shown read-only as their ciphertext.
    bool isMasked() const { return kind() == Kind::encrypted || kind() == Kind::encryptedPending; }
    // The ciphertext the file holds; absent for plain values.
    std::optional<QString> storedCiphertext() const;

    bool operator==(const EncryptionState &) const = default;

private:
    Value m_value;
};

// One KEY=value line of a file (or a row the user is typing into).
struct EditableEnvEntry {
    QUuid id;
    QString key;
    // The text after "=" and the white space that follows it, exactly as written (quotes kept),
    // without an inline comment and the white space before it.
    QString value;
    EncryptionState encryption;
    // The two flags sit together to keep the entry small: a large file has a hundred thousand.
    bool isExported = false;
    bool isCommentedOut = false;
    std::optional<QString> inlineComment;

    // A new row: fresh id, everything else empty or off.
    static EditableEnvEntry blank();

    // dotenvx's key pair lives in the file as ordinary entries (SecretRules names them); the
    // editor guards them.
    bool isDotenvxPublicKeyEntry() const;
    bool isDotenvxPrivateKeyEntry() const { return isDotenvxPrivateKeyName(key); }
    bool isDotenvxKeyEntry() const { return isDotenvxKeyName(key); }
    // Whether a key of this text would make an entry a key-pair entry (a private key's).
    static bool isDotenvxKeyName(QStringView key);
    static bool isDotenvxPrivateKeyName(QStringView key);

    bool operator==(const EditableEnvEntry &) const = default;
};

// Consecutive entries under an optional comment header.
struct EnvSection {
    QUuid id;
    std::optional<QString> headerTitle;
    std::optional<QString> headerDescription;
    QList<QUuid> entryIDs;

    bool operator==(const EnvSection &) const = default;
};

// What a parse of a file produces; shared by every document and entry list made from it.
struct EnvSource {
    // Where a parsed entry stands in the text: its lines without the final line ending.
    struct Span {
        quint32 start;
        quint32 length;
    };

    QByteArray text;         // the whole file, UTF-8, byte-order mark included
    qsizetype bodyStart = 0; // after the byte-order mark
    QList<Span> spans;       // the entries, in file order
    bool hadTrailingNewline = false;
    QByteArray lineEnding = "\n"; // the ending most lines have
    // Values dotenv reads over several lines, each as [key line, last line] (lines from 0, after
    // the byte-order mark): a line after the first is part of that value, never an entry. Only
    // worked out when a line may begin one that this parse does not take as it does (MY-KEY="...,
    // CERT: "..., a backslash before a quote); else empty.
    struct ValueOverLines {
        QString key;
        qsizetype keyLine = 0;
        qsizetype lastLine = 0;
    };
    QList<ValueOverLines> valuesOverLines;
    QUuid idSalt; // parsed entry ids are made from it and the entry's position

    QUuid entryID(qsizetype index) const;
    // The index of the parsed entry with this id, or -1.
    qsizetype indexOf(const QUuid &id) const;
    // The entry, read from the text.
    EditableEnvEntry entry(qsizetype index) const;
};

// A file's entries in order, each either an entry of the parse (read from the file's text when
// asked, never copied) or an entry held here (edited or added). Rows of the parse cost four
// bytes each, so a list of a million entries costs little more than the text it was parsed from;
// an entry is materialised only while it is looked at. A value: copies share their rows.
class EntryList
{
public:
    EntryList() = default;
    // Every row held.
    EntryList(QList<EditableEnvEntry> entries);
    // The parse's entries, in file order.
    explicit EntryList(std::shared_ptr<const EnvSource> source);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    EditableEnvEntry at(qsizetype row) const;
    EditableEnvEntry operator[](qsizetype row) const { return at(row); }
    EditableEnvEntry first() const { return at(0); }
    EditableEnvEntry last() const { return at(size() - 1); }
    QUuid idAt(qsizetype row) const;
    // The parse the list's unchanged rows come from (null for a list of held rows only).
    const EnvSource *source() const { return m_source.get(); }
    // The row's index in the parse while it is that entry unchanged, else -1.
    qsizetype parsedIndexAt(qsizetype row) const { return m_rows[row] >= 0 ? m_rows[row] : -1; }
    // The row's entry when it is held (edited or added), else null.
    const EditableEnvEntry *heldAt(qsizetype row) const { return m_rows[row] < 0 ? &m_held[~m_rows[row]] : nullptr; }

    void replace(qsizetype row, EditableEnvEntry entry);
    void insert(qsizetype row, EditableEnvEntry entry);
    void append(EditableEnvEntry entry) { insert(size(), std::move(entry)); }
    void removeAt(qsizetype row);
    // Row `row` of `other`, a list of the same parse, appended as it is (a parsed row stays one).
    void appendRowOf(const EntryList &other, qsizetype row);

    QList<EditableEnvEntry> toList() const;

    // Rows come out as values: `for (const EditableEnvEntry &entry : list)` reads one at a time.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EditableEnvEntry;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = EditableEnvEntry;
        const_iterator() = default;
        const_iterator(const EntryList *list, qsizetype row) : m_list(list), m_row(row) {}
        EditableEnvEntry operator*() const { return m_list->at(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }

    private:
        const EntryList *m_list = nullptr;
        qsizetype m_row = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The same entries in the same order.
    bool operator==(const EntryList &other) const;

private:
    std::shared_ptr<const EnvSource> m_source;
    QList<qint32> m_rows;           // >= 0: the parse's entry of that index; < 0: ~ its place in m_held
    QList<EditableEnvEntry> m_held; // places of removed or replaced rows are reused only by compaction
};

// One parsed .env file. It keeps the file's own bytes and where each entry's line is, and reads an
// entry's fields from them when asked: everything that is not an entry (comments, blank lines,
// banners, lines the parser does not take) is written back byte for byte, and so is every entry
// the user did not change. A document costs little more than its text, however short its lines.
//
// A document is a value: copies share the parsed text. The workspace replaces its entries with
// the edited list (`setEntries`); the layout, the sections and the text stay those of the parse.
class EnvDocument
{
public:
    class LayoutItem
    {
    public:
        // A line the editor does not own, without its line ending.
        struct Preserved {
            QString text;
            bool operator==(const Preserved &) const = default;
        };
        // The line (or lines, for a quoted value that spans several) of the entry with this id.
        struct Entry {
            QUuid id;
            bool operator==(const Entry &) const = default;
        };
        using Value = std::variant<Preserved, Entry>;

        LayoutItem(Value value) : m_value(std::move(value)) {}
        static LayoutItem preserved(QString text) { return Value(Preserved{std::move(text)}); }
        static LayoutItem entry(QUuid id) { return Value(Entry{id}); }

        const Value &value() const { return m_value; }
        const Preserved *asPreserved() const { return std::get_if<Preserved>(&m_value); }
        const Entry *asEntry() const { return std::get_if<Entry>(&m_value); }

        bool operator==(const LayoutItem &) const = default;

    private:
        Value m_value;
    };

    using Span = EnvSource::Span;
    using Source = EnvSource;

    // The empty document: no lines, no entries.
    EnvDocument() = default;
    explicit EnvDocument(std::shared_ptr<const Source> source) : m_source(std::move(source)) {}

    // The parse: null for the empty document.
    const Source *source() const { return m_source.get(); }
    QByteArrayView text() const;
    bool hadTrailingNewline() const { return m_source && m_source->hadTrailingNewline; }
    // The line ending a new line takes: the one most of the file's lines have ("\n" if none).
    QByteArrayView lineEnding() const;

    // The entries as parsed, read from the text one at a time.
    qsizetype parsedEntryCount() const { return m_source ? m_source->spans.size() : 0; }
    QUuid parsedEntryID(qsizetype index) const { return m_source->entryID(index); }
    // The parsed entry with this id, or -1 (an entry added since the parse).
    qsizetype parsedIndexOf(const QUuid &id) const { return m_source ? m_source->indexOf(id) : -1; }
    EditableEnvEntry parsedEntry(qsizetype index) const { return m_source->entry(index); }

    // The entries: the edited list when one was set, else the parsed ones. `entryList` reads
    // none of them; `entries` reads them all.
    EntryList entryList() const { return m_entries ? *m_entries : EntryList(m_source); }
    QList<EditableEnvEntry> entries() const { return entryList().toList(); }
    qsizetype entryCount() const { return m_entries ? m_entries->size() : parsedEntryCount(); }
    const std::optional<EntryList> &replacedEntries() const { return m_entries; }
    void setEntries(EntryList entries) { m_entries = std::move(entries); }

    // Every line in order, each either kept verbatim or an entry's; computed when asked.
    QList<LayoutItem> layout() const;
    // The comment-headed groups of parsed entries; computed when asked.
    QList<EnvSection> sections() const;

    // The programs that read the file, for which a new or edited value is written in a spelling
    // they all read alike (EnvRenderer). None chosen: EnvReaders::defaultReaders().
    QList<EnvReaders::Reader> readers() const { return m_readers.isEmpty() ? EnvReaders::defaultReaders() : m_readers; }
    void setReaders(const QList<EnvReaders::Reader> &readers) { m_readers = readers; }

    // A fresh random (version 4) id for an entry or a section. Ids only need to be unique within
    // a document, so they come from a fast generator seeded once per thread from the system.
    static QUuid makeID();

private:
    std::shared_ptr<const Source> m_source;
    std::optional<EntryList> m_entries;
    QList<EnvReaders::Reader> m_readers;
};

// None of these holds a pointer into itself, so containers may move them with realloc.
Q_DECLARE_TYPEINFO(EncryptionState, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EditableEnvEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EnvSection, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EnvDocument::LayoutItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EnvSource::Span, Q_PRIMITIVE_TYPE);
