function(hw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wno-missing-field-initializers
    # GCC 12 reports false -Wrestrict overlaps in std::string concatenation at -O2 and up.
    -Wno-restrict $<$<BOOL:${HW_WERROR}>:-Werror>)
endfunction()
