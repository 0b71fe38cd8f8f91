<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppModel</name>
    <message>
        <source>Opening %1…</source>
        <translation>Opening %1…</translation>
    </message>
    <message>
        <source>Add a project folder.</source>
        <translation>Add a project folder.</translation>
    </message>
    <message>
        <source>Please select a project.</source>
        <translation>Please select a project.</translation>
    </message>
    <message>
        <source>Kelvane cannot read this folder.</source>
        <translation>Kelvane cannot read this folder.</translation>
    </message>
    <message>
        <source>This folder has no .env file to edit.</source>
        <translation>This folder has no .env file to edit.</translation>
    </message>
    <message>
        <source>Please select a file.</source>
        <translation>Please select a file.</translation>
    </message>
    <message>
        <source>Failed to read file: </source>
        <translation>Failed to read file: </translation>
    </message>
    <message>
        <source>Read failed</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>Autosave is enabled.</source>
        <translation>Autosave is enabled.</translation>
    </message>
</context>
<context>
    <name>Autosaver</name>
    <message>
        <source>Another program changed the file meanwhile; its version was kept.</source>
        <translation>Another program changed the file meanwhile; its version was kept.</translation>
    </message>
    <message>
        <source>Autosave failed: </source>
        <translation>Autosave failed: </translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>Autosaved · </source>
        <translation>Autosaved · </translation>
    </message>
    <message>
        <source>The file could not be put back as it was: </source>
        <translation>The file could not be put back as it was: </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: left as written, which %2 now read alike</source>
        <translation>%1: left as written, which %2 now read alike</translation>
    </message>
    <message>
        <source>print a key&apos;s value as dotenv, or another reader, reads it</source>
        <translation>print a key&apos;s value as dotenv, or another reader, reads it</translation>
    </message>
    <message>
        <source>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them. With --as, print it as another program reads the file instead (see &apos;kelvane-cli readers&apos;); nothing is run and the environment is not read.</source>
        <translation>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them. With --as, print it as another program reads the file instead (see &apos;kelvane-cli readers&apos;); nothing is run and the environment is not read.</translation>
    </message>
    <message>
        <source>read the file as READER does (an id &apos;kelvane-cli readers&apos; lists) instead of as dotenv</source>
        <translation>read the file as READER does (an id &apos;kelvane-cli readers&apos; lists) instead of as dotenv</translation>
    </message>
    <message>
        <source>with --as: READER refuses the file, or its value of KEY would come from the environment or a command</source>
        <translation>with --as: READER refuses the file, or its value of KEY would come from the environment or a command</translation>
    </message>
    <message>
        <source>&apos;--decrypt&apos; goes only with &apos;--as dotenvx&apos;: %1 does not decrypt, it reads the encrypted text as the file holds it</source>
        <translation>&apos;--decrypt&apos; goes only with &apos;--as dotenvx&apos;: %1 does not decrypt, it reads the encrypted text as the file holds it</translation>
    </message>
    <message>
        <source>%1 does not set %2 as %3 reads it</source>
        <translation>%1 does not set %2 as %3 reads it</translation>
    </message>
    <message>
        <source>%1 refuses %2</source>
        <translation>%1 refuses %2</translation>
    </message>
    <message>
        <source>what %1 reads for %2 depends on the environment</source>
        <translation>what %1 reads for %2 depends on the environment</translation>
    </message>
    <message>
        <source>%1 runs a command where it reads %2</source>
        <translation>%1 runs a command where it reads %2</translation>
    </message>
    <message>
        <source>list the programs whose reading of env files Kelvane knows</source>
        <translation>list the programs whose reading of env files Kelvane knows</translation>
    </message>
    <message>
        <source>List the programs that read env files whose reading Kelvane models, each by the id that &apos;get --as&apos; and &apos;doctor --readers&apos; take, with the versions the model is proven against.</source>
        <translation>List the programs that read env files whose reading Kelvane models, each by the id that &apos;get --as&apos; and &apos;doctor --readers&apos; take, with the versions the model is proven against.</translation>
    </message>
    <message>
        <source>the readers were listed</source>
        <translation>the readers were listed</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>the output could not be written</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names no reader; the readers are %2</source>
        <translation>&apos;%1&apos; names no reader; the readers are %2</translation>
    </message>
    <message>
        <source>name at least one reader: %1</source>
        <translation>name at least one reader: %1</translation>
    </message>
    <message>
        <source>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind; with --readers, also keys the programs named read differently. Each finding is one line: FILE[:LINE]: CODE: MESSAGE. No value is ever shown.</source>
        <translation>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind; with --readers, also keys the programs named read differently. Each finding is one line: FILE[:LINE]: CODE: MESSAGE. No value is ever shown.</translation>
    </message>
    <message>
        <source>also report each key these programs (ids &apos;kelvane-cli readers&apos; lists, separated by commas) read differently, and each of them that refuses a file; with --fix, rewrite a key they read as one value only so that they all read it so</source>
        <translation>also report each key these programs (ids &apos;kelvane-cli readers&apos; lists, separated by commas) read differently, and each of them that refuses a file; with --fix, rewrite a key they read as one value only so that they all read it so</translation>
    </message>
    <message>
        <source>&apos;--readers&apos; checks the files on disk; it does not go with &apos;--staged&apos;</source>
        <translation>&apos;--readers&apos; checks the files on disk; it does not go with &apos;--staged&apos;</translation>
    </message>
    <message>
        <source>%1 refuses the whole file</source>
        <translation>%1 refuses the whole file</translation>
    </message>
    <message>
        <source>%1 refuses the whole file: %2</source>
        <translation>%1 refuses the whole file: %2</translation>
    </message>
    <message>
        <source>%1: %2 disagree</source>
        <translation>%1: %2 disagree</translation>
    </message>
    <message>
        <source>%1: %2 disagree (%3)</source>
        <translation>%1: %2 disagree (%3)</translation>
    </message>
    <message>
        <source>not fixed: the readers read different values; choose one in Kelvane</source>
        <translation>not fixed: the readers read different values; choose one in Kelvane</translation>
    </message>
    <message>
        <source>not fixed: no reader reads a value to keep</source>
        <translation>not fixed: no reader reads a value to keep</translation>
    </message>
    <message>
        <source>not fixed: %1</source>
        <translation>not fixed: %1</translation>
    </message>
    <message>
        <source>not fixed: the key is set on more than one line; keep one</source>
        <translation>not fixed: the key is set on more than one line; keep one</translation>
    </message>
    <message>
        <source>not fixed: Kelvane does not read this line as the key&apos;s entry; edit it in Kelvane</source>
        <translation>not fixed: Kelvane does not read this line as the key&apos;s entry; edit it in Kelvane</translation>
    </message>
    <message>
        <source>not fixed: the value is encrypted; dotenvx writes it</source>
        <translation>not fixed: the value is encrypted; dotenvx writes it</translation>
    </message>
    <message>
        <source>not fixed: no rewriting of the line reads alike for every reader without changing another key; edit it in Kelvane</source>
        <translation>not fixed: no rewriting of the line reads alike for every reader without changing another key; edit it in Kelvane</translation>
    </message>
    <message>
        <source>%1: rewritten so that %2 read it alike</source>
        <translation>%1: rewritten so that %2 read it alike</translation>
    </message>
    <message>
        <source>Usage: kelvane-cli %1
</source>
        <translation>Usage: kelvane-cli %1
</translation>
    </message>
    <message>
        <source>Arguments:
</source>
        <translation>Arguments:
</translation>
    </message>
    <message>
        <source>Options:
</source>
        <translation>Options:
</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>Exit status:
</source>
        <translation>Exit status:
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; takes one of %2, not &apos;%3&apos;</source>
        <translation>&apos;%1&apos; takes one of %2, not &apos;%3&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs %2</source>
        <translation>&apos;%1&apos; needs %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; goes with &apos;%2&apos;</source>
        <translation>&apos;%1&apos; goes with &apos;%2&apos;</translation>
    </message>
    <message>
        <source>choose one of %1</source>
        <translation>choose one of %1</translation>
    </message>
    <message>
        <source>the command line is wrong: an unknown option, a missing or extra argument, a value not allowed; nothing was written</source>
        <translation>the command line is wrong: an unknown option, a missing or extra argument, a value not allowed; nothing was written</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 (see &apos;kelvane-cli %2 --help&apos;)
</source>
        <translation>kelvane-cli: %1 (see &apos;kelvane-cli %2 --help&apos;)
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 (see &apos;kelvane-cli --help&apos;)
</source>
        <translation>kelvane-cli: %1 (see &apos;kelvane-cli --help&apos;)
</translation>
    </message>
    <message>
        <source>Usage: kelvane-cli COMMAND ARGUMENTS
       kelvane-cli COMMAND --help
       kelvane-cli --version
</source>
        <translation>Usage: kelvane-cli COMMAND ARGUMENTS
       kelvane-cli COMMAND --help
       kelvane-cli --version
</translation>
    </message>
    <message>
        <source>Commands:
</source>
        <translation>Commands:
</translation>
    </message>
    <message>
        <source>show the version and the dotenvx found, and exit</source>
        <translation>show the version and the dotenvx found, and exit</translation>
    </message>
    <message>
        <source>Run &apos;kelvane-cli COMMAND --help&apos; for a command&apos;s options and exit statuses.
</source>
        <translation>Run &apos;kelvane-cli COMMAND --help&apos; for a command&apos;s options and exit statuses.
</translation>
    </message>
    <message>
        <source>dotenvx: not found; encrypted values can be neither read nor set
</source>
        <translation>dotenvx: not found; encrypted values can be neither read nor set
</translation>
    </message>
    <message>
        <source>dotenvx: %1, which did not tell its version
</source>
        <translation>dotenvx: %1, which did not tell its version
</translation>
    </message>
    <message>
        <source>dotenvx %1 (%2)
</source>
        <translation>dotenvx %1 (%2)
</translation>
    </message>
    <message>
        <source>print JSON instead of lines of text</source>
        <translation>print JSON instead of lines of text</translation>
    </message>
    <message>
        <source>the dotenvx program to run (default: the one found as the window finds it)</source>
        <translation>the dotenvx program to run (default: the one found as the window finds it)</translation>
    </message>
    <message>
        <source>a file could not be read or written, or the output could not be written</source>
        <translation>a file could not be read or written, or the output could not be written</translation>
    </message>
    <message>
        <source>list, per file, the keys another file has and it lacks</source>
        <translation>list, per file, the keys another file has and it lacks</translation>
    </message>
    <message>
        <source>Compare the keys of two or more env files: for each file, the keys another file sets and it lacks, and those it has only commented out.</source>
        <translation>Compare the keys of two or more env files: for each file, the keys another file sets and it lacks, and those it has only commented out.</translation>
    </message>
    <message>
        <source>the first file</source>
        <translation>the first file</translation>
    </message>
    <message>
        <source>the files to compare it with</source>
        <translation>the files to compare it with</translation>
    </message>
    <message>
        <source>no file lacks a key another has</source>
        <translation>no file lacks a key another has</translation>
    </message>
    <message>
        <source>a file lacks a key another has, or the output could not be written</source>
        <translation>a file lacks a key another has, or the output could not be written</translation>
    </message>
    <message>
        <source>the command line is wrong, or a file could not be read</source>
        <translation>the command line is wrong, or a file could not be read</translation>
    </message>
    <message>
        <source>cannot tell whether git would publish it: git cannot read its repository</source>
        <translation>cannot tell whether git would publish it: git cannot read its repository</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot check %1: %2
</source>
        <translation>kelvane-cli: cannot check %1: %2
</translation>
    </message>
    <message>
        <source>cannot tell what the commit holds: %1</source>
        <translation>cannot tell what the commit holds: %1</translation>
    </message>
    <message>
        <source>a temporary copy of an env file is staged</source>
        <translation>a temporary copy of an env file is staged</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>a copy of an env file left by a save that was stopped: it holds the file&apos;s values</source>
        <translation>a copy of an env file left by a save that was stopped: it holds the file&apos;s values</translation>
    </message>
    <message>
        <source>report env files that would leak, repeated keys and lines that are no entries</source>
        <translation>report env files that would leak, repeated keys and lines that are no entries</translation>
    </message>
    <message>
        <source>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind. Each finding is one line: FILE[:LINE]: CODE: MESSAGE.</source>
        <translation>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind. Each finding is one line: FILE[:LINE]: CODE: MESSAGE.</translation>
    </message>
    <message>
        <source>a project folder to check (default: the current folder)</source>
        <translation>a project folder to check (default: the current folder)</translation>
    </message>
    <message>
        <source>add the files git would publish to .gitignore, make the files others can read private, remove the copies left behind</source>
        <translation>add the files git would publish to .gitignore, make the files others can read private, remove the copies left behind</translation>
    </message>
    <message>
        <source>also take tracked files with secrets out of git&apos;s index (they stay on disk)</source>
        <translation>also take tracked files with secrets out of git&apos;s index (they stay on disk)</translation>
    </message>
    <message>
        <source>check what is staged for the next commit instead, as a pre-commit hook does</source>
        <translation>check what is staged for the next commit instead, as a pre-commit hook does</translation>
    </message>
    <message>
        <source>nothing to report</source>
        <translation>nothing to report</translation>
    </message>
    <message>
        <source>there is a finding, a file could not be read, or the output could not be written</source>
        <translation>there is a finding, a file could not be read, or the output could not be written</translation>
    </message>
    <message>
        <source>the command line is wrong, or a folder given with --staged is not there</source>
        <translation>the command line is wrong, or a folder given with --staged is not there</translation>
    </message>
    <message>
        <source>cannot tell what git would publish: %1</source>
        <translation>cannot tell what git would publish: %1</translation>
    </message>
    <message>
        <source>the file was read and printed</source>
        <translation>the file was read and printed</translation>
    </message>
    <message>
        <source>print the parsed .env file as JSON</source>
        <translation>print the parsed .env file as JSON</translation>
    </message>
    <message>
        <source>Print the .env file as Kelvane parses it, as JSON: its entries, the lines kept as they are, and its sections.</source>
        <translation>Print the .env file as Kelvane parses it, as JSON: its entries, the lines kept as they are, and its sections.</translation>
    </message>
    <message>
        <source>the .env file to read</source>
        <translation>the .env file to read</translation>
    </message>
    <message>
        <source>print the file as Kelvane writes it back</source>
        <translation>print the file as Kelvane writes it back</translation>
    </message>
    <message>
        <source>Print the .env file as Kelvane writes it back after reading it: byte for byte the same for a file it reads whole.</source>
        <translation>Print the .env file as Kelvane writes it back after reading it: byte for byte the same for a file it reads whole.</translation>
    </message>
    <message>
        <source>list the file&apos;s keys and their state, never a value</source>
        <translation>list the file&apos;s keys and their state, never a value</translation>
    </message>
    <message>
        <source>List the keys of the .env file, one per line: the key, whether it is active or commented out, and whether its value is plain, empty or encrypted. Values are never printed.</source>
        <translation>List the keys of the .env file, one per line: the key, whether it is active or commented out, and whether its value is plain, empty or encrypted. Values are never printed.</translation>
    </message>
    <message>
        <source>print what would be added; change nothing</source>
        <translation>print what would be added; change nothing</translation>
    </message>
    <message>
        <source>add the keys TEMPLATE has and TARGET lacks</source>
        <translation>add the keys TEMPLATE has and TARGET lacks</translation>
    </message>
    <message>
        <source>Add the keys TEMPLATE sets and TARGET lacks to TARGET, each beside its neighbours in TEMPLATE, with blank values (or the template&apos;s), and print the keys added. TARGET is saved with a backup.</source>
        <translation>Add the keys TEMPLATE sets and TARGET lacks to TARGET, each beside its neighbours in TEMPLATE, with blank values (or the template&apos;s), and print the keys added. TARGET is saved with a backup.</translation>
    </message>
    <message>
        <source>the file to add the keys to</source>
        <translation>the file to add the keys to</translation>
    </message>
    <message>
        <source>the file whose keys TARGET should have</source>
        <translation>the file whose keys TARGET should have</translation>
    </message>
    <message>
        <source>give the added keys blank values (the default) or the template&apos;s values</source>
        <translation>give the added keys blank values (the default) or the template&apos;s values</translation>
    </message>
    <message>
        <source>the keys were added, or none was missing</source>
        <translation>the keys were added, or none was missing</translation>
    </message>
    <message>
        <source>a file could not be read or saved, or the keys cannot be added safely; TARGET is as it was</source>
        <translation>a file could not be read or saved, or the keys cannot be added safely; TARGET is as it was</translation>
    </message>
    <message>
        <source>bring the example file in step with SOURCE</source>
        <translation>bring the example file in step with SOURCE</translation>
    </message>
    <message>
        <source>Add the keys SOURCE sets to its example file (.env.example beside it) with blank values, or create the example, and print the keys added. No value of SOURCE is ever written to the example.</source>
        <translation>Add the keys SOURCE sets to its example file (.env.example beside it) with blank values, or create the example, and print the keys added. No value of SOURCE is ever written to the example.</translation>
    </message>
    <message>
        <source>the file whose keys the example lists</source>
        <translation>the file whose keys the example lists</translation>
    </message>
    <message>
        <source>the example file (default: .env.example beside SOURCE)</source>
        <translation>the example file (default: .env.example beside SOURCE)</translation>
    </message>
    <message>
        <source>the example lists every key of SOURCE</source>
        <translation>the example lists every key of SOURCE</translation>
    </message>
    <message>
        <source>a file could not be read or written, or the example cannot be updated safely; it is as it was</source>
        <translation>a file could not be read or written, or the example cannot be updated safely; it is as it was</translation>
    </message>
    <message>
        <source>the project folder</source>
        <translation>the project folder</translation>
    </message>
    <message>
        <source>print the env files found in a project folder as JSON</source>
        <translation>print the env files found in a project folder as JSON</translation>
    </message>
    <message>
        <source>Print the env files found in a project folder and its subfolders, as the window lists them, as JSON. Folders such as node_modules and .git are left out.</source>
        <translation>Print the env files found in a project folder and its subfolders, as the window lists them, as JSON. Folders such as node_modules and .git are left out.</translation>
    </message>
    <message>
        <source>the folder was scanned</source>
        <translation>the folder was scanned</translation>
    </message>
    <message>
        <source>the folder could not be read, or the output could not be written</source>
        <translation>the folder could not be read, or the output could not be written</translation>
    </message>
    <message>
        <source>print the folder&apos;s changes, one JSON line per batch</source>
        <translation>print the folder&apos;s changes, one JSON line per batch</translation>
    </message>
    <message>
        <source>Watch a project folder and print its changes as the window sees them, one JSON line per batch of events, until interrupted or for the given number of seconds.</source>
        <translation>Watch a project folder and print its changes as the window sees them, one JSON line per batch of events, until interrupted or for the given number of seconds.</translation>
    </message>
    <message>
        <source>stop after N seconds (default: until interrupted)</source>
        <translation>stop after N seconds (default: until interrupted)</translation>
    </message>
    <message>
        <source>the time ran out</source>
        <translation>the time ran out</translation>
    </message>
    <message>
        <source>the folder could not be watched, or the output could not be written</source>
        <translation>the folder could not be watched, or the output could not be written</translation>
    </message>
    <message>
        <source>print a key&apos;s value as dotenv reads it</source>
        <translation>print a key&apos;s value as dotenv reads it</translation>
    </message>
    <message>
        <source>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them.</source>
        <translation>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them.</translation>
    </message>
    <message>
        <source>the key to read</source>
        <translation>the key to read</translation>
    </message>
    <message>
        <source>print ******** in place of the value (nothing when it is empty)</source>
        <translation>print ******** in place of the value (nothing when it is empty)</translation>
    </message>
    <message>
        <source>print ******** and the value&apos;s last N characters (1 to 4), only when the value is at least four times as long</source>
        <translation>print ******** and the value&apos;s last N characters (1 to 4), only when the value is at least four times as long</translation>
    </message>
    <message>
        <source>print nothing; answer by the exit status alone</source>
        <translation>print nothing; answer by the exit status alone</translation>
    </message>
    <message>
        <source>decrypt an encrypted value with dotenvx (through a private copy: the ciphertext and the key pair never reach a command line)</source>
        <translation>decrypt an encrypted value with dotenvx (through a private copy: the ciphertext and the key pair never reach a command line)</translation>
    </message>
    <message>
        <source>the file sets KEY; its value was printed</source>
        <translation>the file sets KEY; its value was printed</translation>
    </message>
    <message>
        <source>the file does not set KEY, could not be read, or dotenvx could not decrypt the value</source>
        <translation>the file does not set KEY, could not be read, or dotenvx could not decrypt the value</translation>
    </message>
    <message>
        <source>install the .env rule into the AI coding tools</source>
        <translation>install the .env rule into the AI coding tools</translation>
    </message>
    <message>
        <source>Install the rule that keeps AI coding tools from reading or printing .env values into each tool&apos;s rule file: the global ones in the home folder, the per-project ones in each --project folder. A block installed before is brought up to date; the rest of each file is kept.</source>
        <translation>Install the rule that keeps AI coding tools from reading or printing .env values into each tool&apos;s rule file: the global ones in the home folder, the per-project ones in each --project folder. A block installed before is brought up to date; the rest of each file is kept.</translation>
    </message>
    <message>
        <source>a project to install the per-project rules into</source>
        <translation>a project to install the per-project rules into</translation>
    </message>
    <message>
        <source>the home folder to install the global rules into (default: $HOME)</source>
        <translation>the home folder to install the global rules into (default: $HOME)</translation>
    </message>
    <message>
        <source>every rule file was written or already up to date</source>
        <translation>every rule file was written or already up to date</translation>
    </message>
    <message>
        <source>a folder is not there, a rule file could not be written, or the output could not be written</source>
        <translation>a folder is not there, a rule file could not be written, or the output could not be written</translation>
    </message>
    <message>
        <source>set a key to a value, saved with a backup</source>
        <translation>set a key to a value, saved with a backup</translation>
    </message>
    <message>
        <source>Set KEY to VALUE in the file, in every active entry that sets it, or in a new entry at the end. A value the file holds encrypted is encrypted again by dotenvx. The file is saved the way the window saves it: a backup first, then the new text atomically, and only over the text the change was made from. Put -- before a VALUE that starts with -. A VALUE on the command line is visible to every local user while the command runs: give a secret with --stdin.</source>
        <translation>Set KEY to VALUE in the file, in every active entry that sets it, or in a new entry at the end. A value the file holds encrypted is encrypted again by dotenvx. The file is saved the way the window saves it: a backup first, then the new text atomically, and only over the text the change was made from. Put -- before a VALUE that starts with -. A VALUE on the command line is visible to every local user while the command runs: give a secret with --stdin.</translation>
    </message>
    <message>
        <source>the .env file to change</source>
        <translation>the .env file to change</translation>
    </message>
    <message>
        <source>the key to set</source>
        <translation>the key to set</translation>
    </message>
    <message>
        <source>its new value</source>
        <translation>its new value</translation>
    </message>
    <message>
        <source>read VALUE from standard input (one final line feed removed): a VALUE on the command line is visible to every local user while the command runs</source>
        <translation>read VALUE from standard input (one final line feed removed): a VALUE on the command line is visible to every local user while the command runs</translation>
    </message>
    <message>
        <source>store the value encrypted by dotenvx, even where it was plain</source>
        <translation>store the value encrypted by dotenvx, even where it was plain</translation>
    </message>
    <message>
        <source>the value was set and saved</source>
        <translation>the value was set and saved</translation>
    </message>
    <message>
        <source>the file could not be read or saved, or dotenvx failed; the file is as it was</source>
        <translation>the file could not be read or saved, or dotenvx failed; the file is as it was</translation>
    </message>
    <message>
        <source>the command line is wrong, or the value cannot be set as given (a key or value that is not text, a line that dotenv would read differently); nothing was written</source>
        <translation>the command line is wrong, or the value cannot be set as given (a key or value that is not text, a line that dotenv would read differently); nothing was written</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: line %1 assigns %2, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first, or edit the text.
</source>
        <translation>kelvane-cli: not set: line %1 assigns %2, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first, or edit the text.
</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: dotenv would read the file differently than Kelvane does around %1 (a quote that runs on over several lines). Edit the text instead.
</source>
        <translation>kelvane-cli: not set: dotenv would read the file differently than Kelvane does around %1 (a quote that runs on over several lines). Edit the text instead.
</translation>
    </message>
    <message>
        <source>&apos;--decrypt&apos; shows the whole value; it does not go with &apos;--masked&apos;, &apos;--peek&apos; or &apos;--exists&apos;</source>
        <translation>&apos;--decrypt&apos; shows the whole value; it does not go with &apos;--masked&apos;, &apos;--peek&apos; or &apos;--exists&apos;</translation>
    </message>
    <message>
        <source>&apos;--peek&apos; needs a number from 1 to 4, not &apos;%1&apos;</source>
        <translation>&apos;--peek&apos; needs a number from 1 to 4, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 does not set %2
</source>
        <translation>kelvane-cli: %1 does not set %2
</translation>
    </message>
    <message>
        <source>&apos;--staged&apos; only checks; it does not go with &apos;--fix&apos;</source>
        <translation>&apos;--staged&apos; only checks; it does not go with &apos;--fix&apos;</translation>
    </message>
    <message>
        <source>staged with secrets in plain text</source>
        <translation>staged with secrets in plain text</translation>
    </message>
    <message>
        <source>%1 is set again (first on line %2); the last one is read</source>
        <translation>%1 is set again (first on line %2); the last one is read</translation>
    </message>
    <message>
        <source>made private (mode 0600)</source>
        <translation>made private (mode 0600)</translation>
    </message>
    <message>
        <source>could not be made private: %1</source>
        <translation>could not be made private: %1</translation>
    </message>
    <message>
        <source>holds secrets and other users can read it (mode %1)</source>
        <translation>holds secrets and other users can read it (mode %1)</translation>
    </message>
    <message>
        <source>not ignored by git: `git add -A` would stage it</source>
        <translation>not ignored by git: `git add -A` would stage it</translation>
    </message>
    <message>
        <source>not ignored by git and holds secrets in plain text: `git add -A` would stage it</source>
        <translation>not ignored by git and holds secrets in plain text: `git add -A` would stage it</translation>
    </message>
    <message>
        <source>taken out of the index (still on disk); the history still holds it: change its secrets</source>
        <translation>taken out of the index (still on disk); the history still holds it: change its secrets</translation>
    </message>
    <message>
        <source>could not be taken out of the index: %1</source>
        <translation>could not be taken out of the index: %1</translation>
    </message>
    <message>
        <source>added to .gitignore</source>
        <translation>added to .gitignore</translation>
    </message>
    <message>
        <source>could not be added to .gitignore: %1</source>
        <translation>could not be added to .gitignore: %1</translation>
    </message>
    <message>
        <source>tracked by git and holds secrets in plain text</source>
        <translation>tracked by git and holds secrets in plain text</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 appeared meanwhile; run the command again
</source>
        <translation>kelvane-cli: %1 appeared meanwhile; run the command again
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 is not updated: %2
</source>
        <translation>kelvane-cli: %1 is not updated: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: nothing added to %1: %2
</source>
        <translation>kelvane-cli: nothing added to %1: %2
</translation>
    </message>
    <message>
        <source>%1: commented out %2
</source>
        <translation>%1: commented out %2
</translation>
    </message>
    <message>
        <source>%1: missing %2
</source>
        <translation>%1: missing %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: another program changed %1 meanwhile; its version was kept, and %2 is not set in it
</source>
        <translation>kelvane-cli: another program changed %1 meanwhile; its version was kept, and %2 is not set in it
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write the output: %1
</source>
        <translation>kelvane-cli: cannot write the output: %1
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot read %1: %2
</source>
        <translation>kelvane-cli: cannot read %1: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot %1 %2: %3
</source>
        <translation>kelvane-cli: cannot %1 %2: %3
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot watch %1: inotify is not available
</source>
        <translation>kelvane-cli: cannot watch %1: inotify is not available
</translation>
    </message>
    <message>
        <source>kelvane-cli: the key is empty
</source>
        <translation>kelvane-cli: the key is empty
</translation>
    </message>
    <message>
        <source>kelvane-cli: the key and the value must be valid UTF-8 text
</source>
        <translation>kelvane-cli: the key and the value must be valid UTF-8 text
</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: %1
</source>
        <translation>kelvane-cli: not set: %1
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write %1: %2
</source>
        <translation>kelvane-cli: cannot write %1: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 could not be put back as it was: %2
</source>
        <translation>kelvane-cli: %1 could not be put back as it was: %2
</translation>
    </message>
    <message>
        <source>%1 set in %2 entries
</source>
        <translation>%1 set in %2 entries
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a value</source>
        <translation>&apos;%1&apos; needs a value</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>wrong number of arguments for &apos;%1&apos;</source>
        <translation>wrong number of arguments for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not belong to &apos;%2&apos;</source>
        <translation>&apos;%1&apos; does not belong to &apos;%2&apos;</translation>
    </message>
    <message>
        <source>&apos;--seconds&apos; needs a number of seconds from 0 to 3200000000, not &apos;%1&apos;</source>
        <translation>&apos;--seconds&apos; needs a number of seconds from 0 to 3200000000, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>kelvane-cli: warning: cannot read %1, its files are not listed
</source>
        <translation>kelvane-cli: warning: cannot read %1, its files are not listed
</translation>
    </message>
    <message>
        <source>cannot read the value from standard input</source>
        <translation>cannot read the value from standard input</translation>
    </message>
    <message>
        <source>the value on standard input is not valid UTF-8 text</source>
        <translation>the value on standard input is not valid UTF-8 text</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileActions</name>
    <message>
        <source>Really delete `</source>
        <translation>Really delete `</translation>
    </message>
    <message>
        <source>`? This action cannot be undone.</source>
        <translation>`? This action cannot be undone.</translation>
    </message>
</context>
<context>
    <name>DirectoryDropdown</name>
    <message>
        <source>Folders</source>
        <translation>Folders</translation>
    </message>
</context>
<context>
    <name>DotenvxCLI</name>
    <message>
        <source>dotenvx could not decrypt this value with the private key it found, if any. Check that the .env.keys file beside it (or DOTENV_PRIVATE_KEY) holds this file&apos;s key.</source>
        <translation>dotenvx could not decrypt this value with the private key it found, if any. Check that the .env.keys file beside it (or DOTENV_PRIVATE_KEY) holds this file&apos;s key.</translation>
    </message>
    <message>
        <source>dotenvx found no private key for this file. Put it in the .env.keys file beside it, or set DOTENV_PRIVATE_KEY.</source>
        <translation>dotenvx found no private key for this file. Put it in the .env.keys file beside it, or set DOTENV_PRIVATE_KEY.</translation>
    </message>
    <message>
        <source>Another program changed the file meanwhile</source>
        <translation>Another program changed the file meanwhile</translation>
    </message>
    <message>
        <source>dotenvx exited with status %1 without a message.</source>
        <translation>dotenvx exited with status %1 without a message.</translation>
    </message>
    <message>
        <source>dotenvx cannot store a carriage return in a value.</source>
        <translation>dotenvx cannot store a carriage return in a value.</translation>
    </message>
    <message>
        <source>dotenvx cannot store this value exactly: it has a single quote (&apos;) together with a line break, a &quot;#&quot; or a backslash before a quote.</source>
        <translation>dotenvx cannot store this value exactly: it has a single quote (&apos;) together with a line break, a &quot;#&quot; or a backslash before a quote.</translation>
    </message>
    <message>
        <source>dotenvx did not finish within %1 seconds and was stopped.</source>
        <translation>dotenvx did not finish within %1 seconds and was stopped.</translation>
    </message>
    <message>
        <source>%1 is not a valid key name.</source>
        <translation>%1 is not a valid key name.</translation>
    </message>
    <message>
        <source>%1 is not in the file.</source>
        <translation>%1 is not in the file.</translation>
    </message>
    <message>
        <source>%1 is not encrypted.</source>
        <translation>%1 is not encrypted.</translation>
    </message>
    <message>
        <source>The value of %1 is not a dotenvx ciphertext.</source>
        <translation>The value of %1 is not a dotenvx ciphertext.</translation>
    </message>
    <message>
        <source>%1 has no DOTENV_PUBLIC_KEY yet. Encrypt the file with dotenvx once first (dotenvx encrypt -f %1), then try again.</source>
        <translation>%1 has no DOTENV_PUBLIC_KEY yet. Encrypt the file with dotenvx once first (dotenvx encrypt -f %1), then try again.</translation>
    </message>
    <message>
        <source>There is no private place in memory for dotenvx&apos;s copy of the value: XDG_RUNTIME_DIR is not set and /proc is not mounted.</source>
        <translation>There is no private place in memory for dotenvx&apos;s copy of the value: XDG_RUNTIME_DIR is not set and /proc is not mounted.</translation>
    </message>
</context>
<context>
    <name>DotenvxError</name>
    <message>
        <source>The dotenvx command-line tool was not found. Kelvane looked in /usr/local/bin, ~/.local/bin, ~/.bun/bin and /opt/homebrew/bin, and asked your login shell (command -v dotenvx). Install it with “npm install -g @dotenvx/dotenvx” or “curl -sfS https://dotenvx.sh | sh”, then try again.</source>
        <translation>The dotenvx command-line tool was not found. Kelvane looked in /usr/local/bin, ~/.local/bin, ~/.bun/bin and /opt/homebrew/bin, and asked your login shell (command -v dotenvx). Install it with “npm install -g @dotenvx/dotenvx” or “curl -sfS https://dotenvx.sh | sh”, then try again.</translation>
    </message>
    <message>
        <source>Decryption failed: </source>
        <translation>Decryption failed: </translation>
    </message>
    <message>
        <source>Re-encryption failed: </source>
        <translation>Re-encryption failed: </translation>
    </message>
    <message>
        <source>The value of </source>
        <translation>The value of </translation>
    </message>
    <message>
        <source> was not found in the file after re-encryption.</source>
        <translation> was not found in the file after re-encryption.</translation>
    </message>
    <message>
        <source>The dotenvx CLI was not found. Install it via `brew install dotenvx/brew/dotenvx` or similar.</source>
        <translation>The dotenvx CLI was not found. Install it via `brew install dotenvx/brew/dotenvx` or similar.</translation>
    </message>
</context>
<context>
    <name>DuplicateSheet</name>
    <message>
        <source>Duplicate File</source>
        <translation>Duplicate File</translation>
    </message>
    <message>
        <source>Name of the copy</source>
        <translation>Name of the copy</translation>
    </message>
    <message>
        <source>Exclude values</source>
        <translation>Exclude values</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
</context>
<context>
    <name>EditorArea</name>
    <message>
        <source>Show Private Keys</source>
        <translation>Show Private Keys</translation>
    </message>
    <message>
        <source>This file holds private keys. They are hidden, so the text cannot be edited until you show them.</source>
        <translation>This file holds private keys. They are hidden, so the text cannot be edited until you show them.</translation>
    </message>
    <message>
        <source>Values are hidden, so the text cannot be edited. Turn off Hide Values (Ctrl+Shift+H) to edit it.</source>
        <translation>Values are hidden, so the text cannot be edited. Turn off Hide Values (Ctrl+Shift+H) to edit it.</translation>
    </message>
    <message>
        <source>Make Private</source>
        <translation>Make Private</translation>
    </message>
    <message>
        <source>Stop Tracking</source>
        <translation>Stop Tracking</translation>
    </message>
    <message>
        <source>Add to .gitignore</source>
        <translation>Add to .gitignore</translation>
    </message>
    <message>
        <source>Kelvane cannot show this file</source>
        <translation>Kelvane cannot show this file</translation>
    </message>
    <message>
        <source>Please add a project folder</source>
        <translation>Please add a project folder</translation>
    </message>
    <message>
        <source>Use the Add Project button in the lower left to start editing `.env` files.</source>
        <translation>Use the Add Project button in the lower left to start editing `.env` files.</translation>
    </message>
    <message>
        <source>No .env file</source>
        <translation>No .env file</translation>
    </message>
    <message>
        <source>Automatically shows files such as `.env`, `.env.local`, `.env.production` in the selected folder&apos;s root.</source>
        <translation>Automatically shows files such as `.env`, `.env.local`, `.env.production` in the selected folder&apos;s root.</translation>
    </message>
</context>
<context>
    <name>EntryCard</name>
    <message>
        <source>Copy &amp;Value</source>
        <translation>Copy &amp;Value</translation>
    </message>
    <message>
        <source>Copy &amp;Key</source>
        <translation>Copy &amp;Key</translation>
    </message>
    <message>
        <source>&amp;Uncomment</source>
        <translation>&amp;Uncomment</translation>
    </message>
    <message>
        <source>&amp;Decrypt</source>
        <translation>&amp;Decrypt</translation>
    </message>
    <message>
        <source>&amp;Hide Decrypted Value</source>
        <translation>&amp;Hide Decrypted Value</translation>
    </message>
    <message>
        <source>Un&amp;lock to Edit</source>
        <translation>Un&amp;lock to Edit</translation>
    </message>
    <message>
        <source>&amp;Lock Again</source>
        <translation>&amp;Lock Again</translation>
    </message>
    <message>
        <source>Dele&amp;te</source>
        <translation>Dele&amp;te</translation>
    </message>
    <message>
        <source>Copy Value</source>
        <translation>Copy Value</translation>
    </message>
    <message>
        <source>Show value of %1</source>
        <translation>Show value of %1</translation>
    </message>
    <message>
        <source>Show while pressed</source>
        <translation>Show while pressed</translation>
    </message>
    <message>
        <source>new entry</source>
        <translation>new entry</translation>
    </message>
    <message>
        <source>KEY_NAME</source>
        <translation>KEY_NAME</translation>
    </message>
    <message>
        <source>Key of %1</source>
        <translation>Key of %1</translation>
    </message>
    <message>
        <source>Enter value</source>
        <translation>Enter value</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>Value of %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Delete %1</translation>
    </message>
</context>
<context>
    <name>EnvParser</name>
    <message>
        <source>not an entry: dotenv reads this line as part of the value of %1, which begins on line %2</source>
        <translation>not an entry: dotenv reads this line as part of the value of %1, which begins on line %2</translation>
    </message>
    <message>
        <source>not an entry: dotenv reads its value on over the lines up to line %1</source>
        <translation>not an entry: dotenv reads its value on over the lines up to line %1</translation>
    </message>
    <message>
        <source>not an entry: the line cannot be read as KEY=value</source>
        <translation>not an entry: the line cannot be read as KEY=value</translation>
    </message>
    <message>
        <source>not an entry: a key may not contain &apos;%1&apos;</source>
        <translation>not an entry: a key may not contain &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not an entry: a key may not contain a space</source>
        <translation>not an entry: a key may not contain a space</translation>
    </message>
    <message>
        <source>not an entry: a key may not start with a digit</source>
        <translation>not an entry: a key may not start with a digit</translation>
    </message>
    <message>
        <source>not an entry: there is no key before &apos;=&apos;</source>
        <translation>not an entry: there is no key before &apos;=&apos;</translation>
    </message>
    <message>
        <source>not an entry: there is no &apos;=&apos; after the key</source>
        <translation>not an entry: there is no &apos;=&apos; after the key</translation>
    </message>
    <message>
        <source>Not saved: with this edit the file would be larger than 64 MiB, which Kelvane does not open. Make it smaller to save it.</source>
        <translation>Not saved: with this edit the file would be larger than 64 MiB, which Kelvane does not open. Make it smaller to save it.</translation>
    </message>
    <message>
        <source>The file is larger than 64 MiB, too large to edit here</source>
        <translation>The file is larger than 64 MiB, too large to edit here</translation>
    </message>
</context>
<context>
    <name>EnvRenderer</name>
    <message>
        <source>dotenvx replaces “$NAME” and “${NAME}” in a value and runs “$(…)” as a command, except in single quotes.</source>
        <translation>dotenvx replaces “$NAME” and “${NAME}” in a value and runs “$(…)” as a command, except in single quotes.</translation>
    </message>
    <message>
        <source>dotenvx reads “\&apos;” in single quotes and “\t” in double quotes as escapes.</source>
        <translation>dotenvx reads “\&apos;” in single quotes and “\t” in double quotes as escapes.</translation>
    </message>
    <message>
        <source>Only single quotes keep dotenvx from changing it, and they cannot hold this value: leave out its single quotes, or its “#” and line breaks.</source>
        <translation>Only single quotes keep dotenvx from changing it, and they cannot hold this value: leave out its single quotes, or its “#” and line breaks.</translation>
    </message>
    <message>
        <source>“#” in a value starts a comment, so the rest of the value would be lost.</source>
        <translation>“#” in a value starts a comment, so the rest of the value would be lost.</translation>
    </message>
    <message>
        <source>Blanks at the end of a value are dropped when the file is read.</source>
        <translation>Blanks at the end of a value are dropped when the file is read.</translation>
    </message>
    <message>
        <source>A carriage return in a value is read as a line break.</source>
        <translation>A carriage return in a value is read as a line break.</translation>
    </message>
    <message>
        <source>No quotes keep it exactly: leave out one kind of quote (&apos;, &quot; or `) and Kelvane quotes it with that kind.</source>
        <translation>No quotes keep it exactly: leave out one kind of quote (&apos;, &quot; or `) and Kelvane quotes it with that kind.</translation>
    </message>
    <message>
        <source>A key starts with a letter (A–Z) or “_” and holds only letters A–Z, digits, “_” and “.”: other programs do not read any other key.</source>
        <translation>A key starts with a letter (A–Z) or “_” and holds only letters A–Z, digits, “_” and “.”: other programs do not read any other key.</translation>
    </message>
    <message>
        <source>The value opens a quote that it does not close, so it could take in the lines below it.</source>
        <translation>The value opens a quote that it does not close, so it could take in the lines below it.</translation>
    </message>
    <message>
        <source>A line break in a value needs quotes around the whole value; without them the rest becomes lines of their own.</source>
        <translation>A line break in a value needs quotes around the whole value; without them the rest becomes lines of their own.</translation>
    </message>
    <message>
        <source>Blanks at the start of a value are dropped when the file is read.</source>
        <translation>Blanks at the start of a value are dropped when the file is read.</translation>
    </message>
    <message>
        <source>A value that starts with “#” reads as empty.</source>
        <translation>A value that starts with “#” reads as empty.</translation>
    </message>
    <message>
        <source>Blanks at the end of a value are dropped before its comment.</source>
        <translation>Blanks at the end of a value are dropped before its comment.</translation>
    </message>
    <message>
        <source>“ #” in a value starts a comment, so the rest of the value would be lost.</source>
        <translation>“ #” in a value starts a comment, so the rest of the value would be lost.</translation>
    </message>
    <message>
        <source>This value would not read back the same from the file.</source>
        <translation>This value would not read back the same from the file.</translation>
    </message>
    <message>
        <source>A key starts with a letter or “_” and holds only letters, digits, “_” and “.”.</source>
        <translation>A key starts with a letter or “_” and holds only letters, digits, “_” and “.”.</translation>
    </message>
    <message>
        <source>Write it in quotes: %1</source>
        <translation>Write it in quotes: %1</translation>
    </message>
    <message>
        <source>Write it in quotes: %1…%1</source>
        <translation>Write it in quotes: %1…%1</translation>
    </message>
    <message>
        <source>An unclosed quote on an earlier line would run on into this value and take in the lines around it. Close that quote first, or leave quotes out of this value.</source>
        <translation>An unclosed quote on an earlier line would run on into this value and take in the lines around it. Close that quote first, or leave quotes out of this value.</translation>
    </message>
</context>
<context>
    <name>ErrorAlert</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation>Hide Details</translation>
    </message>
    <message>
        <source>Re-apply My Edit</source>
        <translation>Re-apply My Edit</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Something went wrong</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>The file is read-only: you have no permission to write it.</source>
        <translation>The file is read-only: you have no permission to write it.</translation>
    </message>
    <message>
        <source>The file belongs to a group you are not in; Kelvane does not replace it.</source>
        <translation>The file belongs to a group you are not in; Kelvane does not replace it.</translation>
    </message>
    <message>
        <source>The file belongs to another user; Kelvane does not replace it.</source>
        <translation>The file belongs to another user; Kelvane does not replace it.</translation>
    </message>
    <message>
        <source>Another program changed the file meanwhile</source>
        <translation>Another program changed the file meanwhile</translation>
    </message>
    <message>
        <source>The file is not valid UTF-8 text</source>
        <translation>The file is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>Something with this name exists already; Kelvane does not replace it</source>
        <translation>Something with this name exists already; Kelvane does not replace it</translation>
    </message>
</context>
<context>
    <name>FileOperations</name>
    <message>
        <source>The file name must start with `.env`.</source>
        <translation>The file name must start with `.env`.</translation>
    </message>
    <message>
        <source>The file name cannot contain `/`.</source>
        <translation>The file name cannot contain `/`.</translation>
    </message>
    <message>
        <source>The directory `</source>
        <translation>The directory `</translation>
    </message>
    <message>
        <source>` does not exist in this project.</source>
        <translation>` does not exist in this project.</translation>
    </message>
    <message>
        <source>A file with the same name already exists.</source>
        <translation>A file with the same name already exists.</translation>
    </message>
    <message>
        <source>Failed to create new file: </source>
        <translation>Failed to create new file: </translation>
    </message>
    <message>
        <source>Please enter a file name.</source>
        <translation>Please enter a file name.</translation>
    </message>
    <message>
        <source>Failed to duplicate file: </source>
        <translation>Failed to duplicate file: </translation>
    </message>
    <message>
        <source>Failed to delete file: </source>
        <translation>Failed to delete file: </translation>
    </message>
</context>
<context>
    <name>FileTab</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>FileTabStrip</name>
    <message>
        <source>All files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>No .env files are available to edit in this project.</source>
        <translation>No .env files are available to edit in this project.</translation>
    </message>
    <message>
        <source>New .env file</source>
        <translation>New .env file</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>%1 of %2 in the lines shown</source>
        <translation>%1 of %2 in the lines shown</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Close find</source>
        <translation>Close find</translation>
    </message>
</context>
<context>
    <name>FormEditor</name>
    <message>
        <source>The copied value is no longer on the clipboard.</source>
        <translation>The copied value is no longer on the clipboard.</translation>
    </message>
    <message>
        <source>Value copied. The clipboard is cleared in 30 seconds.</source>
        <translation>Value copied. The clipboard is cleared in 30 seconds.</translation>
    </message>
    <message numerus="yes">
        <source>%n more line(s) that are not entries: the Text view shows every line.</source>
        <translation>
            <numerusform>%n more line that is not an entry: the Text view shows every line.</numerusform>
            <numerusform>%n more lines that are not entries: the Text view shows every line.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>Line %1, not an entry: %2. %3</source>
        <translation>Line %1, not an entry: %2. %3</translation>
    </message>
    <message>
        <source>Filter keys and values</source>
        <translation>Filter keys and values</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 match</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 matches</translation>
    </message>
    <message>
        <source>Close the filter</source>
        <translation>Close the filter</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>more</source>
        <translation>more</translation>
    </message>
    <message>
        <source>less</source>
        <translation>less</translation>
    </message>
    <message>
        <source>Edit this key?</source>
        <translation>Edit this key?</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Activate this key?</source>
        <translation>Activate this key?</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Activate</translation>
    </message>
</context>
<context>
    <name>FormLayoutModel</name>
    <message>
        <source>Lines of this value longer than %1 characters show here as their first %2 and an italic “…” that stands for the rest, which is kept as it is. Text typed after the “…” follows the rest; deleting the “…” deletes the rest of its line.</source>
        <translation>Lines of this value longer than %1 characters show here as their first %2 and an italic “…” that stands for the rest, which is kept as it is. Text typed after the “…” follows the rest; deleting the “…” deletes the rest of its line.</translation>
    </message>
    <message>
        <source>Dotenvx Private Keys</source>
        <translation>Dotenvx Private Keys</translation>
    </message>
    <message>
        <source>Dotenvx Public Keys</source>
        <translation>Dotenvx Public Keys</translation>
    </message>
    <message>
        <source>No key — this row won&apos;t be saved to the file.</source>
        <translation>No key — this row won&apos;t be saved to the file.</translation>
    </message>
    <message>
        <source>Another entry with this key and value already exists.</source>
        <translation>Another entry with this key and value already exists.</translation>
    </message>
    <message>
        <source>Another entry with this key already exists.</source>
        <translation>Another entry with this key already exists.</translation>
    </message>
    <message>
        <source>Another entry with this value already exists.</source>
        <translation>Another entry with this value already exists.</translation>
    </message>
    <message>
        <source>Uncomment to activate</source>
        <translation>Uncomment to activate</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>Lock again</source>
        <translation>Lock again</translation>
    </message>
    <message>
        <source>Unlock to edit</source>
        <translation>Unlock to edit</translation>
    </message>
</context>
<context>
    <name>InstallResultSheet</name>
    <message>
        <source>Latest content (remote, SHA256 verified)</source>
        <translation>Latest content (remote, SHA256 verified)</translation>
    </message>
    <message>
        <source>Bundled content (network unavailable)</source>
        <translation>Bundled content (network unavailable)</translation>
    </message>
    <message>
        <source>Bundled content (remote hash mismatch)</source>
        <translation>Bundled content (remote hash mismatch)</translation>
    </message>
    <message>
        <source>Bundled content not found</source>
        <translation>Bundled content not found</translation>
    </message>
    <message>
        <source>Skills Installation Results</source>
        <translation>Skills Installation Results</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Tools that need manual steps</source>
        <translation>Tools that need manual steps</translation>
    </message>
    <message>
        <source>• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — add it yourself in the Settings UI</source>
        <translation>• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — add it yourself in the Settings UI</translation>
    </message>
    <message>
        <source>• Aider · Claude.ai — needs separate setup</source>
        <translation>• Aider · Claude.ai — needs separate setup</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>Reinstall</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>InstallWriter</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; nothing was written.</source>
        <translation>%1 belongs to another user; nothing was written.</translation>
    </message>
    <message>
        <source>%1 is outside %2; nothing was written.</source>
        <translation>%1 is outside %2; nothing was written.</translation>
    </message>
    <message>
        <source>%1 is a link that cannot be followed.</source>
        <translation>%1 is a link that cannot be followed.</translation>
    </message>
    <message>
        <source>%1 is a link to a place that does not exist.</source>
        <translation>%1 is a link to a place that does not exist.</translation>
    </message>
    <message>
        <source>%1 is a link to %2, outside %3; nothing was written.</source>
        <translation>%1 is a link to %2, outside %3; nothing was written.</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which belongs to another user; nothing was written.</source>
        <translation>%1 is a link to %2, which belongs to another user; nothing was written.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Values are hidden</source>
        <translation>Values are hidden</translation>
    </message>
    <message>
        <source>Hide Values</source>
        <translation>Hide Values</translation>
    </message>
    <message>
        <source>Compare Files</source>
        <translation>Compare Files</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Add New Key</source>
        <translation>Add New Key</translation>
    </message>
    <message>
        <source>Open Project Folder...</source>
        <translation>Open Project Folder...</translation>
    </message>
    <message>
        <source>Open .env File...</source>
        <translation>Open .env File...</translation>
    </message>
    <message>
        <source>Refresh Current Project</source>
        <translation>Refresh Current Project</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>About Kelvane</source>
        <translation>About Kelvane</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
</context>
<context>
    <name>NewFileTab</name>
    <message>
        <source>New file name</source>
        <translation>New file name</translation>
    </message>
    <message>
        <source>Cancel new file</source>
        <translation>Cancel new file</translation>
    </message>
</context>
<context>
    <name>PlainTextEditor</name>
    <message>
        <source>The lines the project&apos;s readers read differently are still being found.</source>
        <translation>The lines the project&apos;s readers read differently are still being found.</translation>
    </message>
    <message>
        <source>The project&apos;s readers read every line alike.</source>
        <translation>The project&apos;s readers read every line alike.</translation>
    </message>
    <message>
        <source>Earlier Lines</source>
        <translation>Earlier Lines</translation>
    </message>
    <message>
        <source>Later Lines</source>
        <translation>Later Lines</translation>
    </message>
    <message>
        <source>Loading the text</source>
        <translation>Loading the text</translation>
    </message>
    <message>
        <source>Raw text</source>
        <translation>Raw text</translation>
    </message>
</context>
<context>
    <name>SaveTransaction</name>
    <message>
        <source>there is no backup to put it back from</source>
        <translation>there is no backup to put it back from</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Readers</source>
        <translation>Readers</translation>
    </message>
    <message>
        <source>Programs that read these files</source>
        <translation>Programs that read these files</translation>
    </message>
    <message>
        <source>Project: %1</source>
        <translation>Project: %1</translation>
    </message>
    <message>
        <source>Values are written so that each program chosen reads them as typed; where they read a value differently, the form and the text say so.</source>
        <translation>Values are written so that each program chosen reads them as typed; where they read a value differently, the form and the text say so.</translation>
    </message>
    <message>
        <source>Select a project to choose the programs that read its files.</source>
        <translation>Select a project to choose the programs that read its files.</translation>
    </message>
    <message>
        <source>Found in the project:</source>
        <translation>Found in the project:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Add to Readers</source>
        <translation>Add to Readers</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Disable grouping</source>
        <translation>Disable grouping</translation>
    </message>
    <message>
        <source>Shows every key in a single list instead of grouping the form under its comment headers.</source>
        <translation>Shows every key in a single list instead of grouping the form under its comment headers.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Terms of Service</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Share anonymous usage statistics</source>
        <translation>Share anonymous usage statistics</translation>
    </message>
    <message>
        <source>Kelvane&apos;s crash reporter follows this setting too; a change reaches it at the next launch of Kelvane.</source>
        <translation>Kelvane&apos;s crash reporter follows this setting too; a change reaches it at the next launch of Kelvane.</translation>
    </message>
    <message>
        <source>Show the events captured since Kelvane started</source>
        <translation>Show the events captured since Kelvane started</translation>
    </message>
    <message>
        <source>Captured events</source>
        <translation>Captured events</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Add Project</source>
        <translation>Add Project</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation>Remove Project</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>Project %1</source>
        <translation>Project %1</translation>
    </message>
    <message>
        <source>Collapse %1</source>
        <translation>Collapse %1</translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation>Expand %1</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkillsInstallButton</name>
    <message>
        <source>Installing…</source>
        <translation>Installing…</translation>
    </message>
    <message>
        <source>Install Skills</source>
        <translation>Install Skills</translation>
    </message>
    <message>
        <source>Installs Kelvane&apos;s .env skill into the AI coding tools you use.</source>
        <translation>Installs Kelvane&apos;s .env skill into the AI coding tools you use.</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>The update server did not answer in time.</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <translation>The update server answered with status %1.</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Could not check for updates: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the update server&apos;s answer is not a release description.</source>
        <translation>Could not check for updates: the update server&apos;s answer is not a release description.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available (you have %2).</source>
        <translation>Kelvane %1 is available (you have %2).</translation>
    </message>
    <message>
        <source>Kelvane %1 is the newest version.</source>
        <translation>Kelvane %1 is the newest version.</translation>
    </message>
</context>
<context>
    <name>RawTextDocument</name>
    <message>
        <source>Lines %1–%2 of %3. A text this long is shown up to %4 lines at a time; the arrow keys, Ctrl+Home and Ctrl+End go on into the other lines.</source>
        <translation>Lines %1–%2 of %3. A text this long is shown up to %4 lines at a time; the arrow keys, Ctrl+Home and Ctrl+End go on into the other lines.</translation>
    </message>
    <message>
        <source>Lines longer than %1 characters are shortened here to their first %2 and an italic “…” that stands for the rest, which is kept as it is. Edit such values in the form; deleting the “…” deletes the rest of its line.</source>
        <translation>Lines longer than %1 characters are shortened here to their first %2 and an italic “…” that stands for the rest, which is kept as it is. Edit such values in the form; deleting the “…” deletes the rest of its line.</translation>
    </message>
    <message>
        <source>This file holds a character the text editor cannot keep as it is (U+%1), so the text is read-only here. Edit the file in the form.</source>
        <translation>This file holds a character the text editor cannot keep as it is (U+%1), so the text is read-only here. Edit the file in the form.</translation>
    </message>
</context>
<context>
    <name>FormState</name>
    <message>
        <source>` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?</source>
        <translation>` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?</translation>
    </message>
    <message>
        <source>Removes the `#` prefix from `</source>
        <translation>Removes the `#` prefix from `</translation>
    </message>
    <message>
        <source>` so it applies as a real env value.</source>
        <translation>` so it applies as a real env value.</translation>
    </message>
</context>
<context>
    <name>InstallResultGroups</name>
    <message>
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>Updated (existing rules kept)</source>
        <translation>Updated (existing rules kept)</translation>
    </message>
    <message>
        <source>Failed · </source>
        <translation>Failed · </translation>
    </message>
</context>
<context>
    <name>SkillsInstallerService</name>
    <message>
        <source>No projects in the sidebar.</source>
        <translation>No projects in the sidebar.</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>All files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>.env files</source>
        <translation>.env files</translation>
    </message>
</context>
<context>
    <name>FileChooserDialog</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>Choose Folder</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>No files here.</source>
        <translation>No files here.</translation>
    </message>
    <message>
        <source>No folders here.</source>
        <translation>No folders here.</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>Folder %1</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Up one folder</source>
        <translation>Up one folder</translation>
    </message>
</context>
<context>
    <name>EnvComparison</name>
    <message>
        <source>%1 cannot be added: line %2 assigns it, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first.</source>
        <translation>%1 cannot be added: line %2 assigns it, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first.</translation>
    </message>
    <message>
        <source>the source has no keys</source>
        <translation>the source has no keys</translation>
    </message>
    <message>
        <source>the keys would not read back as added</source>
        <translation>the keys would not read back as added</translation>
    </message>
    <message>
        <source>%1 cannot be added: %2</source>
        <translation>%1 cannot be added: %2</translation>
    </message>
</context>
<context>
    <name>CompareModel</name>
    <message>
        <source>All keys</source>
        <translation>All keys</translation>
    </message>
    <message>
        <source>Only missing keys</source>
        <translation>Only missing keys</translation>
    </message>
    <message>
        <source>Only differing keys</source>
        <translation>Only differing keys</translation>
    </message>
    <message>
        <source>value %1</source>
        <translation>value %1</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Other keys</source>
        <translation>Other keys</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Missing</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Encrypted</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Commented out</source>
        <translation>Commented out</translation>
    </message>
    <message>
        <source>32 or more characters</source>
        <translation>32 or more characters</translation>
    </message>
    <message>
        <source>8 to 31 characters</source>
        <translation>8 to 31 characters</translation>
    </message>
    <message>
        <source>1 to 7 characters</source>
        <translation>1 to 7 characters</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 in %2: %3</source>
        <translation>%1 in %2: %3</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Update .env.example</source>
        <translation>Update .env.example</translation>
    </message>
    <message>
        <source>These files have no keys.</source>
        <translation>These files have no keys.</translation>
    </message>
    <message>
        <source>These files agree on every key.</source>
        <translation>These files agree on every key.</translation>
    </message>
    <message>
        <source>Rows shown</source>
        <translation>Rows shown</translation>
    </message>
    <message>
        <source>Nothing to show</source>
        <translation>Nothing to show</translation>
    </message>
    <message>
        <source>No key is missing from any of these files.</source>
        <translation>No key is missing from any of these files.</translation>
    </message>
    <message>
        <source>No file is chosen</source>
        <translation>No file is chosen</translation>
    </message>
    <message>
        <source>Keys of the compared files</source>
        <translation>Keys of the compared files</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <source>Compare %1</source>
        <translation>Compare %1</translation>
    </message>
    <message>
        <source>Choose the files to compare above.</source>
        <translation>Choose the files to compare above.</translation>
    </message>
    <message>
        <source>Add Missing Keys…</source>
        <translation>Add Missing Keys…</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>Actions for %1</translation>
    </message>
    <message>
        <source>%1 keys in %2 files: %3 missing somewhere, %4 differing</source>
        <translation>%1 keys in %2 files: %3 missing somewhere, %4 differing</translation>
    </message>
</context>
<context>
    <name>FillSheet</name>
    <message>
        <source>blank</source>
        <translation>blank</translation>
    </message>
    <message>
        <source>blank (encrypted in the template)</source>
        <translation>blank (encrypted in the template)</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>Value of %1</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>Update %1</translation>
    </message>
    <message>
        <source>These keys will be added to %1 with blank values; nothing is removed:</source>
        <translation>These keys will be added to %1 with blank values; nothing is removed:</translation>
    </message>
    <message>
        <source>Template file</source>
        <translation>Template file</translation>
    </message>
    <message>
        <source>Keys to add</source>
        <translation>Keys to add</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>Each key is added beside its neighbours in the template; a section the file lacks comes with its heading.</source>
        <translation>Each key is added beside its neighbours in the template; a section the file lacks comes with its heading.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add Missing Keys to %1</source>
        <translation>Add Missing Keys to %1</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>Add %1</translation>
    </message>
    <message>
        <source>%1 will be created from %2 without its values, with these keys:</source>
        <translation>%1 will be created from %2 without its values, with these keys:</translation>
    </message>
    <message>
        <source>%1 has every key of this template.</source>
        <translation>%1 has every key of this template.</translation>
    </message>
    <message>
        <source>%1 has every key already.</source>
        <translation>%1 has every key already.</translation>
    </message>
    <message>
        <source>Fill in the template&apos;s values</source>
        <translation>Fill in the template&apos;s values</translation>
    </message>
</context>
<context>
    <name>GitState</name>
    <message>
        <source>%1 is a symbolic link, which git does not read; replace it with a file of its own</source>
        <translation>%1 is a symbolic link, which git does not read; replace it with a file of its own</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>git failed (exit status %1)</source>
        <translation>git failed (exit status %1)</translation>
    </message>
    <message>
        <source>git could not be run</source>
        <translation>git could not be run</translation>
    </message>
    <message>
        <source>git still does not ignore %1: another rule un-ignores it</source>
        <translation>git still does not ignore %1: another rule un-ignores it</translation>
    </message>
    <message>
        <source>the index holds a version of %1 that is neither the last commit&apos;s nor the file&apos;s; it would be lost. Commit it, or unstage it with `git restore --staged`, first</source>
        <translation>the index holds a version of %1 that is neither the last commit&apos;s nor the file&apos;s; it would be lost. Commit it, or unstage it with `git restore --staged`, first</translation>
    </message>
    <message>
        <source>%1 is not inside its repository&apos;s working folder</source>
        <translation>%1 is not inside its repository&apos;s working folder</translation>
    </message>
    <message>
        <source>%1 is in a repository without a working folder</source>
        <translation>%1 is in a repository without a working folder</translation>
    </message>
    <message>
        <source>%1 is not in a git repository</source>
        <translation>%1 is not in a git repository</translation>
    </message>
    <message>
        <source>git failed</source>
        <translation>git failed</translation>
    </message>
</context>
<context>
    <name>LeakGuard</name>
    <message>
        <source>Git cannot read this file&apos;s repository, so whether the next commit publishes it cannot be told.</source>
        <translation>Git cannot read this file&apos;s repository, so whether the next commit publishes it cannot be told.</translation>
    </message>
    <message>
        <source>git cannot tell</source>
        <translation>git cannot tell</translation>
    </message>
    <message>
        <source>readable by others</source>
        <translation>readable by others</translation>
    </message>
    <message>
        <source>not ignored by git</source>
        <translation>not ignored by git</translation>
    </message>
    <message>
        <source>tracked by git with secrets</source>
        <translation>tracked by git with secrets</translation>
    </message>
    <message>
        <source>Other users of this computer can read its secrets.</source>
        <translation>Other users of this computer can read its secrets.</translation>
    </message>
    <message>
        <source>Git does not ignore this file: `git add -A` would stage it.</source>
        <translation>Git does not ignore this file: `git add -A` would stage it.</translation>
    </message>
    <message>
        <source>Git does not ignore this file and it holds secrets in plain text: `git add -A` would stage it.</source>
        <translation>Git does not ignore this file and it holds secrets in plain text: `git add -A` would stage it.</translation>
    </message>
    <message>
        <source>Git tracks this file and it holds secrets in plain text: the next push publishes them.</source>
        <translation>Git tracks this file and it holds secrets in plain text: the next push publishes them.</translation>
    </message>
</context>
<context>
    <name>SidebarModel</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>CardField</name>
    <message>
        <source>Hidden</source>
        <translation>Hidden</translation>
    </message>
</context>
<context>
    <name>LinkBoundary</name>
    <message>
        <source>%1 is a symbolic link whose target cannot be told; Kelvane does not write through it.</source>
        <translation>%1 is a symbolic link whose target cannot be told; Kelvane does not write through it.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, among git&apos;s own files; Kelvane does not write through it.</source>
        <translation>%1 is a symbolic link to %2, among git&apos;s own files; Kelvane does not write through it.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, outside the repository %3; Kelvane does not write through it.</source>
        <translation>%1 is a symbolic link to %2, outside the repository %3; Kelvane does not write through it.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, outside the folder %3; Kelvane does not write through it.</source>
        <translation>%1 is a symbolic link to %2, outside the folder %3; Kelvane does not write through it.</translation>
    </message>
</context>
<context>
    <name>Leaks</name>
    <message>
        <source>%1 was added to .gitignore.</source>
        <translation>%1 was added to .gitignore.</translation>
    </message>
    <message>
        <source>Git still tracks %1: %2</source>
        <translation>Git still tracks %1: %2</translation>
    </message>
    <message>
        <source>Git no longer tracks %1 (it stays on disk). Its history still holds the secrets: change them.</source>
        <translation>Git no longer tracks %1 (it stays on disk). Its history still holds the secrets: change them.</translation>
    </message>
    <message>
        <source>%1 could not be made private: %2</source>
        <translation>%1 could not be made private: %2</translation>
    </message>
    <message>
        <source>Only you can read %1 now.</source>
        <translation>Only you can read %1 now.</translation>
    </message>
    <message>
        <source>%1 was not added to .gitignore: %2</source>
        <translation>%1 was not added to .gitignore: %2</translation>
    </message>
</context>
<context>
    <name>KeyFilling</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>No keys were added: %1</source>
        <translation>No keys were added: %1</translation>
    </message>
    <message>
        <source>This file is the example itself.</source>
        <translation>This file is the example itself.</translation>
    </message>
    <message>
        <source>.env.example was not created: %1</source>
        <translation>.env.example was not created: %1</translation>
    </message>
    <message>
        <source>.env.example was not updated: %1</source>
        <translation>.env.example was not updated: %1</translation>
    </message>
</context>
<context>
    <name>UnsavedEdits</name>
    <message>
        <source>The file was changed by another program. Your last edit was not saved; the file has been reloaded.</source>
        <translation>The file was changed by another program. Your last edit was not saved; the file has been reloaded.</translation>
    </message>
    <message>
        <source>“Re-apply My Edit” makes it again on the file as it is now.</source>
        <translation>“Re-apply My Edit” makes it again on the file as it is now.</translation>
    </message>
    <message>
        <source>%1 was deleted by another program while it was shown. Your last edit was not saved; “Re-apply My Edit” writes the file again with it.</source>
        <translation>%1 was deleted by another program while it was shown. Your last edit was not saved; “Re-apply My Edit” writes the file again with it.</translation>
    </message>
    <message>
        <source>Autosave failed: </source>
        <translation>Autosave failed: </translation>
    </message>
</context>
<context>
    <name>DeleteDialog</name>
    <message>
        <source>Delete File</source>
        <translation>Delete File</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CloseDialogs</name>
    <message>
        <source>Finishing the Save</source>
        <translation>Finishing the Save</translation>
    </message>
    <message>
        <source>Kelvane closes once %1 is saved.</source>
        <translation>Kelvane closes once %1 is saved.</translation>
    </message>
    <message>
        <source>Unsaved Edit</source>
        <translation>Unsaved Edit</translation>
    </message>
    <message>
        <source>The last edit of %1 is not saved in the file.</source>
        <translation>The last edit of %1 is not saved in the file.</translation>
    </message>
    <message>
        <source>Save Again</source>
        <translation>Save Again</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Recover Unsaved Edit</source>
        <translation>Recover Unsaved Edit</translation>
    </message>
    <message>
        <source>Kelvane ended while an edit of %1 was not saved. Restore it on the file as it is now?</source>
        <translation>Kelvane ended while an edit of %1 was not saved. Restore it on the file as it is now?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>Open .env File</source>
        <translation>Open .env File</translation>
    </message>
    <message>
        <source>Open Project Folder</source>
        <translation>Open Project Folder</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Kelvane %1
An editor for .env files.</source>
        <translation>Kelvane %1
An editor for .env files.</translation>
    </message>
    <message>
        <source>About Kelvane</source>
        <translation>About Kelvane</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Licence: %1</translation>
    </message>
    <message>
        <source>Built with Qt, used under the GNU Lesser General Public License version 3.</source>
        <translation>Built with Qt, used under the GNU Lesser General Public License version 3.</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Release notes</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>EditorModeSwitch</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Compare</translation>
    </message>
</context>
<context>
    <name>WindowToolBar</name>
    <message>
        <source>Hide Values</source>
        <translation>Hide Values</translation>
    </message>
</context>
<context>
    <name>EncryptedValues</name>
    <message>
        <source>Decryption failed: </source>
        <translation>Decryption failed: </translation>
    </message>
</context>
<context>
    <name>CapturedEvents</name>
    <message>
        <source>No events were captured yet.</source>
        <translation>No events were captured yet.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Select a project first.</source>
        <translation>Select a project first.</translation>
    </message>
</context>
<context>
    <name>Imports</name>
    <message>
        <source>Only folders and files on this computer can be opened: </source>
        <translation>Only folders and files on this computer can be opened: </translation>
    </message>
    <message>
        <source>File or folder not found: </source>
        <translation>File or folder not found: </translation>
    </message>
    <message>
        <source>Kelvane edits text files; this is not one: </source>
        <translation>Kelvane edits text files; this is not one: </translation>
    </message>
</context>
<context>
    <name>OpenFileState</name>
    <message>
        <source>Read-only: </source>
        <translation>Read-only: </translation>
    </message>
    <message>
        <source>Read-only: Kelvane cannot read this file as text (%1).</source>
        <translation>Read-only: Kelvane cannot read this file as text (%1).</translation>
    </message>
</context>
<context>
    <name>LoadingProgress</name>
    <message>
        <source>Preparing the form of %1…</source>
        <translation>Preparing the form of %1…</translation>
    </message>
    <message>
        <source>This file is large. Cancel goes back to its text.</source>
        <translation>This file is large. Cancel goes back to its text.</translation>
    </message>
    <message>
        <source>Cancel preparing the form of %1</source>
        <translation>Cancel preparing the form of %1</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>Opening %1…</translation>
    </message>
    <message>
        <source>This file is large. Cancel goes back to the file shown before.</source>
        <translation>This file is large. Cancel goes back to the file shown before.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel opening %1</source>
        <translation>Cancel opening %1</translation>
    </message>
</context>
<context>
    <name>Editing</name>
    <message>
        <source>The key “%1” is not saved: %2</source>
        <translation>The key “%1” is not saved: %2</translation>
    </message>
    <message>
        <source>The value of %1 is not saved: %2</source>
        <translation>The value of %1 is not saved: %2</translation>
    </message>
</context>
<context>
    <name>ProjectReaders</name>
    <message>
        <source>An env file is beside %1</source>
        <translation>An env file is beside %1</translation>
    </message>
    <message>
        <source>%1 depends on %2</source>
        <translation>%1 depends on %2</translation>
    </message>
    <message>
        <source>the script &quot;%1&quot; of %2</source>
        <translation>the script &quot;%1&quot; of %2</translation>
    </message>
    <message>
        <source>%1 names an env file (env_file:)</source>
        <translation>%1 names an env file (env_file:)</translation>
    </message>
    <message>
        <source>%1 loads an env file (EnvironmentFile=)</source>
        <translation>%1 loads an env file (EnvironmentFile=)</translation>
    </message>
    <message>
        <source>%1 reads an env file into the shell</source>
        <translation>%1 reads an env file into the shell</translation>
    </message>
    <message>
        <source>%1 runs node --env-file</source>
        <translation>%1 runs node --env-file</translation>
    </message>
    <message>
        <source>%1 runs docker run --env-file</source>
        <translation>%1 runs docker run --env-file</translation>
    </message>
</context>
<context>
    <name>ReadingMarks</name>
    <message>
        <source>%1 read `%2`</source>
        <translation>%1 read `%2`</translation>
    </message>
    <message>
        <source>%1 do not set it</source>
        <translation>%1 do not set it</translation>
    </message>
    <message>
        <source>%1 refuse the whole file</source>
        <translation>%1 refuse the whole file</translation>
    </message>
    <message>
        <source>%1 take part of it from the environment (`%2` when that is empty)</source>
        <translation>%1 take part of it from the environment (`%2` when that is empty)</translation>
    </message>
    <message>
        <source>%1 run a command to read it</source>
        <translation>%1 run a command to read it</translation>
    </message>
    <message>
        <source>%1 reads this differently</source>
        <translation>%1 reads this differently</translation>
    </message>
    <message>
        <source>%1 read this differently</source>
        <translation>%1 read this differently</translation>
    </message>
    <message>
        <source>%1 reads `%2`</source>
        <translation>%1 reads `%2`</translation>
    </message>
    <message>
        <source>%1 does not set it</source>
        <translation>%1 does not set it</translation>
    </message>
    <message>
        <source>%1 refuses the whole file</source>
        <translation>%1 refuses the whole file</translation>
    </message>
    <message>
        <source>%1 takes part of it from the environment (`%2` when that is empty)</source>
        <translation>%1 takes part of it from the environment (`%2` when that is empty)</translation>
    </message>
    <message>
        <source>%1 runs a command to read it</source>
        <translation>%1 runs a command to read it</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Mean `%1`</source>
        <translation>Mean `%1`</translation>
    </message>
    <message>
        <source>No spelling makes %1 all read `%2`.</source>
        <translation>No spelling makes %1 all read `%2`.</translation>
    </message>
</context>
<context>
    <name>EnvReaders</name>
    <message>
        <source>as typed, %1 reads it otherwise (%2)</source>
        <translation>as typed, %1 reads it otherwise (%2)</translation>
    </message>
    <message>
        <source>as typed, %1 read it otherwise (%2)</source>
        <translation>as typed, %1 read it otherwise (%2)</translation>
    </message>
    <message>
        <source>in quotes, %1 does (%2)</source>
        <translation>in quotes, %1 does (%2)</translation>
    </message>
    <message>
        <source>in quotes, %1 do (%2)</source>
        <translation>in quotes, %1 do (%2)</translation>
    </message>
    <message>
        <source>No spelling reads as this value for %1: %2; %3.</source>
        <translation>No spelling reads as this value for %1: %2; %3.</translation>
    </message>
    <message>
        <source>it reads another value there</source>
        <translation>it reads another value there</translation>
    </message>
    <message>
        <source>it stops at a bad variable name after &quot;export&quot;</source>
        <translation>it stops at a bad variable name after &quot;export&quot;</translation>
    </message>
    <message>
        <source>a backslash in single quotes</source>
        <translation>a backslash in single quotes</translation>
    </message>
    <message>
        <source>a value of blanks alone</source>
        <translation>a value of blanks alone</translation>
    </message>
    <message>
        <source>in single quotes it reads &quot;\&apos;&quot; as &quot;&apos;&quot;</source>
        <translation>in single quotes it reads &quot;\&apos;&quot; as &quot;&apos;&quot;</translation>
    </message>
    <message>
        <source>after &quot;=&quot; and blanks alone it takes the next line as the value</source>
        <translation>after &quot;=&quot; and blanks alone it takes the next line as the value</translation>
    </message>
    <message>
        <source>it stops at a bad substitution &quot;%1&quot;</source>
        <translation>it stops at a bad substitution &quot;%1&quot;</translation>
    </message>
    <message>
        <source>it cannot decode the file as UTF-8</source>
        <translation>it cannot decode the file as UTF-8</translation>
    </message>
    <message>
        <source>a line &quot;export NAME&quot; names a variable the file has not set</source>
        <translation>a line &quot;export NAME&quot; names a variable the file has not set</translation>
    </message>
    <message>
        <source>it refuses the character &quot;%1&quot; in a variable name</source>
        <translation>it refuses the character &quot;%1&quot; in a variable name</translation>
    </message>
    <message>
        <source>it found an empty statement</source>
        <translation>it found an empty statement</translation>
    </message>
    <message>
        <source>it refuses an unclosed quote</source>
        <translation>it refuses an unclosed quote</translation>
    </message>
    <message>
        <source>it refuses bytes that are not UTF-8</source>
        <translation>it refuses bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>it refuses a line longer than 64 KiB</source>
        <translation>it refuses a line longer than 64 KiB</translation>
    </message>
    <message>
        <source>it refuses a variable name with blanks in it</source>
        <translation>it refuses a variable name with blanks in it</translation>
    </message>
    <message>
        <source>it refuses a line without a variable name</source>
        <translation>it refuses a line without a variable name</translation>
    </message>
    <message>
        <source>it refuses a value that is not valid UTF-8</source>
        <translation>it refuses a value that is not valid UTF-8</translation>
    </message>
    <message>
        <source>it stops at a syntax error: &quot;%1&quot; where a command should start</source>
        <translation>it stops at a syntax error: &quot;%1&quot; where a command should start</translation>
    </message>
    <message>
        <source>it stops at the shell keyword &quot;%1&quot;</source>
        <translation>it stops at the shell keyword &quot;%1&quot;</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed quote</source>
        <translation>it stops at a syntax error: an unclosed quote</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed &quot;$(&quot;</source>
        <translation>it stops at a syntax error: an unclosed &quot;$(&quot;</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed &quot;${&quot;</source>
        <translation>it stops at a syntax error: an unclosed &quot;${&quot;</translation>
    </message>
    <message>
        <source>it runs the command in &quot;$(...)&quot;</source>
        <translation>it runs the command in &quot;$(...)&quot;</translation>
    </message>
    <message>
        <source>it runs the command in backticks</source>
        <translation>it runs the command in backticks</translation>
    </message>
    <message>
        <source>it keeps backticks as part of the value</source>
        <translation>it keeps backticks as part of the value</translation>
    </message>
    <message>
        <source>it replaces &quot;%1&quot; as far as it knows it: &quot;${NAME}&quot; without a default</source>
        <translation>it replaces &quot;%1&quot; as far as it knows it: &quot;${NAME}&quot; without a default</translation>
    </message>
    <message>
        <source>it replaces &quot;%1&quot; with the value of that variable</source>
        <translation>it replaces &quot;%1&quot; with the value of that variable</translation>
    </message>
    <message>
        <source>it reads &quot;\$&quot; as &quot;$&quot;</source>
        <translation>it reads &quot;\$&quot; as &quot;$&quot;</translation>
    </message>
    <message>
        <source>it takes the byte-order mark as part of the first key</source>
        <translation>it takes the byte-order mark as part of the first key</translation>
    </message>
    <message>
        <source>the byte-order mark keeps it from reading the first line as an assignment</source>
        <translation>the byte-order mark keeps it from reading the first line as an assignment</translation>
    </message>
    <message>
        <source>it skips a line whose quote is not closed</source>
        <translation>it skips a line whose quote is not closed</translation>
    </message>
    <message>
        <source>an unclosed quote runs the value on to the end of the file</source>
        <translation>an unclosed quote runs the value on to the end of the file</translation>
    </message>
    <message>
        <source>it reads only the first line of a quoted value</source>
        <translation>it reads only the first line of a quoted value</translation>
    </message>
    <message>
        <source>it reads each line on its own, quotes included</source>
        <translation>it reads each line on its own, quotes included</translation>
    </message>
    <message>
        <source>it drops the text after the closing quote</source>
        <translation>it drops the text after the closing quote</translation>
    </message>
    <message>
        <source>it skips a line with text after the closing quote</source>
        <translation>it skips a line with text after the closing quote</translation>
    </message>
    <message>
        <source>it joins the text after the closing quote to the value</source>
        <translation>it joins the text after the closing quote to the value</translation>
    </message>
    <message>
        <source>there a &quot;#&quot; starts a comment only after a blank</source>
        <translation>there a &quot;#&quot; starts a comment only after a blank</translation>
    </message>
    <message>
        <source>there a &quot;#&quot; starts a comment only at the start of a line</source>
        <translation>there a &quot;#&quot; starts a comment only at the start of a line</translation>
    </message>
    <message>
        <source>it takes the value of a key alone from its own environment</source>
        <translation>it takes the value of a key alone from its own environment</translation>
    </message>
    <message>
        <source>it ignores a name that is not a plain variable name</source>
        <translation>it ignores a name that is not a plain variable name</translation>
    </message>
    <message>
        <source>it takes only &quot;=&quot; between a key and its value</source>
        <translation>it takes only &quot;=&quot; between a key and its value</translation>
    </message>
    <message>
        <source>it does not take a line with blanks around &quot;=&quot; as an assignment</source>
        <translation>it does not take a line with blanks around &quot;=&quot; as an assignment</translation>
    </message>
    <message>
        <source>a blank after &quot;=&quot; leaves the value empty and runs the rest of the line as a command</source>
        <translation>a blank after &quot;=&quot; leaves the value empty and runs the rest of the line as a command</translation>
    </message>
    <message>
        <source>it keeps the blanks around the value</source>
        <translation>it keeps the blanks around the value</translation>
    </message>
    <message>
        <source>a &quot;;&quot; ends the value and runs the rest of the line as a command</source>
        <translation>a &quot;;&quot; ends the value and runs the rest of the line as a command</translation>
    </message>
    <message>
        <source>a blank ends the value and runs the rest of the line as a command</source>
        <translation>a blank ends the value and runs the rest of the line as a command</translation>
    </message>
    <message>
        <source>in double quotes it reads &quot;\t&quot; as a tab</source>
        <translation>in double quotes it reads &quot;\t&quot; as a tab</translation>
    </message>
    <message>
        <source>in double quotes it ends the value at the next &quot;&quot;&quot;, even after a backslash</source>
        <translation>in double quotes it ends the value at the next &quot;&quot;&quot;, even after a backslash</translation>
    </message>
    <message>
        <source>in double quotes it reads escapes such as &quot;\t&quot; and &quot;\&quot;&quot;</source>
        <translation>in double quotes it reads escapes such as &quot;\t&quot; and &quot;\&quot;&quot;</translation>
    </message>
    <message>
        <source>in double quotes it drops a backslash before other characters</source>
        <translation>in double quotes it drops a backslash before other characters</translation>
    </message>
    <message>
        <source>in double quotes it reads only &quot;\&quot;&quot;, &quot;\\&quot;, &quot;\$&quot; and &quot;\`&quot; as escapes</source>
        <translation>in double quotes it reads only &quot;\&quot;&quot;, &quot;\\&quot;, &quot;\$&quot; and &quot;\`&quot; as escapes</translation>
    </message>
    <message>
        <source>outside quotes a backslash escapes the next character</source>
        <translation>outside quotes a backslash escapes the next character</translation>
    </message>
    <message>
        <source>it keeps the quotes as part of the value</source>
        <translation>it keeps the quotes as part of the value</translation>
    </message>
    <message>
        <source>it keeps the carriage return at the end of the line</source>
        <translation>it keeps the carriage return at the end of the line</translation>
    </message>
    <message>
        <source>it replaces &quot;~&quot; with the home directory</source>
        <translation>it replaces &quot;~&quot; with the home directory</translation>
    </message>
    <message>
        <source>a command substitution</source>
        <translation>a command substitution</translation>
    </message>
    <message>
        <source>backticks</source>
        <translation>backticks</translation>
    </message>
    <message>
        <source>a reference to another variable</source>
        <translation>a reference to another variable</translation>
    </message>
    <message>
        <source>a backslash before &quot;$&quot;</source>
        <translation>a backslash before &quot;$&quot;</translation>
    </message>
    <message>
        <source>a byte-order mark</source>
        <translation>a byte-order mark</translation>
    </message>
    <message>
        <source>an unclosed quote</source>
        <translation>an unclosed quote</translation>
    </message>
    <message>
        <source>a value over several lines</source>
        <translation>a value over several lines</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>text after a closing quote</translation>
    </message>
    <message>
        <source>a &apos;#&apos; without a blank before it</source>
        <translation>a &apos;#&apos; without a blank before it</translation>
    </message>
    <message>
        <source>a &apos;#&apos; after a blank</source>
        <translation>a &apos;#&apos; after a blank</translation>
    </message>
    <message>
        <source>a key without a value</source>
        <translation>a key without a value</translation>
    </message>
    <message>
        <source>&apos;export&apos; before the key</source>
        <translation>&apos;export&apos; before the key</translation>
    </message>
    <message>
        <source>a &apos;:&apos; instead of &apos;=&apos;</source>
        <translation>a &apos;:&apos; instead of &apos;=&apos;</translation>
    </message>
    <message>
        <source>a key that is no plain variable name</source>
        <translation>a key that is no plain variable name</translation>
    </message>
    <message>
        <source>blanks around &apos;=&apos;</source>
        <translation>blanks around &apos;=&apos;</translation>
    </message>
    <message>
        <source>a blank before the value</source>
        <translation>a blank before the value</translation>
    </message>
    <message>
        <source>a &apos;;&apos; in an unquoted value</source>
        <translation>a &apos;;&apos; in an unquoted value</translation>
    </message>
    <message>
        <source>a blank in an unquoted value</source>
        <translation>a blank in an unquoted value</translation>
    </message>
    <message>
        <source>quotes docker keeps</source>
        <translation>quotes docker keeps</translation>
    </message>
    <message>
        <source>a backslash in double quotes</source>
        <translation>a backslash in double quotes</translation>
    </message>
    <message>
        <source>a backslash outside quotes</source>
        <translation>a backslash outside quotes</translation>
    </message>
    <message>
        <source>quotes</source>
        <translation>quotes</translation>
    </message>
    <message>
        <source>a blank after the value</source>
        <translation>a blank after the value</translation>
    </message>
    <message>
        <source>a carriage return at the end of the line</source>
        <translation>a carriage return at the end of the line</translation>
    </message>
    <message>
        <source>a &apos;~&apos;</source>
        <translation>a &apos;~&apos;</translation>
    </message>
    <message>
        <source>the way the line is written</source>
        <translation>the way the line is written</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 refuses the file: %2</source>
        <translation>%1 refuses the file: %2</translation>
    </message>
    <message>
        <source>No spelling reads as this value for %1.</source>
        <translation>No spelling reads as this value for %1.</translation>
    </message>
</context>
<context>
    <name>ReadingMark</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Shows who reads what</source>
        <translation>Shows who reads what</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 for %2</translation>
    </message>
</context>
<context>
    <name>ReadersBanner</name>
    <message>
        <source>Other programs read this project&apos;s env files. Kelvane can write values so that they read them alike too, and mark the lines they read differently.</source>
        <translation>Other programs read this project&apos;s env files. Kelvane can write values so that they read them alike too, and mark the lines they read differently.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Add to Readers</source>
        <translation>Add to Readers</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignore</translation>
    </message>
</context>
</TS>
