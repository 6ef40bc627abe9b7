# Writes a C++ file that defines one function returning the text of a file, so a script the
# program sends somewhere is kept as a file of its own in the tree and checked as one.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns> -DNAME=<fn>
#         -P embed_text.cmake
file(READ ${INPUT} text)
string(FIND "${text}" ")tarnwick_text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end marker")
endif()
file(WRITE ${OUTPUT}.tmp
  "// Made from ${INPUT} by cmake/embed_text.cmake: edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "std::string_view ${NAME}() {\n"
  "  static constexpr char text[] = R\"tarnwick_text(${text})tarnwick_text\";\n"
  "  return {text, sizeof text - 1};\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
