# The lines on which the programs that read env files part ways. Each case is one file:
#   B=bee\n <line> Z=zed\n
# so a line that expands $B shows it, and a line that swallows the next one loses Z. A case marked
# "first" puts its line before B (a byte-order mark only counts at the start of the file).
# Commands in the lines are harmless (`echo hi`): the shells, dotenvx and Ruby's dotenv run them.

CASES = [
    # a '#' with and without a blank before it
    ("hash_nospace", b"A=pass#123\n"),
    ("hash_space", b"A=pass #123\n"),
    ("hash_tab", b"A=pass\t#123\n"),
    ("hash_only_value", b"A=#x\n"),
    ("comment_line", b"# A=1\n"),
    ("semicolon_comment", b";A=1\n"),
    # quotes
    ("dq", b'A="x"\n'),
    ("sq", b"A='x'\n"),
    ("empty", b"A=\n"),
    ("empty_dq", b'A=""\n'),
    ("empty_sq", b"A=''\n"),
    ("dq_hash", b'A="x#y"\n'),
    ("dq_hash_then_comment", b'A="x#y" # c\n'),
    ("dq_then_comment", b'A="x" # c\n'),
    ("dq_then_hash", b'A="x"#c\n'),
    ("sq_hash", b"A='x#y' #c\n"),
    ("sq_in_dq", b"A=\"it's\"\n"),
    ("sq_escaped_sq", b"A='it\\'s'\n"),
    ("after_quote", b'A="x" y\n'),
    ("quote_concat", b"A=\"x\"'y'\n"),
    ("unclosed_dq", b'A="x\n'),
    ("unclosed_sq", b"A='x\n"),
    ("dq_inner_blanks", b'A=" x "\n'),
    # escapes
    ("dq_escape_n", b'A="a\\nb"\n'),
    ("dq_esc_t", b'A="x\\ty"\n'),
    ("dq_esc_quote", b'A="x\\"y"\n'),
    ("dq_backslash", b'A="x\\\\y"\n'),
    ("sq_backslash_n", b"A='a\\nb'\n"),
    ("backslash_blank", b"A=x\\ y\n"),
    ("line_cont", b"A=x\\\ny\n"),
    ("windows_path", b"A=C:\\new\n"),
    # references to other variables
    ("var", b"A=$B\n"),
    ("brace_var", b"A=${B}\n"),
    ("var_brace_def", b"A=${C:-d}\n"),
    ("later_var", b"A=$Z\n"),
    ("esc_dollar", b"A=\\$B\n"),
    ("sq_dollar", b"A='$B'\n"),
    ("sq_brace_var", b"A='${B}'\n"),
    ("dq_dollar", b'A="$B"\n'),
    ("dq_esc_dollar", b'A="\\$B"\n'),
    ("dq_var_default", b'A="${B:-d}"\n'),
    ("var_then_text", b"A=${B}/x\n"),
    ("var_name_boundary", b"A=$B_X\n"),
    ("dollar_alone", b"A=x$\n"),
    ("brace_dash_default", b"A=${C-d}\n"),
    ("export_var", b"export A=$B\n"),
    ("tilde", b"A=~/x\n"),
    # commands
    ("cmd_subst", b"A=$(echo hi)\n"),
    ("dq_cmd", b'A="$(echo hi)"\n'),
    ("backticks", b"A=`echo hi`\n"),
    ("dq_backticks", b'A="`echo hi`"\n'),
    ("hello_world", b"A=hello world\n"),
    ("semicolon", b"A=x;y\n"),
    ("url_ampersand", b"A=https://h/?a=1&b=2\n"),
    ("unquoted_tab", b"A=x\ty\n"),
    # values over more than one line
    ("multiline_dq", b'A="line1\nline2"\n'),
    ("multiline_sq", b"A='l1\nl2'\n"),
    ("multiline_dq_crlf", b'A="l1\r\nl2"\r\n'),
    # line ends and the byte-order mark
    ("crlf", b"A=x\r\n"),
    ("bom", b"\xef\xbb\xbfA=x\n", "first"),
    # blanks
    ("leading_blank", b"  A=1\n"),
    ("trailing_blank", b"A=x  \n"),
    ("value_lead_blank", b"A=  x\n"),
    ("only_blanks", b"A=   \n"),
    ("blanks_eq", b"A = 1\n"),
    ("tab_eq", b"A\t=\t1\n"),
    ("tab_before_eq", b"A\t=1\n"),
    # export and other ways of writing an assignment
    ("export", b"export A=1\n"),
    ("export_dq_blank", b'export A="x y"\n'),
    ("export_noval", b"export A\n"),
    ("colon", b"A: 1\n"),
    ("eq_in_value", b"A=a=b\n"),
    ("dup", b"A=1\nA=2\n"),
    ("key_alone", b"A\n"),
    # keys
    ("dot_key", b"A.B=1\n"),
    ("dash_key", b"A-B=1\n"),
    ("digit_key", b"1A=x\n"),
    ("non_ascii_key", "\u00c4=x\n".encode()),
    # text
    ("non_ascii", "A=h\u00e9llo\n".encode()),
    ("invalid_utf8", b"A=\xff\n"),
]


# The keys a case file sets before the case's line (when it is not "first").
SET_BEFORE = {"B"}


def file_bytes(case):
    """The bytes of the case's file."""
    line = case[1]
    if "first" in case[2:]:
        return line + b"B=bee\nZ=zed\n"
    return b"B=bee\n" + line + b"Z=zed\n"
