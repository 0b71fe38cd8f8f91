<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>AppModel</name>
    <message>
        <source>Opening %1…</source>
        <translation>%1 여는 중…</translation>
    </message>
    <message>
        <source>Add a project folder.</source>
        <translation>프로젝트 폴더를 추가하세요.</translation>
    </message>
    <message>
        <source>Please select a project.</source>
        <translation>프로젝트를 선택하세요.</translation>
    </message>
    <message>
        <source>Kelvane cannot read this folder.</source>
        <translation>Kelvane에서 이 폴더를 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>This folder has no .env file to edit.</source>
        <translation>이 폴더에는 편집할 .env 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Please select a file.</source>
        <translation>파일을 선택하세요.</translation>
    </message>
    <message>
        <source>Failed to read file: </source>
        <translation>파일을 읽지 못했습니다: </translation>
    </message>
    <message>
        <source>Read failed</source>
        <translation>읽기 실패</translation>
    </message>
    <message>
        <source>Autosave is enabled.</source>
        <translation>자동 저장이 켜져 있습니다.</translation>
    </message>
</context>
<context>
    <name>Autosaver</name>
    <message>
        <source>Another program changed the file meanwhile; its version was kept.</source>
        <translation>그사이 다른 프로그램이 파일을 바꿨습니다. 그 프로그램의 내용을 그대로 두었습니다.</translation>
    </message>
    <message>
        <source>Autosave failed: </source>
        <translation>자동 저장 실패: </translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>저장 중...</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>저장 실패</translation>
    </message>
    <message>
        <source>Autosaved · </source>
        <translation>자동 저장됨 · </translation>
    </message>
    <message>
        <source>The file could not be put back as it was: </source>
        <translation>파일을 원래대로 되돌리지 못했습니다: </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: left as written, which %2 now read alike</source>
        <translation>%1: 그대로 두었습니다. 이제 %2이(가) 똑같이 읽습니다</translation>
    </message>
    <message>
        <source>print a key&apos;s value as dotenv, or another reader, reads it</source>
        <translation>dotenv(또는 다른 리더)가 읽는 대로 키의 값을 출력</translation>
    </message>
    <message>
        <source>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them. With --as, print it as another program reads the file instead (see &apos;kelvane-cli readers&apos;); nothing is run and the environment is not read.</source>
        <translation>dotenv가 파일을 읽는 대로 KEY의 값을 출력합니다: 마지막 지정이 이기고, 따옴표와 이스케이프는 dotenv가 받아들이는 대로입니다. --as를 주면 대신 다른 프로그램이 파일을 읽는 대로 출력합니다(&apos;kelvane-cli readers&apos; 참고). 아무것도 실행하지 않고 환경 변수도 읽지 않습니다.</translation>
    </message>
    <message>
        <source>read the file as READER does (an id &apos;kelvane-cli readers&apos; lists) instead of as dotenv</source>
        <translation>dotenv 대신 READER(&apos;kelvane-cli readers&apos;가 나열하는 ID)가 읽는 대로 파일을 읽음</translation>
    </message>
    <message>
        <source>with --as: READER refuses the file, or its value of KEY would come from the environment or a command</source>
        <translation>--as와 함께: READER가 파일을 거부하거나, KEY의 값이 환경 변수나 명령에서 옵니다</translation>
    </message>
    <message>
        <source>&apos;--decrypt&apos; goes only with &apos;--as dotenvx&apos;: %1 does not decrypt, it reads the encrypted text as the file holds it</source>
        <translation>&apos;--decrypt&apos;는 &apos;--as dotenvx&apos;와만 함께 쓸 수 있습니다: %1은(는) 복호화하지 않고 파일에 든 암호문을 그대로 읽습니다</translation>
    </message>
    <message>
        <source>%1 does not set %2 as %3 reads it</source>
        <translation>%3이(가) 읽는 %1에는 %2이(가) 설정되어 있지 않습니다</translation>
    </message>
    <message>
        <source>%1 refuses %2</source>
        <translation>%1이(가) %2을(를) 거부합니다</translation>
    </message>
    <message>
        <source>what %1 reads for %2 depends on the environment</source>
        <translation>%1이(가) 읽는 %2의 값은 환경 변수에 따라 달라집니다</translation>
    </message>
    <message>
        <source>%1 runs a command where it reads %2</source>
        <translation>%1은(는) %2을(를) 읽을 때 명령을 실행합니다</translation>
    </message>
    <message>
        <source>list the programs whose reading of env files Kelvane knows</source>
        <translation>Kelvane이 env 파일을 읽는 방식을 아는 프로그램 나열</translation>
    </message>
    <message>
        <source>List the programs that read env files whose reading Kelvane models, each by the id that &apos;get --as&apos; and &apos;doctor --readers&apos; take, with the versions the model is proven against.</source>
        <translation>Kelvane이 읽는 방식을 본뜬, env 파일을 읽는 프로그램을 &apos;get --as&apos;와 &apos;doctor --readers&apos;가 받는 ID와 함께, 모델을 검증한 버전과 함께 나열합니다.</translation>
    </message>
    <message>
        <source>the readers were listed</source>
        <translation>리더를 나열했습니다</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names no reader; the readers are %2</source>
        <translation>&apos;%1&apos;이라는 리더는 없습니다. 리더: %2</translation>
    </message>
    <message>
        <source>name at least one reader: %1</source>
        <translation>리더를 하나 이상 지정하세요: %1</translation>
    </message>
    <message>
        <source>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind; with --readers, also keys the programs named read differently. Each finding is one line: FILE[:LINE]: CODE: MESSAGE. No value is ever shown.</source>
        <translation>각 폴더(기본값: 현재 폴더)의 env 파일을 git이 공개할 수 있는 곳까지 모두 검사합니다: git이 추적하거나 추가할 파일 중 비밀 값이 평문으로 든 파일, 다른 사용자가 읽을 수 있는 파일, 두 번 설정된 키, 항목이 아닌 줄, 중단된 저장이 남긴 사본. --readers를 주면 지정한 프로그램들이 다르게 읽는 키도 검사합니다. 찾은 것마다 한 줄로 출력합니다: FILE[:LINE]: CODE: MESSAGE. 값은 절대 보여 주지 않습니다.</translation>
    </message>
    <message>
        <source>also report each key these programs (ids &apos;kelvane-cli readers&apos; lists, separated by commas) read differently, and each of them that refuses a file; with --fix, rewrite a key they read as one value only so that they all read it so</source>
        <translation>이 프로그램들(&apos;kelvane-cli readers&apos;가 나열하는 ID, 쉼표로 구분)이 다르게 읽는 키와 파일을 거부하는 프로그램도 보고함. --fix와 함께: 모두가 한 값으로만 읽는 키는 모두 그 값으로 읽도록 다시 씀</translation>
    </message>
    <message>
        <source>&apos;--readers&apos; checks the files on disk; it does not go with &apos;--staged&apos;</source>
        <translation>&apos;--readers&apos;는 디스크의 파일을 검사하므로 &apos;--staged&apos;와 함께 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>%1 refuses the whole file</source>
        <translation>%1이(가) 파일 전체를 거부합니다</translation>
    </message>
    <message>
        <source>%1 refuses the whole file: %2</source>
        <translation>%1이(가) 파일 전체를 거부합니다: %2</translation>
    </message>
    <message>
        <source>%1: %2 disagree</source>
        <translation>%1: %2이(가) 서로 다르게 읽습니다</translation>
    </message>
    <message>
        <source>%1: %2 disagree (%3)</source>
        <translation>%1: %2이(가) 서로 다르게 읽습니다(%3)</translation>
    </message>
    <message>
        <source>not fixed: the readers read different values; choose one in Kelvane</source>
        <translation>고치지 않음: 리더들이 서로 다른 값을 읽습니다. Kelvane에서 하나를 고르세요</translation>
    </message>
    <message>
        <source>not fixed: no reader reads a value to keep</source>
        <translation>고치지 않음: 남길 값을 읽는 리더가 없습니다</translation>
    </message>
    <message>
        <source>not fixed: %1</source>
        <translation>고치지 않음: %1</translation>
    </message>
    <message>
        <source>not fixed: the key is set on more than one line; keep one</source>
        <translation>고치지 않음: 키가 여러 줄에서 설정됩니다. 하나만 남기세요</translation>
    </message>
    <message>
        <source>not fixed: Kelvane does not read this line as the key&apos;s entry; edit it in Kelvane</source>
        <translation>고치지 않음: Kelvane은 이 줄을 키의 항목으로 읽지 않습니다. Kelvane에서 고치세요</translation>
    </message>
    <message>
        <source>not fixed: the value is encrypted; dotenvx writes it</source>
        <translation>고치지 않음: 값이 암호화되어 있습니다. dotenvx가 씁니다</translation>
    </message>
    <message>
        <source>not fixed: no rewriting of the line reads alike for every reader without changing another key; edit it in Kelvane</source>
        <translation>고치지 않음: 다른 키를 바꾸지 않고 모든 리더가 똑같이 읽도록 이 줄을 다시 쓸 방법이 없습니다. Kelvane에서 고치세요</translation>
    </message>
    <message>
        <source>%1: rewritten so that %2 read it alike</source>
        <translation>%1: %2이(가) 똑같이 읽도록 다시 썼습니다</translation>
    </message>
    <message>
        <source>Usage: kelvane-cli %1
</source>
        <translation>사용법: kelvane-cli %1
</translation>
    </message>
    <message>
        <source>Arguments:
</source>
        <translation>인수:
</translation>
    </message>
    <message>
        <source>Options:
</source>
        <translation>옵션:
</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>이 도움말을 보여 주고 종료</translation>
    </message>
    <message>
        <source>Exit status:
</source>
        <translation>종료 상태:
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; takes one of %2, not &apos;%3&apos;</source>
        <translation>&apos;%1&apos;에는 &apos;%3&apos;이(가) 아니라 %2 중 하나가 필요합니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs %2</source>
        <translation>&apos;%1&apos;에는 %2이(가) 필요합니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; goes with &apos;%2&apos;</source>
        <translation>&apos;%1&apos;은(는) &apos;%2&apos;와(과) 함께 씁니다</translation>
    </message>
    <message>
        <source>choose one of %1</source>
        <translation>%1 중 하나만 고르세요</translation>
    </message>
    <message>
        <source>the command line is wrong: an unknown option, a missing or extra argument, a value not allowed; nothing was written</source>
        <translation>명령줄이 잘못되었습니다: 알 수 없는 옵션, 빠지거나 남는 인수, 허용되지 않는 값. 아무것도 쓰지 않았습니다</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 (see &apos;kelvane-cli %2 --help&apos;)
</source>
        <translation>kelvane-cli: %1 (&apos;kelvane-cli %2 --help&apos; 참고)
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 (see &apos;kelvane-cli --help&apos;)
</source>
        <translation>kelvane-cli: %1 (&apos;kelvane-cli --help&apos; 참고)
</translation>
    </message>
    <message>
        <source>Usage: kelvane-cli COMMAND ARGUMENTS
       kelvane-cli COMMAND --help
       kelvane-cli --version
</source>
        <translation>사용법: kelvane-cli COMMAND ARGUMENTS
        kelvane-cli COMMAND --help
        kelvane-cli --version
</translation>
    </message>
    <message>
        <source>Commands:
</source>
        <translation>명령:
</translation>
    </message>
    <message>
        <source>show the version and the dotenvx found, and exit</source>
        <translation>버전과 찾은 dotenvx를 보여 주고 종료</translation>
    </message>
    <message>
        <source>Run &apos;kelvane-cli COMMAND --help&apos; for a command&apos;s options and exit statuses.
</source>
        <translation>명령의 옵션과 종료 상태는 &apos;kelvane-cli COMMAND --help&apos;로 보세요.
</translation>
    </message>
    <message>
        <source>dotenvx: not found; encrypted values can be neither read nor set
</source>
        <translation>dotenvx: 찾지 못했습니다. 암호화된 값을 읽거나 설정할 수 없습니다
</translation>
    </message>
    <message>
        <source>dotenvx: %1, which did not tell its version
</source>
        <translation>dotenvx: %1 (버전을 알려 주지 않았습니다)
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
        <translation>텍스트 줄 대신 JSON으로 출력</translation>
    </message>
    <message>
        <source>the dotenvx program to run (default: the one found as the window finds it)</source>
        <translation>실행할 dotenvx 프로그램 (기본값: 창이 찾는 방식으로 찾은 것)</translation>
    </message>
    <message>
        <source>a file could not be read or written, or the output could not be written</source>
        <translation>파일을 읽거나 쓰지 못했거나 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>list, per file, the keys another file has and it lacks</source>
        <translation>파일마다 다른 파일에는 있고 그 파일에는 없는 키를 나열</translation>
    </message>
    <message>
        <source>Compare the keys of two or more env files: for each file, the keys another file sets and it lacks, and those it has only commented out.</source>
        <translation>둘 이상의 env 파일의 키를 비교합니다: 파일마다 다른 파일은 설정하지만 그 파일에는 없는 키와, 주석 처리로만 들어 있는 키를 보여 줍니다.</translation>
    </message>
    <message>
        <source>the first file</source>
        <translation>첫 번째 파일</translation>
    </message>
    <message>
        <source>the files to compare it with</source>
        <translation>비교할 파일들</translation>
    </message>
    <message>
        <source>no file lacks a key another has</source>
        <translation>다른 파일에 있는 키가 빠진 파일이 없습니다</translation>
    </message>
    <message>
        <source>a file lacks a key another has, or the output could not be written</source>
        <translation>다른 파일에 있는 키가 빠진 파일이 있거나 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>the command line is wrong, or a file could not be read</source>
        <translation>명령줄이 잘못되었거나 파일을 읽지 못했습니다</translation>
    </message>
    <message>
        <source>cannot tell whether git would publish it: git cannot read its repository</source>
        <translation>git이 공개할지 알 수 없습니다: git이 저장소를 읽지 못합니다</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot check %1: %2
</source>
        <translation>kelvane-cli: %1을(를) 검사할 수 없습니다: %2
</translation>
    </message>
    <message>
        <source>cannot tell what the commit holds: %1</source>
        <translation>커밋에 무엇이 들어가는지 알 수 없습니다: %1</translation>
    </message>
    <message>
        <source>a temporary copy of an env file is staged</source>
        <translation>env 파일의 임시 사본이 스테이징되어 있습니다</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>삭제했습니다</translation>
    </message>
    <message>
        <source>a copy of an env file left by a save that was stopped: it holds the file&apos;s values</source>
        <translation>중단된 저장이 남긴 env 파일 사본입니다: 파일의 값이 들어 있습니다</translation>
    </message>
    <message>
        <source>report env files that would leak, repeated keys and lines that are no entries</source>
        <translation>유출될 수 있는 env 파일, 반복된 키, 항목이 아닌 줄을 보고</translation>
    </message>
    <message>
        <source>Check the env files of each folder (the current one by default), wherever git would publish them: files git tracks or would add with secrets in plain text, files other users can read, keys set twice, lines that are no entries, and copies a stopped save left behind. Each finding is one line: FILE[:LINE]: CODE: MESSAGE.</source>
        <translation>각 폴더(기본값: 현재 폴더)의 env 파일을 git이 공개할 수 있는 곳까지 모두 검사합니다: git이 추적하거나 추가할 파일 중 비밀 값이 평문으로 든 파일, 다른 사용자가 읽을 수 있는 파일, 두 번 설정된 키, 항목이 아닌 줄, 중단된 저장이 남긴 사본. 찾은 것마다 한 줄로 출력합니다: FILE[:LINE]: CODE: MESSAGE.</translation>
    </message>
    <message>
        <source>a project folder to check (default: the current folder)</source>
        <translation>검사할 프로젝트 폴더 (기본값: 현재 폴더)</translation>
    </message>
    <message>
        <source>add the files git would publish to .gitignore, make the files others can read private, remove the copies left behind</source>
        <translation>git이 공개할 파일을 .gitignore에 추가하고, 다른 사용자가 읽을 수 있는 파일을 비공개로 만들고, 남은 사본을 삭제</translation>
    </message>
    <message>
        <source>also take tracked files with secrets out of git&apos;s index (they stay on disk)</source>
        <translation>비밀 값이 든 추적 중인 파일을 git 인덱스에서도 뺌 (디스크에는 남음)</translation>
    </message>
    <message>
        <source>check what is staged for the next commit instead, as a pre-commit hook does</source>
        <translation>대신 다음 커밋에 스테이징된 내용을 pre-commit 훅처럼 검사</translation>
    </message>
    <message>
        <source>nothing to report</source>
        <translation>보고할 것이 없습니다</translation>
    </message>
    <message>
        <source>there is a finding, a file could not be read, or the output could not be written</source>
        <translation>찾은 문제가 있거나, 파일을 읽지 못했거나, 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>the command line is wrong, or a folder given with --staged is not there</source>
        <translation>명령줄이 잘못되었거나 --staged와 함께 준 폴더가 없습니다</translation>
    </message>
    <message>
        <source>cannot tell what git would publish: %1</source>
        <translation>git이 무엇을 공개할지 알 수 없습니다: %1</translation>
    </message>
    <message>
        <source>the file was read and printed</source>
        <translation>파일을 읽어 출력했습니다</translation>
    </message>
    <message>
        <source>print the parsed .env file as JSON</source>
        <translation>파싱한 .env 파일을 JSON으로 출력</translation>
    </message>
    <message>
        <source>Print the .env file as Kelvane parses it, as JSON: its entries, the lines kept as they are, and its sections.</source>
        <translation>Kelvane이 파싱한 .env 파일을 JSON으로 출력합니다: 항목, 그대로 보존되는 줄, 섹션.</translation>
    </message>
    <message>
        <source>the .env file to read</source>
        <translation>읽을 .env 파일</translation>
    </message>
    <message>
        <source>print the file as Kelvane writes it back</source>
        <translation>Kelvane이 다시 쓰는 형태 그대로 파일을 출력</translation>
    </message>
    <message>
        <source>Print the .env file as Kelvane writes it back after reading it: byte for byte the same for a file it reads whole.</source>
        <translation>Kelvane이 .env 파일을 읽은 뒤 다시 쓰는 형태로 출력합니다: 온전히 읽히는 파일이면 바이트 하나까지 같습니다.</translation>
    </message>
    <message>
        <source>list the file&apos;s keys and their state, never a value</source>
        <translation>파일의 키와 상태를 나열 (값은 출력하지 않음)</translation>
    </message>
    <message>
        <source>List the keys of the .env file, one per line: the key, whether it is active or commented out, and whether its value is plain, empty or encrypted. Values are never printed.</source>
        <translation>.env 파일의 키를 한 줄에 하나씩 나열합니다: 키, 활성인지 주석 처리되었는지, 값이 평문인지 비었는지 암호화되었는지. 값은 절대 출력하지 않습니다.</translation>
    </message>
    <message>
        <source>print what would be added; change nothing</source>
        <translation>추가될 것만 출력하고 아무것도 바꾸지 않음</translation>
    </message>
    <message>
        <source>add the keys TEMPLATE has and TARGET lacks</source>
        <translation>TEMPLATE에는 있고 TARGET에는 없는 키를 추가</translation>
    </message>
    <message>
        <source>Add the keys TEMPLATE sets and TARGET lacks to TARGET, each beside its neighbours in TEMPLATE, with blank values (or the template&apos;s), and print the keys added. TARGET is saved with a backup.</source>
        <translation>TEMPLATE은 설정하지만 TARGET에는 없는 키를 TEMPLATE에서의 이웃 키 옆에 빈 값으로 (또는 템플릿의 값으로) TARGET에 추가하고, 추가한 키를 출력합니다. TARGET은 백업과 함께 저장됩니다.</translation>
    </message>
    <message>
        <source>the file to add the keys to</source>
        <translation>키를 추가할 파일</translation>
    </message>
    <message>
        <source>the file whose keys TARGET should have</source>
        <translation>TARGET이 가져야 할 키가 있는 파일</translation>
    </message>
    <message>
        <source>give the added keys blank values (the default) or the template&apos;s values</source>
        <translation>추가한 키에 빈 값(기본값) 또는 템플릿의 값을 줌</translation>
    </message>
    <message>
        <source>the keys were added, or none was missing</source>
        <translation>키를 추가했거나 빠진 키가 없었습니다</translation>
    </message>
    <message>
        <source>a file could not be read or saved, or the keys cannot be added safely; TARGET is as it was</source>
        <translation>파일을 읽거나 저장하지 못했거나 키를 안전하게 추가할 수 없습니다. TARGET은 그대로입니다</translation>
    </message>
    <message>
        <source>bring the example file in step with SOURCE</source>
        <translation>예시 파일을 SOURCE에 맞춤</translation>
    </message>
    <message>
        <source>Add the keys SOURCE sets to its example file (.env.example beside it) with blank values, or create the example, and print the keys added. No value of SOURCE is ever written to the example.</source>
        <translation>SOURCE가 설정하는 키를 예시 파일(옆의 .env.example)에 빈 값으로 추가하거나, 예시 파일이 없으면 만들고, 추가한 키를 출력합니다. SOURCE의 값은 절대 예시 파일에 쓰지 않습니다.</translation>
    </message>
    <message>
        <source>the file whose keys the example lists</source>
        <translation>예시 파일이 키를 나열할 파일</translation>
    </message>
    <message>
        <source>the example file (default: .env.example beside SOURCE)</source>
        <translation>예시 파일 (기본값: SOURCE 옆의 .env.example)</translation>
    </message>
    <message>
        <source>the example lists every key of SOURCE</source>
        <translation>예시 파일에 SOURCE의 키가 모두 있습니다</translation>
    </message>
    <message>
        <source>a file could not be read or written, or the example cannot be updated safely; it is as it was</source>
        <translation>파일을 읽거나 쓰지 못했거나 예시 파일을 안전하게 갱신할 수 없습니다. 예시 파일은 그대로입니다</translation>
    </message>
    <message>
        <source>the project folder</source>
        <translation>프로젝트 폴더</translation>
    </message>
    <message>
        <source>print the env files found in a project folder as JSON</source>
        <translation>프로젝트 폴더에서 찾은 env 파일을 JSON으로 출력</translation>
    </message>
    <message>
        <source>Print the env files found in a project folder and its subfolders, as the window lists them, as JSON. Folders such as node_modules and .git are left out.</source>
        <translation>프로젝트 폴더와 하위 폴더에서 찾은 env 파일을 창이 나열하는 대로 JSON으로 출력합니다. node_modules나 .git 같은 폴더는 제외합니다.</translation>
    </message>
    <message>
        <source>the folder was scanned</source>
        <translation>폴더를 검색했습니다</translation>
    </message>
    <message>
        <source>the folder could not be read, or the output could not be written</source>
        <translation>폴더를 읽지 못했거나 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>print the folder&apos;s changes, one JSON line per batch</source>
        <translation>폴더의 변경 사항을 묶음마다 JSON 한 줄로 출력</translation>
    </message>
    <message>
        <source>Watch a project folder and print its changes as the window sees them, one JSON line per batch of events, until interrupted or for the given number of seconds.</source>
        <translation>프로젝트 폴더를 감시하며 창이 보는 대로 변경 사항을 이벤트 묶음마다 JSON 한 줄로, 중단할 때까지 또는 주어진 초 동안 출력합니다.</translation>
    </message>
    <message>
        <source>stop after N seconds (default: until interrupted)</source>
        <translation>N초 뒤에 멈춤 (기본값: 중단할 때까지)</translation>
    </message>
    <message>
        <source>the time ran out</source>
        <translation>시간이 다 되었습니다</translation>
    </message>
    <message>
        <source>the folder could not be watched, or the output could not be written</source>
        <translation>폴더를 감시하지 못했거나 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>print a key&apos;s value as dotenv reads it</source>
        <translation>dotenv가 읽는 대로 키의 값을 출력</translation>
    </message>
    <message>
        <source>Print the value of KEY as dotenv reads the file: the last assignment wins, quotes and escapes as dotenv takes them.</source>
        <translation>dotenv가 파일을 읽는 대로 KEY의 값을 출력합니다: 마지막 지정이 이기고, 따옴표와 이스케이프는 dotenv가 받아들이는 대로입니다.</translation>
    </message>
    <message>
        <source>the key to read</source>
        <translation>읽을 키</translation>
    </message>
    <message>
        <source>print ******** in place of the value (nothing when it is empty)</source>
        <translation>값 대신 ********를 출력 (값이 비었으면 아무것도 출력하지 않음)</translation>
    </message>
    <message>
        <source>print ******** and the value&apos;s last N characters (1 to 4), only when the value is at least four times as long</source>
        <translation>********와 값의 마지막 N글자(1~4)를 출력 (값이 그 네 배 이상 길 때만)</translation>
    </message>
    <message>
        <source>print nothing; answer by the exit status alone</source>
        <translation>아무것도 출력하지 않고 종료 상태로만 답함</translation>
    </message>
    <message>
        <source>decrypt an encrypted value with dotenvx (through a private copy: the ciphertext and the key pair never reach a command line)</source>
        <translation>암호화된 값을 dotenvx로 복호화 (비공개 사본을 거치므로 암호문과 키 쌍은 명령줄에 절대 나타나지 않음)</translation>
    </message>
    <message>
        <source>the file sets KEY; its value was printed</source>
        <translation>파일에 KEY가 설정되어 있어 그 값을 출력했습니다</translation>
    </message>
    <message>
        <source>the file does not set KEY, could not be read, or dotenvx could not decrypt the value</source>
        <translation>파일에 KEY가 없거나, 파일을 읽지 못했거나, dotenvx가 값을 복호화하지 못했습니다</translation>
    </message>
    <message>
        <source>install the .env rule into the AI coding tools</source>
        <translation>AI 코딩 도구에 .env 규칙을 설치</translation>
    </message>
    <message>
        <source>Install the rule that keeps AI coding tools from reading or printing .env values into each tool&apos;s rule file: the global ones in the home folder, the per-project ones in each --project folder. A block installed before is brought up to date; the rest of each file is kept.</source>
        <translation>AI 코딩 도구가 .env 값을 읽거나 출력하지 않게 하는 규칙을 각 도구의 규칙 파일에 설치합니다: 전역 규칙은 홈 폴더에, 프로젝트별 규칙은 각 --project 폴더에. 전에 설치한 블록은 최신으로 바꾸고 파일의 나머지는 그대로 둡니다.</translation>
    </message>
    <message>
        <source>a project to install the per-project rules into</source>
        <translation>프로젝트별 규칙을 설치할 프로젝트</translation>
    </message>
    <message>
        <source>the home folder to install the global rules into (default: $HOME)</source>
        <translation>전역 규칙을 설치할 홈 폴더 (기본값: $HOME)</translation>
    </message>
    <message>
        <source>every rule file was written or already up to date</source>
        <translation>모든 규칙 파일을 썼거나 이미 최신입니다</translation>
    </message>
    <message>
        <source>a folder is not there, a rule file could not be written, or the output could not be written</source>
        <translation>폴더가 없거나, 규칙 파일을 쓰지 못했거나, 출력을 쓰지 못했습니다</translation>
    </message>
    <message>
        <source>set a key to a value, saved with a backup</source>
        <translation>키를 값으로 설정하고 백업과 함께 저장</translation>
    </message>
    <message>
        <source>Set KEY to VALUE in the file, in every active entry that sets it, or in a new entry at the end. A value the file holds encrypted is encrypted again by dotenvx. The file is saved the way the window saves it: a backup first, then the new text atomically, and only over the text the change was made from. Put -- before a VALUE that starts with -. A VALUE on the command line is visible to every local user while the command runs: give a secret with --stdin.</source>
        <translation>파일에서 KEY를 설정하는 모든 활성 항목을, 없으면 끝의 새 항목을 VALUE로 설정합니다. 파일에 암호화되어 있던 값은 dotenvx로 다시 암호화합니다. 파일은 창과 같은 방식으로 저장됩니다: 먼저 백업하고, 새 텍스트를 원자적으로, 변경의 바탕이 된 텍스트 위에만 씁니다. -로 시작하는 VALUE 앞에는 --를 붙이세요. 명령줄의 VALUE는 명령이 실행되는 동안 이 컴퓨터의 모든 사용자에게 보입니다: 비밀 값은 --stdin으로 주세요.</translation>
    </message>
    <message>
        <source>the .env file to change</source>
        <translation>바꿀 .env 파일</translation>
    </message>
    <message>
        <source>the key to set</source>
        <translation>설정할 키</translation>
    </message>
    <message>
        <source>its new value</source>
        <translation>새 값</translation>
    </message>
    <message>
        <source>read VALUE from standard input (one final line feed removed): a VALUE on the command line is visible to every local user while the command runs</source>
        <translation>표준 입력에서 VALUE를 읽음 (마지막 줄바꿈 하나는 제거): 명령줄의 VALUE는 명령이 실행되는 동안 이 컴퓨터의 모든 사용자에게 보임</translation>
    </message>
    <message>
        <source>store the value encrypted by dotenvx, even where it was plain</source>
        <translation>평문이던 값도 dotenvx로 암호화해 저장</translation>
    </message>
    <message>
        <source>the value was set and saved</source>
        <translation>값을 설정하고 저장했습니다</translation>
    </message>
    <message>
        <source>the file could not be read or saved, or dotenvx failed; the file is as it was</source>
        <translation>파일을 읽거나 저장하지 못했거나 dotenvx가 실패했습니다. 파일은 그대로입니다</translation>
    </message>
    <message>
        <source>the command line is wrong, or the value cannot be set as given (a key or value that is not text, a line that dotenv would read differently); nothing was written</source>
        <translation>명령줄이 잘못되었거나 값을 주어진 대로 설정할 수 없습니다 (텍스트가 아닌 키나 값, dotenv가 다르게 읽을 줄). 아무것도 쓰지 않았습니다</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: line %1 assigns %2, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first, or edit the text.
</source>
        <translation>kelvane-cli: 설정하지 못했습니다: %1번째 줄이 %2을(를) 지정하지만, dotenv는 그 줄을 %4번째 줄에서 시작하는 %3 값의 일부로 읽습니다. 먼저 그 값의 따옴표를 닫거나 텍스트를 직접 편집하세요.
</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: dotenv would read the file differently than Kelvane does around %1 (a quote that runs on over several lines). Edit the text instead.
</source>
        <translation>kelvane-cli: 설정하지 못했습니다: %1 부근에서 dotenv가 파일을 Kelvane과 다르게 읽게 됩니다(여러 줄에 걸쳐 이어지는 따옴표). 대신 텍스트를 직접 편집하세요.
</translation>
    </message>
    <message>
        <source>&apos;--decrypt&apos; shows the whole value; it does not go with &apos;--masked&apos;, &apos;--peek&apos; or &apos;--exists&apos;</source>
        <translation>&apos;--decrypt&apos;는 값 전체를 보여 주므로 &apos;--masked&apos;, &apos;--peek&apos;, &apos;--exists&apos;와 함께 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>&apos;--peek&apos; needs a number from 1 to 4, not &apos;%1&apos;</source>
        <translation>&apos;--peek&apos;에는 &apos;%1&apos;이(가) 아니라 1에서 4 사이의 수가 필요합니다</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 does not set %2
</source>
        <translation>kelvane-cli: %1에는 %2이(가) 설정되어 있지 않습니다
</translation>
    </message>
    <message>
        <source>&apos;--staged&apos; only checks; it does not go with &apos;--fix&apos;</source>
        <translation>&apos;--staged&apos;는 검사만 하므로 &apos;--fix&apos;와 함께 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>staged with secrets in plain text</source>
        <translation>비밀 값이 평문으로 든 채 스테이징되어 있습니다</translation>
    </message>
    <message>
        <source>%1 is set again (first on line %2); the last one is read</source>
        <translation>%1이(가) 다시 설정되어 있습니다(처음은 %2번째 줄). 마지막 값이 읽힙니다</translation>
    </message>
    <message>
        <source>made private (mode 0600)</source>
        <translation>비공개로 만들었습니다 (모드 0600)</translation>
    </message>
    <message>
        <source>could not be made private: %1</source>
        <translation>비공개로 만들지 못했습니다: %1</translation>
    </message>
    <message>
        <source>holds secrets and other users can read it (mode %1)</source>
        <translation>비밀 값이 들어 있는데 다른 사용자가 읽을 수 있습니다 (모드 %1)</translation>
    </message>
    <message>
        <source>not ignored by git: `git add -A` would stage it</source>
        <translation>git이 무시하지 않습니다: `git add -A`가 스테이징합니다</translation>
    </message>
    <message>
        <source>not ignored by git and holds secrets in plain text: `git add -A` would stage it</source>
        <translation>git이 무시하지 않으며 비밀 값이 평문으로 들어 있습니다: `git add -A`가 스테이징합니다</translation>
    </message>
    <message>
        <source>taken out of the index (still on disk); the history still holds it: change its secrets</source>
        <translation>인덱스에서 뺐습니다(디스크에는 남아 있음). 기록에는 아직 남아 있으니 비밀 값을 바꾸세요</translation>
    </message>
    <message>
        <source>could not be taken out of the index: %1</source>
        <translation>인덱스에서 빼지 못했습니다: %1</translation>
    </message>
    <message>
        <source>added to .gitignore</source>
        <translation>.gitignore에 추가했습니다</translation>
    </message>
    <message>
        <source>could not be added to .gitignore: %1</source>
        <translation>.gitignore에 추가하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>tracked by git and holds secrets in plain text</source>
        <translation>git이 추적하고 있으며 비밀 값이 평문으로 들어 있습니다</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 appeared meanwhile; run the command again
</source>
        <translation>kelvane-cli: 그 사이에 %1이(가) 생겼습니다. 명령을 다시 실행하세요
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 is not updated: %2
</source>
        <translation>kelvane-cli: %1을(를) 갱신하지 않았습니다: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: nothing added to %1: %2
</source>
        <translation>kelvane-cli: %1에 아무것도 추가하지 않았습니다: %2
</translation>
    </message>
    <message>
        <source>%1: commented out %2
</source>
        <translation>%1: %2 주석 처리됨
</translation>
    </message>
    <message>
        <source>%1: missing %2
</source>
        <translation>%1: %2 없음
</translation>
    </message>
    <message>
        <source>kelvane-cli: another program changed %1 meanwhile; its version was kept, and %2 is not set in it
</source>
        <translation>kelvane-cli: 그사이 다른 프로그램이 %1을(를) 바꿨습니다. 그 내용을 그대로 두었으며 %2은(는) 설정되지 않았습니다
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write the output: %1
</source>
        <translation>kelvane-cli: 출력을 쓸 수 없습니다: %1
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot read %1: %2
</source>
        <translation>kelvane-cli: %1을(를) 읽을 수 없습니다: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot %1 %2: %3
</source>
        <translation>kelvane-cli: %2에 대해 %1 명령을 실행할 수 없습니다: %3
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot watch %1: inotify is not available
</source>
        <translation>kelvane-cli: %1을(를) 감시할 수 없습니다: inotify를 사용할 수 없습니다
</translation>
    </message>
    <message>
        <source>kelvane-cli: the key is empty
</source>
        <translation>kelvane-cli: 키가 비어 있습니다
</translation>
    </message>
    <message>
        <source>kelvane-cli: the key and the value must be valid UTF-8 text
</source>
        <translation>kelvane-cli: 키와 값은 올바른 UTF-8 텍스트여야 합니다
</translation>
    </message>
    <message>
        <source>kelvane-cli: not set: %1
</source>
        <translation>kelvane-cli: 설정하지 못했습니다: %1
</translation>
    </message>
    <message>
        <source>kelvane-cli: cannot write %1: %2
</source>
        <translation>kelvane-cli: %1에 쓸 수 없습니다: %2
</translation>
    </message>
    <message>
        <source>kelvane-cli: %1 could not be put back as it was: %2
</source>
        <translation>kelvane-cli: %1을(를) 원래대로 되돌리지 못했습니다: %2
</translation>
    </message>
    <message>
        <source>%1 set in %2 entries
</source>
        <translation>항목 %2개에 %1을(를) 설정했습니다
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a value</source>
        <translation>&apos;%1&apos;에는 값이 필요합니다</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>알 수 없는 옵션 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>명령이 지정되지 않았습니다</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>알 수 없는 명령 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>wrong number of arguments for &apos;%1&apos;</source>
        <translation>&apos;%1&apos;의 인수 개수가 잘못되었습니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not belong to &apos;%2&apos;</source>
        <translation>&apos;%1&apos; 옵션은 &apos;%2&apos; 명령에 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>&apos;--seconds&apos; needs a number of seconds from 0 to 3200000000, not &apos;%1&apos;</source>
        <translation>&apos;--seconds&apos;에는 &apos;%1&apos;이(가) 아니라 0에서 3200000000 사이의 초 수가 필요합니다</translation>
    </message>
    <message>
        <source>kelvane-cli: warning: cannot read %1, its files are not listed
</source>
        <translation>kelvane-cli: 경고: %1을(를) 읽을 수 없어 그 안의 파일은 나열하지 않습니다
</translation>
    </message>
    <message>
        <source>cannot read the value from standard input</source>
        <translation>표준 입력에서 값을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>the value on standard input is not valid UTF-8 text</source>
        <translation>표준 입력의 값이 올바른 UTF-8 텍스트가 아닙니다</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>FileActions</name>
    <message>
        <source>Really delete `</source>
        <translation>`</translation>
    </message>
    <message>
        <source>`? This action cannot be undone.</source>
        <translation>`을(를) 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>DirectoryDropdown</name>
    <message>
        <source>Folders</source>
        <translation>폴더</translation>
    </message>
</context>
<context>
    <name>DotenvxCLI</name>
    <message>
        <source>dotenvx could not decrypt this value with the private key it found, if any. Check that the .env.keys file beside it (or DOTENV_PRIVATE_KEY) holds this file&apos;s key.</source>
        <translation>dotenvx가 찾은 개인 키로(찾은 키가 있다면) 이 값을 복호화하지 못했습니다. 파일 옆의 .env.keys 파일(또는 DOTENV_PRIVATE_KEY)에 이 파일의 키가 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>dotenvx found no private key for this file. Put it in the .env.keys file beside it, or set DOTENV_PRIVATE_KEY.</source>
        <translation>dotenvx가 이 파일의 개인 키를 찾지 못했습니다. 파일 옆의 .env.keys 파일에 넣거나 DOTENV_PRIVATE_KEY를 설정하세요.</translation>
    </message>
    <message>
        <source>Another program changed the file meanwhile</source>
        <translation>그사이 다른 프로그램이 파일을 바꿨습니다</translation>
    </message>
    <message>
        <source>dotenvx exited with status %1 without a message.</source>
        <translation>dotenvx가 메시지 없이 상태 %1(으)로 종료되었습니다.</translation>
    </message>
    <message>
        <source>dotenvx cannot store a carriage return in a value.</source>
        <translation>dotenvx는 값에 캐리지 리턴을 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>dotenvx cannot store this value exactly: it has a single quote (&apos;) together with a line break, a &quot;#&quot; or a backslash before a quote.</source>
        <translation>dotenvx는 이 값을 그대로 저장할 수 없습니다: 작은따옴표(&apos;)와 함께 줄바꿈, &quot;#&quot; 또는 따옴표 앞의 백슬래시가 들어 있습니다.</translation>
    </message>
    <message>
        <source>dotenvx did not finish within %1 seconds and was stopped.</source>
        <translation>dotenvx가 %1초 안에 끝나지 않아 중지했습니다.</translation>
    </message>
    <message>
        <source>%1 is not a valid key name.</source>
        <translation>%1은(는) 올바른 키 이름이 아닙니다.</translation>
    </message>
    <message>
        <source>%1 is not in the file.</source>
        <translation>%1이(가) 파일에 없습니다.</translation>
    </message>
    <message>
        <source>%1 is not encrypted.</source>
        <translation>%1은(는) 암호화되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>The value of %1 is not a dotenvx ciphertext.</source>
        <translation>%1의 값은 dotenvx 암호문이 아닙니다.</translation>
    </message>
    <message>
        <source>%1 has no DOTENV_PUBLIC_KEY yet. Encrypt the file with dotenvx once first (dotenvx encrypt -f %1), then try again.</source>
        <translation>%1에 아직 DOTENV_PUBLIC_KEY가 없습니다. 먼저 dotenvx로 파일을 한 번 암호화한 다음(dotenvx encrypt -f %1) 다시 시도하세요.</translation>
    </message>
    <message>
        <source>There is no private place in memory for dotenvx&apos;s copy of the value: XDG_RUNTIME_DIR is not set and /proc is not mounted.</source>
        <translation>dotenvx에 넘길 값의 사본을 둘 메모리 속 개인 공간이 없습니다: XDG_RUNTIME_DIR이 설정되지 않았고 /proc이 마운트되지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>DotenvxError</name>
    <message>
        <source>The dotenvx command-line tool was not found. Kelvane looked in /usr/local/bin, ~/.local/bin, ~/.bun/bin and /opt/homebrew/bin, and asked your login shell (command -v dotenvx). Install it with “npm install -g @dotenvx/dotenvx” or “curl -sfS https://dotenvx.sh | sh”, then try again.</source>
        <translation>dotenvx 명령줄 도구를 찾지 못했습니다. Kelvane은 /usr/local/bin, ~/.local/bin, ~/.bun/bin, /opt/homebrew/bin을 살펴보고 로그인 셸에도 물어보았습니다(command -v dotenvx). “npm install -g @dotenvx/dotenvx” 또는 “curl -sfS https://dotenvx.sh | sh”로 설치한 뒤 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Decryption failed: </source>
        <translation>복호화 실패: </translation>
    </message>
    <message>
        <source>Re-encryption failed: </source>
        <translation>재암호화 실패: </translation>
    </message>
    <message>
        <source>The value of </source>
        <translation>재암호화 후 파일에서 </translation>
    </message>
    <message>
        <source> was not found in the file after re-encryption.</source>
        <translation>의 값을 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>The dotenvx CLI was not found. Install it via `brew install dotenvx/brew/dotenvx` or similar.</source>
        <translation>dotenvx CLI를 찾을 수 없습니다. `brew install dotenvx/brew/dotenvx` 등으로 설치하세요.</translation>
    </message>
</context>
<context>
    <name>DuplicateSheet</name>
    <message>
        <source>Duplicate File</source>
        <translation>파일 복제</translation>
    </message>
    <message>
        <source>Name of the copy</source>
        <translation>사본 이름</translation>
    </message>
    <message>
        <source>Exclude values</source>
        <translation>값 제외</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>복제</translation>
    </message>
</context>
<context>
    <name>EditorArea</name>
    <message>
        <source>Show Private Keys</source>
        <translation>개인 키 표시</translation>
    </message>
    <message>
        <source>This file holds private keys. They are hidden, so the text cannot be edited until you show them.</source>
        <translation>이 파일에는 개인 키가 있습니다. 개인 키가 가려져 있어 표시하기 전에는 텍스트를 편집할 수 없습니다.</translation>
    </message>
    <message>
        <source>Values are hidden, so the text cannot be edited. Turn off Hide Values (Ctrl+Shift+H) to edit it.</source>
        <translation>값이 숨겨져 있어 텍스트를 편집할 수 없습니다. 편집하려면 값 숨기기(Ctrl+Shift+H)를 끄세요.</translation>
    </message>
    <message>
        <source>Make Private</source>
        <translation>비공개로 만들기</translation>
    </message>
    <message>
        <source>Stop Tracking</source>
        <translation>추적 중지</translation>
    </message>
    <message>
        <source>Add to .gitignore</source>
        <translation>.gitignore에 추가</translation>
    </message>
    <message>
        <source>Kelvane cannot show this file</source>
        <translation>이 파일을 표시할 수 없습니다</translation>
    </message>
    <message>
        <source>Please add a project folder</source>
        <translation>프로젝트 폴더를 추가하세요</translation>
    </message>
    <message>
        <source>Use the Add Project button in the lower left to start editing `.env` files.</source>
        <translation>왼쪽 아래의 프로젝트 추가 버튼을 눌러 `.env` 파일 편집을 시작하세요.</translation>
    </message>
    <message>
        <source>No .env file</source>
        <translation>.env 파일 없음</translation>
    </message>
    <message>
        <source>Automatically shows files such as `.env`, `.env.local`, `.env.production` in the selected folder&apos;s root.</source>
        <translation>선택한 폴더의 최상위에 있는 `.env`, `.env.local`, `.env.production` 같은 파일을 자동으로 보여 줍니다.</translation>
    </message>
</context>
<context>
    <name>EntryCard</name>
    <message>
        <source>Copy &amp;Value</source>
        <translation>값 복사(&amp;V)</translation>
    </message>
    <message>
        <source>Copy &amp;Key</source>
        <translation>키 복사(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Uncomment</source>
        <translation>주석 해제(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Decrypt</source>
        <translation>복호화(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Hide Decrypted Value</source>
        <translation>복호화된 값 숨기기(&amp;H)</translation>
    </message>
    <message>
        <source>Un&amp;lock to Edit</source>
        <translation>편집하려면 잠금 해제(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Lock Again</source>
        <translation>다시 잠그기(&amp;L)</translation>
    </message>
    <message>
        <source>Dele&amp;te</source>
        <translation>삭제(&amp;T)</translation>
    </message>
    <message>
        <source>Copy Value</source>
        <translation>값 복사</translation>
    </message>
    <message>
        <source>Show value of %1</source>
        <translation>%1의 값 보기</translation>
    </message>
    <message>
        <source>Show while pressed</source>
        <translation>누르는 동안 보기</translation>
    </message>
    <message>
        <source>new entry</source>
        <translation>새 항목</translation>
    </message>
    <message>
        <source>KEY_NAME</source>
        <translation>KEY_NAME</translation>
    </message>
    <message>
        <source>Key of %1</source>
        <translation>%1의 키</translation>
    </message>
    <message>
        <source>Enter value</source>
        <translation>값 입력</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>%1의 값</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 삭제</translation>
    </message>
</context>
<context>
    <name>EnvParser</name>
    <message>
        <source>not an entry: dotenv reads this line as part of the value of %1, which begins on line %2</source>
        <translation>항목이 아님: dotenv는 이 줄을 %2번째 줄에서 시작하는 %1 값의 일부로 읽습니다</translation>
    </message>
    <message>
        <source>not an entry: dotenv reads its value on over the lines up to line %1</source>
        <translation>항목이 아님: dotenv는 이 값을 %1번째 줄까지 이어서 읽습니다</translation>
    </message>
    <message>
        <source>not an entry: the line cannot be read as KEY=value</source>
        <translation>항목이 아님: 이 줄을 KEY=value로 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>not an entry: a key may not contain &apos;%1&apos;</source>
        <translation>항목이 아님: 키에 &apos;%1&apos;을(를) 넣을 수 없습니다</translation>
    </message>
    <message>
        <source>not an entry: a key may not contain a space</source>
        <translation>항목이 아님: 키에 공백을 넣을 수 없습니다</translation>
    </message>
    <message>
        <source>not an entry: a key may not start with a digit</source>
        <translation>항목이 아님: 키는 숫자로 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>not an entry: there is no key before &apos;=&apos;</source>
        <translation>항목이 아님: &apos;=&apos; 앞에 키가 없습니다</translation>
    </message>
    <message>
        <source>not an entry: there is no &apos;=&apos; after the key</source>
        <translation>항목이 아님: 키 뒤에 &apos;=&apos;가 없습니다</translation>
    </message>
    <message>
        <source>Not saved: with this edit the file would be larger than 64 MiB, which Kelvane does not open. Make it smaller to save it.</source>
        <translation>저장하지 않았습니다: 이 수정으로 파일이 64MiB보다 커지며, Kelvane은 그런 파일을 열지 않습니다. 저장하려면 크기를 줄이세요.</translation>
    </message>
    <message>
        <source>The file is larger than 64 MiB, too large to edit here</source>
        <translation>파일이 64MiB보다 커서 여기에서 편집할 수 없습니다</translation>
    </message>
</context>
<context>
    <name>EnvRenderer</name>
    <message>
        <source>dotenvx replaces “$NAME” and “${NAME}” in a value and runs “$(…)” as a command, except in single quotes.</source>
        <translation>dotenvx는 작은따옴표 안이 아니면 값 안의 “$NAME”과 “${NAME}”을 다른 값으로 바꾸고 “$(…)”를 명령으로 실행합니다.</translation>
    </message>
    <message>
        <source>dotenvx reads “\&apos;” in single quotes and “\t” in double quotes as escapes.</source>
        <translation>dotenvx는 작은따옴표 안의 “\&apos;”와 큰따옴표 안의 “\t”를 이스케이프로 읽습니다.</translation>
    </message>
    <message>
        <source>Only single quotes keep dotenvx from changing it, and they cannot hold this value: leave out its single quotes, or its “#” and line breaks.</source>
        <translation>dotenvx가 이 값을 바꾸지 않게 하는 것은 작은따옴표뿐인데, 작은따옴표로는 이 값을 담을 수 없습니다: 값에서 작은따옴표를 빼거나 “#”과 줄바꿈을 빼세요.</translation>
    </message>
    <message>
        <source>“#” in a value starts a comment, so the rest of the value would be lost.</source>
        <translation>값 안의 “#”부터는 주석이 되므로 값의 나머지 부분이 사라집니다.</translation>
    </message>
    <message>
        <source>Blanks at the end of a value are dropped when the file is read.</source>
        <translation>값 끝의 공백은 파일을 읽을 때 사라집니다.</translation>
    </message>
    <message>
        <source>A carriage return in a value is read as a line break.</source>
        <translation>값 안의 캐리지 리턴은 줄바꿈으로 읽힙니다.</translation>
    </message>
    <message>
        <source>No quotes keep it exactly: leave out one kind of quote (&apos;, &quot; or `) and Kelvane quotes it with that kind.</source>
        <translation>어떤 따옴표로도 이 값을 그대로 담을 수 없습니다. 따옴표 한 종류(&apos;, &quot;, `)를 빼면 Kelvane이 그 따옴표로 감쌉니다.</translation>
    </message>
    <message>
        <source>A key starts with a letter (A–Z) or “_” and holds only letters A–Z, digits, “_” and “.”: other programs do not read any other key.</source>
        <translation>키는 영문자(A–Z)나 “_”로 시작하고 영문자 A–Z, 숫자, “_”, “.”만 쓸 수 있습니다. 다른 프로그램은 그 밖의 키를 읽지 않습니다.</translation>
    </message>
    <message>
        <source>The value opens a quote that it does not close, so it could take in the lines below it.</source>
        <translation>값에서 연 따옴표를 닫지 않아 아래 줄까지 값에 포함될 수 있습니다.</translation>
    </message>
    <message>
        <source>A line break in a value needs quotes around the whole value; without them the rest becomes lines of their own.</source>
        <translation>값에 줄바꿈이 있으면 값 전체를 따옴표로 감싸야 합니다. 그렇지 않으면 나머지는 별도의 줄이 됩니다.</translation>
    </message>
    <message>
        <source>Blanks at the start of a value are dropped when the file is read.</source>
        <translation>값 앞의 공백은 파일을 읽을 때 제거됩니다.</translation>
    </message>
    <message>
        <source>A value that starts with “#” reads as empty.</source>
        <translation>“#”으로 시작하는 값은 빈 값으로 읽힙니다.</translation>
    </message>
    <message>
        <source>Blanks at the end of a value are dropped before its comment.</source>
        <translation>주석 앞에 오는 값 끝의 공백은 제거됩니다.</translation>
    </message>
    <message>
        <source>“ #” in a value starts a comment, so the rest of the value would be lost.</source>
        <translation>값 안의 “ #”부터는 주석이 되므로 값의 나머지 부분이 사라집니다.</translation>
    </message>
    <message>
        <source>This value would not read back the same from the file.</source>
        <translation>이 값은 파일에서 다시 읽을 때 같은 값으로 읽히지 않습니다.</translation>
    </message>
    <message>
        <source>A key starts with a letter or “_” and holds only letters, digits, “_” and “.”.</source>
        <translation>키는 영문자나 “_”로 시작해야 하며 영문자, 숫자, “_”, “.”만 쓸 수 있습니다.</translation>
    </message>
    <message>
        <source>Write it in quotes: %1</source>
        <translation>따옴표로 감싸세요: %1</translation>
    </message>
    <message>
        <source>Write it in quotes: %1…%1</source>
        <translation>따옴표로 감싸세요: %1…%1</translation>
    </message>
    <message>
        <source>An unclosed quote on an earlier line would run on into this value and take in the lines around it. Close that quote first, or leave quotes out of this value.</source>
        <translation>앞 줄의 닫히지 않은 따옴표가 이 값까지 이어져 주변 줄이 값에 포함될 수 있습니다. 먼저 그 따옴표를 닫거나 이 값에서 따옴표를 빼세요.</translation>
    </message>
</context>
<context>
    <name>ErrorAlert</name>
    <message>
        <source>Details</source>
        <translation>자세한 내용</translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation>자세한 내용 숨기기</translation>
    </message>
    <message>
        <source>Re-apply My Edit</source>
        <translation>내 수정 다시 적용</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>문제가 발생했습니다</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>The file is read-only: you have no permission to write it.</source>
        <translation>읽기 전용 파일입니다. 쓰기 권한이 없습니다.</translation>
    </message>
    <message>
        <source>The file belongs to a group you are not in; Kelvane does not replace it.</source>
        <translation>내가 속하지 않은 그룹의 파일이므로 Kelvane이 덮어쓰지 않습니다.</translation>
    </message>
    <message>
        <source>The file belongs to another user; Kelvane does not replace it.</source>
        <translation>다른 사용자의 파일이므로 Kelvane이 덮어쓰지 않습니다.</translation>
    </message>
    <message>
        <source>Another program changed the file meanwhile</source>
        <translation>그사이 다른 프로그램이 파일을 바꿨습니다</translation>
    </message>
    <message>
        <source>The file is not valid UTF-8 text</source>
        <translation>파일이 올바른 UTF-8 텍스트가 아닙니다</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>일반 파일이 아닙니다</translation>
    </message>
    <message>
        <source>Something with this name exists already; Kelvane does not replace it</source>
        <translation>이 이름을 가진 항목이 이미 있습니다. Kelvane은 이를 대체하지 않습니다</translation>
    </message>
</context>
<context>
    <name>FileOperations</name>
    <message>
        <source>The file name must start with `.env`.</source>
        <translation>파일 이름은 `.env`로 시작해야 합니다.</translation>
    </message>
    <message>
        <source>The file name cannot contain `/`.</source>
        <translation>파일 이름에는 `/`를 넣을 수 없습니다.</translation>
    </message>
    <message>
        <source>The directory `</source>
        <translation>디렉터리 `</translation>
    </message>
    <message>
        <source>` does not exist in this project.</source>
        <translation>`이(가) 이 프로젝트에 없습니다.</translation>
    </message>
    <message>
        <source>A file with the same name already exists.</source>
        <translation>같은 이름의 파일이 이미 있습니다.</translation>
    </message>
    <message>
        <source>Failed to create new file: </source>
        <translation>새 파일을 만들지 못했습니다: </translation>
    </message>
    <message>
        <source>Please enter a file name.</source>
        <translation>파일 이름을 입력하세요.</translation>
    </message>
    <message>
        <source>Failed to duplicate file: </source>
        <translation>파일을 복제하지 못했습니다: </translation>
    </message>
    <message>
        <source>Failed to delete file: </source>
        <translation>파일을 삭제하지 못했습니다: </translation>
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
        <translation>파일 관리자에서 보기</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>복제</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
</context>
<context>
    <name>FileTabStrip</name>
    <message>
        <source>All files</source>
        <translation>모든 파일</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>No .env files are available to edit in this project.</source>
        <translation>이 프로젝트에는 편집할 수 있는 .env 파일이 없습니다.</translation>
    </message>
    <message>
        <source>New .env file</source>
        <translation>새 .env 파일</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>%1 of %2 in the lines shown</source>
        <translation>표시된 줄에서 %1/%2</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>일치 항목 없음</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Close find</source>
        <translation>찾기 닫기</translation>
    </message>
</context>
<context>
    <name>FormEditor</name>
    <message>
        <source>The copied value is no longer on the clipboard.</source>
        <translation>복사한 값이 더 이상 클립보드에 없습니다.</translation>
    </message>
    <message>
        <source>Value copied. The clipboard is cleared in 30 seconds.</source>
        <translation>값을 복사했습니다. 30초 뒤에 클립보드를 비웁니다.</translation>
    </message>
    <message numerus="yes">
        <source>%n more line(s) that are not entries: the Text view shows every line.</source>
        <translation>
            <numerusform>항목이 아닌 줄이 %n개 더 있습니다. 텍스트 보기에서 모든 줄을 볼 수 있습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>%1번째 줄</translation>
    </message>
    <message>
        <source>Line %1, not an entry: %2. %3</source>
        <translation>%1번째 줄, 항목이 아님: %2. %3</translation>
    </message>
    <message>
        <source>Filter keys and values</source>
        <translation>키와 값 필터</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>일치 항목 없음</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1개 일치</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1개 일치</translation>
    </message>
    <message>
        <source>Close the filter</source>
        <translation>필터 닫기</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>more</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>less</source>
        <translation>간단히</translation>
    </message>
    <message>
        <source>Edit this key?</source>
        <translation>이 키를 편집하시겠습니까?</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>잠금 해제</translation>
    </message>
    <message>
        <source>Activate this key?</source>
        <translation>이 키를 활성화하시겠습니까?</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>활성화</translation>
    </message>
</context>
<context>
    <name>FormLayoutModel</name>
    <message>
        <source>Lines of this value longer than %1 characters show here as their first %2 and an italic “…” that stands for the rest, which is kept as it is. Text typed after the “…” follows the rest; deleting the “…” deletes the rest of its line.</source>
        <translation>이 값에서 %1자보다 긴 줄은 여기에 처음 %2자와 나머지를 나타내는 기울임꼴 “…”로 표시되며, 나머지는 그대로 유지됩니다. “…” 뒤에 입력한 텍스트는 나머지 뒤에 이어지고, “…”를 지우면 그 줄의 나머지가 지워집니다.</translation>
    </message>
    <message>
        <source>Dotenvx Private Keys</source>
        <translation>Dotenvx 개인 키</translation>
    </message>
    <message>
        <source>Dotenvx Public Keys</source>
        <translation>Dotenvx 공개 키</translation>
    </message>
    <message>
        <source>No key — this row won&apos;t be saved to the file.</source>
        <translation>키 없음 — 이 행은 파일에 저장되지 않습니다.</translation>
    </message>
    <message>
        <source>Another entry with this key and value already exists.</source>
        <translation>키와 값이 같은 항목이 이미 있습니다.</translation>
    </message>
    <message>
        <source>Another entry with this key already exists.</source>
        <translation>키가 같은 항목이 이미 있습니다.</translation>
    </message>
    <message>
        <source>Another entry with this value already exists.</source>
        <translation>값이 같은 항목이 이미 있습니다.</translation>
    </message>
    <message>
        <source>Uncomment to activate</source>
        <translation>주석을 해제하여 활성화</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>숨기기</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>복호화</translation>
    </message>
    <message>
        <source>Lock again</source>
        <translation>다시 잠그기</translation>
    </message>
    <message>
        <source>Unlock to edit</source>
        <translation>잠금을 해제하여 편집</translation>
    </message>
</context>
<context>
    <name>InstallResultSheet</name>
    <message>
        <source>Latest content (remote, SHA256 verified)</source>
        <translation>최신 본문 (원격, SHA256 검증됨)</translation>
    </message>
    <message>
        <source>Bundled content (network unavailable)</source>
        <translation>번들 본문 (네트워크 사용 불가)</translation>
    </message>
    <message>
        <source>Bundled content (remote hash mismatch)</source>
        <translation>번들 본문 (원격 해시 불일치)</translation>
    </message>
    <message>
        <source>Bundled content not found</source>
        <translation>번들 본문을 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Skills Installation Results</source>
        <translation>Skills 설치 결과</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>파일 관리자에서 보기</translation>
    </message>
    <message>
        <source>Tools that need manual steps</source>
        <translation>수동 단계가 필요한 도구</translation>
    </message>
    <message>
        <source>• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — add it yourself in the Settings UI</source>
        <translation>• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — Settings UI에서 직접 등록</translation>
    </message>
    <message>
        <source>• Aider · Claude.ai — needs separate setup</source>
        <translation>• Aider · Claude.ai — 별도 설정 필요</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>다시 설치</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
</context>
<context>
    <name>InstallWriter</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1은(는) 일반 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; nothing was written.</source>
        <translation>%1은(는) 다른 사용자의 것이므로 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is outside %2; nothing was written.</source>
        <translation>%1은(는) %2 밖에 있으므로 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is a link that cannot be followed.</source>
        <translation>%1은(는) 따라갈 수 없는 링크입니다.</translation>
    </message>
    <message>
        <source>%1 is a link to a place that does not exist.</source>
        <translation>%1은(는) 존재하지 않는 위치를 가리키는 링크입니다.</translation>
    </message>
    <message>
        <source>%1 is a link to %2, outside %3; nothing was written.</source>
        <translation>%1은(는) %3 밖의 %2을(를) 가리키는 링크이므로 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which belongs to another user; nothing was written.</source>
        <translation>%1은(는) 다른 사용자가 소유한 %2을(를) 가리키는 링크이므로 아무것도 쓰지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Values are hidden</source>
        <translation>값이 숨겨져 있습니다</translation>
    </message>
    <message>
        <source>Hide Values</source>
        <translation>값 숨기기</translation>
    </message>
    <message>
        <source>Compare Files</source>
        <translation>파일 비교</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>Add New Key</source>
        <translation>새 키 추가</translation>
    </message>
    <message>
        <source>Open Project Folder...</source>
        <translation>프로젝트 폴더 열기...</translation>
    </message>
    <message>
        <source>Open .env File...</source>
        <translation>.env 파일 열기...</translation>
    </message>
    <message>
        <source>Refresh Current Project</source>
        <translation>현재 프로젝트 새로 고침</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>설정...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>About Kelvane</source>
        <translation>Kelvane 정보</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>양식</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>텍스트</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>업데이트 확인…</translation>
    </message>
</context>
<context>
    <name>NewFileTab</name>
    <message>
        <source>New file name</source>
        <translation>새 파일 이름</translation>
    </message>
    <message>
        <source>Cancel new file</source>
        <translation>새 파일 취소</translation>
    </message>
</context>
<context>
    <name>PlainTextEditor</name>
    <message>
        <source>The lines the project&apos;s readers read differently are still being found.</source>
        <translation>프로젝트의 읽는 프로그램들이 다르게 읽는 줄을 아직 찾는 중입니다.</translation>
    </message>
    <message>
        <source>The project&apos;s readers read every line alike.</source>
        <translation>프로젝트의 읽는 프로그램들이 모든 줄을 똑같이 읽습니다.</translation>
    </message>
    <message>
        <source>Earlier Lines</source>
        <translation>이전 줄</translation>
    </message>
    <message>
        <source>Later Lines</source>
        <translation>다음 줄</translation>
    </message>
    <message>
        <source>Loading the text</source>
        <translation>텍스트를 불러오는 중</translation>
    </message>
    <message>
        <source>Raw text</source>
        <translation>원본 텍스트</translation>
    </message>
</context>
<context>
    <name>SaveTransaction</name>
    <message>
        <source>there is no backup to put it back from</source>
        <translation>되돌릴 백업이 없습니다</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Readers</source>
        <translation>읽는 프로그램</translation>
    </message>
    <message>
        <source>Programs that read these files</source>
        <translation>이 파일을 읽는 프로그램</translation>
    </message>
    <message>
        <source>Project: %1</source>
        <translation>프로젝트: %1</translation>
    </message>
    <message>
        <source>Values are written so that each program chosen reads them as typed; where they read a value differently, the form and the text say so.</source>
        <translation>선택한 각 프로그램이 입력한 그대로 읽도록 값을 씁니다. 프로그램마다 값을 다르게 읽으면 양식과 텍스트에 표시됩니다.</translation>
    </message>
    <message>
        <source>Select a project to choose the programs that read its files.</source>
        <translation>파일을 읽는 프로그램을 고르려면 프로젝트를 선택하세요.</translation>
    </message>
    <message>
        <source>Found in the project:</source>
        <translation>프로젝트에서 찾음:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Add to Readers</source>
        <translation>읽는 프로그램에 추가</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>무시</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>개인정보 보호</translation>
    </message>
    <message>
        <source>Disable grouping</source>
        <translation>그룹화 사용 안 함</translation>
    </message>
    <message>
        <source>Shows every key in a single list instead of grouping the form under its comment headers.</source>
        <translation>폼을 주석 제목으로 묶지 않고 모든 키를 하나의 목록으로 표시합니다.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>개인정보 처리방침</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>서비스 약관</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>고급</translation>
    </message>
    <message>
        <source>Share anonymous usage statistics</source>
        <translation>익명 사용 통계 공유</translation>
    </message>
    <message>
        <source>Kelvane&apos;s crash reporter follows this setting too; a change reaches it at the next launch of Kelvane.</source>
        <translation>Kelvane의 충돌 보고 도구도 이 설정을 따릅니다. 변경 사항은 다음에 Kelvane을 실행할 때 적용됩니다.</translation>
    </message>
    <message>
        <source>Show the events captured since Kelvane started</source>
        <translation>Kelvane을 시작한 뒤 수집된 이벤트 보기</translation>
    </message>
    <message>
        <source>Captured events</source>
        <translation>수집된 이벤트</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Projects</source>
        <translation>프로젝트</translation>
    </message>
    <message>
        <source>Add Project</source>
        <translation>프로젝트 추가</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>파일 관리자에서 보기</translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation>프로젝트 제거</translation>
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
        <translation>프로젝트 %1</translation>
    </message>
    <message>
        <source>Collapse %1</source>
        <translation>%1 접기</translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation>%1 펼치기</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>파일 %n개</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkillsInstallButton</name>
    <message>
        <source>Installing…</source>
        <translation>설치 중…</translation>
    </message>
    <message>
        <source>Install Skills</source>
        <translation>Skills 설치</translation>
    </message>
    <message>
        <source>Installs Kelvane&apos;s .env skill into the AI coding tools you use.</source>
        <translation>사용 중인 AI 코딩 도구에 Kelvane의 .env 스킬을 설치합니다.</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>업데이트 서버가 제시간에 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <translation>업데이트 서버가 상태 %1(으)로 응답했습니다.</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>업데이트를 확인할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the update server&apos;s answer is not a release description.</source>
        <translation>업데이트를 확인할 수 없습니다: 업데이트 서버의 응답이 릴리스 정보가 아닙니다.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available (you have %2).</source>
        <translation>Kelvane %1을(를) 사용할 수 있습니다(현재 %2).</translation>
    </message>
    <message>
        <source>Kelvane %1 is the newest version.</source>
        <translation>Kelvane %1이(가) 최신 버전입니다.</translation>
    </message>
</context>
<context>
    <name>RawTextDocument</name>
    <message>
        <source>Lines %1–%2 of %3. A text this long is shown up to %4 lines at a time; the arrow keys, Ctrl+Home and Ctrl+End go on into the other lines.</source>
        <translation>%3줄 중 %1–%2줄. 이만큼 긴 텍스트는 한 번에 최대 %4줄씩 표시됩니다. 화살표 키와 Ctrl+Home, Ctrl+End로 다른 줄로 이어서 이동합니다.</translation>
    </message>
    <message>
        <source>Lines longer than %1 characters are shortened here to their first %2 and an italic “…” that stands for the rest, which is kept as it is. Edit such values in the form; deleting the “…” deletes the rest of its line.</source>
        <translation>%1자보다 긴 줄은 여기서 앞의 %2자와 나머지를 대신하는 기울임꼴 “…”로 줄여 보여 줍니다. 나머지는 그대로 유지됩니다. 그런 값은 폼에서 편집하세요. “…”를 지우면 그 줄의 나머지도 지워집니다.</translation>
    </message>
    <message>
        <source>This file holds a character the text editor cannot keep as it is (U+%1), so the text is read-only here. Edit the file in the form.</source>
        <translation>이 파일에는 텍스트 편집기가 그대로 유지할 수 없는 문자(U+%1)가 있어 여기서는 읽기 전용입니다. 폼에서 파일을 편집하세요.</translation>
    </message>
</context>
<context>
    <name>FormState</name>
    <message>
        <source>` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?</source>
        <translation>`은(는) dotenvx 키 쌍 항목입니다. 값을 변경하면 env 파일을 복호화하지 못할 수 있습니다. 그래도 편집하시겠습니까?</translation>
    </message>
    <message>
        <source>Removes the `#` prefix from `</source>
        <translation>`</translation>
    </message>
    <message>
        <source>` so it applies as a real env value.</source>
        <translation>`에서 `#` 접두사를 제거해 실제 env 값으로 적용되게 합니다.</translation>
    </message>
</context>
<context>
    <name>InstallResultGroups</name>
    <message>
        <source>Installed</source>
        <translation>설치 완료</translation>
    </message>
    <message>
        <source>Updated (existing rules kept)</source>
        <translation>갱신 완료 (기존 룰 보존)</translation>
    </message>
    <message>
        <source>Failed · </source>
        <translation>실패 · </translation>
    </message>
</context>
<context>
    <name>SkillsInstallerService</name>
    <message>
        <source>No projects in the sidebar.</source>
        <translation>사이드바에 프로젝트가 없습니다.</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>All files</source>
        <translation>모든 파일</translation>
    </message>
    <message>
        <source>.env files</source>
        <translation>.env 파일</translation>
    </message>
</context>
<context>
    <name>FileChooserDialog</name>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>폴더 선택</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>표시</translation>
    </message>
    <message>
        <source>No files here.</source>
        <translation>이 위치에 파일이 없습니다.</translation>
    </message>
    <message>
        <source>No folders here.</source>
        <translation>이 위치에 폴더가 없습니다.</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>폴더 %1</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>폴더</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Up one folder</source>
        <translation>상위 폴더로</translation>
    </message>
</context>
<context>
    <name>EnvComparison</name>
    <message>
        <source>%1 cannot be added: line %2 assigns it, but dotenv reads that line as part of the value of %3, which begins on line %4. Close that value&apos;s quote first.</source>
        <translation>%1을(를) 추가할 수 없습니다: %2번째 줄이 이 키를 지정하지만, dotenv는 그 줄을 %4번째 줄에서 시작하는 %3 값의 일부로 읽습니다. 먼저 그 값의 따옴표를 닫으세요.</translation>
    </message>
    <message>
        <source>the source has no keys</source>
        <translation>원본에 키가 없습니다</translation>
    </message>
    <message>
        <source>the keys would not read back as added</source>
        <translation>키가 추가한 대로 다시 읽히지 않습니다</translation>
    </message>
    <message>
        <source>%1 cannot be added: %2</source>
        <translation>%1을(를) 추가할 수 없습니다: %2</translation>
    </message>
</context>
<context>
    <name>CompareModel</name>
    <message>
        <source>All keys</source>
        <translation>모든 키</translation>
    </message>
    <message>
        <source>Only missing keys</source>
        <translation>빠진 키만</translation>
    </message>
    <message>
        <source>Only differing keys</source>
        <translation>다른 키만</translation>
    </message>
    <message>
        <source>value %1</source>
        <translation>값 %1</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>설정됨</translation>
    </message>
    <message>
        <source>Other keys</source>
        <translation>기타 키</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>암호화됨</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>비어 있음</translation>
    </message>
    <message>
        <source>Commented out</source>
        <translation>주석 처리됨</translation>
    </message>
    <message>
        <source>32 or more characters</source>
        <translation>32자 이상</translation>
    </message>
    <message>
        <source>8 to 31 characters</source>
        <translation>8~31자</translation>
    </message>
    <message>
        <source>1 to 7 characters</source>
        <translation>1~7자</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 in %2: %3</source>
        <translation>%2의 %1: %3</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Update .env.example</source>
        <translation>.env.example 갱신</translation>
    </message>
    <message>
        <source>These files have no keys.</source>
        <translation>이 파일들에는 키가 없습니다.</translation>
    </message>
    <message>
        <source>These files agree on every key.</source>
        <translation>이 파일들은 모든 키가 같습니다.</translation>
    </message>
    <message>
        <source>Rows shown</source>
        <translation>표시할 행</translation>
    </message>
    <message>
        <source>Nothing to show</source>
        <translation>표시할 항목이 없습니다</translation>
    </message>
    <message>
        <source>No key is missing from any of these files.</source>
        <translation>이 파일들에 빠진 키가 없습니다.</translation>
    </message>
    <message>
        <source>No file is chosen</source>
        <translation>고른 파일이 없습니다</translation>
    </message>
    <message>
        <source>Keys of the compared files</source>
        <translation>비교한 파일의 키</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>키</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>파일:</translation>
    </message>
    <message>
        <source>Compare %1</source>
        <translation>%1 비교</translation>
    </message>
    <message>
        <source>Choose the files to compare above.</source>
        <translation>위에서 비교할 파일을 고르세요.</translation>
    </message>
    <message>
        <source>Add Missing Keys…</source>
        <translation>없는 키 추가…</translation>
    </message>
    <message>
        <source>Actions for %1</source>
        <translation>%1 작업</translation>
    </message>
    <message>
        <source>%1 keys in %2 files: %3 missing somewhere, %4 differing</source>
        <translation>파일 %2개의 키 %1개: %3개는 어딘가에 없고, %4개는 다름</translation>
    </message>
</context>
<context>
    <name>FillSheet</name>
    <message>
        <source>blank</source>
        <translation>빈 값</translation>
    </message>
    <message>
        <source>blank (encrypted in the template)</source>
        <translation>빈 값 (템플릿에서 암호화됨)</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>%1의 값</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>갱신</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>%1 갱신</translation>
    </message>
    <message>
        <source>These keys will be added to %1 with blank values; nothing is removed:</source>
        <translation>다음 키가 빈 값으로 %1에 추가됩니다. 지워지는 것은 없습니다:</translation>
    </message>
    <message>
        <source>Template file</source>
        <translation>템플릿 파일</translation>
    </message>
    <message>
        <source>Keys to add</source>
        <translation>추가할 키</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>가져올 파일:</translation>
    </message>
    <message>
        <source>Each key is added beside its neighbours in the template; a section the file lacks comes with its heading.</source>
        <translation>각 키는 템플릿에서 이웃한 키 옆에 추가됩니다. 파일에 없는 섹션은 제목과 함께 추가됩니다.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>만들기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Add Missing Keys to %1</source>
        <translation>%1에 없는 키 추가</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>%1 추가</translation>
    </message>
    <message>
        <source>%1 will be created from %2 without its values, with these keys:</source>
        <translation>%1을(를) %2에서 값 없이 만들며, 다음 키가 들어갑니다:</translation>
    </message>
    <message>
        <source>%1 has every key of this template.</source>
        <translation>%1에는 이 템플릿의 모든 키가 있습니다.</translation>
    </message>
    <message>
        <source>%1 has every key already.</source>
        <translation>%1에는 이미 모든 키가 있습니다.</translation>
    </message>
    <message>
        <source>Fill in the template&apos;s values</source>
        <translation>템플릿의 값 채우기</translation>
    </message>
</context>
<context>
    <name>GitState</name>
    <message>
        <source>%1 is a symbolic link, which git does not read; replace it with a file of its own</source>
        <translation>%1은(는) 심볼릭 링크라서 git이 읽지 않습니다. 링크 대신 파일을 두세요</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1을(를) 열 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1은(는) 일반 파일이 아닙니다</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1에 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>git failed (exit status %1)</source>
        <translation>git이 실패했습니다(종료 상태 %1)</translation>
    </message>
    <message>
        <source>git could not be run</source>
        <translation>git을 실행할 수 없습니다</translation>
    </message>
    <message>
        <source>git still does not ignore %1: another rule un-ignores it</source>
        <translation>git이 여전히 %1을(를) 무시하지 않습니다: 다른 규칙이 무시를 해제합니다</translation>
    </message>
    <message>
        <source>the index holds a version of %1 that is neither the last commit&apos;s nor the file&apos;s; it would be lost. Commit it, or unstage it with `git restore --staged`, first</source>
        <translation>인덱스에 마지막 커밋의 것도 파일의 것도 아닌 %1의 버전이 있어 잃게 됩니다. 먼저 커밋하거나 `git restore --staged`로 스테이징을 해제하세요</translation>
    </message>
    <message>
        <source>%1 is not inside its repository&apos;s working folder</source>
        <translation>%1은(는) 저장소의 작업 폴더 안에 있지 않습니다</translation>
    </message>
    <message>
        <source>%1 is in a repository without a working folder</source>
        <translation>%1은(는) 작업 폴더가 없는 저장소에 있습니다</translation>
    </message>
    <message>
        <source>%1 is not in a git repository</source>
        <translation>%1은(는) git 저장소 안에 있지 않습니다</translation>
    </message>
    <message>
        <source>git failed</source>
        <translation>git 작업에 실패했습니다</translation>
    </message>
</context>
<context>
    <name>LeakGuard</name>
    <message>
        <source>Git cannot read this file&apos;s repository, so whether the next commit publishes it cannot be told.</source>
        <translation>Git이 이 파일의 저장소를 읽을 수 없어 다음 커밋이 이 파일을 공개할지 알 수 없습니다.</translation>
    </message>
    <message>
        <source>git cannot tell</source>
        <translation>git이 판단할 수 없음</translation>
    </message>
    <message>
        <source>readable by others</source>
        <translation>다른 사용자가 읽을 수 있음</translation>
    </message>
    <message>
        <source>not ignored by git</source>
        <translation>git이 무시하지 않음</translation>
    </message>
    <message>
        <source>tracked by git with secrets</source>
        <translation>비밀 값과 함께 git이 추적 중</translation>
    </message>
    <message>
        <source>Other users of this computer can read its secrets.</source>
        <translation>이 컴퓨터의 다른 사용자가 비밀 값을 읽을 수 있습니다.</translation>
    </message>
    <message>
        <source>Git does not ignore this file: `git add -A` would stage it.</source>
        <translation>git이 이 파일을 무시하지 않습니다: `git add -A`가 스테이징합니다.</translation>
    </message>
    <message>
        <source>Git does not ignore this file and it holds secrets in plain text: `git add -A` would stage it.</source>
        <translation>git이 이 파일을 무시하지 않으며 비밀 값이 평문으로 들어 있습니다: `git add -A`가 스테이징합니다.</translation>
    </message>
    <message>
        <source>Git tracks this file and it holds secrets in plain text: the next push publishes them.</source>
        <translation>git이 이 파일을 추적하며 비밀 값이 평문으로 들어 있습니다: 다음 푸시 때 공개됩니다.</translation>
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
        <translation>숨김</translation>
    </message>
</context>
<context>
    <name>LinkBoundary</name>
    <message>
        <source>%1 is a symbolic link whose target cannot be told; Kelvane does not write through it.</source>
        <translation>%1은(는) 대상을 알 수 없는 심볼릭 링크입니다. Kelvane은 이 링크를 통해 쓰지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, among git&apos;s own files; Kelvane does not write through it.</source>
        <translation>%1은(는) git 자체 파일인 %2을(를) 가리키는 심볼릭 링크입니다. Kelvane은 이 링크를 통해 쓰지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, outside the repository %3; Kelvane does not write through it.</source>
        <translation>%1은(는) 저장소 %3 밖의 %2을(를) 가리키는 심볼릭 링크입니다. Kelvane은 이 링크를 통해 쓰지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link to %2, outside the folder %3; Kelvane does not write through it.</source>
        <translation>%1은(는) 폴더 %3 밖의 %2을(를) 가리키는 심볼릭 링크입니다. Kelvane은 이 링크를 통해 쓰지 않습니다.</translation>
    </message>
</context>
<context>
    <name>Leaks</name>
    <message>
        <source>%1 was added to .gitignore.</source>
        <translation>%1을(를) .gitignore에 추가했습니다.</translation>
    </message>
    <message>
        <source>Git still tracks %1: %2</source>
        <translation>git이 여전히 %1을(를) 추적합니다: %2</translation>
    </message>
    <message>
        <source>Git no longer tracks %1 (it stays on disk). Its history still holds the secrets: change them.</source>
        <translation>git이 더 이상 %1을(를) 추적하지 않습니다(디스크에는 남아 있음). 기록에는 비밀 값이 아직 남아 있으니 바꾸세요.</translation>
    </message>
    <message>
        <source>%1 could not be made private: %2</source>
        <translation>%1을(를) 비공개로 만들지 못했습니다: %2</translation>
    </message>
    <message>
        <source>Only you can read %1 now.</source>
        <translation>이제 나만 %1을(를) 읽을 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 was not added to .gitignore: %2</source>
        <translation>%1을(를) .gitignore에 추가하지 못했습니다: %2</translation>
    </message>
</context>
<context>
    <name>KeyFilling</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>No keys were added: %1</source>
        <translation>키를 추가하지 않았습니다: %1</translation>
    </message>
    <message>
        <source>This file is the example itself.</source>
        <translation>이 파일이 예시 파일 자체입니다.</translation>
    </message>
    <message>
        <source>.env.example was not created: %1</source>
        <translation>.env.example을 만들지 않았습니다: %1</translation>
    </message>
    <message>
        <source>.env.example was not updated: %1</source>
        <translation>.env.example을 갱신하지 않았습니다: %1</translation>
    </message>
</context>
<context>
    <name>UnsavedEdits</name>
    <message>
        <source>The file was changed by another program. Your last edit was not saved; the file has been reloaded.</source>
        <translation>다른 프로그램이 파일을 변경했습니다. 마지막 편집 내용은 저장되지 않았으며 파일을 다시 불러왔습니다.</translation>
    </message>
    <message>
        <source>“Re-apply My Edit” makes it again on the file as it is now.</source>
        <translation>“내 수정 다시 적용”을 누르면 지금 파일 내용에 그 수정을 다시 적용합니다.</translation>
    </message>
    <message>
        <source>%1 was deleted by another program while it was shown. Your last edit was not saved; “Re-apply My Edit” writes the file again with it.</source>
        <translation>%1이(가) 표시되는 동안 다른 프로그램이 삭제했습니다. 마지막 수정은 저장되지 않았습니다. “내 수정 다시 적용”을 누르면 그 수정으로 파일을 다시 씁니다.</translation>
    </message>
    <message>
        <source>Autosave failed: </source>
        <translation>자동 저장 실패: </translation>
    </message>
</context>
<context>
    <name>DeleteDialog</name>
    <message>
        <source>Delete File</source>
        <translation>파일 삭제</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
</context>
<context>
    <name>CloseDialogs</name>
    <message>
        <source>Finishing the Save</source>
        <translation>저장 마무리 중</translation>
    </message>
    <message>
        <source>Kelvane closes once %1 is saved.</source>
        <translation>%1 저장이 끝나면 Kelvane이 닫힙니다.</translation>
    </message>
    <message>
        <source>Unsaved Edit</source>
        <translation>저장되지 않은 수정</translation>
    </message>
    <message>
        <source>The last edit of %1 is not saved in the file.</source>
        <translation>%1의 마지막 수정이 파일에 저장되지 않았습니다.</translation>
    </message>
    <message>
        <source>Save Again</source>
        <translation>다시 저장</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>버리기</translation>
    </message>
    <message>
        <source>Recover Unsaved Edit</source>
        <translation>저장되지 않은 수정 복구</translation>
    </message>
    <message>
        <source>Kelvane ended while an edit of %1 was not saved. Restore it on the file as it is now?</source>
        <translation>%1의 수정이 저장되지 않은 채 Kelvane이 종료되었습니다. 지금 파일 내용에 그 수정을 다시 적용할까요?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>복구</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>Open .env File</source>
        <translation>.env 파일 열기</translation>
    </message>
    <message>
        <source>Open Project Folder</source>
        <translation>프로젝트 폴더 열기</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Kelvane %1
An editor for .env files.</source>
        <translation>Kelvane %1
.env 파일 편집기입니다.</translation>
    </message>
    <message>
        <source>About Kelvane</source>
        <translation>Kelvane 정보</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>라이선스: %1</translation>
    </message>
    <message>
        <source>Built with Qt, used under the GNU Lesser General Public License version 3.</source>
        <translation>Qt로 만들었으며, Qt는 GNU 약소 일반 공중 사용 허가서 버전 3에 따라 사용합니다.</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Check for Updates…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>릴리스 노트</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
</context>
<context>
    <name>EditorModeSwitch</name>
    <message>
        <source>Form</source>
        <translation>양식</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>텍스트</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>비교</translation>
    </message>
</context>
<context>
    <name>WindowToolBar</name>
    <message>
        <source>Hide Values</source>
        <translation>값 숨기기</translation>
    </message>
</context>
<context>
    <name>EncryptedValues</name>
    <message>
        <source>Decryption failed: </source>
        <translation>복호화 실패: </translation>
    </message>
</context>
<context>
    <name>CapturedEvents</name>
    <message>
        <source>No events were captured yet.</source>
        <translation>아직 수집된 이벤트가 없습니다.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Select a project first.</source>
        <translation>먼저 프로젝트를 선택하세요.</translation>
    </message>
</context>
<context>
    <name>Imports</name>
    <message>
        <source>Only folders and files on this computer can be opened: </source>
        <translation>이 컴퓨터에 있는 폴더와 파일만 열 수 있습니다: </translation>
    </message>
    <message>
        <source>File or folder not found: </source>
        <translation>파일 또는 폴더를 찾을 수 없습니다: </translation>
    </message>
    <message>
        <source>Kelvane edits text files; this is not one: </source>
        <translation>Kelvane은 텍스트 파일만 편집합니다. 텍스트 파일이 아닙니다: </translation>
    </message>
</context>
<context>
    <name>OpenFileState</name>
    <message>
        <source>Read-only: </source>
        <translation>읽기 전용: </translation>
    </message>
    <message>
        <source>Read-only: Kelvane cannot read this file as text (%1).</source>
        <translation>읽기 전용: Kelvane이 이 파일을 텍스트로 읽을 수 없습니다(%1).</translation>
    </message>
</context>
<context>
    <name>LoadingProgress</name>
    <message>
        <source>Preparing the form of %1…</source>
        <translation>%1의 양식을 준비하는 중…</translation>
    </message>
    <message>
        <source>This file is large. Cancel goes back to its text.</source>
        <translation>이 파일은 큽니다. 취소하면 텍스트로 돌아갑니다.</translation>
    </message>
    <message>
        <source>Cancel preparing the form of %1</source>
        <translation>%1의 양식 준비 취소</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>%1 여는 중…</translation>
    </message>
    <message>
        <source>This file is large. Cancel goes back to the file shown before.</source>
        <translation>큰 파일입니다. 취소하면 이전에 보던 파일로 돌아갑니다.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Cancel opening %1</source>
        <translation>%1 열기 취소</translation>
    </message>
</context>
<context>
    <name>Editing</name>
    <message>
        <source>The key “%1” is not saved: %2</source>
        <translation>키 “%1”은(는) 저장되지 않았습니다: %2</translation>
    </message>
    <message>
        <source>The value of %1 is not saved: %2</source>
        <translation>%1의 값은 저장되지 않았습니다: %2</translation>
    </message>
</context>
<context>
    <name>ProjectReaders</name>
    <message>
        <source>An env file is beside %1</source>
        <translation>%1 옆에 env 파일이 있습니다</translation>
    </message>
    <message>
        <source>%1 depends on %2</source>
        <translation>%1이(가) %2에 의존합니다</translation>
    </message>
    <message>
        <source>the script &quot;%1&quot; of %2</source>
        <translation>%2의 스크립트 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 names an env file (env_file:)</source>
        <translation>%1이(가) env 파일을 지정합니다 (env_file:)</translation>
    </message>
    <message>
        <source>%1 loads an env file (EnvironmentFile=)</source>
        <translation>%1이(가) env 파일을 불러옵니다 (EnvironmentFile=)</translation>
    </message>
    <message>
        <source>%1 reads an env file into the shell</source>
        <translation>%1이(가) env 파일을 셸로 읽어들입니다</translation>
    </message>
    <message>
        <source>%1 runs node --env-file</source>
        <translation>%1이(가) node --env-file을 실행합니다</translation>
    </message>
    <message>
        <source>%1 runs docker run --env-file</source>
        <translation>%1이(가) docker run --env-file을 실행합니다</translation>
    </message>
</context>
<context>
    <name>ReadingMarks</name>
    <message>
        <source>%1 read `%2`</source>
        <translation>%1은(는) `%2`(으)로 읽습니다</translation>
    </message>
    <message>
        <source>%1 do not set it</source>
        <translation>%1은(는) 이 키를 설정하지 않습니다</translation>
    </message>
    <message>
        <source>%1 refuse the whole file</source>
        <translation>%1은(는) 파일 전체를 거부합니다</translation>
    </message>
    <message>
        <source>%1 take part of it from the environment (`%2` when that is empty)</source>
        <translation>%1은(는) 값의 일부를 환경에서 가져옵니다 (비어 있으면 `%2`)</translation>
    </message>
    <message>
        <source>%1 run a command to read it</source>
        <translation>%1은(는) 이 값을 읽으려고 명령을 실행합니다</translation>
    </message>
    <message>
        <source>%1 reads this differently</source>
        <translation>%1은(는) 이 값을 다르게 읽습니다</translation>
    </message>
    <message>
        <source>%1 read this differently</source>
        <translation>%1은(는) 이 값을 다르게 읽습니다</translation>
    </message>
    <message>
        <source>%1 reads `%2`</source>
        <translation>%1은(는) `%2`(으)로 읽습니다</translation>
    </message>
    <message>
        <source>%1 does not set it</source>
        <translation>%1은(는) 이 키를 설정하지 않습니다</translation>
    </message>
    <message>
        <source>%1 refuses the whole file</source>
        <translation>%1은(는) 파일 전체를 거부합니다</translation>
    </message>
    <message>
        <source>%1 takes part of it from the environment (`%2` when that is empty)</source>
        <translation>%1은(는) 값의 일부를 환경에서 가져옵니다 (비어 있으면 `%2`)</translation>
    </message>
    <message>
        <source>%1 runs a command to read it</source>
        <translation>%1은(는) 이 값을 읽으려고 명령을 실행합니다</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Mean `%1`</source>
        <translation>`%1`(이)라는 뜻으로 쓰기</translation>
    </message>
    <message>
        <source>No spelling makes %1 all read `%2`.</source>
        <translation>%1이(가) 모두 `%2`(으)로 읽게 쓰는 방법이 없습니다.</translation>
    </message>
</context>
<context>
    <name>EnvReaders</name>
    <message>
        <source>as typed, %1 reads it otherwise (%2)</source>
        <translation>입력한 그대로 쓰면 %1이(가) 다르게 읽고(%2)</translation>
    </message>
    <message>
        <source>as typed, %1 read it otherwise (%2)</source>
        <translation>입력한 그대로 쓰면 %1이(가) 다르게 읽고(%2)</translation>
    </message>
    <message>
        <source>in quotes, %1 does (%2)</source>
        <translation>따옴표로 감싸면 %1이(가) 다르게 읽습니다(%2)</translation>
    </message>
    <message>
        <source>in quotes, %1 do (%2)</source>
        <translation>따옴표로 감싸면 %1이(가) 다르게 읽습니다(%2)</translation>
    </message>
    <message>
        <source>No spelling reads as this value for %1: %2; %3.</source>
        <translation>%1 모두가 이 값으로 읽는 표기가 없습니다: %2, %3.</translation>
    </message>
    <message>
        <source>it reads another value there</source>
        <translation>그 자리에서 다른 값으로 읽습니다</translation>
    </message>
    <message>
        <source>it stops at a bad variable name after &quot;export&quot;</source>
        <translation>&quot;export&quot; 뒤의 잘못된 변수 이름에서 멈춥니다</translation>
    </message>
    <message>
        <source>a backslash in single quotes</source>
        <translation>작은따옴표 안의 백슬래시</translation>
    </message>
    <message>
        <source>a value of blanks alone</source>
        <translation>공백뿐인 값</translation>
    </message>
    <message>
        <source>in single quotes it reads &quot;\&apos;&quot; as &quot;&apos;&quot;</source>
        <translation>작은따옴표 안의 &quot;\&apos;&quot;를 &quot;&apos;&quot;로 읽습니다</translation>
    </message>
    <message>
        <source>after &quot;=&quot; and blanks alone it takes the next line as the value</source>
        <translation>&quot;=&quot; 뒤에 공백만 있으면 다음 줄을 값으로 읽습니다</translation>
    </message>
    <message>
        <source>it stops at a bad substitution &quot;%1&quot;</source>
        <translation>잘못된 치환 &quot;%1&quot;에서 멈춥니다</translation>
    </message>
    <message>
        <source>it cannot decode the file as UTF-8</source>
        <translation>파일을 UTF-8로 읽지 못합니다</translation>
    </message>
    <message>
        <source>a line &quot;export NAME&quot; names a variable the file has not set</source>
        <translation>&quot;export NAME&quot; 줄이 파일에서 설정하지 않은 변수를 가리킵니다</translation>
    </message>
    <message>
        <source>it refuses the character &quot;%1&quot; in a variable name</source>
        <translation>변수 이름에 든 문자 &quot;%1&quot;을(를) 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it found an empty statement</source>
        <translation>빈 문장을 만났습니다</translation>
    </message>
    <message>
        <source>it refuses an unclosed quote</source>
        <translation>닫히지 않은 따옴표를 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it refuses bytes that are not UTF-8</source>
        <translation>UTF-8이 아닌 바이트를 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it refuses a line longer than 64 KiB</source>
        <translation>64KiB보다 긴 줄을 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it refuses a variable name with blanks in it</source>
        <translation>공백이 든 변수 이름을 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it refuses a line without a variable name</source>
        <translation>변수 이름이 없는 줄을 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it refuses a value that is not valid UTF-8</source>
        <translation>올바른 UTF-8이 아닌 값을 받아들이지 않습니다</translation>
    </message>
    <message>
        <source>it stops at a syntax error: &quot;%1&quot; where a command should start</source>
        <translation>구문 오류에서 멈춥니다: 명령이 시작할 자리에 &quot;%1&quot;이(가) 있습니다</translation>
    </message>
    <message>
        <source>it stops at the shell keyword &quot;%1&quot;</source>
        <translation>셸 예약어 &quot;%1&quot;에서 멈춥니다</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed quote</source>
        <translation>구문 오류에서 멈춥니다: 닫히지 않은 따옴표</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed &quot;$(&quot;</source>
        <translation>구문 오류에서 멈춥니다: 닫히지 않은 &quot;$(&quot;</translation>
    </message>
    <message>
        <source>it stops at a syntax error: an unclosed &quot;${&quot;</source>
        <translation>구문 오류에서 멈춥니다: 닫히지 않은 &quot;${&quot;</translation>
    </message>
    <message>
        <source>it runs the command in &quot;$(...)&quot;</source>
        <translation>&quot;$(...)&quot; 안의 명령을 실행합니다</translation>
    </message>
    <message>
        <source>it runs the command in backticks</source>
        <translation>백틱 안의 명령을 실행합니다</translation>
    </message>
    <message>
        <source>it keeps backticks as part of the value</source>
        <translation>백틱을 값의 일부로 남깁니다</translation>
    </message>
    <message>
        <source>it replaces &quot;%1&quot; as far as it knows it: &quot;${NAME}&quot; without a default</source>
        <translation>&quot;%1&quot;을(를) 아는 만큼만 바꿉니다: 기본값 없는 &quot;${NAME}&quot;만 압니다</translation>
    </message>
    <message>
        <source>it replaces &quot;%1&quot; with the value of that variable</source>
        <translation>&quot;%1&quot;을(를) 그 변수의 값으로 바꿉니다</translation>
    </message>
    <message>
        <source>it reads &quot;\$&quot; as &quot;$&quot;</source>
        <translation>&quot;\$&quot;를 &quot;$&quot;로 읽습니다</translation>
    </message>
    <message>
        <source>it takes the byte-order mark as part of the first key</source>
        <translation>바이트 순서 표시를 첫 키의 일부로 읽습니다</translation>
    </message>
    <message>
        <source>the byte-order mark keeps it from reading the first line as an assignment</source>
        <translation>바이트 순서 표시 때문에 첫 줄을 할당으로 읽지 않습니다</translation>
    </message>
    <message>
        <source>it skips a line whose quote is not closed</source>
        <translation>따옴표가 닫히지 않은 줄을 건너뜁니다</translation>
    </message>
    <message>
        <source>an unclosed quote runs the value on to the end of the file</source>
        <translation>닫히지 않은 따옴표 때문에 값이 파일 끝까지 이어집니다</translation>
    </message>
    <message>
        <source>it reads only the first line of a quoted value</source>
        <translation>따옴표로 감싼 값의 첫 줄만 읽습니다</translation>
    </message>
    <message>
        <source>it reads each line on its own, quotes included</source>
        <translation>따옴표까지 포함해 줄마다 따로 읽습니다</translation>
    </message>
    <message>
        <source>it drops the text after the closing quote</source>
        <translation>닫는 따옴표 뒤의 글자를 버립니다</translation>
    </message>
    <message>
        <source>it skips a line with text after the closing quote</source>
        <translation>닫는 따옴표 뒤에 글자가 있는 줄을 건너뜁니다</translation>
    </message>
    <message>
        <source>it joins the text after the closing quote to the value</source>
        <translation>닫는 따옴표 뒤의 글자를 값에 이어 붙입니다</translation>
    </message>
    <message>
        <source>there a &quot;#&quot; starts a comment only after a blank</source>
        <translation>여기서는 공백 뒤의 &quot;#&quot;만 주석을 시작합니다</translation>
    </message>
    <message>
        <source>there a &quot;#&quot; starts a comment only at the start of a line</source>
        <translation>여기서는 줄 맨 앞의 &quot;#&quot;만 주석을 시작합니다</translation>
    </message>
    <message>
        <source>it takes the value of a key alone from its own environment</source>
        <translation>값 없이 키만 있으면 자기 환경에서 값을 가져옵니다</translation>
    </message>
    <message>
        <source>it ignores a name that is not a plain variable name</source>
        <translation>평범한 변수 이름이 아닌 이름은 무시합니다</translation>
    </message>
    <message>
        <source>it takes only &quot;=&quot; between a key and its value</source>
        <translation>키와 값 사이에 &quot;=&quot;만 받아들입니다</translation>
    </message>
    <message>
        <source>it does not take a line with blanks around &quot;=&quot; as an assignment</source>
        <translation>&quot;=&quot; 앞뒤에 공백이 있는 줄은 할당으로 읽지 않습니다</translation>
    </message>
    <message>
        <source>a blank after &quot;=&quot; leaves the value empty and runs the rest of the line as a command</source>
        <translation>&quot;=&quot; 뒤의 공백 때문에 값은 비고 줄의 나머지는 명령으로 실행됩니다</translation>
    </message>
    <message>
        <source>it keeps the blanks around the value</source>
        <translation>값 앞뒤의 공백을 남깁니다</translation>
    </message>
    <message>
        <source>a &quot;;&quot; ends the value and runs the rest of the line as a command</source>
        <translation>&quot;;&quot;에서 값이 끝나고 줄의 나머지는 명령으로 실행됩니다</translation>
    </message>
    <message>
        <source>a blank ends the value and runs the rest of the line as a command</source>
        <translation>공백에서 값이 끝나고 줄의 나머지는 명령으로 실행됩니다</translation>
    </message>
    <message>
        <source>in double quotes it reads &quot;\t&quot; as a tab</source>
        <translation>큰따옴표 안의 &quot;\t&quot;를 탭으로 읽습니다</translation>
    </message>
    <message>
        <source>in double quotes it ends the value at the next &quot;&quot;&quot;, even after a backslash</source>
        <translation>큰따옴표 안에서는 백슬래시 뒤라도 다음 &quot;&quot;&quot;에서 값이 끝납니다</translation>
    </message>
    <message>
        <source>in double quotes it reads escapes such as &quot;\t&quot; and &quot;\&quot;&quot;</source>
        <translation>큰따옴표 안의 &quot;\t&quot;, &quot;\&quot;&quot; 같은 이스케이프를 풀어 읽습니다</translation>
    </message>
    <message>
        <source>in double quotes it drops a backslash before other characters</source>
        <translation>큰따옴표 안에서 다른 문자 앞의 백슬래시를 버립니다</translation>
    </message>
    <message>
        <source>in double quotes it reads only &quot;\&quot;&quot;, &quot;\\&quot;, &quot;\$&quot; and &quot;\`&quot; as escapes</source>
        <translation>큰따옴표 안에서는 &quot;\&quot;&quot;, &quot;\\&quot;, &quot;\$&quot;, &quot;\`&quot;만 이스케이프로 읽습니다</translation>
    </message>
    <message>
        <source>outside quotes a backslash escapes the next character</source>
        <translation>따옴표 밖의 백슬래시는 다음 문자를 이스케이프합니다</translation>
    </message>
    <message>
        <source>it keeps the quotes as part of the value</source>
        <translation>따옴표를 값의 일부로 남깁니다</translation>
    </message>
    <message>
        <source>it keeps the carriage return at the end of the line</source>
        <translation>줄 끝의 캐리지 리턴을 남깁니다</translation>
    </message>
    <message>
        <source>it replaces &quot;~&quot; with the home directory</source>
        <translation>&quot;~&quot;를 홈 디렉터리로 바꿉니다</translation>
    </message>
    <message>
        <source>a command substitution</source>
        <translation>명령 치환</translation>
    </message>
    <message>
        <source>backticks</source>
        <translation>백틱</translation>
    </message>
    <message>
        <source>a reference to another variable</source>
        <translation>다른 변수 참조</translation>
    </message>
    <message>
        <source>a backslash before &quot;$&quot;</source>
        <translation>&quot;$&quot; 앞의 백슬래시</translation>
    </message>
    <message>
        <source>a byte-order mark</source>
        <translation>바이트 순서 표시</translation>
    </message>
    <message>
        <source>an unclosed quote</source>
        <translation>닫히지 않은 따옴표</translation>
    </message>
    <message>
        <source>a value over several lines</source>
        <translation>여러 줄에 걸친 값</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>닫는 따옴표 뒤의 글자</translation>
    </message>
    <message>
        <source>a &apos;#&apos; without a blank before it</source>
        <translation>앞에 공백이 없는 &apos;#&apos;</translation>
    </message>
    <message>
        <source>a &apos;#&apos; after a blank</source>
        <translation>공백 뒤의 &apos;#&apos;</translation>
    </message>
    <message>
        <source>a key without a value</source>
        <translation>값 없는 키</translation>
    </message>
    <message>
        <source>&apos;export&apos; before the key</source>
        <translation>키 앞의 &apos;export&apos;</translation>
    </message>
    <message>
        <source>a &apos;:&apos; instead of &apos;=&apos;</source>
        <translation>&apos;=&apos; 대신 쓴 &apos;:&apos;</translation>
    </message>
    <message>
        <source>a key that is no plain variable name</source>
        <translation>평범한 변수 이름이 아닌 키</translation>
    </message>
    <message>
        <source>blanks around &apos;=&apos;</source>
        <translation>&apos;=&apos; 앞뒤의 공백</translation>
    </message>
    <message>
        <source>a blank before the value</source>
        <translation>값 앞의 공백</translation>
    </message>
    <message>
        <source>a &apos;;&apos; in an unquoted value</source>
        <translation>따옴표 없는 값 속의 &apos;;&apos;</translation>
    </message>
    <message>
        <source>a blank in an unquoted value</source>
        <translation>따옴표 없는 값 속의 공백</translation>
    </message>
    <message>
        <source>quotes docker keeps</source>
        <translation>docker가 남기는 따옴표</translation>
    </message>
    <message>
        <source>a backslash in double quotes</source>
        <translation>큰따옴표 안의 백슬래시</translation>
    </message>
    <message>
        <source>a backslash outside quotes</source>
        <translation>따옴표 밖의 백슬래시</translation>
    </message>
    <message>
        <source>quotes</source>
        <translation>따옴표</translation>
    </message>
    <message>
        <source>a blank after the value</source>
        <translation>값 뒤의 공백</translation>
    </message>
    <message>
        <source>a carriage return at the end of the line</source>
        <translation>줄 끝의 캐리지 리턴</translation>
    </message>
    <message>
        <source>a &apos;~&apos;</source>
        <translation>&apos;~&apos;</translation>
    </message>
    <message>
        <source>the way the line is written</source>
        <translation>줄을 쓴 방식</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 refuses the file: %2</source>
        <translation>%1은(는) 파일을 거부합니다: %2</translation>
    </message>
    <message>
        <source>No spelling reads as this value for %1.</source>
        <translation>%1 모두가 이 값으로 읽는 표기가 없습니다.</translation>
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
        <translation>누가 무엇을 읽는지 보여 줍니다</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%2: %1</translation>
    </message>
</context>
<context>
    <name>ReadersBanner</name>
    <message>
        <source>Other programs read this project&apos;s env files. Kelvane can write values so that they read them alike too, and mark the lines they read differently.</source>
        <translation>이 프로젝트의 env 파일을 읽는 다른 프로그램이 있습니다. Kelvane은 이 프로그램들도 값을 똑같이 읽도록 값을 쓰고, 다르게 읽는 줄을 표시할 수 있습니다.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Add to Readers</source>
        <translation>읽는 프로그램에 추가</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>무시</translation>
    </message>
</context>
</TS>
