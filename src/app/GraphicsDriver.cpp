#include "app/GraphicsDriver.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <string>

void PinGraphicsDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"dri", "gallium", "mesa", "LLVM", "libGL", "libEGL", "glapi", "libgbm", "libdrm"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#else
void PinGraphicsDriverLibraries() {}
#endif
