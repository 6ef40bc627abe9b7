; Numbers. The grammar's own patterns for them are written in Lua's pattern syntax ("%d"),
; which a regular expression reads as the letters "%d", so no literal ever matched them.
((literal) @number
  (#match? @number "^[-+]?[0-9]+$"))

((literal) @number
  (#match? @number "^[-+]?[0-9]*\\.[0-9]*$"))
