#pragma once

#include <string>
#include <typeinfo>

namespace DI {

// A readable name for a type ("Olvan::Core::EventManager"), for error lines.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace DI
