/* The generated index texts, linked in as they stand; each is followed by its end label. */
#define EMBED(sym, file)           \
  .global sym##_start;             \
  .global sym##_end;               \
  .balign 16;                      \
  sym##_start:                     \
  .incbin file;                    \
  sym##_end:

  .section .rodata.tarnwick_icons, "a"
EMBED(tarnwick_icons_lucide, "lucide.tsv")
EMBED(tarnwick_icons_tabler, "tabler.tsv")
EMBED(tarnwick_icons_phosphor, "phosphor.tsv")
EMBED(tarnwick_icons_fluent, "fluent.tsv")
EMBED(tarnwick_icons_material, "material.tsv")
EMBED(tarnwick_icons_codicons, "codicons.tsv")
EMBED(tarnwick_icons_octicons, "octicons.tsv")
EMBED(tarnwick_icons_iconoir, "iconoir.tsv")
EMBED(tarnwick_icons_bootstrap, "bootstrap.tsv")
EMBED(tarnwick_icons_fontawesome, "fontawesome.tsv")
EMBED(tarnwick_icons_carbon, "carbon.tsv")
EMBED(tarnwick_icons_ionicons, "ionicons.tsv")
EMBED(tarnwick_icons_pixelarticons, "pixelarticons.tsv")
EMBED(tarnwick_icons_antd, "antd.tsv")
EMBED(tarnwick_icons_tdesign, "tdesign.tsv")
EMBED(tarnwick_icons_mingcute, "mingcute.tsv")
EMBED(tarnwick_icons_hugeicons, "hugeicons.tsv")
EMBED(tarnwick_icons_mynaui, "mynaui.tsv")
EMBED(tarnwick_icons_files_material, "files-material.tsv")
EMBED(tarnwick_icons_files_seti, "files-seti.tsv")

  .section .note.GNU-stack, "", @progbits
