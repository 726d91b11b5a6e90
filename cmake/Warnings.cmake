function(hw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wno-missing-field-initializers
    # GCC 12 reports false overlaps and overflows in inlined std::string code at -O2 and up.
    -Wno-restrict -Wno-stringop-overflow $<$<BOOL:${HW_WERROR}>:-Werror>)
endfunction()
