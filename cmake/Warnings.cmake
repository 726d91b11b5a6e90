function(hw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wno-missing-field-initializers
    # In optimised builds GCC 12 reports false overlaps, overflows and bounds errors in
    # inlined std::string code; the sanitizer build checks those for real at run time.
    $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
      -Wno-stringop-overread>
    $<$<BOOL:${HW_WERROR}>:-Werror>)
endfunction()
