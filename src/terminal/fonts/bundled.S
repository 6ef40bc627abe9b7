/* The bundled font faces, linked in as they stand; each is followed by its end label. */
#define EMBED(sym, file)           \
  .global sym##_start;             \
  .global sym##_end;               \
  .balign 16;                      \
  sym##_start:                     \
  .incbin file;                    \
  sym##_end:

  .section .rodata.tarnwick_fonts, "a"
EMBED(tarnwick_font_regular, "JetBrainsMono-Regular.ttf")
EMBED(tarnwick_font_bold, "JetBrainsMono-Bold.ttf")
EMBED(tarnwick_font_italic, "JetBrainsMono-Italic.ttf")
EMBED(tarnwick_font_bold_italic, "JetBrainsMono-BoldItalic.ttf")

  .section .note.GNU-stack, "", @progbits
