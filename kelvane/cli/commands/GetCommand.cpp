/*
 * get prints one key's value from an env file, read either as dotenv reads it or, with --as,
 * through an EnvReaders model of another program. Its options fill a Reading that execute checks
 * before any file is opened; shownValue then turns the value into what is printed: the whole of
 * it, a mask, a mask with the last few characters, or nothing when the exit status alone answers.
 * A key that is not set gives status 1, and a reader that cannot tell what it would read gives 3.
 * --decrypt sends the value to dotenvx only when it is encrypted.
 */
#include "Commands.h"
#include "Common.h"
#include "ReaderNames.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvReaders.h"
#include "document/EnvSyntax.h"
#include "dotenvx/DotenvxCLI.h"
#include "util/Paths.h"

using namespace Qt::StringLiterals;

namespace {

// What `get` prints for a value: all of it, a mask, or a mask and its last characters.
struct Reading {
    // exists prints nothing; execute returns its status before the value is shaped.
    enum class Shape { whole, masked, peek, exists } shape = Shape::whole;
    // Number of trailing characters shown by peek, from 1 to 4 once execute has checked it; the
    // other shapes ignore it.
    int peek = 0;
};

QString shownValue(const QString &value, const Reading &reading)
{
    // Eight asterisks whatever the length, so the mask tells nothing of how long the value is.
    static const QString mask = u"********"_s;
    switch (reading.shape) {
    case Reading::Shape::whole:
        return value;
    case Reading::Shape::masked:
        return value.isEmpty() ? QString() : mask;
    case Reading::Shape::peek: {
        // Characters are counted as code points, so a character outside the Basic Multilingual
        // Plane counts once and is never cut in half.
        const QList<uint> characters = value.toUcs4();
        // Only a value at least four times peek long shows its tail: with peek 4, the 16-character
        // "abcdefghijklmnop" prints "********mnop", while a 15-character value prints the bare
        // mask.
        if (characters.size() < 4 * reading.peek)
            return value.isEmpty() ? QString() : mask;
        const QList<uint> last = characters.mid(characters.size() - reading.peek);
        return mask + QString::fromUcs4(reinterpret_cast<const char32_t *>(last.constData()), last.size());
    }
    case Reading::Shape::exists:
        return {};
    }
    return {};
}

// The reader named cannot give a value: it refuses the file, or the value would come from the
// environment or a command.
constexpr int readerCannotTell = 3;

} // namespace

GetCommand::GetCommand()
    : Command(
            {.name = "get",
             .summary = QT_TRANSLATE_NOOP("CommandLine", "print a key's value as dotenv, or another reader, reads it"),
             .description = QT_TRANSLATE_NOOP("CommandLine", "Print the value of KEY as dotenv reads the file: the last assignment "
                                                             "wins, quotes and escapes as dotenv takes them. With --as, print it "
                                                             "as another program reads the file instead (see 'kelvane-cli "
                                                             "readers'); nothing is run and the environment is not read."),
             .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the .env file to read")),
                           {.name = "KEY", .kind = ValueKind::text, .help = QT_TRANSLATE_NOOP("CommandLine", "the key to read")}},
             .options = {{.name = "--masked",
                          .help = QT_TRANSLATE_NOOP("CommandLine", "print ******** in place of the value (nothing when it is empty)"),
                          .exclusiveGroup = 1},
                         {.name = "--peek",
                          .valueName = "N",
                          .kind = ValueKind::number,
                          .help = QT_TRANSLATE_NOOP("CommandLine", "print ******** and the value's last N characters (1 to 4), "
                                                                   "only when the value is at least four times as long"),
                          .exclusiveGroup = 1},
                         {.name = "--exists",
                          .help = QT_TRANSLATE_NOOP("CommandLine", "print nothing; answer by the exit status alone"),
                          .exclusiveGroup = 1},
                         {.name = "--as",
                          .valueName = "READER",
                          .kind = ValueKind::choice,
                          .choices = ReaderNames::ids(),
                          .help = QT_TRANSLATE_NOOP("CommandLine", "read the file as READER does (an id 'kelvane-cli readers' "
                                                                   "lists) instead of as dotenv")},
                         {.name = "--decrypt",
                          .help = QT_TRANSLATE_NOOP("CommandLine", "decrypt an encrypted value with dotenvx (through a private copy: "
                                                                   "the ciphertext and the key pair never reach a command line)")},
                         [] {
                             // The shared dotenvx option is copied and marked as going with
                             // --decrypt, since the tool is used here only to decrypt.
                             Command::Option option = Shared::dotenvx();
                             option.goesWith = "--decrypt";
                             return option;
                         }()},
             .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the file sets KEY; its value was printed")},
                          {1, QT_TRANSLATE_NOOP("CommandLine", "the file does not set KEY, could not be read, or dotenvx could "
                                                               "not decrypt the value")},
                          {badUsage, Command::usageOutcome()},
                          {readerCannotTell, QT_TRANSLATE_NOOP("CommandLine", "with --as: READER refuses the file, or its value of "
                                                                              "KEY would come from the environment or a command")}},
             .examples = {{"get .env DATABASE_URL", "print the database address"},
                          {"get .env API_KEY --peek 4", "tell which key is set without showing it"},
                          {"get .env.production API_KEY --decrypt", "print an encrypted value in plain text"},
                          {"get .env DATABASE_URL --as python-dotenv", "print the database address as python-dotenv reads it"}}})
{
}

int GetCommand::execute(const Invocation &invocation) const
{
    Reading reading;
    if (invocation.has(u"--masked"))
        reading.shape = Reading::Shape::masked;
    if (invocation.has(u"--exists"))
        reading.shape = Reading::Shape::exists;
    if (const std::optional<QString> peek = invocation.value(u"--peek")) {
        bool ok = false;
        reading.peek = peek->toInt(&ok);
        // A peek outside 1 to 4, or text that is not an integer, is a usage error before the file
        // is read.
        if (!ok || reading.peek < 1 || reading.peek > 4)
            return usageError(invocation, tr("'--peek' needs a number from 1 to 4, not '%1'").arg(*peek));
        reading.shape = Reading::Shape::peek;
    }
    const bool decrypt = invocation.has(u"--decrypt");
    // Decryption is for showing the plain value, so a masking shape is refused rather than dropped
    // without a word.
    if (decrypt && reading.shape != Reading::Shape::whole)
        return usageError(invocation, tr("'--decrypt' shows the whole value; it does not go with '--masked', '--peek' or '--exists'"));
    const std::optional<QString> readerId = invocation.value(u"--as");
    // Without --as, reader stays empty and the dotenv reading below is used instead.
    const std::optional<EnvReaders::Reader> reader = readerId ? EnvReaders::readerNamed(*readerId) : std::nullopt;
    // Only dotenvx decrypts what it reads: every other reader gets the ciphertext as the file holds it.
    if (decrypt && reader && *reader != EnvReaders::Reader::dotenvx)
        return usageError(invocation, tr("'--decrypt' goes only with '--as dotenvx': %1 does not decrypt, it reads the "
                                         "encrypted text as the file holds it")
                                              .arg(*readerId));

    const QString &path = invocation.arguments[0];
    const QString &key = invocation.arguments[1];
    std::FILE *err = invocation.err;
    std::optional<QString> value;
    if (reader) {
        // The bytes as they are: a reader may take what is not UTF-8 text, or refuse it.
        const Result<QByteArray> bytes = EnvParser::read(path);
        if (!bytes) {
            Common::print(err, tr("kelvane-cli: cannot read %1: %2\n").arg(path, bytes.error().description));
            return failure;
        }
        // valueOf answers for this one key: an outcome, a value when there is one, and an optional
        // reason in why.
        const EnvReaders::Reading read = EnvReaders::read(*reader, bytes.value()).valueOf(key);
        // What the reader says, and why when the model tells.
        const auto because = [&](const QString &message) {
            // E.g. "kelvane-cli: READER refuses FILE: reason"; the reason part is left off when
            // the model gives none.
            Common::print(err, u"kelvane-cli: "_s + message + (read.why.isEmpty() ? QString() : u": "_s + read.why) + u'\n');
        };
        switch (read.outcome) {
        case EnvReaders::Outcome::value:
            value = read.value;
            break;
        case EnvReaders::Outcome::notSet:
            // With --exists a key that is not set answers by status 1 alone, with no message.
            if (reading.shape != Reading::Shape::exists)
                because(tr("%1 does not set %2 as %3 reads it").arg(path, key, *readerId));
            return failure;
        case EnvReaders::Outcome::fileRejected:
            because(tr("%1 refuses %2").arg(*readerId, path));
            // Status 3, not 1: the key may be set, but what the reader would get cannot be told
            // from the file.
            return readerCannotTell;
        case EnvReaders::Outcome::dependsOnEnvironment:
            because(tr("what %1 reads for %2 depends on the environment").arg(*readerId, key));
            return readerCannotTell;
        case EnvReaders::Outcome::runsCommand:
            because(tr("%1 runs a command where it reads %2").arg(*readerId, key));
            return readerCannotTell;
        }
    } else {
        const std::optional<EnvDocument> document = Common::loadOrReport(path, err);
        if (!document)
            return failure;
        // As dotenv reads the file: the last assignment wins, quotes and escapes as it takes them.
        value = DotenvReading::valueOf(EnvSyntax::decoded(document->text()), key);
        // No value means the file does not set the key; as with readers, --exists keeps the
        // message back.
        if (!value) {
            if (reading.shape != Reading::Shape::exists)
                Common::print(err, tr("kelvane-cli: %1 does not set %2\n").arg(path, key));
            return failure;
        }
    }
    // --exists answers here, before any decryption, so it never runs dotenvx.
    if (reading.shape == Reading::Shape::exists)
        return success;
    // A value that is not encrypted is printed as it is, even with --decrypt.
    if (decrypt && EnvParser::isEncryptedValue(*value)) {
        // Through the private copy: the ciphertext and the key pair never reach a command line.
        const std::optional<QString> tool = invocation.value(u"--dotenvx");
        // With --dotenvx the given tool path is standardized first; without it the default
        // DotenvxCLI is used.
        const DotenvxCLI dotenvx = tool ? DotenvxCLI({Paths::standardized(*tool)}, {u"/bin/false"_s, {}}) : DotenvxCLI();
        // decrypt is given the key and the file's path, not the ciphertext read above.
        const DotenvxResult<QString> plaintext = dotenvx.decrypt(key, path);
        if (!plaintext) {
            // The description is trimmed into one message line; the details, when there are any,
            // follow on their own line.
            Common::print(err, u"kelvane-cli: "_s + plaintext.error().description().trimmed() + u'\n');
            if (!plaintext.error().details().isEmpty())
                Common::print(err, plaintext.error().details() + u'\n');
            return failure;
        }
        value = plaintext.value();
    }
    // A byte that is not UTF-8 which a reader passes on as it is (the shell) is written back as that byte.
    return Common::finish(invocation.out, invocation.err, Paths::encode(shownValue(*value, reading)) + '\n');
}
