// Run scripts: the parser and the checks made before a run starts.
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hw::Script script;
    (void)hw::Script::ParseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz",
                                script);
    return 0;
}
