/*
 * Gets a type's readable name from the C++ ABI demangler, and falls back to the raw runtime name
 * where there is no demangler or it fails.
 */
#include "engine/DI/TypeName.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace DI {

std::string TypeName(const std::type_info& type) {
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    // The demangler allocates its result with malloc, so std::free is the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && readable)
        return readable.get();
#endif
    return type.name();
}

}  // namespace DI
