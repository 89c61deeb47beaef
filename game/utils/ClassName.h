#pragma once
// Full class names of game types, dotted the way data and log lines name them
// ("Quillo.UI.AUIManager"): the UI manager's messages and the run statistics use them.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quillo::Utils {

std::string FullClassName(const std::type_index& type);

template <typename T>
std::string FullClassName() {
    return FullClassName(std::type_index(typeid(T)));
}

}  // namespace Quillo::Utils
