<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppModel</name>
    <message>
        <source>Add a project folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only folders and files on this computer can be opened: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File or folder not found: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kelvane cannot read this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder has no .env file to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autosave is enabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a project first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was changed by another program. Your last edit was not saved; the file has been reloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name must start with `.env`.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name cannot contain `/`.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory `</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>` does not exist in this project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file with the same name already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create new file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to duplicate file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete file: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Autosaver</name>
    <message>
        <source>Autosave failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autosaved · </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be put back as it was: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kelvane-cli COMMAND ARGUMENTS

Commands:
  parse FILE                 print the parsed .env file as JSON
  render FILE                print the file as Kelvane writes it back
  scan DIR                   print the env files found in a project folder as JSON
  watch DIR [--seconds N]    print the folder&apos;s changes, one JSON line per batch,
                             for N seconds (default: until interrupted)
  keys FILE [--json]         list the file&apos;s keys and their state, never a value
  set FILE KEY (VALUE | --stdin) [--encrypt] [--dotenvx PATH]
                             set KEY to VALUE (re-encrypted when the entry is
                             encrypted or with --encrypt), saved with a backup;
                             put -- before a VALUE that starts with -.
                             --stdin reads VALUE from standard input (one final
                             line feed removed): a VALUE on the command line is
                             visible to every local user while the command runs
  install-guardrails [--project DIR]... [--home DIR] [--json]
                             install the .env rule into the AI coding tools

Options:
  -h, --help                 show this help and exit
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write the output: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: cannot read %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: cannot %1 %2: %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: cannot watch %1: inotify is not available
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: the key is empty
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: the key and the value must be valid UTF-8 text
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: not set: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: %1 could not be put back as it was: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 set in %2 entries
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong number of arguments for &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not belong to &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;--seconds&apos; needs a number of seconds from 0 to 3200000000, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kelvane-cli: warning: cannot read %1, its files are not listed
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the value from standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value on standard input is not valid UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentViewState</name>
    <message>
        <source>Really delete `</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>`? This action cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteDialog</name>
    <message>
        <source>Delete File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DirectoryDropdown</name>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DotenvxCLI</name>
    <message>
        <source>dotenvx exited with status %1 without a message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dotenvx cannot store a carriage return in a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dotenvx cannot store this value exactly: it has a single quote (&apos;) together with a line break, a &quot;#&quot; or a backslash before a quote.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dotenvx did not finish within %1 seconds and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid key name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not in the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not encrypted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value of %1 is not a dotenvx ciphertext.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no DOTENV_PUBLIC_KEY yet. Encrypt the file with dotenvx once first (dotenvx encrypt -f %1), then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DotenvxError</name>
    <message>
        <source>Decryption failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-encryption failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value of </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> was not found in the file after re-encryption.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dotenvx CLI was not found. Install it via `brew install dotenvx/brew/dotenvx` or similar.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicateSheet</name>
    <message>
        <source>Duplicate File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorArea</name>
    <message>
        <source>Please add a project folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the Add Project button in the lower left to start editing `.env` files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No .env file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically shows files such as `.env`, `.env.local`, `.env.production` in the selected folder&apos;s root.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EntryCard</name>
    <message>
        <source>new entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KEY_NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncomment to activate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock to edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnvParser</name>
    <message>
        <source>The file is larger than 64 MiB, too large to edit here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnvRenderer</name>
    <message>
        <source>The value opens a quote that it does not close, so it could take in the lines below it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A line break in a value needs quotes around the whole value; without them the rest becomes lines of their own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blanks at the start of a value are dropped when the file is read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A value that starts with “#” reads as empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blanks at the end of a value are dropped before its comment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“ #” in a value starts a comment, so the rest of the value would be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This value would not read back the same from the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A key starts with a letter or “_” and holds only letters, digits, “_” and “.”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write it in quotes: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write it in quotes: %1…%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unclosed quote on an earlier line would run on into this value and take in the lines around it. Close that quote first, or leave quotes out of this value.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorAlert</name>
    <message>
        <source>Something went wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>The file is not valid UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTab</name>
    <message>
        <source>Reveal in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTabStrip</name>
    <message>
        <source>No .env files are available to edit in this project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New .env file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close find</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormEditor</name>
    <message>
        <source>Filter keys and values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit this key?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate this key?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormLayoutModel</name>
    <message>
        <source>Dotenvx Private Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dotenvx Public Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes the `#` prefix from `</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>` so it applies as a real env value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No key — this row won&apos;t be saved to the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another entry with this key and value already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another entry with this key already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another entry with this value already exists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstallResultSheet</name>
    <message>
        <source>최신 본문 (원격, SHA256 검증됨)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>번들 본문 (네트워크 사용 불가)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>번들 본문 (원격 해시 불일치)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>번들 본문을 찾을 수 없습니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>설치 완료</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>갱신 완료 (기존 룰 보존)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>실패 · </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skills 설치 결과</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finder에서 보기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>수동 단계가 필요한 도구</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — Settings UI에서 직접 등록</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>• Aider · Claude.ai — 별도 설정 필요</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>다시 설치</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>완료</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstallWriter</name>
    <message>
        <source>%1 is a link that cannot be followed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to a place that does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to %2, outside %3; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to %2, which belongs to another user; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Project Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open .env File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Current Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Kelvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open .env File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kelvane %1
An editor for .env files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewFileTab</name>
    <message>
        <source>New file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel new file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlainTextEditor</name>
    <message>
        <source>Loading the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveTransaction</name>
    <message>
        <source>there is no backup to put it back from</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable grouping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treat comments as section headers to group the form. When off, every key shows as a single list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share anonymous usage statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kelvane&apos;s crash reporter follows this setting too; a change reaches it at the next launch of Kelvane.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reveal in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Project Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>Project %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkillsInstallButton</name>
    <message>
        <source>설치 중…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skills 설치</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>사용 중인 AI 코딩 도구에 Quorvalent 가드레일을 설치합니다.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
