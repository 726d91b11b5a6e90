function(hw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wno-missing-field-initializers $<$<BOOL:${HW_WERROR}>:-Werror>)
endfunction()
