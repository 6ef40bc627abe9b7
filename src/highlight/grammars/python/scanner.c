/*
 * Finds the tokens of Python source that depend on context: line ends, indentation changes, and
 * the starts, contents and ends of string literals. The scan function returns at most one token
 * per call, guided by which tokens the parser would accept at that point. It works from two
 * stacks, one of open indentation widths and one of open string delimiters, plus a flag for
 * f-strings. Opening a string pushes a delimiter that steers later content scans until the closing
 * quote pops it. The serialize and deserialize functions pack this state into a byte buffer and
 * rebuild it, so both must agree on the layout.
 */
#include "tree_sitter/array.h"
#include "tree_sitter/parser.h"

#include <assert.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

// These values index valid_symbols, so their order has to match the external token list of the
// grammar. The CLOSE_ entries and EXCEPT are read as hints about context and are not returned by
// the scan function.
enum TokenType {
    NEWLINE,
    INDENT,
    DEDENT,
    STRING_START,
    STRING_CONTENT,
    ESCAPE_INTERPOLATION,
    STRING_END,
    COMMENT,
    CLOSE_PAREN,
    CLOSE_BRACKET,
    CLOSE_BRACE,
    EXCEPT,
};

// Each property has its own bit, so one char can describe a whole string. For example, an rb
// prefix with triple double quotes gives DoubleQuote | Raw | Triple | Bytes, which is 2 + 8 + 32 +
// 64 = 106.
typedef enum {
    SingleQuote = 1 << 0,
    DoubleQuote = 1 << 1,
    BackQuote = 1 << 2,
    Raw = 1 << 3,
    Format = 1 << 4,
    Triple = 1 << 5,
    Bytes = 1 << 6,
} Flags;

// Describes one open string. It has to stay one byte wide, because serialization copies an array
// of these with the element count as the byte length.
typedef struct {
    char flags;
} Delimiter;

static inline Delimiter new_delimiter() { return (Delimiter){0}; }

static inline bool is_format(Delimiter *delimiter) { return delimiter->flags & Format; }

static inline bool is_raw(Delimiter *delimiter) { return delimiter->flags & Raw; }

static inline bool is_triple(Delimiter *delimiter) { return delimiter->flags & Triple; }

static inline bool is_bytes(Delimiter *delimiter) { return delimiter->flags & Bytes; }

// Returns 0 when no quote bit is set. The string start code relies on this to tell a real opening
// quote from prefix letters alone.
static inline int32_t end_character(Delimiter *delimiter) {
    if (delimiter->flags & SingleQuote) {
        return '\'';
    }
    if (delimiter->flags & DoubleQuote) {
        return '"';
    }
    if (delimiter->flags & BackQuote) {
        return '`';
    }
    return 0;
}

static inline void set_format(Delimiter *delimiter) { delimiter->flags |= Format; }

static inline void set_raw(Delimiter *delimiter) { delimiter->flags |= Raw; }

static inline void set_triple(Delimiter *delimiter) { delimiter->flags |= Triple; }

static inline void set_bytes(Delimiter *delimiter) { delimiter->flags |= Bytes; }

// Adds a quote bit without clearing an earlier one, so call it once per new delimiter. Characters
// other than the three quotes trip the assert.
static inline void set_end_character(Delimiter *delimiter, int32_t character) {
    switch (character) {
        case '\'':
            delimiter->flags |= SingleQuote;
            break;
        case '"':
            delimiter->flags |= DoubleQuote;
            break;
        case '`':
            delimiter->flags |= BackQuote;
            break;
        default:
            assert(false);
    }
}

typedef struct {
    // Stack of indentation widths with the current block last. Deserialization puts a 0 at the
    // bottom, which stands for the top level.
    Array(uint16_t) indents;
    // Stack of open strings with the innermost last, so a string nested in an interpolation is
    // finished before the one around it.
    Array(Delimiter) delimiters;
    // Set from the format flag when a string opens and cleared when one closes. While it is set,
    // no DEDENT is produced.
    bool inside_f_string;
} Scanner;

static inline void advance(TSLexer *lexer) { lexer->advance(lexer, false); }

// Passing true makes the character count as leading whitespace, outside the token, whereas advance
// makes it part of the token.
static inline void skip(TSLexer *lexer) { lexer->advance(lexer, true); }

// Tries doubled braces first, then string content or end, then line ends and indentation, and last
// a string start. The string steps must come before the whitespace loop, which would otherwise
// skip spaces and newlines that belong to a string.
bool tree_sitter_python_external_scanner_scan(void *payload, TSLexer *lexer, const bool *valid_symbols) {
    Scanner *scanner = (Scanner *)payload;

    // Content and indent are not expected together in a normal parse, but tree-sitter marks all
    // external tokens valid during error recovery. Both being set therefore signals recovery,
    // where the string content steps and NEWLINE are held back.
    bool error_recovery_mode = valid_symbols[STRING_CONTENT] && valid_symbols[INDENT];
    // If a closing bracket would be accepted, the position is inside brackets, where line breaks
    // and smaller indentation do not end a block.
    bool within_brackets = valid_symbols[CLOSE_BRACE] || valid_symbols[CLOSE_PAREN] || valid_symbols[CLOSE_BRACKET];

    bool advanced_once = false;
    if (valid_symbols[ESCAPE_INTERPOLATION] && scanner->delimiters.size > 0 &&
        (lexer->lookahead == '{' || lexer->lookahead == '}') && !error_recovery_mode) {
        Delimiter *delimiter = array_back(&scanner->delimiters);
        if (is_format(delimiter)) {
            lexer->mark_end(lexer);
            bool is_left_brace = lexer->lookahead == '{';
            advance(lexer);
            advanced_once = true;
            // Two equal braces, as in {{ or }}, are a literal brace in an f-string. A single brace
            // falls to the return false below, which leaves it to the grammar as an interpolation
            // boundary.
            if ((lexer->lookahead == '{' && is_left_brace) || (lexer->lookahead == '}' && !is_left_brace)) {
                advance(lexer);
                lexer->mark_end(lexer);
                lexer->result_symbol = ESCAPE_INTERPOLATION;
                return true;
            }
            return false;
        }
    }

    if (valid_symbols[STRING_CONTENT] && scanner->delimiters.size > 0 && !error_recovery_mode) {
        Delimiter *delimiter = array_back(&scanner->delimiters);
        int32_t end_char = end_character(delimiter);
        bool has_content = advanced_once;
        while (lexer->lookahead) {
            // Content of an f-string stops before a brace. With no text collected the result is
            // false, so no empty content token is produced and the brace can be handled
            // separately.
            if ((advanced_once || lexer->lookahead == '{' || lexer->lookahead == '}') && is_format(delimiter)) {
                lexer->mark_end(lexer);
                lexer->result_symbol = STRING_CONTENT;
                return has_content;
            }
            if (lexer->lookahead == '\\') {
                // Raw strings have no escape sequences, so the backslash stays in the content. A
                // quote right after it is stepped over as well, because it does not close the
                // string.
                if (is_raw(delimiter)) {
                    // Step over the backslash.
                    advance(lexer);
                    // Step over any escaped quotes.
                    if (lexer->lookahead == end_character(delimiter) || lexer->lookahead == '\\') {
                        advance(lexer);
                    }
                    // Step over newlines
                    if (lexer->lookahead == '\r') {
                        advance(lexer);
                        if (lexer->lookahead == '\n') {
                            advance(lexer);
                        }
                    } else if (lexer->lookahead == '\n') {
                        advance(lexer);
                    }
                    continue;
                }
                if (is_bytes(delimiter)) {
                    // Fixes the token end before the backslash, so that content returned below
                    // excludes the escape sequence even though the scan has already read past the
                    // backslash.
                    lexer->mark_end(lexer);
                    advance(lexer);
                    if (lexer->lookahead == 'N' || lexer->lookahead == 'u' || lexer->lookahead == 'U') {
                        // In bytes string, \N{...}, \uXXXX and \UXXXXXXXX are
                        // not escape sequences
                        // https://docs.python.org/3/reference/lexical_analysis.html#string-and-bytes-literals
                        advance(lexer);
                    } else {
                        lexer->result_symbol = STRING_CONTENT;
                        return has_content;
                    }
                } else {
                    // Ends the content before the backslash so the escape gets its own token. For
                    // ab\n the content is ab, and the next call starts at the backslash and
                    // returns false.
                    lexer->mark_end(lexer);
                    lexer->result_symbol = STRING_CONTENT;
                    return has_content;
                }
            } else if (lexer->lookahead == end_char) {
                if (is_triple(delimiter)) {
                    // Marks the end before the first quote, in case three follow and this content
                    // has to stop here.
                    lexer->mark_end(lexer);
                    advance(lexer);
                    if (lexer->lookahead == end_char) {
                        advance(lexer);
                        if (lexer->lookahead == end_char) {
                            // When text precedes the closing quotes, that text is returned first
                            // and the delimiter stays on the stack. The next call starts at the
                            // quotes with no content and takes the other branch, which consumes
                            // all three and pops.
                            if (has_content) {
                                lexer->result_symbol = STRING_CONTENT;
                            } else {
                                advance(lexer);
                                lexer->mark_end(lexer);
                                array_pop(&scanner->delimiters);
                                lexer->result_symbol = STRING_END;
                                scanner->inside_f_string = false;
                            }
                            return true;
                        }
                        // One or two quotes do not close a triple-quoted string, so they are
                        // included in the content. For a""b the token is a"" and scanning resumes
                        // at b.
                        lexer->mark_end(lexer);
                        lexer->result_symbol = STRING_CONTENT;
                        return true;
                    }
                    lexer->mark_end(lexer);
                    lexer->result_symbol = STRING_CONTENT;
                    return true;
                }
                // Same two-step scheme as for triple quotes: pending text is returned first, and
                // the quote is consumed by the next call. The shared mark_end below falls before
                // the quote in the first case and after it in the second.
                if (has_content) {
                    lexer->result_symbol = STRING_CONTENT;
                } else {
                    advance(lexer);
                    array_pop(&scanner->delimiters);
                    lexer->result_symbol = STRING_END;
                    scanner->inside_f_string = false;
                }
                lexer->mark_end(lexer);
                return true;

            } else if (lexer->lookahead == '\n' && has_content && !is_triple(delimiter)) {
                // A single-line string cannot continue over this newline, so the text read so far
                // is not returned as content.
                return false;
            }
            advance(lexer);
            has_content = true;
        }
    }

    // The token end is fixed before any whitespace is read. INDENT, DEDENT and NEWLINE are thus
    // empty tokens, and the next call sees the same line break again, which lets several DEDENTs
    // come out one per call.
    lexer->mark_end(lexer);

    bool found_end_of_line = false;
    uint32_t indent_length = 0;
    // Width of the first comment line met after a line end, or -1 if there was none. It later
    // decides whether a DEDENT must wait.
    int32_t first_comment_indent_length = -1;
    // Measures the indentation of the next line that holds code. Blank and comment lines reset the
    // width, so they do not affect the result.
    for (;;) {
        if (lexer->lookahead == '\n') {
            found_end_of_line = true;
            indent_length = 0;
            skip(lexer);
        } else if (lexer->lookahead == ' ') {
            indent_length++;
            skip(lexer);
        } else if (lexer->lookahead == '\r' || lexer->lookahead == '\f') {
            indent_length = 0;
            skip(lexer);
        } else if (lexer->lookahead == '\t') {
            // A tab adds a flat 8 and does not round to a tab stop, so one space followed by a tab
            // gives 9.
            indent_length += 8;
            skip(lexer);
        } else if (lexer->lookahead == '#' && (valid_symbols[INDENT] || valid_symbols[DEDENT] ||
                                               valid_symbols[NEWLINE] || valid_symbols[EXCEPT])) {
            // If we haven't found an EOL yet,
            // then this is a comment after an expression:
            //   foo = bar # comment
            // Just return, since we don't want to generate an indent/dedent
            // token.
            if (!found_end_of_line) {
                return false;
            }
            if (first_comment_indent_length == -1) {
                first_comment_indent_length = (int32_t)indent_length;
            }
            while (lexer->lookahead && lexer->lookahead != '\n') {
                skip(lexer);
            }
            skip(lexer);
            indent_length = 0;
        } else if (lexer->lookahead == '\\') {
            // A backslash joins lines, so its newline is skipped without setting found_end_of_line
            // and yields no NEWLINE by itself. Anything but a line end or end of input after it
            // gives up.
            skip(lexer);
            if (lexer->lookahead == '\r') {
                skip(lexer);
            }
            if (lexer->lookahead == '\n' || lexer->eof(lexer)) {
                skip(lexer);
            } else {
                return false;
            }
        } else if (lexer->eof(lexer)) {
            // End of input acts as a line end at width 0, which lets the blocks still open be
            // closed.
            indent_length = 0;
            found_end_of_line = true;
            break;
        } else {
            break;
        }
    }

    if (found_end_of_line) {
        if (scanner->indents.size > 0) {
            uint16_t current_indent_length = *array_back(&scanner->indents);

            if (valid_symbols[INDENT] && indent_length > current_indent_length) {
                // The new width becomes the level that later lines are compared with. With a stack
                // of 0, 4 and a line at 8, the stack becomes 0, 4, 8.
                array_push(&scanner->indents, indent_length);
                lexer->result_symbol = INDENT;
                return true;
            }

            bool next_tok_is_string_start =
                lexer->lookahead == '\"' || lexer->lookahead == '\'' || lexer->lookahead == '`';

            // A DEDENT may be returned even when it was not asked for, provided NEWLINE is not
            // valid either, no acceptable string starts here and no bracket is open. The comment
            // test works like this: in a block at 4 with the next code at 0, a comment at 4 fails
            // 4 < 4 and delays the DEDENT until the comment is consumed, while a comment at 0 lets
            // it through at once.
            if ((valid_symbols[DEDENT] ||
                 (!valid_symbols[NEWLINE] && !(valid_symbols[STRING_START] && next_tok_is_string_start) &&
                  !within_brackets)) &&
                indent_length < current_indent_length && !scanner->inside_f_string &&

                // Wait to create a dedent token until we've consumed any
                // comments
                // whose indentation matches the current block.
                first_comment_indent_length < (int32_t)current_indent_length) {
                // One level is popped per call. Going from 8 to 0 with a stack of 0, 4, 8 takes
                // two calls.
                array_pop(&scanner->indents);
                lexer->result_symbol = DEDENT;
                return true;
            }
        }

        if (valid_symbols[NEWLINE] && !error_recovery_mode) {
            lexer->result_symbol = NEWLINE;
            return true;
        }
    }

    // Not tried once a comment has been skipped, since a string found after it would leave that
    // comment out of the tree.
    if (first_comment_indent_length == -1 && valid_symbols[STRING_START]) {
        Delimiter delimiter = new_delimiter();

        bool has_flags = false;
        // Collects prefix letters in either case and any order. The letters may turn out to begin
        // a plain name, so the delimiter stays local until a quote is seen.
        while (lexer->lookahead) {
            if (lexer->lookahead == 'f' || lexer->lookahead == 'F') {
                set_format(&delimiter);
            } else if (lexer->lookahead == 'r' || lexer->lookahead == 'R') {
                set_raw(&delimiter);
            } else if (lexer->lookahead == 'b' || lexer->lookahead == 'B') {
                set_bytes(&delimiter);
            } else if (lexer->lookahead != 'u' && lexer->lookahead != 'U') {
                break;
            }
            has_flags = true;
            advance(lexer);
        }

        if (lexer->lookahead == '`') {
            set_end_character(&delimiter, '`');
            advance(lexer);
            lexer->mark_end(lexer);
        } else if (lexer->lookahead == '\'') {
            set_end_character(&delimiter, '\'');
            advance(lexer);
            lexer->mark_end(lexer);
            // The end is already marked after one quote and moves only if three are found. For an
            // empty string '' the second quote is therefore left for the next call, which returns
            // it as STRING_END.
            if (lexer->lookahead == '\'') {
                advance(lexer);
                if (lexer->lookahead == '\'') {
                    advance(lexer);
                    lexer->mark_end(lexer);
                    set_triple(&delimiter);
                }
            }
        } else if (lexer->lookahead == '"') {
            set_end_character(&delimiter, '"');
            advance(lexer);
            lexer->mark_end(lexer);
            if (lexer->lookahead == '"') {
                advance(lexer);
                if (lexer->lookahead == '"') {
                    advance(lexer);
                    lexer->mark_end(lexer);
                    set_triple(&delimiter);
                }
            }
        }

        // For a name such as bar, the loop takes b and stops at a, so no quote bit is set and
        // nothing is pushed.
        if (end_character(&delimiter)) {
            array_push(&scanner->delimiters, delimiter);
            lexer->result_symbol = STRING_START;
            scanner->inside_f_string = is_format(&delimiter);
            return true;
        }
        if (has_flags) {
            return false;
        }
    }

    return false;
}

// Writes the f-string flag, the delimiter count, the delimiters and then the indents. Outside any
// string, indents of 0, 4, 8 give the four bytes 0, 0, 4, 8.
unsigned tree_sitter_python_external_scanner_serialize(void *payload, char *buffer) {
    Scanner *scanner = (Scanner *)payload;

    size_t size = 0;

    buffer[size++] = (char)scanner->inside_f_string;

    size_t delimiter_count = scanner->delimiters.size;
    // The count is stored in one byte, so at most 255 delimiters are kept, counted from the
    // outermost.
    if (delimiter_count > UINT8_MAX) {
        delimiter_count = UINT8_MAX;
    }
    buffer[size++] = (char)delimiter_count;

    if (delimiter_count > 0) {
        memcpy(&buffer[size], scanner->delimiters.contents, delimiter_count);
    }
    size += delimiter_count;

    // Starts at 1 because deserialization recreates the bottom entry 0 itself. The size check
    // keeps deep nesting from writing past the buffer.
    uint32_t iter = 1;
    for (; iter < scanner->indents.size && size < TREE_SITTER_SERIALIZATION_BUFFER_SIZE; ++iter) {
        buffer[size++] = (char)*array_get(&scanner->indents, iter);
    }

    return size;
}

// Drops the old stacks before rebuilding, so nothing from an earlier parse position remains in
// them. With length 0 the buffer is not read, which permits a NULL buffer.
void tree_sitter_python_external_scanner_deserialize(void *payload, const char *buffer, unsigned length) {
    Scanner *scanner = (Scanner *)payload;

    array_delete(&scanner->delimiters);
    array_delete(&scanner->indents);
    array_push(&scanner->indents, 0);

    if (length > 0) {
        size_t size = 0;

        scanner->inside_f_string = (bool)buffer[size++];

        size_t delimiter_count = (uint8_t)buffer[size++];
        if (delimiter_count > 0) {
            array_reserve(&scanner->delimiters, delimiter_count);
            // The size is set by hand because memcpy bypasses array_push. The reserve call must
            // come first so that the storage exists.
            scanner->delimiters.size = delimiter_count;
            memcpy(scanner->delimiters.contents, &buffer[size], delimiter_count);
            size += delimiter_count;
        }

        for (; size < length; size++) {
            // The unsigned cast stops widths above 127 from turning negative where char is signed:
            // a stored 200 would otherwise be read as -56.
            array_push(&scanner->indents, (unsigned char)buffer[size]);
        }
    }
}

void *tree_sitter_python_external_scanner_create() {
#if defined(__STDC_VERSION__) && (__STDC_VERSION__ >= 201112L)
    // Guards the memcpy calls that treat the delimiter array as plain bytes. Adding a field to
    // Delimiter would fail here.
    _Static_assert(sizeof(Delimiter) == sizeof(char), "");
#else
    assert(sizeof(Delimiter) == sizeof(char));
#endif
    Scanner *scanner = calloc(1, sizeof(Scanner));
    array_init(&scanner->indents);
    array_init(&scanner->delimiters);
    // The zeroed allocation already leaves the f-string flag false, so this call serves to push
    // the base indent of 0.
    tree_sitter_python_external_scanner_deserialize(scanner, NULL, 0);
    return scanner;
}

// The arrays own separate heap storage, so they have to be released before the struct that points
// to them.
void tree_sitter_python_external_scanner_destroy(void *payload) {
    Scanner *scanner = (Scanner *)payload;
    array_delete(&scanner->indents);
    array_delete(&scanner->delimiters);
    free(scanner);
}
