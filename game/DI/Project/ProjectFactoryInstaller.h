#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"

namespace DI {

class Container;

// The factories that live for the whole run: the loading spinner's.
class ProjectFactoryInstaller {
  public:
    static constexpr const char* kSpinnerValues = "Templates/Spinner.json";

    // The spinner template; empty makes the binding fail loudly.
    Engine::Template spinner;

    void InstallBindings(Container& container) const;

    // The spinner from content/Templates/Spinner.json (built-in look where it is broken).
    static Engine::Template SpinnerTemplate();
    static Engine::Template SpinnerTemplate(const nlohmann::json& values, const std::string& source);
};

}  // namespace DI
